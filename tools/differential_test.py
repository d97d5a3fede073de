"""Tests of the comparison in differential.py: the byte positions of the classic rules moved into
characters, and the deliberate changes undone only where the older line lacks them."""

import json
import unittest

import differential


def fault(code, start=None, end=None):
    """A fault as a parsed JSON line holds it: its fields in order."""
    return [("code", code)] + ([("from", start), ("to", end)] if start is not None else [])


def fields(line):
    return json.loads(line, object_pairs_hook=list)


class FaultsInCharacters(unittest.TestCase):
    def test_positions(self):
        cases = [
            # A Chinese character is two bytes: its second byte's fault is the same character's.
            ("台12345678", [fault("letter", 1, 1), fault("gender", 2, 2)],
             [fault("letter", 1, 1)]),
            # A full-width digit is two bytes, so the run of digits ends a character sooner.
            ("A1234５678", [fault("digits", 3, 9)], [fault("digits", 3, 8)]),
            # Cyrillic is one byte ("?") in glibc's code page 950, though Python's has it in two.
            ("ц１3", [fault("digits", 2, 3)], [fault("digits", 2, 2)]),
            # A tag character is no byte at all: the position after it is one character further.
            ("A\U000E0041B", [fault("digits", 2, 2)], [fault("digits", 3, 3)]),
            # Faults without positions, and ASCII, stay as they are.
            ("abc", [fault("length")], [fault("length")]),
            ("A12", [fault("letter", 1, 1), fault("digits", 2, 3)],
             [fault("letter", 1, 1), fault("digits", 2, 3)]),
        ]
        for text, in_bytes, in_characters in cases:
            with self.subTest(text=text):
                self.assertEqual(differential.faults_in_characters(text, in_bytes), in_characters)


class Normalised(unittest.TestCase):
    def compare(self, old, new):
        used = set()
        old_fields, new_fields = differential.normalised(fields(old), fields(new), used)
        return old_fields == new_fields, used

    def test_fields_undone_only_where_the_old_line_lacks_them(self):
        new = ('{"input":"x","kind":"cn","valid":true,"rules":"current","lang":"zh-Hant",'
               '"region":{"code":"110101"},"faults":[]}')
        self.assertEqual(
            self.compare('{"input":"x","kind":"cn","valid":true,"rules":"current"}', new),
            (True, {"lang", "region", "faults"}))
        self.assertEqual(
            self.compare('{"input":"x","kind":"cn","valid":true,"rules":"current",'
                         '"lang":"zh-Hant","faults":[]}', new), (True, {"region"}))
        # An older line that has a field keeps it compared: a changed value is a difference.
        self.assertEqual(
            self.compare('{"input":"x","kind":"cn","valid":true,"rules":"current",'
                         '"lang":"en","region":{"code":"110101"},"faults":[]}', new)[0], False)

    def test_faults_compared_in_characters(self):
        old = ('{"input":"台12345678","valid":false,"faults":[{"code":"letter","from":1,"to":1},'
               '{"code":"gender","from":2,"to":2}]}')
        right = '{"input":"台12345678","valid":false,"faults":[{"code":"letter","from":1,"to":1}]}'
        wrong = '{"input":"台12345678","valid":false,"faults":[{"code":"letter","from":1,"to":2}]}'
        self.assertEqual(self.compare(old, right), (True, {"faults-in-characters"}))
        self.assertEqual(self.compare(old, wrong)[0], False)

    def test_empty_line_valid_null(self):
        self.assertEqual(self.compare('{"input":"","valid":false}', '{"input":"","valid":null}'),
                         (True, {"empty-valid-null"}))
        self.assertEqual(self.compare('{"input":"","valid":true}', '{"input":"","valid":null}')[0],
                         False)


class SameFactsToday(unittest.TestCase):
    def same(self, old, new, today="2025-06-01"):
        used = set()
        return differential.same_facts_today(json.loads(old), json.loads(new), today, used), used

    def test_cases(self):
        tw = '{"input":"F162483501","kind":"tw","valid":true,"birthplace":"%s","faults":[]}'
        resident = ('{"input":"F800000010","kind":"tw-resident","valid":true,"area":"%s",'
                    '"form":"%s","faults":[]}')
        kr_old = ('{"input":"8001011234561","kind":"kr","valid":true,"gender":"male",'
                  '"birth_date":"1980-01-01","check_digit":"absent-or-wrong","faults":[]}')
        kr_new = ('{"input":"8001011234561","kind":"kr","valid":false,'
                  '"faults":[{"code":"check","from":13,"to":13,"expected":"0"}]}')
        cases = [
            # Today's name after the name of then, or alone on a 2021-form certificate.
            (tw % "台北縣", tw % "台北縣（今新北市）", "2025-06-01", True, {"current-area-today"}),
            (tw % "台北縣", tw % "台北縣（今桃園市）", "2025-06-01", False, set()),
            (tw % "台北縣", tw % "新北市", "2025-06-01", False, set()),
            (tw % "台北縣", '{"input":"F162483501","kind":"tw","valid":true,"faults":[]}',
             "2025-06-01", False, set()),
            (resident % ("台北縣", "2021"), resident % ("新北市", "2021"), "2025-06-01", True,
             {"current-area-today"}),
            (resident % ("台北縣", "legacy"), resident % ("新北市", "legacy"), "2025-06-01", False,
             set()),
            # A Korean number without its check digit, refused only before October 2020.
            (kr_old, kr_new, "2020-09-30", True, {"current-korea-check-digit"}),
            (kr_old, kr_new, "2020-10-01", False, set()),
            # Lines whose sentences and facts changed on purpose are not compared.
            ('{"input":"台12345678","kind":"tw","valid":false}',
             '{"input":"台12345678","kind":"hk","valid":false}', "2025-06-01", True,
             {"current-not-compared"}),
            ('{"input":"110101199001010015","kind":"cn","valid":true}',
             '{"input":"110101199001010015","kind":"cn","valid":false}', "2025-06-01", True,
             {"current-not-compared"}),
            # Anything else is a difference, the sentence and the region aside.
            ('{"input":"A123456789","kind":"tw","valid":true,"verdict":"a"}',
             '{"input":"A123456789","kind":"tw","valid":false,"verdict":"a"}', "2025-06-01", False,
             set()),
            ('{"input":"A123456789","kind":"tw","valid":true,"verdict":"a"}',
             '{"input":"A123456789","kind":"tw","valid":true,"verdict":"b"}', "2025-06-01", True,
             set()),
        ]
        for old, new, today, same, used in cases:
            with self.subTest(old=old, new=new, today=today):
                self.assertEqual(self.same(old, new, today), (same, used))


if __name__ == "__main__":
    unittest.main()

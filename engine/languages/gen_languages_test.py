"""Tests of gen_languages.py: the language files as committed compile, and a file that lacks a
phrase or holds a wrong one is refused with a message naming the file and the phrase."""

import pathlib
import tempfile
import tomllib
import unittest

import gen_languages

HERE = pathlib.Path(__file__).resolve().parent
FILES = sorted(HERE.glob("*.toml"))


def toml_text(value):
    if isinstance(value, str):
        return '"' + value.replace("\\", "\\\\").replace('"', '\\"') + '"'
    if isinstance(value, list):
        return "[" + ", ".join(toml_text(v) for v in value) + "]"
    return str(value)


def dump(data):
    """The TOML text of a language file's data, tables after the plain keys."""
    lines = [f"{k} = {toml_text(v)}" for k, v in data.items() if not isinstance(v, dict)]

    def table(name, values):
        lines.append(f"[{name}]")
        for key, value in values.items():
            if isinstance(value, dict):
                continue
            lines.append(f'"{key}" = {toml_text(value)}')
        for key, value in values.items():
            if isinstance(value, dict):
                table(f'{name}."{key}"', value)

    for key, value in data.items():
        if isinstance(value, dict):
            table(key, value)
    return "\n".join(lines) + "\n"


def english():
    with open(HERE / "en.toml", "rb") as file:
        return tomllib.load(file)


class CommittedFiles(unittest.TestCase):
    def test_every_file_compiles_in_its_order(self):
        languages = gen_languages.read_languages(FILES)
        self.assertEqual([l["tag"] for l in languages][0], "zh-Hant")
        texts = gen_languages.write_texts(languages)
        for language in languages:
            self.assertIn(f"inline constexpr Wording k{language['enumerator'][1:]} = {{", texts)

    def test_every_language_has_the_kinds_of_the_first(self):
        languages = gen_languages.read_languages(FILES)
        for language in languages[1:]:
            for kind, phrases in languages[0]["kinds"].items():
                self.assertIn(kind, language["kinds"], language["tag"])
                self.assertEqual(set(phrases), set(language["kinds"][kind]),
                                 f"{language['tag']} {kind}")

    def test_quotes_and_backslashes_are_escaped(self):
        self.assertEqual(gen_languages.literal('"a\\b"'), '"\\"a\\\\b\\""')


class RefusedFiles(unittest.TestCase):
    """Each case spoils the English file one way; the message must say what is wrong."""

    def refused(self, spoil):
        data = english()
        spoil(data)
        with tempfile.TemporaryDirectory() as folder:
            path = pathlib.Path(folder) / "en.toml"
            path.write_text(dump(data), encoding="utf-8")
            with self.assertRaises(gen_languages.LanguageError) as caught:
                gen_languages.read_language(path)
        return str(caught.exception)

    def test_spoilt_files(self):
        cases = [
            ("a missing fault phrase", lambda d: d["faults"].pop("gender"),
             "en.toml: [faults] has no `gender`"),
            ("a missing table", lambda d: d.pop("date"), "en.toml: the file has no `date`"),
            ("a kind without its name", lambda d: d["kinds"]["hk"].pop("name"),
             "en.toml: [kinds.hk] has no `name`"),
            ("a slot the phrase cannot fill",
             lambda d: d["faults"].update(letter="{positions} should be {area}"),
             "en.toml: [faults] letter holds {area}, which it cannot fill"),
            ("a note of the county history naming places it has none of",
             lambda d: d["history"].update(abolished=" (abolished for {places} in {year})"),
             "en.toml: [history] abolished holds {places}, which it cannot fill"),
            ("a misspelt slot",
             lambda d: d["kinds"]["tw"].update(valid="{numbr} is valid."),
             "en.toml: [kinds.tw] valid holds {numbr}"),
            ("an unmatched brace",
             lambda d: d["kinds"]["tw"].update(valid="{number is valid."),
             "en.toml: [kinds.tw] valid has an unmatched brace"),
            ("an unknown key", lambda d: d["faults"].update(lettre="x"),
             "en.toml: [faults] has an unknown key `lettre`"),
            ("eleven months", lambda d: d["names"]["months"].pop(),
             "en.toml: [names] months must hold 12 names, not 11"),
            ("a column the tables lack", lambda d: d["columns"].update(places="latin"),
             "en.toml: [columns] places must be one of"),
            ("a quote outside the echo",
             lambda d: d["faults"].update(closing='"."'),
             "en.toml: [faults] closing holds a quote or a backslash"),
            ("an unsupported sentence without the echo",
             lambda d: d["faults"].update(unsupported="Not supported."),
             "en.toml: [faults] unsupported must hold {echo} once"),
            ("a date without its year",
             lambda d: d["date"].update(date="{day} {month}"),
             "en.toml: [date] date must hold {year} once"),
            ("a tag that is not the file's name", lambda d: d.update(tag="en-GB"),
             "must be en-GB.toml"),
        ]
        for what, spoil, message in cases:
            with self.subTest(what):
                self.assertIn(message, self.refused(spoil))

    def refused_together(self, spoil):
        """The message for the committed files with the English one spoilt."""
        with tempfile.TemporaryDirectory() as folder:
            paths = []
            for path in FILES:
                data = tomllib.loads(path.read_text(encoding="utf-8"))
                if path.name == "en.toml":
                    spoil(data)
                paths.append(pathlib.Path(folder) / path.name)
                paths[-1].write_text(dump(data), encoding="utf-8")
            with self.assertRaises(gen_languages.LanguageError) as caught:
                gen_languages.read_languages(paths)
        return str(caught.exception)

    def test_every_language_names_the_kinds_and_phrases_of_the_first(self):
        cases = [
            ("a kind left out", lambda d: d["kinds"].pop("hk"),
             "en.toml: no [kinds.hk], which zh-Hant.toml has"),
            ("a sentence left out", lambda d: d["kinds"]["kr"].pop("foreigner"),
             "en.toml: [kinds.kr] has no `foreigner`, which zh-Hant.toml has"),
            ("a kind of its own", lambda d: d["kinds"].update(xx={"name": "x", "valid": "x"}),
             "en.toml: [kinds.xx], which zh-Hant.toml lacks"),
        ]
        for what, spoil, message in cases:
            with self.subTest(what):
                self.assertIn(message, self.refused_together(spoil))

    def test_orders_must_number_the_languages_without_a_gap(self):
        with tempfile.TemporaryDirectory() as folder:
            paths = []
            for path in FILES:
                text = path.read_text(encoding="utf-8")
                if path.name == "en.toml":
                    text = text.replace("order = 2", "order = 3")
                paths.append(pathlib.Path(folder) / path.name)
                paths[-1].write_text(text, encoding="utf-8")
            with self.assertRaises(gen_languages.LanguageError) as caught:
                gen_languages.read_languages(paths)
            self.assertIn("en 3", str(caught.exception))


if __name__ == "__main__":
    unittest.main()

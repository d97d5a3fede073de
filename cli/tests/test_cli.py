"""End-to-end tests of the built quenlor-cli program.

Run through ctest, which sets QUENLOR_CLI to the program; by hand:
    QUENLOR_CLI=build/cli/quenlor-cli python3 -m unittest -v test_cli
"""

import json
import os
import select
import subprocess
import tempfile
import unittest

CLI = os.environ.get("QUENLOR_CLI", "quenlor-cli")

TW_VALID = "「A123456789」是出生地在「台北市」的「男性」台灣身分證字號。"
TW_WRONG_CHECK = "最後一碼檢查碼應該是(9)，才是正確的台灣身分證字號。"
TW_BAD_DIGITS = "第3-9碼應該是數字(0)~(9)，才是正確的台灣身分證字號。"


def unsupported(number):
    return f"您輸入的「{number}」是錯誤或程式不支援的的身分證字號！請重新輸入...."


def run(*args, stdin=b""):
    """Runs the program; returns (exit status, standard output, standard error) as bytes."""
    done = subprocess.run([CLI, *args], input=stdin, capture_output=True, timeout=120)
    return done.returncode, done.stdout, done.stderr


def tab_lines(output):
    """The (input, verdict) pairs of TAB output, decoded as UTF-8 with bad bytes kept."""
    lines = output.decode("utf-8", "surrogateescape").split("\n")
    assert lines[-1] == "", "output must end with a line feed"
    return [tuple(line.split("\t", 1)) for line in lines[:-1]]


class TempFiles(unittest.TestCase):
    def setUp(self):
        self._dir = tempfile.TemporaryDirectory()
        self.addCleanup(self._dir.cleanup)

    def write(self, name, data):
        path = os.path.join(self._dir.name, name)
        with open(path, "wb") as f:
            f.write(data)
        return path


class CheckInput(TempFiles):
    def test_files_and_standard_input_in_turn(self):
        a = self.write("a", b"A123456789\n")
        b = self.write("b", b"A123456780\n")
        status, out, _ = run("check", a, "-", b, stdin=b"ABC\n")
        self.assertEqual(status, 1)
        self.assertEqual(tab_lines(out), [("A123456789", TW_VALID), ("ABC", unsupported("ABC")),
                                          ("A123456780", TW_WRONG_CHECK)])

    def test_standard_input_without_files(self):
        status, out, _ = run("check", stdin=b"A123456789\n")
        self.assertEqual((status, tab_lines(out)), (0, [("A123456789", TW_VALID)]))

    def test_only_the_line_ending_is_removed(self):
        cases = [
            # CRLF, an empty line, and a last line without a line feed
            (b"A123456789\r\n\r\n\nA123456780",
             [("A123456789", TW_VALID), ("", ""), ("", ""), ("A123456780", TW_WRONG_CHECK)]),
            # Blanks belong to the number: 11 characters
            (b" A123456789\n", [(" A123456789", unsupported(" A123456789"))]),
            # A CR that does not end the line stays in the input; the one-line verdict shows U+FFFD
            (b"A12345678\r9\n", [("A12345678\r9", unsupported("A12345678\ufffd9"))]),
            # A NUL byte is one of the ten characters
            (b"A1234\x006789\n", [("A1234\x006789", TW_BAD_DIGITS)]),
            # Two Chinese characters count as four bytes of the ten
            ("中文123456\n".encode(),
             [("中文123456", "第一碼應該是英文字母，第二碼應該是男性(1)或女性(2)，"
                             "第3-9碼應該是數字(0)~(9)，才是正確的台灣身分證字號。")]),
        ]
        for data, expected in cases:
            with self.subTest(data=data):
                _, out, _ = run("check", stdin=data)
                self.assertEqual(tab_lines(out), expected)

    def test_bytes_that_are_not_utf8(self):
        # The input is written back as it came; the verdict shows the bad bytes as U+FFFD.
        status, out, _ = run("check", stdin=b"\xff\xfe\x80\nA123456789\n")
        self.assertEqual(status, 1)
        self.assertEqual(out.split(b"\n")[0], b"\xff\xfe\x80\t" + unsupported("\ufffd" * 3).encode())
        self.assertEqual(tab_lines(out)[1], ("A123456789", TW_VALID))

    def test_very_long_line(self):
        line = "7" * 100_000
        status, out, _ = run("check", stdin=(line + "\nA123456789\n").encode())
        self.assertEqual(status, 1)
        self.assertEqual(tab_lines(out), [(line, unsupported(line)), ("A123456789", TW_VALID)])

    def test_answers_each_line_as_it_comes(self):
        # A person typing, or a slow pipe: each line is answered before the next is written.
        for jobs in ("1", "8"):
            with self.subTest(jobs=jobs):
                process = subprocess.Popen([CLI, "check", "--jobs", jobs], stdin=subprocess.PIPE,
                                           stdout=subprocess.PIPE)
                for number, verdict in (("A123456789", TW_VALID), ("A123456780", TW_WRONG_CHECK)):
                    process.stdin.write(number.encode() + b"\n")
                    process.stdin.flush()
                    ready, _, _ = select.select([process.stdout], [], [], 30)
                    self.assertTrue(ready, "no answer before the input ended")
                    self.assertEqual(process.stdout.readline().decode(), f"{number}\t{verdict}\n")
                process.stdin.close()
                self.assertEqual(process.wait(timeout=30), 1)
                process.stdout.close()

    def test_empty_input(self):
        self.assertEqual(run("check", stdin=b""), (0, b"", b""))


class CheckStatus(TempFiles):
    def test_exit_status(self):
        cases = [
            (b"A123456789\n", 0),
            (b"A123456789\nA123456780\n", 1),
            (b"ABC\n", 1),
            # Empty lines are no numbers
            (b"\n\nA123456789\n\n", 0),
        ]
        for data, expected in cases:
            with self.subTest(data=data):
                self.assertEqual(run("check", stdin=data)[0], expected)

    def test_unreadable_file_among_readable_ones(self):
        a = self.write("a", b"A123456789\n")
        b = self.write("b", b"A123456789")
        missing = os.path.join(os.path.dirname(a), "missing")
        directory = os.path.dirname(a)
        status, out, err = run("check", a, missing, directory, b)
        self.assertEqual(status, 2)
        self.assertEqual(tab_lines(out), [("A123456789", TW_VALID)] * 2)
        messages = err.decode().splitlines()
        self.assertEqual(len(messages), 2)
        self.assertIn(missing, messages[0])
        self.assertIn(directory, messages[1])

    def test_closed_output_pipe_ends_quietly(self):
        data = self.write("many", b"A123456789\n" * 2_000_000)
        with open(data, "rb") as stdin:
            process = subprocess.Popen([CLI, "check", "--jobs", "4"], stdin=stdin,
                                       stdout=subprocess.PIPE, stderr=subprocess.PIPE)
            process.stdout.read(100)
            process.stdout.close()
            err = process.stderr.read()
            process.wait(timeout=60)
        self.assertEqual(err, b"")
        self.assertEqual(process.returncode, 141)


class CheckJson(unittest.TestCase):
    def check_json(self, *lines):
        status, out, _ = run("check", "--json", "--today", "2025-06-01",
                             stdin=b"".join(line + b"\n" for line in lines))
        text = out.decode("utf-8")  # strict: JSON text is always UTF-8
        objects = [json.loads(line) for line in text.splitlines()]
        self.assertEqual(len(objects), len(lines))
        return status, objects

    def test_fields(self):
        cases = [
            (b"A123456789", {"input": "A123456789", "kind": "tw", "valid": True,
                             "verdict": TW_VALID, "gender": "male", "birthplace": "台北市"}),
            (b"A123456780", {"input": "A123456780", "kind": "tw", "valid": False,
                             "verdict": TW_WRONG_CHECK, "expected_check": "9"}),
            (b"A000002A", {"input": "A000002A", "kind": "hk", "valid": True,
                           "verdict": "「A000002A」是香港身分證字號。"}),
            (b"8001011234560", {"input": "8001011234560", "kind": "kr", "valid": True,
                                "verdict": "「8001011234560」是一位於「西元 1980 年 1 月 1 日」"
                                           "出生的韓國「男性」身分證字號。",
                                "gender": "male", "birth_date": "1980-01-01"}),
            (b"11010119800101007x", {"input": "11010119800101007x", "kind": "cn", "valid": False,
                                     "verdict": "最後一碼檢查碼應該是(X)，才是正確的中國身分證字號。",
                                     "expected_check": "X"}),
            (b"130121491001124", {"input": "130121491001124", "kind": "cn15", "valid": True,
                                  "verdict": "「130121491001124」是一位於「西元 1949 年 10 月 1 日」"
                                             "出生在「河北省井陘縣」的中國「女性」舊身分證字號，"
                                             "目前應升碼為「130121194910011249」。",
                                  "gender": "female", "birth_date": "1949-10-01",
                                  "birthplace": "河北省井陘縣", "upgraded": "130121194910011249"}),
            (b"ABC", {"input": "ABC", "kind": None, "valid": False, "verdict": unsupported("ABC")}),
            (b"", {"input": "", "kind": None, "valid": False, "verdict": ""}),
        ]
        for line, expected in cases:
            with self.subTest(line=line):
                # Every line says which rules judged it: the classic ones unless asked.
                self.assertEqual(self.check_json(line)[1], [{**expected, "rules": "classic"}])

    def test_bytes_json_cannot_hold(self):
        _, objects = self.check_json(b"\xff\xfe\x80", b"A1234\x006789")
        self.assertEqual(objects[0]["input"], "\ufffd" * 3)
        self.assertIsNone(objects[0]["kind"])
        self.assertEqual(objects[1]["input"], "A1234\x006789")
        self.assertEqual(objects[1]["verdict"], TW_BAD_DIGITS)

    def test_characters_that_need_escapes(self):
        lines = [b'"\\', b"\x01\x1f\t\x7f", "中文「」".encode(), b"A1234\x006789"]
        _, objects = self.check_json(*lines)
        self.assertEqual([o["input"] for o in objects], [line.decode() for line in lines])
        self.assertEqual(objects[0]["verdict"], unsupported('"\\'))

    def test_exit_status_as_for_tab_output(self):
        self.assertEqual(self.check_json(b"A123456789", b"")[0], 0)
        self.assertEqual(self.check_json(b"A123456789", b"A123456780")[0], 1)


class CheckToday(unittest.TestCase):
    # A Korea number born on 31 December 2025; its year 25 is read against today's date.
    NUMBER = b"2512311000001\n"

    def verdict(self, today):
        status, out, _ = run("check", "--today", today, stdin=self.NUMBER)
        self.assertEqual(status, 0)
        return tab_lines(out)[0][1]

    def test_today_changes_the_verdict(self):
        cases = [
            ("2025-06-01", "「2512311000001」是一位於「西元 2025 年 12 月 31 日」(尚未出生)出生的韓國「男性」身分證字號。"),
            ("2025-12-31", "「2512311000001」是一位於「西元 2025 年 12 月 31 日」出生的韓國「男性」身分證字號。"),
            ("2024-06-01", "「2512311000001」是一位於「西元 1925 年 12 月 31 日」出生的韓國「男性」身分證字號。"),
        ]
        for today, expected in cases:
            with self.subTest(today=today):
                self.assertEqual(self.verdict(today), expected)

    def test_json_birth_date_follows_today(self):
        _, out, _ = run("check", "--json", "--today", "2024-06-01", stdin=self.NUMBER)
        self.assertEqual(json.loads(out)["birth_date"], "1925-12-31")


class CheckJobs(TempFiles):
    def test_jobs_give_the_same_output_in_input_order(self):
        # Several chunks' worth of valid numbers of every kind, each also with a wrong last
        # character, empty lines and CRLF among them.
        lines = []
        for kind in ("tw", "hk", "cn", "kr"):
            _, out, _ = run("make", "--type", kind, "--count", "30000", "--seed", "7")
            for number in out.decode().split():
                lines += [number, number[:-1] + ("0" if number[-1] != "0" else "1")]
        lines += ["", "ABC\r", "110101800101001"]
        data = self.write("mixed", "\n".join(lines).encode())
        outputs = {}
        for jobs in ("1", "8"):
            for form in ((), ("--json",)):
                status, out, _ = run("check", "--jobs", jobs, "--today", "2025-06-01", *form, data)
                self.assertEqual(status, 1)
                outputs[jobs, form] = out
        self.assertEqual(outputs["1", ()], outputs["8", ()])
        self.assertEqual(outputs["1", ("--json",)], outputs["8", ("--json",)])
        self.assertEqual([i for i, _ in tab_lines(outputs["8", ()])],
                         [line.removesuffix("\r") for line in lines])


class Make(unittest.TestCase):
    def make(self, *args):
        status, out, err = run("make", *args)
        self.assertEqual((status, err), (0, b""))
        return out.decode().splitlines()

    def test_seed_gives_the_same_numbers(self):
        for kind in ("tw", "hk", "cn", "kr"):
            with self.subTest(kind=kind):
                first = self.make("--type", kind, "--count", "50", "--seed", "12345")
                self.assertEqual(len(first), 50)
                self.assertEqual(self.make("--type", kind, "--count", "50", "--seed", "12345"), first)
                self.assertNotEqual(self.make("--type", kind, "--count", "50", "--seed", "54321"),
                                    first)

    def test_every_number_made_is_valid(self):
        lengths = {"tw": {10}, "hk": {8, 9}, "cn": {18}, "kr": {13}}
        for kind, expected_lengths in lengths.items():
            with self.subTest(kind=kind):
                numbers = self.make("--type", kind, "--count", "5000", "--today", "2025-06-01")
                self.assertEqual({len(n) for n in numbers}, expected_lengths)
                status, out, _ = run("check", "--today", "2025-06-01",
                                     stdin="".join(n + "\n" for n in numbers).encode())
                self.assertEqual(status, 0, out.decode()[:2000])

    def test_json(self):
        for line in self.make("--type", "cn", "--count", "20", "--json"):
            made = json.loads(line)
            self.assertEqual((made["kind"], made["valid"]), ("cn", True))
            self.assertEqual(len(made["input"]), 18)
            for field in ("verdict", "gender", "birth_date", "birthplace"):
                self.assertIn(field, made)

    def test_count_zero(self):
        self.assertEqual(self.make("--type", "tw", "--count", "0"), [])


class Usage(unittest.TestCase):
    def test_help_and_version(self):
        for args in (("--help",), ("check", "--help"), ("make", "--help"), ("--version",)):
            with self.subTest(args=args):
                status, out, err = run(*args)
                self.assertEqual((status, err), (0, b""))
                self.assertIn(b"quenlor-cli", out)

    def test_wrong_arguments(self):
        cases = [
            ((), "check or make"),
            (("frob",), "frob"),
            (("check", "--frob"), "--frob"),
            (("check", "--jobs", "0"), "--jobs"),
            (("check", "--jobs", "x"), "--jobs"),
            (("check", "--today", "2024-02-30"), "--today"),
            (("check", "--today", "20240301"), "--today"),
            (("make",), "--type"),
            (("make", "--type", "cn15"), "--type"),
            (("make", "--type", "tw", "--count", "-1"), "--count"),
            (("make", "--type", "tw", "--seed", "4294967296"), "--seed"),
            (("make", "--type", "tw", "extra"), "extra"),
        ]
        for args, named in cases:
            with self.subTest(args=args):
                status, out, err = run(*args)
                self.assertEqual((status, out), (2, b""))
                self.assertEqual(len(err.decode().splitlines()), 1, err)
                self.assertIn(named, err.decode())


if __name__ == "__main__":
    unittest.main()

"""End-to-end tests of the built quenlor-cli program.

Run through ctest, which sets QUENLOR_CLI to the program; by hand:
    QUENLOR_CLI=build/cli/quenlor-cli python3 -m unittest -v test_cli
"""

import codecs
import json
import os
import pty
import re
import resource
import select
import signal
import subprocess
import tempfile
import threading
import time
import tty
import unittest

CLI = os.environ.get("QUENLOR_CLI", "quenlor-cli")

TW_VALID = "「A123456789」是出生地在「台北市」的「男性」台灣身分證字號。"
TW_WRONG_CHECK = "最後一碼檢查碼應該是(9)，才是正確的台灣身分證字號。"
TW_BAD_DIGITS = "第3-9碼應該是數字(0)~(9)，才是正確的台灣身分證字號。"


def unsupported(number):
    return f"您輸入的「{number}」是錯誤或程式不支援的的身分證字號！請重新輸入...."


def languages():
    """The language tags as check --help lists them, from the engine's list; the default first."""
    help_text = subprocess.run([CLI, "check", "--help"], capture_output=True, check=True).stdout
    listed = re.search(r"The language of the verdicts: (.*?), or a tag", help_text.decode())
    return re.findall(r"([a-z]+(?:-[A-Za-z]+)?) \(", listed.group(1))


def run(*args, stdin=b"", env=None, limits=(), cwd=None):
    """Runs the program; returns (exit status, standard output, standard error) as bytes.

    `limits` are (resource, value) pairs set in the child, as ulimit would."""
    def set_limits():
        for which, value in limits:
            resource.setrlimit(which, (value, value))
    done = subprocess.run([os.path.abspath(CLI) if os.sep in CLI else CLI, *args], input=stdin,
                          capture_output=True, timeout=120, cwd=cwd, env=None if env is None else {**os.environ, **env},
                          preexec_fn=set_limits if limits else None)
    return done.returncode, done.stdout, done.stderr


def run_measured(args, stdin, env=None):
    """Runs the program with `stdin` (an open file, or bytes fed through a pipe) and its output
    thrown away; returns (exit status, CPU seconds, peak resident memory in MB). GNU time
    measures, since a child forked from this process would count this process's memory too."""
    with tempfile.NamedTemporaryFile("r") as report:
        process = subprocess.Popen(
            ["/usr/bin/time", "-f", "%U %S %M", "-o", report.name, CLI, *args],
            stdout=subprocess.DEVNULL,
            stdin=subprocess.PIPE if isinstance(stdin, bytes) else stdin,
            env=None if env is None else {**os.environ, **env})
        if isinstance(stdin, bytes):
            with process.stdin:
                view = memoryview(stdin)
                for at in range(0, len(view), 1 << 20):
                    process.stdin.write(view[at:at + (1 << 20)])
        process.wait(timeout=300)
        user, system, kilobytes = report.read().split()[-3:]
    return process.returncode, float(user) + float(system), int(kilobytes) / 1024


def _each_byte_replaced(error):
    return "\ufffd" * (error.end - error.start), error.end


codecs.register_error("each_byte_replaced", _each_byte_replaced)


def as_text(data):
    """`data` decoded as UTF-8, each byte that is not part of UTF-8 as U+FFFD, as JSON shows it."""
    return data.decode("utf-8", "each_byte_replaced")


def echo(data):
    """`data` as the unsupported-number sentence echoes it: also every control character (C0, DEL,
    C1) and the line and paragraph separators as U+FFFD."""
    return "".join("\ufffd" if ord(c) < 0x20 or 0x7F <= ord(c) < 0xA0 or c in "\u2028\u2029"
                   else c for c in as_text(data))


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
        status, out, _ = run("check", "--rules", "classic", a, "-", b, stdin=b"ABC\n")
        self.assertEqual(status, 1)
        self.assertEqual(tab_lines(out), [("A123456789", TW_VALID), ("ABC", unsupported("ABC")),
                                          ("A123456780", TW_WRONG_CHECK)])

    def test_standard_input_without_files(self):
        status, out, _ = run("check", "--rules", "classic", stdin=b"A123456789\n")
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
                _, out, _ = run("check", "--rules", "classic", stdin=data)
                self.assertEqual(tab_lines(out), expected)

    def test_bytes_that_are_not_utf8(self):
        # The input is written back as it came; the verdict shows the bad bytes as U+FFFD.
        status, out, _ = run("check", "--rules", "classic", stdin=b"\xff\xfe\x80\nA123456789\n")
        self.assertEqual(status, 1)
        self.assertEqual(out.split(b"\n")[0], b"\xff\xfe\x80\t" + unsupported("\ufffd" * 3).encode())
        self.assertEqual(tab_lines(out)[1], ("A123456789", TW_VALID))

    def test_very_long_line(self):
        line = "7" * 100_000
        status, out, _ = run("check", "--rules", "classic", stdin=(line + "\nA123456789\n").encode())
        self.assertEqual(status, 1)
        self.assertEqual(tab_lines(out), [(line, unsupported(line)), ("A123456789", TW_VALID)])

    def test_answers_each_line_as_it_comes(self):
        # A person typing, or a slow pipe: each line is answered before the next is written.
        for jobs in ("1", "8"):
            with self.subTest(jobs=jobs):
                process = subprocess.Popen([CLI, "check", "--rules", "classic", "--jobs", jobs], stdin=subprocess.PIPE,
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
        self.assertEqual(run("check", "--rules", "classic", stdin=b""), (0, b"", b""))

    def test_control_characters_never_reach_the_verdict(self):
        # The input column stays as read; the verdict shows TAB, escapes, DEL, C1 controls and
        # the line separators as U+FFFD, so the last TAB of a line always ends the input.
        lines = [b"\t", b"\x1b[31mred\x1b[0m", b"AB\x7f\xc2\x9b2J", b"a\xe2\x80\xa8b\xe2\x80\xa9",
                 b"\x00\x01\x02\x1f", b"\t" * 300_000 + b"\x1b]0;title\x07"]
        _, out, _ = run("check", "--rules", "classic", stdin=b"\n".join(lines) + b"\n")
        rows = out.split(b"\n")[:-1]
        self.assertEqual(len(rows), len(lines))
        for line, row in zip(lines, rows):
            with self.subTest(line=line[:20]):
                written, verdict = row.rsplit(b"\t", 1)
                self.assertEqual(written, line)
                self.assertEqual(verdict.decode(), unsupported(echo(line)))

    def test_terminal_shows_control_characters(self):
        # On a terminal the input column is shown as the verdict shows it; the verdicts stay.
        lines = [b"\x1b[2J\tA\x7f", b"\xff\xc2\x9b", b"A123456789", b"\x1b" + b"x" * 300_000]
        master, slave = pty.openpty()
        tty.setraw(slave)  # no translation of line feeds
        process = subprocess.Popen([CLI, "check", "--rules", "classic"], stdin=subprocess.PIPE, stdout=slave)
        os.close(slave)
        process.stdin.write(b"\n".join(lines) + b"\n")
        process.stdin.close()
        out = b""
        while True:
            try:
                got = os.read(master, 1 << 16)
            except OSError:  # the other end closed
                break
            if not got:
                break
            out += got
        os.close(master)
        self.assertEqual(process.wait(timeout=60), 1)
        rows = out.decode().split("\n")
        self.assertEqual(rows[-1], "")
        for line, row in zip(lines, rows):
            with self.subTest(line=line[:20]):
                verdict = TW_VALID if line == b"A123456789" else unsupported(echo(line))
                self.assertEqual(row, echo(line) + "\t" + verdict)

    def test_byte_order_mark_is_skipped_at_the_start_of_each_input(self):
        bom = b"\xef\xbb\xbf"
        a = self.write("a", bom + b"A123456789\n" + bom + b"A123456789\n")
        only_mark = self.write("only-mark", bom)
        half_mark = self.write("half-mark", b"\xef\xbb\n")
        status, out, _ = run("check", "--rules", "classic", a, "-", only_mark, half_mark, stdin=bom + b"A123456780\r\n")
        self.assertEqual(status, 1)
        self.assertEqual(tab_lines(out), [
            ("A123456789", TW_VALID),
            # Inside a file the mark is a character of the line, as typed.
            ("\ufeffA123456789", unsupported("\ufeffA123456789")),
            ("A123456780", TW_WRONG_CHECK),
            ("\udcef\udcbb", unsupported("\ufffd\ufffd")),
        ])

    def test_byte_order_mark_in_pieces_from_a_pipe(self):
        process = subprocess.Popen([CLI, "check", "--rules", "classic"], stdin=subprocess.PIPE, stdout=subprocess.PIPE)
        for piece in (b"\xef", b"\xbb", b"\xbfA1234", b"56789\n"):
            process.stdin.write(piece)
            process.stdin.flush()
            time.sleep(0.05)
        process.stdin.close()
        with process.stdout:
            self.assertEqual(process.stdout.read().decode(), f"A123456789\t{TW_VALID}\n")
        self.assertEqual(process.wait(timeout=30), 0)

    def test_trim(self):
        x = "x" * 300_000
        cases = [
            (b" \tA123456789 \t\r\n", [("A123456789", TW_VALID)]),
            # Blanks inside stay; a line of blanks is empty and no number
            (b" A 1\n\t \n", [("A 1", unsupported("A 1")), ("", "")]),
            # Only ASCII spaces and TABs: not a full-width space, VT or a CR inside
            ("\u3000A123456789\n".encode(), [("\u3000A123456789", unsupported("\u3000A123456789"))]),
            (b"\vA123456789 \r\n", [("\vA123456789", unsupported("\ufffdA123456789"))]),
            # Blanks of any length around a number
            (b" " * 400_000 + b"A123456789" + b"\t" * 400_000 + b"\n", [("A123456789", TW_VALID)]),
            (b"\t" * 300_000 + x.encode() + b" y" + b" " * 300_000 + b"\n",
             [(x + " y", unsupported(x + " y"))]),
        ]
        for data, expected in cases:
            path = self.write("trim", data)
            for source in ("file", "pipe"):
                with self.subTest(data=data[:20], source=source):
                    if source == "file":
                        _, out, _ = run("check", "--rules", "classic", "--trim", path)
                    else:
                        _, out, _ = run("check", "--rules", "classic", "--trim", stdin=data)
                    self.assertEqual(tab_lines(out), expected)
        _, out, _ = run("check", "--rules", "classic", "--trim", "--json", stdin=b"  A123456789\n")
        self.assertEqual(json.loads(out)["input"], "A123456789")
        self.assertEqual(run("check", "--rules", "classic", "--trim", stdin=b"  \n A123456789\t\n")[0], 0)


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
                self.assertEqual(run("check", "--rules", "classic", stdin=data)[0], expected)

    def test_unreadable_file_among_readable_ones(self):
        a = self.write("a", b"A123456789\n")
        b = self.write("b", b"A123456789")
        missing = os.path.join(os.path.dirname(a), "missing")
        directory = os.path.dirname(a)
        status, out, err = run("check", "--rules", "classic", a, missing, directory, b)
        self.assertEqual(status, 2)
        self.assertEqual(tab_lines(out), [("A123456789", TW_VALID)] * 2)
        messages = err.decode().splitlines()
        self.assertEqual(len(messages), 2)
        self.assertIn(missing, messages[0])
        self.assertIn(directory, messages[1])

    def test_names_in_messages_are_quoted(self):
        folder = os.path.dirname(self.write("a", b""))
        cases = [
            ("two\nlines", "'two'$'\\n''lines'"),
            ("\x1b[31mred", "$'\\033''[31mred'"),
            ("it's", "'it'\\''s'"),
            ("with blank", "'with blank'"),
            ("中文.txt", "中文.txt"),
            ("bad\udcff", "'bad'$'\\377'"),
        ]
        names = [os.fsencode(name) for name, _ in cases]
        status, out, err = run("check", "--rules", "classic", *names, cwd=folder)
        self.assertEqual((status, out), (2, b""))
        messages = err.decode("utf-8").split("\n")
        self.assertEqual(messages[-1], "")
        self.assertEqual(len(messages) - 1, len(cases))
        self.assertNotIn(b"\x1b", err)
        for message, (name, shown) in zip(messages, cases):
            with self.subTest(name=name):
                self.assertEqual(message, f"quenlor-cli: {shown}: No such file or directory")

    def test_write_errors(self):
        # /dev/full: every write fails with ENOSPC. Said once on standard error, status 2.
        cases = [("check",), ("check", "--json"), ("make", "--type", "tw"), ("--help",),
                 ("check", "--help"), ("--version",)]
        for args in cases:
            with self.subTest(args=args), open("/dev/full", "wb") as full:
                done = subprocess.run([CLI, *args], input=b"A123456789\n", stdout=full,
                                      stderr=subprocess.PIPE, timeout=60)
                self.assertEqual(done.returncode, 2)
                self.assertEqual(len(done.stderr.decode().splitlines()), 1, done.stderr)
                self.assertIn("No space left", done.stderr.decode())

    def test_closed_standard_descriptors(self):
        # A closed standard output fails at once, short line or long one held in the spool file;
        # the spool never takes the closed descriptor's number, where the program would write its
        # output into its own spool and read it back until the disk is full.
        def closing(fd):
            def close():
                # A bound on the files it writes, so that a spool writing into itself stops soon.
                resource.setrlimit(resource.RLIMIT_FSIZE, (64 << 20, 64 << 20))
                os.close(fd)
            return close
        blanks = b"A" + b" " * 3_000_000 + b"B\n"
        varied = bytes(range(32, 127)) * 40_000 + b"\n"
        closed_stdout = [(("check",), b"A123456789\n"), (("check", "--trim"), blanks),
                         (("check",), varied), (("check", "--json"), b"A" * 3_000_000 + b"\n"),
                         (("make", "--type", "tw"), b"")]
        for args, data in closed_stdout:
            with self.subTest(args=args, closed="stdout", size=len(data)):
                done = subprocess.run([CLI, *args], input=data, stderr=subprocess.PIPE,
                                      timeout=60, preexec_fn=closing(1))
                self.assertEqual(done.returncode, 2)
                self.assertEqual(done.stderr, b"quenlor-cli: write error: Bad file descriptor; "
                                 b"the output ends at its last whole line\n")
        # A closed standard error: the output is what it always is.
        for args, data in ((("check", "--trim"), blanks), (("check",), varied)):
            with self.subTest(args=args, closed="stderr", size=len(data)):
                done = subprocess.run([CLI, *args], input=data, stdout=subprocess.PIPE,
                                      timeout=60, preexec_fn=closing(2))
                self.assertEqual((done.returncode, done.stdout), run(*args, stdin=data)[:2])
        # A closed standard input is named as unreadable, and the files after it are read.
        path = self.write("one", b"A123456789\n")
        done = subprocess.run([CLI, "check", "--rules", "classic", "-", path], stdout=subprocess.PIPE,
                              stderr=subprocess.PIPE, timeout=60, preexec_fn=closing(0))
        self.assertEqual((done.returncode, done.stdout, done.stderr),
                         (2, f"A123456789\t{TW_VALID}\n".encode(),
                          b"quenlor-cli: standard input: Bad file descriptor\n"))

    def test_file_size_limit_leaves_the_last_whole_line(self):
        # The limit (ulimit -f) falls inside a line and inside a character: the file is cut back
        # to the last line feed, whatever the format, the jobs or a line written as it streams.
        limit = 100_001
        data = ("A123456789\n" * 3000 + "中" * 400_000 + "\n").encode()
        cases = [("check",), ("check", "--json"), ("check", "--jobs", "4"),
                 ("check", "--json", "--jobs", "4"),
                 ("make", "--type", "cn", "--count", "100000", "--seed", "1")]
        long_line = self.write("long", "中".encode() * 400_000 + b"\n")
        cases.append(("check", long_line))
        for args in cases:
            for old in (b"", b"old lines\n"):  # a new file, and one appended to
                with self.subTest(args=args, appended=bool(old)):
                    path = self.write("out", old)
                    with open(path, "ab") as out:
                        done = subprocess.run(
                            [CLI, *args], input=data, stdout=out, stderr=subprocess.PIPE,
                            timeout=60, preexec_fn=lambda: resource.setrlimit(
                                resource.RLIMIT_FSIZE, (limit, limit)))
                    with open(path, "rb") as f:
                        written = f.read()
                    whole = run(*args, stdin=data)[1]
                    self.assertEqual(done.returncode, 2)
                    self.assertEqual(done.stderr.decode(), "quenlor-cli: write error: File too "
                                     "large (the file size limit, ulimit -f); the output ends "
                                     "at its last whole line\n")
                    self.assertTrue(written.startswith(old))
                    written = written[len(old):]
                    self.assertTrue(whole.startswith(written))
                    self.assertTrue(written == b"" or written.endswith(b"\n"))
                    # Nothing more than the line the limit cut was taken away.
                    self.assertNotIn(b"\n", whole[len(written):limit - len(old)])

    def test_non_blocking_output_is_waited_for(self):
        # A descriptor left non-blocking: a full pipe is waited on, not a write error.
        data = self.write("many", b"A123456789\nA123456780\n" * 100_000)
        for args in (("check",), ("check", "--json", "--jobs", "4"),
                     ("make", "--type", "tw", "--count", "200000", "--seed", "3")):
            with self.subTest(args=args):
                command = [*args, data] if args[0] == "check" else [*args]
                expected = run(*command)[1]
                read_end, write_end = os.pipe()
                os.set_blocking(write_end, False)
                process = subprocess.Popen([CLI, *command], stdin=subprocess.DEVNULL,
                                           stdout=write_end, stderr=subprocess.PIPE)
                os.close(write_end)
                time.sleep(0.3)  # long enough for the pipe to fill
                with os.fdopen(read_end, "rb") as pipe:
                    got = pipe.read()
                err = process.stderr.read()
                process.stderr.close()
                self.assertIn(process.wait(timeout=60), (0, 1))
                self.assertEqual(err, b"")
                self.assertEqual(got, expected)

    def test_closed_output_pipe_ends_quietly(self):
        data = self.write("many", b"A123456789\n" * 2_000_000)
        with open(data, "rb") as stdin:
            process = subprocess.Popen([CLI, "check", "--rules", "classic", "--jobs", "4"], stdin=stdin,
                                       stdout=subprocess.PIPE, stderr=subprocess.PIPE)
            process.stdout.read(100)
            process.stdout.close()
            err = process.stderr.read()
            process.wait(timeout=60)
        self.assertEqual(err, b"")
        self.assertEqual(process.returncode, 141)


class CheckLongLines(TempFiles):
    """Lines of any length: linear time, bounded memory, and every byte of them in the output."""

    # Not one byte repeated, so that nothing is kept shorter than it is.
    VARIED = bytes(range(32, 127)) + "中文".encode() + b"\x00\t\x1b\xff"

    def check_each_source(self, data, *args):
        """The output of `check ARGS` on `data` named as a file and through a pipe, which must
        be the same."""
        path = self.write("long", data)
        from_file = run("check", "--rules", "classic", *args, path)
        from_pipe = run("check", "--rules", "classic", *args, stdin=data, env={"TMPDIR": self._dir.name})
        self.assertEqual(from_file, from_pipe)
        return from_file

    def test_long_lines_are_written_whole(self):
        lines = [
            b"7" * 300_000,
            self.VARIED * 5_000 + b"\r" + self.VARIED * 5_000,
            b"\r" * 600_000,  # old Mac line endings: one line; only the CR before the LF goes
            b"\x00" * 2_000_000,
            "中".encode() * 200_000 + b"\xe4\xb8",  # a character cut short at the line's end
            b"A123456789",
        ]
        data = b"\n".join(lines) + b"\r\n" + b"\xe4" * 300_001  # no line feed at the end
        lines[2] = lines[2][:-1]  # only the CR before the LF goes
        lines.append(b"\xe4" * 300_001)
        status, out, err = self.check_each_source(data)
        self.assertEqual((status, err), (1, b""))
        rows = out.split(b"\n")
        self.assertEqual(rows.pop(), b"")
        self.assertEqual(len(rows), len(lines))
        for line, row in zip(lines, rows):
            with self.subTest(line=line[:10]):
                verdict = TW_VALID if line == b"A123456789" else unsupported(echo(line))
                self.assertTrue(row == line + b"\t" + verdict.encode())

        status, out, _ = self.check_each_source(data, "--json")
        objects = [json.loads(line) for line in out.decode().splitlines()]
        self.assertEqual(len(objects), len(lines))
        for line, made in zip(lines, objects):
            with self.subTest(line=line[:10]):
                self.assertEqual(made["input"], as_text(line))
                if line != b"A123456789":
                    self.assertEqual(made, {"input": as_text(line), "kind": None, "valid": False,
                                            "rules": "classic", "lang": "zh-Hant",
                                            "verdict": unsupported(echo(line)),
                                            "faults": [{"code": "length"}]})

    def test_line_breaks_take_linear_time(self):
        # Numbers separated by CR (old Mac files), VT, FF or NEL alone make one long line, whose
        # echo replaces each of them. Time grows as the size: 8 times the bytes, about 8 times
        # the CPU time (64 times if each replacement copied the rest of the line).
        for separator in (b"\r", b"\v", b"\f", "\u0085".encode()):
            seconds = []
            for count in (150_000, 1_200_000):
                path = self.write("numbers", separator.join([b"A123456789"] * count) + b"\n")
                with open(path, "rb") as stdin:
                    status, cpu, _ = run_measured(["check", "--jobs", "1"], stdin)
                self.assertEqual(status, 1)
                seconds.append(cpu)
            with self.subTest(separator=separator):
                self.assertLess(seconds[1] / max(seconds[0], 0.005), 24, seconds)

    def test_memory_does_not_grow_with_the_line(self):
        # A line of 200 MB takes no more memory than one of 20 MB, from a file (read again for
        # the echo) or from a pipe (kept in a spool file).
        for args in ((), ("--json",)):
            for source in ("file", "pipe"):
                peaks = []
                for size in (20 << 20, 200 << 20):
                    data = self.VARIED * (size // len(self.VARIED)) + b"\nA123456789\n"
                    if source == "file":
                        with open(self.write("line", data), "rb") as stdin:
                            status, _, peak = run_measured(["check", "--jobs", "1", *args], stdin)
                    else:
                        status, _, peak = run_measured(["check", "--jobs", "1", *args], data,
                                                       env={"TMPDIR": self._dir.name})
                    self.assertEqual(status, 1)
                    peaks.append(peak)
                with self.subTest(args=args, source=source):
                    self.assertLess(peaks[1], peaks[0] + 8, peaks)
                    self.assertLess(peaks[1], 64, peaks)

    def test_endless_line(self):
        # /dev/zero is one line that never ends: its input column streams out steadily, and
        # neither memory nor disk fills up.
        process = subprocess.Popen([CLI, "check", "--rules", "classic", "--jobs", "1", "/dev/zero"],
                                   stdout=subprocess.PIPE, env={**os.environ, "TMPDIR": "/nonexistent"})
        try:
            first = process.stdout.read(1 << 20)
            received = len(first)
            deadline = time.monotonic() + 2
            while time.monotonic() < deadline:
                received += len(process.stdout.read(1 << 20))
            with open(f"/proc/{process.pid}/status") as status:
                peak = next(int(line.split()[1]) for line in status if line.startswith("VmHWM"))
        finally:
            process.kill()
            process.stdout.close()
            process.wait()
        self.assertEqual(first, b"\x00" * len(first))
        self.assertGreater(received, 50 << 20)
        self.assertLess(peak / 1024, 64)

    def test_no_room_for_a_long_line(self):
        # From a pipe a long line is kept in TMPDIR; when that fails (no such folder, or the file
        # size limit standing in for a full disk), one message, status 2, and the output ends
        # at a line's end.
        data = self.VARIED * 50_000 + b"\nA123456789\n"
        cases = [({"TMPDIR": os.path.join(self._dir.name, "missing")}, ()),
                 ({"TMPDIR": self._dir.name}, ((resource.RLIMIT_FSIZE, 1 << 20),))]
        for env, limits in cases:
            with self.subTest(env=env, limits=limits):
                status, out, err = run("check", "--rules", "classic", stdin=data, env=env, limits=limits)
                self.assertEqual(status, 2)
                messages = err.decode().splitlines()
                self.assertEqual(len(messages), 1, err)
                self.assertIn("long line", messages[0])
                self.assertIn(env["TMPDIR"], messages[0])
                self.assertTrue(out.endswith(b"\n"))
                self.assertTrue(out.startswith(self.VARIED))


class CheckPipes(TempFiles):
    def test_pipe_that_keeps_coming_is_read_in_full_chunks(self):
        # A writer that writes 64 KiB at a time without pausing: the chunks are as large as from
        # a file, so each write of output carries some 2 MB (answering each short read at once
        # would write 0.5 MB at a time). Counted by the kernel in /proc/PID/io.
        _, numbers, _ = run("make", "--type", "tw", "--count", "1500000", "--seed", "3")
        for jobs in ("1", "8"):
            with self.subTest(jobs=jobs):
                process = subprocess.Popen([CLI, "check", "--rules", "classic", "--jobs", jobs], stdin=subprocess.PIPE,
                                           stdout=subprocess.DEVNULL)

                def feed():
                    with process.stdin:
                        for at in range(0, len(numbers), 1 << 16):
                            process.stdin.write(numbers[at:at + (1 << 16)])
                            process.stdin.flush()

                feeder = threading.Thread(target=feed)
                feeder.start()
                os.waitid(os.P_PID, process.pid, os.WEXITED | os.WNOWAIT)
                with open(f"/proc/{process.pid}/io") as io:
                    counts = dict(line.split(": ") for line in io.read().splitlines())
                feeder.join()
                self.assertEqual(process.wait(), 0)
                self.assertGreater(int(counts["wchar"]) / int(counts["syscw"]), 1 << 20, counts)


class CheckResources(TempFiles):
    def test_running_out_of_memory_or_threads(self):
        # Under ever lower limits of address space: the whole output, or a message naming what
        # ran out, status 2 and output that ends at a line's end; never an abort.
        _, numbers, _ = run("make", "--type", "tw", "--count", "300000", "--seed", "5")
        path = self.write("numbers", numbers + b"x" * 600_000 + b"\n" + numbers)
        _, whole, _ = run("check", "--rules", "classic", "--jobs", "1", path)
        failures = set()
        for jobs in ("1", "4", "1024"):
            for megabytes in (12, 16, 24, 32, 48, 64, 128, 1024):
                with self.subTest(jobs=jobs, megabytes=megabytes):
                    status, out, err = run("check", "--rules", "classic", "--jobs", jobs, path,
                                           limits=((resource.RLIMIT_AS, megabytes << 20),))
                    if status == 1:
                        self.assertEqual((out, err), (whole, b""))
                        continue
                    if status == 127 and b"error while loading shared libraries" in err:
                        continue  # too little even to load the libraries: the program never ran
                    self.assertEqual(status, 2)
                    messages = err.decode().splitlines()
                    self.assertEqual(len(messages), 1, err)
                    self.assertRegex(messages[0], "out of memory|cannot start .* threads")
                    failures.add("memory" if "memory" in messages[0] else "threads")
                    self.assertTrue(whole.startswith(out))
                    self.assertTrue(out == b"" or out.endswith(b"\n"))
        self.assertEqual(len(failures), 2, failures)  # both kinds were seen


class CheckJson(unittest.TestCase):
    def check_json(self, *lines, rules=()):
        status, out, _ = run("check", "--json", "--today", "2025-06-01", *rules,
                             stdin=b"".join(line + b"\n" for line in lines))
        text = out.decode("utf-8")  # strict: JSON text is always UTF-8
        objects = [json.loads(line) for line in text.splitlines()]
        self.assertEqual(len(objects), len(lines))
        return status, objects

    def test_fields(self):
        cases = [
            (b"A123456789", {"input": "A123456789", "kind": "tw", "valid": True,
                             "verdict": TW_VALID, "gender": "male", "birthplace": "台北市",
                             "faults": []}),
            (b"A123456780", {"input": "A123456780", "kind": "tw", "valid": False,
                             "verdict": TW_WRONG_CHECK, "expected_check": "9",
                             "faults": [{"code": "check", "from": 10, "to": 10,
                                         "expected": "9"}]}),
            (b"A000002A", {"input": "A000002A", "kind": "hk", "valid": True,
                           "verdict": "「A000002A」是香港身分證字號。", "faults": []}),
            (b"8001011234560", {"input": "8001011234560", "kind": "kr", "valid": True,
                                "verdict": "「8001011234560」是一位於「西元 1980 年 1 月 1 日」"
                                           "出生的韓國「男性」身分證字號。",
                                "gender": "male", "birth_date": "1980-01-01", "faults": []}),
            (b"11010119800101007x", {"input": "11010119800101007x", "kind": "cn", "valid": False,
                                     "verdict": "最後一碼檢查碼應該是(X)，才是正確的中國身分證字號。",
                                     "expected_check": "X",
                                     "faults": [{"code": "check", "from": 18, "to": 18,
                                                 "expected": "X"}]}),
            (b"130121491001124", {"input": "130121491001124", "kind": "cn15", "valid": True,
                                  "verdict": "「130121491001124」是一位於「西元 1949 年 10 月 1 日」"
                                             "出生在「河北省井陘縣」的中國「女性」舊身分證字號，"
                                             "目前應升碼為「130121194910011249」。",
                                  "gender": "female", "birth_date": "1949-10-01",
                                  "birthplace": "河北省井陘縣", "upgraded": "130121194910011249",
                                  "faults": []}),
            (b"ABC", {"input": "ABC", "kind": None, "valid": False, "verdict": unsupported("ABC"),
                      "faults": [{"code": "length"}]}),
            # No number: neither valid nor invalid.
            (b"", {"input": "", "kind": None, "valid": None, "verdict": "", "faults": []}),
        ]
        for line, expected in cases:
            with self.subTest(line=line):
                # Every line says which rules judged it: today's unless the classic ones are
                # asked for, whose sentences these are.
                self.assertEqual(self.check_json(line, rules=("--rules", "classic"))[1],
                                 [{**expected, "rules": "classic", "lang": "zh-Hant"}])
                self.assertEqual(self.check_json(line)[1][0]["rules"], "current")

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

    def test_control_characters_are_escaped(self):
        # C0 controls, DEL and the C1 controls (U+009B would open a terminal's control sequence)
        # stand in the raw line only as escapes; U+00A0 and above as they are.
        line = "\x1b[31m\x7f\x80\x9b[2J\x9f\xa0é".encode()
        _, out, _ = run("check", "--rules", "classic", "--json", stdin=line + b"\n")
        self.assertIn(b'"input":"\\u001b[31m\\u007f\\u0080\\u009b[2J\\u009f\xc2\xa0\xc3\xa9"', out)
        self.assertNotIn(b"\x7f", out)
        self.assertNotIn(b"\xc2\x9b", out)
        self.assertEqual(json.loads(out)["input"], line.decode())

    def test_the_man_pages_jq_example_lists_only_invalid_numbers(self):
        # Empty lines are null, neither valid nor invalid, so the filter of the man page's example
        # passes over them.
        page = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "packaging",
                            "quenlor-cli.1.in")
        with open(page, encoding="utf-8") as f:
            example = next(line for line in f if "| jq" in line)
        jq_filter = example.split("'")[1]
        _, out, _ = run("check", "--rules", "classic", "--json", "--trim", stdin=b"A123456789\n\nA123456780\n  \nABC\n")
        listed = subprocess.run(["jq", "-c", jq_filter], input=out, capture_output=True,
                                check=True).stdout
        self.assertEqual([json.loads(line)["input"] for line in listed.splitlines()],
                         ["A123456780", "ABC"])

    def test_exit_status_as_for_tab_output(self):
        self.assertEqual(self.check_json(b"A123456789", b"")[0], 0)
        self.assertEqual(self.check_json(b"A123456789", b"A123456780")[0], 1)


class CheckCompact(TempFiles):
    """--compact: numbers as people write and paste them, judged as the bare number."""

    # Each written form and the number it compacts to.
    FORMS = [
        ("A123456(3)", "A1234563"),
        ("A123456（３）", "A1234563"),
        ("A123 456 789", "A123456789"),
        ("110101-19900307-7774", "110101199003077774"),
        ("110101 19900307 777x", "11010119900307777X"),
        ("800101-1234560", "8001011234560"),
        ("781030-5668081", "7810305668081"),
        ("a123456789", "A123456789"),
        ("Ａ１２３４５６７８９", "A123456789"),
        ("A123456789\u3000", "A123456789"),
        # Forms that stay unsupported: letters among the digits, two bracketed groups, brackets
        # not around the last character.
        ("A12B456789", "A12B456789"),
        ("A123456(3)(4)", "A123456(3)(4)"),
        ("A12(34)56", "A12(34)56"),
    ]

    def check(self, lines, *args):
        data = "".join(line + "\n" for line in lines).encode()
        return run("check", "--today", "2025-06-01", "--rules", "current", *args, stdin=data)

    def verdicts(self, numbers):
        """The verdicts of the bare numbers, checked without --compact."""
        return [verdict for _, verdict in tab_lines(self.check(numbers)[1])]

    def test_tab_output_keeps_the_line_and_judges_the_number(self):
        lines = [line for line, _ in self.FORMS]
        numbers = [number for _, number in self.FORMS]
        status, out, err = self.check(lines, "--compact")
        self.assertEqual((status, err), (1, b""))
        self.assertEqual(tab_lines(out), list(zip(lines, self.verdicts(numbers))))
        self.assertEqual(tab_lines(out)[0], ("A123456(3)", "「A1234563」是香港身分證字號。"))
        self.assertEqual(tab_lines(out)[6][1],
                         "「7810305668081」是一位於「西元 1978 年 10 月 30 日」出生的韓國「男性」"
                         "外國人登錄號碼。")
        # Without the option every form is judged as it stands, as before.
        _, plain, _ = self.check(lines)
        self.assertEqual(tab_lines(plain), list(zip(lines, self.verdicts(lines))))

    def test_json_gives_the_line_and_the_number(self):
        lines = [line for line, _ in self.FORMS]
        _, out, _ = self.check(lines, "--compact", "--json")
        _, bare, _ = self.check([number for _, number in self.FORMS], "--json")
        rows = [json.loads(line, object_pairs_hook=list) for line in out.decode().splitlines()]
        for line, (_, number), row, expected in zip(lines, self.FORMS, rows,
                                                    bare.decode().splitlines()):
            with self.subTest(line=line):
                # "number" right after "input"; the rest is the bare number's line.
                self.assertEqual(row[:2], [("input", line), ("number", number)])
                self.assertEqual(row[2:], json.loads(expected, object_pairs_hook=list)[1:])
        # Without the option there is no "number", and the line is what it always was.
        _, plain, _ = self.check(lines, "--json")
        self.assertNotIn(b'"number"', plain)
        self.assertEqual(json.loads(plain.splitlines()[0])["verdict"], TW_BAD_DIGITS)

    def test_with_trim_and_lines_that_compact_to_nothing(self):
        lines = ["  a123456789\t", "---", "", " ／ "]
        status, out, _ = self.check(lines, "--compact", "--trim")
        # Lines that compact to nothing are no numbers, as empty lines are.
        self.assertEqual(status, 0)
        self.assertEqual(tab_lines(out), [("a123456789", TW_VALID), ("---", ""), ("", ""),
                                          ("／", "")])
        _, out, _ = self.check(lines, "--compact", "--trim", "--json")
        self.assertEqual([json.loads(line) for line in out.splitlines()][1],
                         {"input": "---", "number": "", "kind": None, "valid": None,
                          "rules": "current", "lang": "zh-Hant", "verdict": "", "faults": []})

    def test_long_lines_are_judged_as_they_stand(self):
        # Up to 256 bytes a line is compacted; a longer one, however many blanks it holds, and a
        # line longer than a chunk (written as it streams past) are judged as they stand.
        short = " " * 240 + "A123456789"
        longer = " " * 250 + "A123456789"
        streamed = " " * 300_000 + "A123456789"
        data = (short + "\n" + longer + "\n" + streamed + "\nA123456(3)\n").encode()
        path = self.write("long", data)
        for args in ((), ("--json",)):
            with self.subTest(args=args):
                from_file = run("check", "--rules", "classic", "--compact", *args, path)
                from_pipe = run("check", "--rules", "classic", "--compact", *args, stdin=data,
                                env={"TMPDIR": self._dir.name})
                self.assertEqual(from_file, from_pipe)
                status, out, _ = from_file
                self.assertEqual(status, 1)
                if not args:
                    self.assertEqual(tab_lines(out), [
                        (short, TW_VALID), (longer, unsupported(longer)),
                        (streamed, unsupported(streamed)), ("A123456(3)", "「A1234563」是香港身分證字號。")])
                    continue
                rows = [json.loads(line) for line in out.splitlines()]
                self.assertEqual([(row["input"], row["number"], row["valid"]) for row in rows], [
                    (short, "A123456789", True), (longer, longer, False),
                    (streamed, streamed, False), ("A123456(3)", "A1234563", True)])
                self.assertEqual(rows[2]["verdict"], unsupported(streamed))


class CheckType(unittest.TestCase):
    """check --type KIND: every line judged as that kind whatever its length."""

    def test_each_line_as_the_kind_asked_for(self):
        lines = b"A12345678\nA123456789\nA800000014\n\n"
        status, out, _ = run("check", "--type", "tw", "--rules", "current", "--json", "--lang",
                             "en", stdin=lines)
        self.assertEqual(status, 1)
        results = [json.loads(line) for line in out.decode().splitlines()]
        self.assertEqual([r["kind"] for r in results], ["tw", "tw", "tw", None])
        self.assertEqual([r["valid"] for r in results], [False, True, False, None])
        self.assertEqual(results[0]["faults"], [{"code": "length", "has": 9, "needs": [10]}])
        self.assertIn("it should have 10 characters, not 9", results[0]["verdict"])
        self.assertEqual(results[2]["faults"][0]["code"], "gender")

    def test_without_it_the_length_chooses(self):
        status, out, _ = run("check", "--json", stdin=b"A12345678\n")
        self.assertEqual(json.loads(out)["kind"], "hk")

    def test_refused_as_other_bad_options(self):
        for args in (["--type", "xx"], ["--type", ""], ["--type", "TW"],
                     ["--type", "tw-resident", "--rules", "classic"]):
            with self.subTest(args=args):
                status, out, err = run("check", *args, stdin=b"A123456789\n")
                self.assertEqual((status, out), (2, b""))
                self.assertIn(b"--type", err)


class CheckToday(unittest.TestCase):
    # A Korea number born on 31 December 2025; by the classic rules its year 25 is read against
    # today's date.
    NUMBER = b"2512311000001\n"

    def verdict(self, today):
        status, out, _ = run("check", "--rules", "classic", "--today", today, stdin=self.NUMBER)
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
        _, out, _ = run("check", "--rules", "classic", "--json", "--today", "2024-06-01",
                        stdin=self.NUMBER)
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
        # By today's rules the threads also meet the county history's places of each province
        # for the first time at once, and whichever names them first names them for all.
        for rules in ("classic", "current"):
            outputs = {}
            for jobs in ("1", "8"):
                for form in ((), ("--json",)):
                    status, out, _ = run("check", "--rules", rules, "--jobs", jobs, "--today", "2025-06-01", *form, data)
                    self.assertEqual(status, 1)
                    outputs[jobs, form] = out
            with self.subTest(rules=rules):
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

    def test_without_seed_every_run_differs(self):
        numbers = [self.make("--type", kind)[0] for kind in ("tw", "kr") for _ in range(10)]
        self.assertEqual(len(set(numbers)), len(numbers))

    def test_every_day_it_takes_makes_valid_numbers(self):
        # Every kind and form by both rules, on days across the calendar and at the edges of
        # what each can make: either one clear refusal, or numbers that pass their own check on
        # that day by those rules, and say so in their JSON.
        days = ["0001-01-01", "0105-12-31", "0106-01-01", "0184-12-31", "1805-12-31",
                "1806-01-01", "1900-02-28", "2000-02-29", "2021-01-01", "2021-01-02",
                "2031-12-31", "2032-01-01", "2184-12-31", "2185-01-01", "9999-12-31"]
        kinds = [("tw",), ("hk",), ("cn",), ("kr",), ("tw-resident",),
                 ("tw-resident", "--form", "legacy"), ("cn-permanent",)]
        refused = set()
        for rules in ("classic", "current"):
            for kind in kinds:
                for today in days:
                    with self.subTest(kind=kind, rules=rules, today=today):
                        args = ("--type", *kind, "--rules", rules, "--seed", "9", "--today",
                                today)
                        status, out, err = run("make", *args, "--count", "500")
                        if status == 2:
                            self.assertEqual(out, b"")
                            self.assertEqual(len(err.decode().splitlines()), 1, err)
                            refused.add(("2021" if kind == ("tw-resident",) else kind[-1],
                                         rules, today))
                            continue
                        self.assertEqual((status, err), (0, b""))
                        checked, verdicts, _ = run("check", "--rules", rules, "--today", today,
                                                   stdin=out)
                        self.assertEqual(checked, 0, verdicts.decode()[:500])
                        _, made, _ = run("make", *args, "--count", "20", "--json")
                        self.assertTrue(all(json.loads(line)["valid"]
                                            for line in made.splitlines()))
        # What is refused, and only that: mainland holders need a birth year of 100 or later;
        # Korean ones by today's rules a century the seventh digit can tell; resident
        # certificates today's rules and a day on which their form is issued or valid.
        self.assertEqual(
            {r for r in refused if r[0] in ("cn", "kr")},
            {("cn", rules, day) for rules in ("classic", "current")
             for day in ("0001-01-01", "0105-12-31")}
            | {("kr", "current", day) for day in
               ("0001-01-01", "0105-12-31", "0106-01-01", "0184-12-31", "1805-12-31",
                "2185-01-01", "9999-12-31")})
        self.assertFalse({r for r in refused if r[0] in ("tw", "hk")})
        self.assertEqual({r for r in refused if r[0] == "2021" and r[1] == "current"},
                         {("2021", "current", day) for day in days if day < "2021-01-02"})
        self.assertEqual({r for r in refused if r[0] == "legacy" and r[1] == "current"},
                         {("legacy", "current", day) for day in days if day > "2031-12-31"})
        # Permanent residence cards: today's rules, from the day the first was issued.
        self.assertEqual({r for r in refused if r[0] == "cn-permanent"},
                         {("cn-permanent", "classic", day) for day in days}
                         | {("cn-permanent", "current", day) for day in days
                            if day < "2023-12-01"})


class Rules(unittest.TestCase):
    """--rules current, the default: the forms issued since; --rules classic unchanged."""

    NUMBERS = [b"A800000014", b"AA00000009", b"0001013000008", b"8001011234561",
               b"810000199001010019", b"A123456789", b"8001011234560", b"A300000000"]

    def check(self, *args, lines=NUMBERS):
        return run("check", "--today", "2026-12-22", *args,
                   stdin=b"".join(line + b"\n" for line in lines))

    def test_current_rules_accept_the_new_forms(self):
        status, out, err = self.check("--rules", "current")
        self.assertEqual(err, b"")
        verdicts = [line.split(b"\t", 1)[1].decode() for line in out.splitlines()]
        self.assertEqual(verdicts[:3], [
            "「A800000014」是居留地在「台北市」的「男性」「外國人或無國籍人士」台灣外來人口統一證號。",
            "「AA00000009」是居留地在「台北市」的「男性」台灣舊式外來人口統一證號。",
            "「0001013000008」是一位於「西元 2000 年 1 月 1 日」出生的韓國「男性」身分證字號。",
        ])
        self.assertIn("2020 年 10 月", verdicts[3])
        self.assertIn("「香港居民」", verdicts[4])
        # Everything classic accepts is accepted alike; A300000000 is wrong by either rules.
        self.assertEqual(status, 1)
        self.assertTrue(all(v.startswith("「") for v in verdicts[:7]), verdicts)

    def test_current_rules_are_the_default_and_classic_unchanged(self):
        self.assertEqual(self.check(), self.check("--rules", "current"))
        classic = self.check("--rules", "classic")
        old_forms = [line.split(b"\t", 1)[1].decode() for line in classic[1].splitlines()][:5]
        self.assertTrue(all(not v.startswith("「") or "未知出生地" in v for v in old_forms), old_forms)

    def test_tag_characters_count_only_by_current_rules(self):
        # U+E0041 and U+E007F inside or around a number: nothing by the classic rules, which name
        # the number without them; a character of its own by today's, a fault like any other.
        tagged = ["A123\U000E0041456789", "\U000E0001A123456789\U000E007F", "A123\U000E004145678"]
        lines = [t.encode() for t in tagged]
        for compact in ((), ("--compact",)):
            with self.subTest(compact=compact):
                status, out, _ = self.check("--rules", "classic", *compact, lines=lines[:2])
                self.assertEqual((status, tab_lines(out)),
                                 (0, [(t, TW_VALID) for t in tagged[:2]]))
                status, out, _ = self.check("--rules", "current", "--json", *compact,
                                            lines=lines)
                objects = [json.loads(line) for line in out.decode().splitlines()]
                self.assertEqual(status, 1)
                self.assertEqual([(o["input"], o["valid"], o["faults"]) for o in objects], [
                    (tagged[0], False, [{"code": "length"}]),
                    (tagged[1], False, [{"code": "length"}]),
                    (tagged[2], False, [{"code": "digits", "from": 3, "to": 9}])])
                self.assertEqual(objects[0]["verdict"], unsupported(tagged[0]))

    def test_korean_number_without_check_digit_only_from_october_2020(self):
        for today, status in (("2020-06-01", 1), ("2020-09-30", 1), ("2020-10-01", 0)):
            with self.subTest(today=today):
                got, out, _ = run("check", "--rules", "current", "--json", "--today", today,
                                  stdin=b"8001011234561\n")
                line = json.loads(out)
                self.assertEqual((got, line["valid"]), (status, status == 0))
                if status:
                    self.assertEqual(line["faults"],
                                     [{"code": "check", "from": 13, "to": 13, "expected": "0"}])
                else:
                    self.assertEqual(line["check_digit"], "absent-or-wrong")

    def test_json_fields_of_current_rules(self):
        _, out, _ = self.check("--rules", "current", "--json")
        objects = [json.loads(line) for line in out.decode().splitlines()]
        self.assertEqual({o["rules"] for o in objects}, {"current"})
        self.assertEqual((objects[0]["kind"], objects[0]["form"], objects[0]["category"],
                          objects[0]["area"]),
                         ("tw-resident", "2021", "foreign-or-stateless", "台北市"))
        self.assertEqual(objects[1]["form"], "legacy")
        self.assertEqual((objects[3]["check_digit"], objects[3]["expected_check"]),
                         ("absent-or-wrong", "0"))
        self.assertEqual((objects[4]["permit"], objects[4]["birthplace"]), (True, "香港居民"))
        _, classic, _ = self.check("--rules", "classic", "--json")
        self.assertEqual({json.loads(line)["rules"] for line in classic.decode().splitlines()},
                         {"classic"})
        _, default, _ = self.check("--json")
        self.assertEqual({json.loads(line)["rules"] for line in default.decode().splitlines()},
                         {"current"})

    def test_make_by_current_rules(self):
        cases = [(("--type", "tw-resident"), "tw-resident", "2021"),
                 (("--type", "tw-resident", "--form", "legacy"), "tw-resident", "legacy"),
                 (("--type", "tw-resident", "--form", "2021"), "tw-resident", "2021"),
                 (("--type", "kr"), "kr", None)]
        for args, kind, form in cases:
            with self.subTest(args=args):
                status, out, err = run("make", "--rules", "current", *args, "--count", "2000",
                                       "--seed", "4", "--today", "2026-12-22")
                self.assertEqual((status, err), (0, b""))
                checked, verdicts, _ = run("check", "--rules", "current", "--json", "--today",
                                           "2026-12-22", stdin=out)
                self.assertEqual(checked, 0)
                objects = [json.loads(line) for line in verdicts.decode().splitlines()]
                self.assertEqual(len(objects), 2000)
                self.assertEqual({(o["kind"], o.get("form")) for o in objects}, {(kind, form)})
        # Korean numbers of the 2000s and of foreign residents among them.
        _, out, _ = run("make", "--rules", "current", "--type", "kr", "--count", "2000",
                        "--seed", "4", "--today", "2026-12-22")
        self.assertEqual({n[6] for n in out.decode().split()}, set("12345678"))

    def test_make_refuses_what_the_rules_cannot_make(self):
        for args in (("--type", "tw-resident", "--rules", "classic"),
                     ("--type", "tw", "--form", "legacy"),
                     ("--type", "tw-resident", "--rules", "current", "--form", "old"),
                     ("--type", "kr", "--rules", "current", "--today", "2185-01-01"),
                     ("--type", "kr", "--rules", "current", "--today", "1805-12-31"),
                     ("--type", "tw-resident", "--rules", "current", "--today", "2021-01-01"),
                     ("--type", "tw-resident", "--rules", "current", "--form", "legacy",
                      "--today", "2032-01-01"),
                     ("--type", "cn", "--today", "0105-12-31"),
                     ("--type", "kr", "--rules", "newest")):
            with self.subTest(args=args):
                status, out, err = run("make", *args)
                self.assertEqual((status, out), (2, b""))
                self.assertEqual(len(err.decode().splitlines()), 1, err)
        status, _, err = run("check", "--rules", "newest", stdin=b"A123456789\n")
        self.assertEqual(status, 2)


class Languages(TempFiles):
    """--lang: the same judgement worded in Traditional Chinese, Simplified Chinese, English or
    Korean."""

    README = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "README.md")

    def test_readme_shows_each_languages_real_output(self):
        """The README's section on languages shows what the program writes, in every language."""
        with open(self.README, encoding="utf-8") as file:
            section = file.read().split("### Languages", 1)[1].split("\n## ", 1)[0]
        blocks = re.findall(r"```\n\$ quenlor-cli (check [^\n]*) kinds\.txt\n(.*?)```", section,
                            re.S)
        shown = {re.search(r"--lang (\S+)", command).group(1): (command, lines)
                 for command, lines in blocks}
        self.assertEqual(sorted(shown), sorted(languages()))
        with tempfile.TemporaryDirectory() as folder:
            numbers = [line.split("\t")[0] for line in blocks[0][1].splitlines()]
            with open(os.path.join(folder, "kinds.txt"), "w", encoding="utf-8") as file:
                file.write("".join(number + "\n" for number in numbers))
            for lang, (command, lines) in shown.items():
                _, out, err = run(*command.split(), "kinds.txt", cwd=folder)
                self.assertEqual((out.decode(), err), (lines, b""), lang)

    LINES = [b"A123456789", b"A123456780", b"abc", b"", "台北市台中".encode(), b'A"2345678\\']

    def test_each_language_words_the_same_facts(self):
        stdin = b"".join(line + b"\n" for line in self.LINES)
        _, default, _ = run("check", "--rules", "classic", "--json", "--today", "2025-06-15", stdin=stdin)
        objects = {}
        for lang in languages():
            status, out, err = run("check", "--rules", "classic", "--json", "--lang", lang,
                                   "--today", "2025-06-15",
                                   stdin=stdin)
            self.assertEqual((status, err), (1, b""))
            objects[lang] = [json.loads(line) for line in out.decode().splitlines()]
            for made in objects[lang]:
                self.assertEqual(made["lang"], lang)
        self.assertEqual(default.decode().splitlines(),
                         [json.dumps(o, ensure_ascii=False, separators=(",", ":"))
                          for o in objects["zh-Hant"]])
        # Only the verdict differs between languages.
        strip = lambda o: {k: v for k, v in o.items() if k not in ("verdict", "lang")}
        for lang in languages()[1:]:
            self.assertEqual([strip(o) for o in objects[lang]],
                             [strip(o) for o in objects["zh-Hant"]])
        self.assertEqual(objects["en"][0]["verdict"],
                         "“A123456789” is a valid Taiwan identity card number of a male holder "
                         "whose birthplace is Taipei City.")
        self.assertEqual(objects["en"][1]["verdict"],
                         "“A123456780” is not a valid Taiwan identity card number: the check "
                         "digit should be 9.")
        self.assertEqual(objects["en"][2]["verdict"],
                         "“abc” is not an identity card number of a supported kind (Taiwan 10 "
                         "characters, Hong Kong 8 or 9, Korea 13, mainland China 15 or 18).")
        self.assertEqual(objects["zh-Hans"][0]["verdict"],
                         "“A123456789”是有效的台湾身份证号码，持证人为男性，出生地为台北市。")

    def test_tab_output_and_long_lines(self):
        status, out, _ = run("check", "--rules", "classic", "--lang", "en",
                             stdin=b"A123456789\n")
        self.assertEqual(out.decode(), "A123456789\t“A123456789” is a valid Taiwan identity card "
                                       "number of a male holder whose birthplace is Taipei City.\n")
        # A line longer than a chunk is written in pieces, with the same sentence as whole.
        long = b'"' * 600_000
        path = self.write("long", long + b"\n")
        for args in ((), ("--json",)):
            with self.subTest(args=args):
                status, out, _ = run("check", "--rules", "classic", "--lang", "en", *args, path)
                self.assertEqual(status, 1)
                if args:
                    made = json.loads(out)
                    self.assertEqual(made["verdict"], "“" + long.decode() + "” is not an identity "
                                     "card number of a supported kind (Taiwan 10 characters, Hong "
                                     "Kong 8 or 9, Korea 13, mainland China 15 or 18).")
                else:
                    self.assertTrue(out.startswith(long + "\t“\"".encode()))
                    self.assertTrue(out.endswith(b" 15 or 18).\n"))

    def test_tags_as_browsers_send_them(self):
        for tag, lang in (("en-US", "en"), ("zh-TW", "zh-Hant"), ("zh-cn", "zh-Hans"),
                          ("ZH", "zh-Hans"), ("zh-Hant-HK", "zh-Hant")):
            with self.subTest(tag=tag):
                status, out, _ = run("check", "--rules", "classic", "--json", "--lang", tag, stdin=b"A123456789\n")
                self.assertEqual(status, 0)
                self.assertEqual(json.loads(out)["lang"], lang)

    def test_a_wrong_tag_names_the_tags(self):
        for command in ("check", "make"):
            with self.subTest(command=command):
                status, out, err = run(command, "--lang", "fr", stdin=b"A123456789\n")
                self.assertEqual((status, out), (2, b""))
                self.assertIn("zh-Hant", err.decode())
                self.assertEqual(len(err.decode().splitlines()), 1)

    def test_make_words_its_json_verdicts_as_check_does(self):
        for lang in languages()[1:]:
            with self.subTest(lang=lang):
                args = ("--type", "cn", "--seed", "4", "--count", "50", "--today", "2025-06-15")
                _, numbers, _ = run("make", *args)
                _, made, _ = run("make", *args, "--json", "--lang", lang)
                # Both by today's rules, the default of each.
                _, checked, _ = run("check", "--json", "--lang", lang, "--today", "2025-06-15",
                                    stdin=numbers)
                self.assertEqual(made, checked)


class Usage(TempFiles):
    def test_help_and_version(self):
        for args in (("--help",), ("check", "--help"), ("make", "--help"), ("--version",)):
            with self.subTest(args=args):
                status, out, err = run(*args)
                self.assertEqual((status, err), (0, b""))
                self.assertIn(b"quenlor-cli", out)

    def test_every_kind_rule_set_and_language_answers_of_the_kind_asked(self):
        # The kinds, rule sets and languages as the help lists them, from the engine's own lists:
        # a made number and a copy with a letter for its last digit but one are checked in each
        # language, and each JSON line names the kind that was made.
        _, out, _ = run("make", "--help")
        made = re.search(r"--type TYPE:\{([^}]*)\}", out.decode()).group(1).split(",")
        rule_sets = re.search(r"--rules RULES:\{([^}]*)\}", out.decode()).group(1).split(",")
        self.assertGreater(len(made), 1)
        self.assertEqual(languages()[0], "zh-Hant")
        for kind in made:
            for rules in rule_sets:
                status, number, _ = run("make", "--type", kind, "--rules", rules, "--seed", "3",
                                        "--today", "2025-06-01")
                if status != 0:
                    continue  # a kind only today's rules make
                number = number.strip()
                spoilt = number[:-2] + b"Z" + number[-1:]
                for language in languages():
                    with self.subTest(kind=kind, rules=rules, language=language):
                        _, lines, _ = run("check", "--json", "--rules", rules, "--lang", language,
                                          "--today", "2025-06-01", stdin=number + b"\n" + spoilt)
                        answers = [json.loads(line) for line in lines.splitlines()]
                        self.assertEqual([a["kind"] for a in answers], [kind, kind])
                        self.assertEqual([a["valid"] for a in answers], [True, False])
                        self.assertEqual({a["lang"] for a in answers}, {language})

    def test_the_man_page_lists_the_kinds_the_help_lists(self):
        # make --help writes its lists of kinds from the registry; the man page, written by
        # hand, must name the same kinds for each option.
        _, out, _ = run("make", "--help")
        help_text = " ".join(out.decode().split())
        page = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "packaging",
                            "quenlor-cli.1.in")
        with open(page, encoding="utf-8") as f:
            lines = [line.rstrip("\n").replace("\\-", "-") for line in f]

        def names(text):
            return set(re.findall(r"[a-z][a-z0-9]*(?:-[a-z]+)?", text)) - {"or", "make", "type"}

        def page_kinds(option):
            at = next(i for i, line in enumerate(lines) if line.startswith(f".B") and
                      f"--{option}" in line.split('"')[0])
            return names(lines[at + 1].replace("--type", "").replace("--form 2021", ""))

        made = names(re.search(r"--type TYPE:\{([^}]*)\}", help_text).group(1).replace(",", " "))
        type_line = next(line for line in lines if line.startswith(".BR --type"))
        self.assertEqual(names(type_line.replace(".BR --type", "")), made)
        for option, pattern in [("gender", r"male or female \(([^)]*)\)"),
                                ("born", r"FROM\.\.TO of either \(([^)]*)\)"),
                                ("form", r"--form FORM For ([a-z, -]*):"),
                                ("category", r"--category CATEGORY For ([a-z, -]*) of")]:
            with self.subTest(option=option):
                self.assertEqual(page_kinds(option), names(re.search(pattern, help_text).group(1)))

    def test_a_number_given_as_a_file_is_shown_how_to_check_it(self):
        # The first thing a new user tries: the number as an argument, which names no file.
        cases = [
            ("A123456789", "echo A123456789 | quenlor-cli check\n"),
            ("A123456(3)", "echo 'A123456(3)' | quenlor-cli check --compact\n"),
            ("110101198001010010", "echo 110101198001010010 | quenlor-cli check\n"),
            ("numbers.txt", None),
            ("abc", None),
            ("with blank", None),
            ("data1234", None),
        ]
        for name, hint in cases:
            with self.subTest(name=name):
                status, out, err = run("check", name, cwd=self._dir.name)
                self.assertEqual((status, out), (2, b""))
                self.assertIn("No such file or directory", err.decode())
                self.assertEqual(len(err.decode().splitlines()), 1)
                if hint is None:
                    self.assertNotIn("echo", err.decode())
                else:
                    self.assertTrue(err.decode().endswith("to check it as a number: " + hint),
                                    err)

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

    def test_empty_make_options_are_refused(self):
        # An unset shell variable (--gender "$G") names its option, even for a kind that carries
        # no such thing: taken as no option, it would give numbers of another order.
        place = ("an area letter A to Z (tw, tw-resident), or a mainland county's six-digit code "
                 "or a province's two or a prefecture's four digits (cn)")
        resident = ("--type", "tw-resident", "--rules", "current")
        cases = [
            (("--type", "hk", "--gender", ""), "--gender '': male or female"),
            (("--type", "cn", "--gender", ""), "--gender '': male or female"),
            (("--type", "cn", "--place", ""), f"--place '': {place}"),
            (("--type", "cn", "--place", "", "--born", ""),
             "--born '': a day YYYY-MM-DD or a year YYYY, or a range FROM..TO of them"),
            (("--type", "tw", "--place", ""), f"--place '': {place}"),
            ((*resident, "--category", ""), "--category '': foreign-or-stateless, "
             "national-without-household, hong-kong-or-macao or mainland"),
            ((*resident, "--form", ""), "--form '': 2021 or legacy"),
            (("--type", "hk", "--form", ""), "--form '': 2021 or legacy"),
        ]
        for args, message in cases:
            with self.subTest(args=args):
                self.assertEqual(run("make", "--today", "2025-06-01", *args),
                                 (2, b"", f"quenlor-cli: {message}\n".encode()))

    def test_numbers_are_plain_decimal_digits(self):
        cases = [
            ("--jobs", "0x10", "not a number"), ("--jobs", " 4", "not a number"),
            ("--jobs", "+4", "not a number"), ("--jobs", "1.5", "not a number"),
            ("--jobs", "abc", "not a number"), ("--jobs", "", "not a number"),
            ("--jobs", "4 ", "not a number"), ("--jobs", "-1", "not a number"),
            ("--jobs", "0", "not in the range 1 to 1024"),
            ("--jobs", "1025", "not in the range 1 to 1024"),
            ("--jobs", "99999999999999999999", "not in the range 1 to 1024"),
            ("--count", "0x10", "not a number"), ("--count", "1e3", "not a number"),
            ("--seed", "+1", "not a number"), ("--seed", "4294967296", "not in the range"),
        ]
        for option, value, message in cases:
            args = ("check", option, value) if option == "--jobs" else (
                "make", "--type", "tw", option, value)
            with self.subTest(option=option, value=value):
                status, out, err = run(*args)
                self.assertEqual((status, out), (2, b""))
                self.assertEqual(len(err.decode().splitlines()), 1, err)
                self.assertIn(f"{option}: {message}", err.decode())
        # A leading zero is still decimal, not octal.
        self.assertEqual(len(run("make", "--type", "tw", "--count", "010")[1].split()), 10)
        self.assertEqual(run("check", "--jobs", "0016", stdin=b"A123456789\n")[0], 0)


if __name__ == "__main__":
    unittest.main()

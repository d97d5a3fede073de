#!/usr/bin/env python3
"""The two halves of tools/differential.sh: the inputs it checks, and the comparison of two
quenlor-cli outputs for the same input.

  differential.py generate --maker CLI [--maker CLI]... --seed S --lines N --days D,D,... OUT
  differential.py compare --format tab|json [--setting TEXT] [--statuses "OLD NEW"]
                          [--stderr OLD NEW] OLD_OUTPUT NEW_OUTPUT INPUT
  differential.py summary RESULT...

generate writes N lines to OUT, the same lines for the same seed and makers: numbers of every kind
made by each maker under both rule sets, each spoilt in every way the checker tells apart, old
15-digit mainland numbers, and random lines; and beside it OUT.made (the made numbers alone),
OUT.valid (those valid on every day), OUT.blank (blank lines) and OUT.empty (nothing).

compare reads two outputs line by line and prints what differs as one JSON object on standard
output; summary prints a table of those objects and exits 1 if any setting differs.
"""

import argparse
import ctypes
import ctypes.util
import datetime
import json
import random
import re
import subprocess
import sys

# ---------------------------------------------------------------------------------------------
# Inputs

# The kinds quenlor-cli make writes, with the options each takes: (type, rules, extra options).
MADE_KINDS = [
    ("tw", "classic", []),
    ("tw", "current", []),
    ("hk", "classic", []),
    ("hk", "current", []),
    ("cn", "classic", []),
    ("cn", "current", []),
    ("kr", "classic", []),
    ("kr", "current", []),
    ("tw-resident", "current", ["--form", "2021"]),
    ("tw-resident", "current", ["--form", "legacy"]),
]

# Days that numbers are made on besides the days they are checked on: the resident certificate's
# two forms each have days on which they are made.
MAKE_DAYS = ["1950-06-15", "1990-06-15", "2010-01-01", "2020-12-31", "2021-01-02", "2024-02-29"]

# Birth dates asked of make --born (only of the makers that know it), on each of the days after it
# (a Korean number by the classic rules carries a birth date within 100 years of today); a
# refusal is skipped.
BORN = ["1800..1899", "1900..1999", "2000..2099", "1900-02-28", "2000-02-29", "2004-02-29",
        "1999-12-31", "2000-01-01", "1896-02-29", "2099-12-31"]
BORN_TODAYS = ["1950-06-15", "2026-12-22", "9999-12-31"]

DIGITS = "0123456789"
UPPER = "ABCDEFGHIJKLMNOPQRSTUVWXYZ"
LOWER = "abcdefghijklmnopqrstuvwxyz"
FULL_WIDTH = [chr(0xFF10 + i) for i in range(10)] + [chr(0xFF21 + i) for i in range(26)] + \
    [chr(0xFF41 + i) for i in range(26)]
CHINESE = "一二三四五六七八九十〇身分證字號台北市甲乙丙丁戊己庚辛壬癸中國香港韓"
# The characters each kind's last position can hold, every one tried in place of the real one.
CHECK_CHARACTERS = {"cn": DIGITS + "Xx", "hk": DIGITS + "Aa"}


def run_make(cli, kind, rules, extra, count, seed, today, born=None):
    """Numbers made by `cli make`, or none when it refuses the request."""
    command = [cli, "make", "--type", kind, "--rules", rules, "--count", str(count),
               "--seed", str(seed), "--today", today] + extra
    if born:
        command += ["--born", born]
    done = subprocess.run(command, capture_output=True, check=False)
    if done.returncode != 0:
        return []
    return done.stdout.decode().split()


def knows_born(cli):
    """Whether this quenlor-cli's make takes --born."""
    done = subprocess.run([cli, "make", "--help"], capture_output=True, check=False)
    return b"--born" in done.stdout


def china_check(first17):
    """The check character of an 18-character mainland number (ISO 7064 MOD 11-2)."""
    total = sum(int(c) * (2 ** (17 - i) % 11) for i, c in enumerate(first17))
    return "10X98765432"[total % 11]


def korea_check(first12):
    """The check digit of a Korean resident registration number."""
    weights = [2, 3, 4, 5, 6, 7, 8, 9, 2, 3, 4, 5]
    total = sum(int(c) * w for c, w in zip(first12, weights))
    return str((11 - total % 11) % 10)


def interesting_dates(days):
    """Birth dates (yyyy, mm, dd) where verdicts change: ends of months, days that do not exist,
    leap days, the days around each checking day (not yet born) and ages around the oldest person
    on record."""
    dates = []
    for year in [1800, 1896, 1899, 1900, 1901, 1999, 2000, 2001, 2004, 2024, 2099, 2100]:
        for month in range(0, 14):
            for day in [0, 1, 28, 29, 30, 31, 32]:
                dates.append((year, month, day))
    for text in days:
        today = datetime.date.fromisoformat(text)
        for years in [0, 1, 100, 114, 115, 116, 117, 118, 150]:
            if today.year - years < 1:
                continue
            try:
                then = today.replace(year=today.year - years)
            except ValueError:  # 29 February in a year without it
                then = today.replace(year=today.year - years, day=28)
            for shift in [-1, 0, 1]:
                try:
                    born = then + datetime.timedelta(days=shift)
                except OverflowError:
                    continue
                dates.append((born.year, born.month, born.day))
    return dates


def with_birth_date(kind, number, date):
    """The number with another birth date, the check character made right for it where the kind has
    one, and the number with only the date changed; nothing for kinds without a date."""
    year, month, day = date
    if kind == "cn" and len(number) == 18 and number[:17].isdigit():
        if not 1 <= year <= 9999:
            return []
        head = number[:6] + "%04d%02d%02d" % (year, month, day) + number[14:17]
        return [head + china_check(head), head + number[17]]
    if kind == "cn15" and len(number) == 15:
        return [number[:6] + "%02d%02d%02d" % (year % 100, month, day) + number[12:]]
    if kind == "kr" and len(number) == 13 and number.isdigit():
        gender = int(number[6])
        male = gender % 2 == 1
        foreign = gender in (5, 6, 7, 8)
        century = year // 100
        if century == 18:
            gender = 9 if male else 0
        elif century == 19:
            gender = (5 if male else 6) if foreign else (1 if male else 2)
        elif century == 20:
            gender = (7 if male else 8) if foreign else (3 if male else 4)
        head = "%02d%02d%02d" % (year % 100, month, day)
        moved = head + str(gender) + number[7:12]
        kept = head + number[6:12]
        return [moved + korea_check(moved), moved + number[12], kept + korea_check(kept)]
    return []


def spoilt(kind, number, rng, dates):
    """The number itself and every way of spoiling it that the checker tells apart."""
    out = [number]
    n = len(number)
    for i, c in enumerate(number):
        put = lambda r: number[:i] + r + number[i + 1:]
        out.append(put(rng.choice([d for d in DIGITS if d != c])))
        out.append(put(rng.choice([u for u in UPPER if u != c])))
        out.append(put(rng.choice(LOWER)))
        out.append(put(rng.choice(FULL_WIDTH)))
        out.append(put(rng.choice(CHINESE)))
        out.append(put(c.lower() if c.isupper() else chr(0xFF10 + int(c)) if c.isdigit() else c))
        out.append(number[:i] + number[i + 1:])  # one character left out
        out.append(number[:i] + rng.choice(DIGITS + UPPER) + number[i:])  # one put in
    out += [number[:k] for k in range(1, n)]
    out += [number + rng.choice(DIGITS), number + rng.choice(UPPER), number + number[-1],
            number + " ", " " + number, number + "\r", number.lower(),
            number[:-1] + "(" + number[-1] + ")", number[:-1] + "-" + number[-1],
            "".join(chr(0xFF10 + int(c)) if c.isdigit() else c for c in number)]
    for c in CHECK_CHARACTERS.get(kind, DIGITS):
        if c != number[-1]:
            out.append(number[:-1] + c)
    for date in dates:
        out += with_birth_date(kind, number, date)
    return out


# Pieces that random lines are made of: controls, DEL, C1 controls in UTF-8, raw high bytes,
# invalid and overlong sequences, surrogates, a byte-order mark, line and paragraph separators,
# quotes and backslashes, and the characters of real numbers.
NASTY = [bytes([b]) for b in range(0, 32) if b != 10] + [b"\x7f"] + \
    [bytes([0xC2, b]) for b in range(0x80, 0xA0)] + [bytes([b]) for b in range(0x80, 0x100)] + \
    [b"\xc0\xaf", b"\xe0\x80\xaf", b"\xed\xa0\x80", b"\xf4\x90\x80\x80", b"\xef\xbb\xbf",
     "\ufffd".encode(), "\u2028".encode(), "\u2029".encode(), "\U0001F600".encode(),
     b'"', b"'", b"\\", b"\\u0000", b"\\n", b"\t", b" ", b"(", b")", b"-", b"/", b"{", b"}"] + \
    [c.encode() for c in DIGITS + UPPER + LOWER + CHINESE] + [c.encode() for c in FULL_WIDTH[:36]]


NOT_LINE_FEED = [b for b in range(256) if b != 10]


def random_line(rng, numbers):
    """A line of random bytes of one of several shapes, never holding a line feed."""
    shape = rng.randrange(10)
    if shape == 0:
        return bytes(rng.choice(NOT_LINE_FEED) for _ in range(rng.randrange(41)))
    if shape == 1:  # as long as a kind's number, in bytes
        size = rng.choice([8, 9, 10, 13, 15, 18])
        line = b"".join(rng.choice(NASTY) for _ in range(size))
        return line[:size].replace(b"\n", b"?")
    if shape == 2:  # as long as a kind's number, in characters
        return b"".join(rng.choice(NASTY) for _ in range(rng.choice([8, 9, 10, 13, 15, 18])))
    if shape == 3:  # a number with something before or after it
        number = rng.choice(numbers).encode()
        junk = b"".join(rng.choice(NASTY) for _ in range(rng.randrange(1, 4)))
        return junk + number if rng.randrange(2) else number + junk
    if shape == 4:  # a number with one piece put into it
        number = rng.choice(numbers).encode()
        i = rng.randrange(len(number) + 1)
        return number[:i] + rng.choice(NASTY) + number[i:]
    if shape == 5:
        return rng.choice([b"", b" ", b"\t", b"\r", b"  \t ", b"\x00", b"\xef\xbb\xbf", b"\x7f"])
    if shape == 6 and rng.randrange(20) == 0:  # a long line of a few kB
        size = rng.randrange(1000, 8000)
        if rng.randrange(2):
            return rng.randbytes(size).replace(b"\n", b"\r")
        return (rng.choice(DIGITS + UPPER) * size).encode()
    return b"".join(rng.choice(NASTY) for _ in range(rng.randrange(1, 30)))


def generate(args):
    rng = random.Random(args.seed)
    days = args.days.split(",")
    dates = interesting_dates(days)
    rng.shuffle(dates)
    made = []  # (kind, number)
    for maker in args.maker:
        born = knows_born(maker)
        for kind, rules, extra in MADE_KINDS:
            for today in days + MAKE_DAYS:
                for number in run_make(maker, kind, rules, extra, 60, rng.randrange(2**32), today):
                    made.append((kind, number))
            if born and kind in ("cn", "kr"):
                for range_ in BORN:
                    for today in BORN_TODAYS:
                        for number in run_make(maker, kind, rules, extra, 60,
                                               rng.randrange(2**32), today, range_):
                            made.append((kind, number))
    # Old 15-digit mainland numbers: 18-character ones of the 1900s without the century and the
    # check character.
    cn = [n for k, n in made if k == "cn" and n[6:8] == "19"]
    made += [("cn15", n[:6] + n[8:17]) for n in cn]
    rng.shuffle(made)
    numbers = [n for _, n in made]

    wanted = args.lines
    lines = []
    # About four in five lines come from made numbers, the rest are random.
    target = wanted * 4 // 5
    at = 0
    date_at = 0
    while len(lines) < target:
        kind, number = made[at % len(made)]
        at += 1
        # Each number takes the next few interesting birth dates, so that all are used.
        chosen = [dates[(date_at + k) % len(dates)] for k in range(6)]
        date_at += 6
        lines += [s.encode() for s in spoilt(kind, number, rng, chosen)]
    del lines[target:]
    while len(lines) < wanted:
        lines.append(random_line(rng, numbers))
    rng.shuffle(lines)
    with open(args.output, "wb") as out:
        for line in lines:
            out.write(line.replace(b"\n", b"") + b"\n")
    # Small inputs whose exit status is not always 1: the made numbers alone, and the Taiwan and
    # Hong Kong ones among them, valid on every day by both rule sets, with blank lines between
    # (each with a byte-order mark before the first line and some lines ended by CRLF; the last
    # line of the first ends in a CR without a line feed, that of the second in nothing); blank
    # lines alone; nothing.
    def small_input(path, texts, last):
        ends = [b"\r\n" if rng.randrange(4) == 0 else b"\n" for _ in texts[1:]] + [last]
        with open(path, "wb") as out:
            out.write(b"\xef\xbb\xbf" + b"".join(t.encode() + e for t, e in zip(texts, ends)))

    small_input(args.output + ".made", numbers, b"\r")
    everywhere = [n for k, n in made if k in ("tw", "hk")]
    small_input(args.output + ".valid",
                [t for n in everywhere for t in ([n, ""] if rng.randrange(8) == 0 else [n])], b"")
    with open(args.output + ".blank", "wb") as out:
        out.write(b"\n\r\n\n")
    with open(args.output + ".empty", "wb"):
        pass
    print(f"{len(lines)} lines from {len(made)} made numbers ({len(dates)} birth dates, "
          f"{at} numbers spoilt)")


# ---------------------------------------------------------------------------------------------
# Comparison

# Deliberate changes since the older revision, which the JSON comparison allows, each with why.
# Each is undone only where the older line shows it lacks it, so that one table serves revisions
# from before and after each change.
DELIBERATE = {
    "lang": 'new field "lang": the language of the verdict, zh-Hant unless --lang is given',
    "faults": 'new field "faults": the judgement\'s faults, each with its code and positions',
    "empty-valid-null": 'an empty line\'s "valid" is null, not false: it counts as neither valid '
                        'nor invalid, and false made jq \'select(.valid | not)\' list blank lines',
    "c1-escaped": 'DEL and the C1 controls U+0080 to U+009F in "input" are escaped as \\u00XX, as '
                  'a terminal would obey U+009B; the same text once parsed',
    "region": 'new field "region" of a mainland number by today\'s rules: the county code as data '
              '(its status, years and successors); absent by the classic rules',
    "faults-in-characters": '"faults" positions count characters of the input as given, as '
                            'readers and other libraries do, by both rule sets (a Chinese '
                            'character was two positions, a tag character none); a fault on the '
                            'characters of the one before it is named once. The classic rules\' '
                            'zh-Hant sentences still count bytes',
    "current-not-compared": 'by today\'s rules only the facts of lines of ASCII that are no mainland '
                            'number are compared: the sentences name today\'s places and ages, the '
                            'length of other text counts characters, and mainland numbers are '
                            'judged by the county codes of every year',
    "current-area-today": 'by today\'s rules a Taiwan area or birthplace that has become or '
                          'joined a city is named with today\'s name after it, 桃園縣（今桃園市）, '
                          'and by today\'s name alone on a 2021-form certificate, 桃園市',
    "current-korea-check-digit": 'by today\'s rules a Korean number without its check digit stands '
                                 'only on days from 2020-10-01, when such numbers were first issued',
    "default-rules": 'today\'s rules are the default of check and make; every run names --rules, '
                     'so this is never seen here',
}

LANG = b',"lang":"zh-Hant"'
FAULTS = b',"faults":['
C1_OR_DEL = re.compile(rb"\x7f|\xc2[\x80-\x9f]")


def strip_new_fields(line):
    """A new JSON line without its "lang" and "faults" fields, as bytes, if they stand where the
    writer puts them (lang after rules, faults last); otherwise the line unchanged."""
    line = line.replace(LANG, b"", 1)
    at = line.rfind(FAULTS)
    if at >= 0 and line.endswith(b"]}\n"):
        line = line[:at] + b"}\n"
    return line


def parsed(line):
    """The fields of a JSON line in order, or None for a line that is not JSON."""
    try:
        return json.loads(line.decode("utf-8", "surrogateescape"), object_pairs_hook=list)
    except ValueError:
        return None


class CodePage950:
    """How many bytes a character takes in code page 950, where the classic rules count positions,
    as glibc's iconv converts it (the program's table follows glibc's): two for most Chinese
    characters and full-width forms, none for a tag character (which glibc drops), one for ASCII,
    for a byte of invalid UTF-8 and for a character it lacks (which becomes "?"). Python's own
    cp950 codec differs from glibc's (it has Cyrillic, for one), so glibc is asked, once for each
    character."""

    def __init__(self):
        libc = ctypes.CDLL(ctypes.util.find_library("c"), use_errno=True)
        libc.iconv_open.restype = ctypes.c_void_p
        libc.iconv_open.argtypes = [ctypes.c_char_p, ctypes.c_char_p]
        pointer = ctypes.POINTER(ctypes.c_char_p)
        size = ctypes.POINTER(ctypes.c_size_t)
        libc.iconv.restype = ctypes.c_size_t
        libc.iconv.argtypes = [ctypes.c_void_p, pointer, size, pointer, size]
        self.libc = libc
        self.converter = libc.iconv_open(b"CP950", b"UTF-8")
        if self.converter in (None, ctypes.c_void_p(-1).value):
            raise OSError("iconv has no CP950")
        self.sizes = {}

    def size(self, character):
        known = self.sizes.get(character)
        if known is not None:
            return known
        data = character.encode("utf-8", "surrogateescape")
        room = 16
        out = ctypes.create_string_buffer(room)
        in_at, in_left = ctypes.c_char_p(data), ctypes.c_size_t(len(data))
        out_at, out_left = ctypes.cast(out, ctypes.c_char_p), ctypes.c_size_t(room)
        self.libc.iconv(self.converter, None, None, None, None)
        done = self.libc.iconv(self.converter, ctypes.byref(in_at), ctypes.byref(in_left),
                               ctypes.byref(out_at), ctypes.byref(out_left))
        known = 1 if done == ctypes.c_size_t(-1).value else room - out_left.value
        self.sizes[character] = known
        return known


CODE_PAGE_950 = None


def faults_in_characters(text, faults):
    """Faults counted in code-page-950 bytes of `text`, counted in its characters instead: each
    byte's position becomes that of the character it lies in, and a fault on the same characters
    as the one before it is left out. Written from the rule alone, not from the program's code."""
    global CODE_PAGE_950
    if CODE_PAGE_950 is None:
        CODE_PAGE_950 = CodePage950()
    character_of = [0]
    for number, character in enumerate(text, 1):
        character_of += [number] * CODE_PAGE_950.size(character)
    out = []
    for fault in faults:
        fault = [(key, character_of[value] if key in ("from", "to") and value < len(character_of)
                  else value) for key, value in fault]
        if out and [v for k, v in out[-1] if k in ("from", "to")] == \
                [v for k, v in fault if k in ("from", "to")] and any(k == "from" for k, _ in fault):
            continue
        out.append(fault)
    return out


def normalised(old_fields, new_fields, used):
    """The fields of an old and a new JSON line with the deliberate changes undone that the old
    line shows it lacks, noting which were used."""
    old_keys = {key for key, _ in old_fields}
    out = []
    for key, value in new_fields:
        if key in ("lang", "faults", "region") and key not in old_keys:
            used.add(key)
            continue
        out.append((key, value))
    old = dict(old_fields)
    if out and dict(out).get("input") == "" and ("valid", None) in out and \
            old.get("valid") is False:
        out[out.index(("valid", None))] = ("valid", False)
        used.add("empty-valid-null")
    if "faults" in old and dict(out).get("faults") != old["faults"]:
        moved = faults_in_characters(old.get("input", ""), old["faults"])
        if moved == dict(out).get("faults"):
            old_fields = [(k, moved if k == "faults" else v) for k, v in old_fields]
            used.add("faults-in-characters")
    return old_fields, out


# Taiwan's areas that have become or joined a city since the area letters were given, with the
# city of today: 臺北縣 became 新北市 in 2010 and 桃園縣 桃園市 in 2014, 臺中縣, 臺南縣 and 高雄縣
# merged into their cities in 2010, and 陽明山 lies in 臺北市.
TAIWAN_TODAY = {"台北縣": "新北市", "桃園縣": "桃園市", "台中縣": "台中市", "台南縣": "台南市",
                "高雄縣": "高雄市", "陽明山": "台北市"}

# The fields compared by today's rules: the facts, without the sentence and the region.
FACTS = ("input", "kind", "valid", "rules", "gender", "birth_date", "birthplace", "area", "form",
         "category", "upgraded", "expected_check", "check_digit", "foreigner", "permit", "faults")


def same_facts_today(old, new, today, used):
    """Whether two lines judged by today's rules agree on the facts of an ASCII line that is no
    mainland number, once the deliberate changes are undone; other lines are not compared."""
    text = old.get("input", "")
    if not text.isascii() or {old.get("kind"), new.get("kind")} & {"cn", "cn15"}:
        used.add("current-not-compared")
        return True
    old = {key: old.get(key) for key in FACTS}
    new = {key: new.get(key) for key in FACTS}
    for key in ("area", "birthplace"):
        then = old[key]
        today_name = TAIWAN_TODAY.get(then)
        if today_name and (new[key] == f"{then}（今{today_name}）" or
                           new["form"] == "2021" and new[key] == today_name):
            new[key] = then
            used.add("current-area-today")
    if old["kind"] == "kr" and old["check_digit"] == "absent-or-wrong" and \
            today < "2020-10-01" and new["valid"] is False and len(new["faults"] or []) == 1 and \
            dict(new["faults"][0]).get("code") == "check":
        used.add("current-korea-check-digit")
        return new["kind"] == "kr"
    return old == new


def visible(line):
    """A line of output or input as text to print: invalid UTF-8 as \\xNN, controls as \\uNNNN."""
    text = line.rstrip(b"\n").decode("utf-8", "backslashreplace")
    return "".join(c if c.isprintable() or c == "\t" else "\\u%04x" % ord(c) for c in text)


def compare(args):
    result = {"setting": args.setting, "input": args.input_name, "lines": 0, "old_lines": 0, "new_lines": 0,
              "differences": 0, "examples": [], "deliberate": {}}
    deliberate = result["deliberate"]

    def note(key):
        deliberate[key] = deliberate.get(key, 0) + 1

    old_status, new_status = args.statuses.split()
    result["statuses"] = [int(old_status), int(new_status)]
    with open(args.stderr[0], "rb") as a, open(args.stderr[1], "rb") as b:
        errors = [a.read(), b.read()]
    result["stderr"] = [e.decode("utf-8", "backslashreplace") for e in errors]
    with open(args.old, "rb") as old, open(args.new, "rb") as new, open(args.input, "rb") as inp:
        number = 0
        while True:
            a = old.readline()
            b = new.readline()
            source = inp.readline()
            if not a and not b:
                break
            number += 1
            result["old_lines"] += bool(a)
            result["new_lines"] += bool(b)
            if args.format == "tab":
                same = a == b
            else:
                # The fast way for the common line: the same bytes, or (against a revision
                # before "lang" and "faults") the same once those are taken out.
                same = a == b
                if not same and LANG not in a:
                    same = a == strip_new_fields(b)
                    if same:
                        for key, text in (("lang", LANG), ("faults", FAULTS)):
                            if text in b:
                                note(key)
                if not same and a and b:
                    used = set()
                    old_fields = parsed(a)
                    new_fields = parsed(b)
                    if old_fields is not None and new_fields is not None:
                        if args.rules == "current":
                            same = same_facts_today(dict(old_fields), dict(new_fields),
                                                    args.today, used)
                        else:
                            old_fields, new_fields = normalised(old_fields, new_fields, used)
                            same = old_fields == new_fields
                    if same:
                        if C1_OR_DEL.search(a):
                            used.add("c1-escaped")
                        for key in used:
                            note(key)
            if not same:
                result["differences"] += 1
                if len(result["examples"]) < args.examples:
                    result["examples"].append({
                        "line": number,
                        "input": visible(source), "old": visible(a), "new": visible(b)})
        result["lines"] = number
    json.dump(result, sys.stdout, ensure_ascii=False)
    print()


def summary(args):
    """Prints a line for each setting on the generated lines, one for each smaller input over all
    settings, and the first differing lines; exits 1 on any difference."""
    failed = 0
    examples = []
    used = {}
    others = {}  # input name: [settings, lines, differences, statuses seen]
    print(f"{'setting':<52} {'lines':>9} {'status':>7} {'differ':>7}")
    for path in args.results:
        try:
            with open(path, encoding="utf-8") as file:
                result = json.load(file)
        except (OSError, ValueError) as error:
            print(f"{path}: no result ({error})")
            failed += 1
            continue
        old_status, new_status = result["statuses"]
        problems = []
        if old_status != new_status:
            problems.append(f"exit status {old_status} before, {new_status} now")
        if result["stderr"][0] != result["stderr"][1]:
            problems.append(f"standard error {result['stderr'][0]!r} before, "
                            f"{result['stderr'][1]!r} now")
        if result["old_lines"] != result["new_lines"]:
            problems.append(f"{result['old_lines']} lines before, {result['new_lines']} now")
        status = str(new_status) if old_status == new_status else f"{old_status}/{new_status}"
        name = result["input"]
        if "." not in name:
            print(f"{result['setting']:<52} {result['lines']:>9} {status:>7} "
                  f"{result['differences']:>7}")
        else:
            tally = others.setdefault(name, [0, 0, 0, set()])
            tally[0] += 1
            tally[1] += result["lines"]
            tally[2] += result["differences"]
            tally[3].add(status)
        for problem in problems:
            print(f"  {result['setting']}, {name}: {problem}")
        if problems or result["differences"]:
            failed += 1
        for key, count in result["deliberate"].items():
            used[key] = used.get(key, 0) + count
        for example in result["examples"]:
            if len(examples) < args.examples:
                examples.append((result["setting"], name, example))
    for name, (settings, lines, differences, statuses) in others.items():
        print(f"{name + ', ' + str(settings) + ' settings':<52} {lines:>9} "
              f"{','.join(sorted(statuses)):>7} {differences:>7}")
    print(f"{len(args.results)} runs, {failed} with differences")
    if used:
        print("Deliberate changes allowed in JSON (lines):")
        for key, count in used.items():
            print(f"  {key}: {count} -- {DELIBERATE[key]}")
    for setting, name, example in examples:
        print(f"Difference, {setting}, {name} line {example['line']}:")
        for key in ("input", "old", "new"):
            print(f"  {key}: {example[key]}")
    sys.exit(1 if failed else 0)


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    commands = parser.add_subparsers(dest="command", required=True)
    g = commands.add_parser("generate")
    g.add_argument("--maker", action="append", required=True, help="a quenlor-cli that makes")
    g.add_argument("--seed", type=int, default=1)
    g.add_argument("--lines", type=int, default=1_000_000)
    g.add_argument("--days", required=True, help="checking days, YYYY-MM-DD,...")
    g.add_argument("output")
    c = commands.add_parser("compare")
    c.add_argument("--format", choices=["tab", "json"], required=True)
    c.add_argument("--examples", type=int, default=5)
    c.add_argument("--setting", default="")
    c.add_argument("--input-name", default="")
    c.add_argument("--rules", default="classic", help="the rules both judged by")
    c.add_argument("--today", default="", help="the day both judged on, YYYY-MM-DD")
    c.add_argument("--statuses", default="0 0", help="the two exit statuses, OLD NEW")
    c.add_argument("--stderr", nargs=2, metavar=("OLD", "NEW"), default=["/dev/null"] * 2)
    c.add_argument("old")
    c.add_argument("new")
    c.add_argument("input")
    s = commands.add_parser("summary")
    s.add_argument("--examples", type=int, default=10)
    s.add_argument("results", nargs="+")
    args = parser.parse_args()
    {"generate": generate, "compare": compare, "summary": summary}[args.command](args)


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""Writes tables/china_county_english.cpp, the English names of the county table's rows.

Each row of tables/china_county_table.cpp gets the English of its own division, which the engine
follows with the prefecture-level city's English where the Chinese row carries the city's name
(Chang'an District, Shijiazhuang) and then with the province's English (tables/place_names.h):

- a district, county or county-level city: Dongcheng District, Miyun County, Xinji City;
- a prefecture-level division: Shijiazhuang, Baoding Prefecture, Yanbian Korean Autonomous
  Prefecture;
- a row that is a heading of the lists rather than a place (a city's 市辖区, a municipality's 市辖区
  and 县, 省直辖行政单位): nothing, so that the place it heads stands alone (Shenzhen, Guangdong;
  Beijing).

Names are romanised by tables/place_romanise.py from the Simplified names of the same GB/T 2260
list and corrections that tables/gen_china_counties.py reads, so the rows are the county table's,
in its order. Run from the top of the repository:

    python3 tables/gen_china_english.py

--input, --output, --dictionary and --readings name other files.
"""

import argparse
import hashlib
import sys
from pathlib import Path

import gen_china_counties as counties
import place_romanise as romanise

COMMAND = "python3 tables/gen_china_english.py"
TABLES = Path(__file__).resolve().parent
DEFAULT_OUTPUT = Path("tables", "china_county_english.cpp")
DEFAULT_LIST = Path("tests", "china_county_english.tsv")

# Rows of the lists that head a group of places and are no place themselves.
HEADINGS = {"省直辖行政单位", "市"}


def english_rows(divisions, readings):
    """(code, English) for each row of the county table, in its order, from code to Simplified
    name (the list with its added rows). Every name that cannot be romanised is reported at
    once."""
    plain = {code: name for code, name in divisions.items() if not code.endswith("0000")}
    composed = [code for code, _ in counties.compose_rows(divisions, counties.SIMPLIFIED)]
    errors = []

    def english(name, level=romanise.COUNTY_LEVEL):
        try:
            return readings.english(name, level)
        except romanise.ReadingError as error:
            errors.append(str(error))
            return ""

    rows = []
    for code in composed:
        name = plain.get(code)
        county = code[4:]
        if name is None or name in HEADINGS or (code[:2] in counties.MUNICIPALITIES
                                                 and county == "00"):
            text = ""
        elif county == "00":
            text = english(name, romanise.PREFECTURE_LEVEL)
        else:
            text = english(name)
        rows.append((code, text))
    if errors:
        raise romanise.ReadingError("\n".join(sorted(set(errors))))
    return rows


def own_names(divisions):
    """(code, own name, level) for each row of the county table, as the engine sees the row: its
    Simplified name as the table words it, less the prefecture-level city's name in front and
    less a bracketed heading or remark ((市辖区), (县级)); empty for a heading of the lists."""
    composed = dict(counties.compose_rows(divisions, counties.SIMPLIFIED))
    names = []
    for code, name in composed.items():
        parent = composed.get(code[:4] + "00")
        if not code.endswith("00") and parent is not None and name.startswith(parent):
            name = name[len(parent):]
        level = romanise.PREFECTURE_LEVEL if code.endswith("00") else romanise.COUNTY_LEVEL
        names.append((code, name.split("(")[0], level))
    return names


class Packed:
    """The English names as the engine stores them. The engine reads a row's own name (see
    own_names), takes the longest Chinese ending of `tails` that leaves a stem of at least one
    character, reads each character of the stem by `readings` (the syllable of each character in
    the order the characters first appear in the stems, rows in the table's order, exceptions
    left out), joins the syllables as Hanyu Pinyin does and adds the ending's English; the 市 of
    a prefecture-level city adds nothing. A row whose English that does not give (a name the hand
    list gives whole, a reading that differs from its character's usual one: 长子 Zhangzi beside
    长安 Chang'an) is an exception, stored whole."""

    def __init__(self, syllables, readings, tails, exceptions):
        self.syllables = syllables      # sorted
        self.readings = readings        # syllable numbers
        self.tails = tails              # [(Chinese ending, English)], in the order stored
        self.exceptions = exceptions    # [(code, English)]
        self.chars = {}                 # character to the syllable the engine reads it by


def longest_tail(name, tails):
    best = None
    for ending, english in tails.items():
        if name.endswith(ending) and len(name) > len(ending):
            if best is None or len(ending) > len(best[0]):
                best = (ending, english)
    return best


def unpack(packed, names):
    """The engine's reading of the packed names: (code, English) for each of `names`, as
    own_names gives them."""
    tails = dict(packed.tails)
    exceptions = dict(packed.exceptions)
    readings = iter(packed.readings)
    chars = {}
    out = []
    for code, name, level in names:
        if code in exceptions:
            out.append((code, exceptions[code]))
            continue
        if not name:
            out.append((code, ""))
            continue
        tail = longest_tail(name, tails)
        stem, english = (name[:-len(tail[0])], tail[1]) if tail else (name, "")
        if tail and tail[0] == "市" and level == romanise.PREFECTURE_LEVEL:
            english = ""
        syllables = []
        for char in stem:
            if char not in chars:
                chars[char] = packed.syllables[next(readings)]
            syllables.append(chars[char])
        out.append((code, romanise.join_syllables(syllables) + english))
    return out


def pack(divisions, rows, readings):
    """The English names `rows` (code, English, from english_rows) packed for the engine."""
    expected = dict(rows)
    names = own_names(divisions)
    counts = {}
    tails = {}
    for code, name, level in names:
        if not name:
            continue
        try:
            stem, syllables, suffix, tail = readings.parts(name, level)
        except romanise.ReadingError:
            continue
        if syllables is None or len(syllables) != len(stem):
            continue
        for char, syllable in zip(stem, syllables):
            counts.setdefault(char, {}).setdefault(syllable, 0)
            counts[char][syllable] += 1
        if suffix == "市":
            # A prefecture-level city's 市 adds nothing, a county-level one's " City".
            tails.setdefault(suffix, " " + dict(romanise.KINDS)["市"])
        elif suffix:
            tails.setdefault(suffix, tail)
    usual = {char: max(sorted(found), key=lambda s: found[s]) for char, found in counts.items()}

    def reading(code, name, level):
        if not name:
            return ""
        tail = longest_tail(name, tails)
        stem, english = (name[:-len(tail[0])], tail[1]) if tail else (name, "")
        if tail and tail[0] == "市" and level == romanise.PREFECTURE_LEVEL:
            english = ""
        if any(char not in usual for char in stem):
            return None
        return romanise.join_syllables([usual[char] for char in stem]) + english

    exceptions = [(code, expected[code]) for code, name, level in names
                  if reading(code, name, level) != expected[code]]
    excepted = {code for code, _ in exceptions}
    order = []
    seen = set()
    for code, name, level in names:
        if code in excepted or not name:
            continue
        tail = longest_tail(name, tails)
        for char in name[:-len(tail[0])] if tail else name:
            if char not in seen:
                seen.add(char)
                order.append(char)
    syllables = sorted({usual[char] for char in order})
    number = {syllable: i for i, syllable in enumerate(syllables)}
    packed = Packed(syllables, [number[usual[char]] for char in order],
                    sorted(tails.items()), exceptions)
    if unpack(packed, names) != [(code, expected[code]) for code, _, _ in names]:
        raise romanise.ReadingError("the packed names do not read back as generated")
    packed.chars = {char: usual[char] for char in order}
    return packed


def c_text(text):
    if any(c in text for c in '"\\') or any(ord(c) < 0x20 for c in text):
        raise romanise.ReadingError(f"name {text!r} needs escaping")
    return text


def render(packed, input_name, input_digest):
    lines = [
        f"// Generated by `{COMMAND}` at the top of the tree; do not edit.",
        f"// Input: {input_name} of the GB2260 data (sha256 {input_digest[:16]}...),",
        "// the corrections of tables/china_county_fixes.tsv and the readings of",
        "// tables/place_readings.tsv.",
        "// clang-format off",
        '#include "tables/china_tables.h"',
        "",
        "namespace quenlor {",
        "namespace {",
        "",
        "constexpr char kSyllables[] =",
    ]
    for first in range(0, len(packed.syllables), 12):
        chunk = "".join(f"{c_text(s)}\\0" for s in packed.syllables[first:first + 12])
        lines.append(f'    "{chunk}"')
    lines[-1] += ";"
    lines += ["", "constexpr std::uint16_t kReadings[] = {"]
    for first in range(0, len(packed.readings), 16):
        lines.append("    " + " ".join(f"{n}," for n in packed.readings[first:first + 16]))
    lines += ["};", "", "constexpr char kTails[] ="]
    for ending, english in packed.tails:
        lines.append(f'    "{c_text(ending)}\\0{c_text(english)}\\0"')
    lines[-1] += ";"
    lines += ["", "constexpr std::int32_t kExceptionCodes[] = {"]
    codes = [int(code) for code, _ in packed.exceptions]
    for first in range(0, len(codes), 10):
        lines.append("    " + " ".join(f"{c}," for c in codes[first:first + 10]))
    lines += ["};", "", "constexpr char kExceptions[] ="]
    for number, (code, english) in enumerate(packed.exceptions, start=1):
        end = ";" if number == len(packed.exceptions) else ""
        lines.append(f'    "{c_text(english)}\\0"{end}  // {code}')
    lines += [
        "",
        "}  // namespace",
        "",
        "const ChinaEnglishData ChinaEnglishPacked{{kSyllables, sizeof kSyllables - 1}, kReadings,",
        "                                          {kTails, sizeof kTails - 1}, kExceptionCodes,",
        "                                          {kExceptions, sizeof kExceptions - 1}};",
        "",
        "}  // namespace quenlor",
    ]
    return "\n".join(lines) + "\n"


def render_list(rows):
    """Every row's English, one a line, for the tests to compare the engine's reading with."""
    lines = ["# Generated by `" + COMMAND + "`; do not edit. Region code, TAB, the English of the",
             "# row's own division as tables/china_county_english.cpp stores it."]
    lines += [f"{code}\t{english}" for code, english in rows]
    return "\n".join(lines) + "\n"


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--input", type=Path, default=TABLES.parent / counties.DEFAULT_INPUT,
                        help=f"the GB/T 2260 list (default: {counties.DEFAULT_INPUT})")
    parser.add_argument("--output", type=Path, default=TABLES.parent / DEFAULT_OUTPUT,
                        help=f"the C++ source to write (default: {DEFAULT_OUTPUT})")
    parser.add_argument("--list", type=Path, default=TABLES.parent / DEFAULT_LIST,
                        help=f"the list of every row's English to write (default: {DEFAULT_LIST})")
    parser.add_argument("--fixes", type=Path, default=TABLES / "china_county_fixes.tsv",
                        help="the county table's correction list (default: beside this script)")
    parser.add_argument("--dictionary", type=Path, default=romanise.DEFAULT_DICTIONARY,
                        help="the pinyin dictionary of elpa-pyim-basedict")
    parser.add_argument("--readings", type=Path, default=romanise.DEFAULT_READINGS,
                        help="the hand-checked readings (default: beside this script)")
    args = parser.parse_args(argv)
    try:
        with open(args.fixes, encoding="utf-8") as f:
            fixes = counties.parse_fixes(f, str(args.fixes.name))
        divisions = counties.add_rows(counties.read_divisions(args.input), fixes)
        readings = romanise.Readings.load(args.dictionary, args.readings)
        rows = english_rows(divisions, readings)
        packed = pack(divisions, rows, readings)
    except (counties.InputError, romanise.ReadingError, OSError) as error:
        print(f"gen_china_english: {error}", file=sys.stderr)
        return 1
    digest = hashlib.sha256(args.input.read_bytes()).hexdigest()
    args.output.write_text(render(packed, args.input.name, digest), encoding="utf-8",
                           newline="\n")
    args.list.write_text(render_list(rows), encoding="utf-8", newline="\n")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))

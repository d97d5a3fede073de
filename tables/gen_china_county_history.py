#!/usr/bin/env python3
"""Writes tables/china_county_history_table.cpp, every record of every mainland region code.

The input is the table of every record of the mainland's county-level and higher region codes
from 1981 to 2024 (tables/data/areacodes/result.csv): a code, its province, its prefecture, its
name in Simplified Chinese, its first year in use, the year it was changed or retired, and the
codes its area went to. Each record becomes:

- its code and its years: from its first year up to, not including, the year it ended (none for a
  record still in use);
- its name, in Traditional Chinese by OpenCC (configuration s2tw) with the corrections of
  tables/china_county_fixes.tsv, as the 1999 county table converts names, and in Simplified
  Chinese;
- its prefecture: which record of the code xxxx00 it lay under, or none;
- for a record no longer in use, the codes in use today that its area belongs to, found by
  following the links from record to record up to the records still in use.

The table is stored to take few bytes in the WebAssembly module. The names come first from the
1999 county table, which the program carries anyway: a record whose name ends the name of a 1999
row (of its own code, or else of any code) is stored as that row and the number of characters it
leaves out in front, and one that ends so but for its last character (大興區 after the row 大興縣)
as that row, the characters left out and that last character; only the other names are stored,
once each, with the characters that their
Simplified forms write otherwise and the 1999 table's list does not replace alike. The codes are
differences from the record before; a retired record's successors are their places among the
codes in use today, each from the one before; every column is a stream of bytes of its own.

A record's English name is the 1999 row's where its name is that row's own division whole, at the
same level; for
every other record (divisions created or renamed since, and older ones the 1999 list no longer
had) it is romanised by tables/place_romanise.py, as the 1999 rows are, and stored in the order of
the records: nothing where the engine reads it as it reads the 1999 table's packed names (each
character by its syllable there, the ending's English after them: Daxing District for 大兴区),
else its proper name, which the ending's English follows, or whole.

Run from the top of the repository:

    python3 tables/gen_china_county_history.py

which reads tables/data/areacodes/result.csv and the GB/T 2260 list of December 1999 and rewrites
tables/china_county_history_table.cpp; --input, --gb2260 and --output name other files.
"""

import argparse
import bisect
import csv
import hashlib
import sys
from pathlib import Path

import gen_china_counties as counties
import gen_china_english
import place_romanise as romanise

COMMAND = "python3 tables/gen_china_county_history.py"
TABLES = Path(__file__).resolve().parent
DEFAULT_INPUT = Path("tables", "data", "areacodes", "result.csv")
DEFAULT_GB2260 = Path("tables", "data", "gb2260", "mca-199912.tsv")
DEFAULT_OUTPUT = Path("tables", "china_county_history_table.cpp")

# Years are stored as their distance from this one; no record starts before 1981.
BASE_YEAR = 1980
IN_USE = 0

InputError = counties.InputError


class Record:
    """One record of result.csv."""

    def __init__(self, code, province, prefecture, name, start, end, new_codes):
        self.code = code
        self.province = province
        self.prefecture = prefecture
        self.name = name
        self.start = start
        self.end = end  # None while in use
        self.new_codes = new_codes  # [(code, year)]

    def in_use_at(self, year):
        return self.start <= year and (self.end is None or year < self.end)


def parse_new_codes(text, end, where):
    """The codes of the last column, "130108[2001];130111", as (code, year) pairs; a code without
    a year went when the record ended."""
    links = []
    for part in filter(None, text.split(";")):
        code, _, year = part.partition("[")
        if len(code) != 6 or not code.isdigit():
            raise InputError(f"{where}: new code {part!r} is not six digits")
        if year:
            if not year.endswith("]") or not year[:-1].isdigit():
                raise InputError(f"{where}: new code {part!r} has a bad year")
            links.append((code, int(year[:-1])))
        else:
            links.append((code, end))
    return links


def read_records(lines, source="result.csv"):
    """The records of result.csv, sorted by code and first year."""
    records = []
    reader = csv.reader(lines)
    header = next(reader, None)
    if header is None or len(header) != 9:
        raise InputError(f"{source}: expected a header of nine columns")
    for line, row in enumerate(reader, start=2):
        where = f"{source}:{line}"
        if len(row) != 9:
            raise InputError(f"{where}: expected nine columns")
        code, province, prefecture, name, _level, status, start, end, new = row
        if len(code) != 6 or not code.isdigit() or code == "000000":
            raise InputError(f"{where}: code {code!r} is not six digits")
        if not name or not start.isdigit() or (end and not end.isdigit()):
            raise InputError(f"{where}: a name and years are needed")
        first, last = int(start), int(end) if end else None
        if first <= BASE_YEAR or (last is not None and not first < last < BASE_YEAR + 255):
            raise InputError(f"{where}: years {start}-{end} out of range")
        if (status == "在用") != (last is None):
            raise InputError(f"{where}: status {status} does not fit the years")
        records.append(Record(code, province, prefecture, name, first, last,
                              parse_new_codes(new, last, where)))
    records.sort(key=lambda r: (r.code, r.start))
    for before, after in zip(records, records[1:]):
        if before.code == after.code and (before.end is None or before.end > after.start):
            raise InputError(f"code {before.code} has two records in use in {after.start}")
    return records


def by_code(records):
    table = {}
    for record in records:
        table.setdefault(record.code, []).append(record)
    return table


def record_at(records, year):
    """Of one code's records, the one in use in `year`, else the last one before it, else the
    first."""
    for record in records:
        if record.in_use_at(year):
            return record
    before = [r for r in records if r.start <= year]
    return before[-1] if before else records[0]


def successors_today(record, codes):
    """The codes in use today that a record's area went to, in ascending order: its links
    followed, from the record each names in the year it names, up to records still in use. A
    record still in use has none."""
    if record.end is None:
        return []
    found = set()
    seen = set()
    pending = [(code, year) for code, year in record.new_codes]
    while pending:
        code, year = pending.pop()
        if code not in codes:
            raise InputError(f"{record.code} {record.name}: new code {code} has no record")
        target = record_at(codes[code], year)
        if id(target) in seen:
            continue
        seen.add(id(target))
        if target.end is None:
            found.add(target.code)
        else:
            pending += [(c, y) for c, y in target.new_codes]
    return sorted(found)


def prefecture_index(record, codes):
    """Which record of the code xxxx00 a county-level record lay under, counted from 1 in order
    of their years; 0 for a record of province or prefecture level and for a county directly
    under its province (prefecture column 直辖) or under a prefecture whose code has no record."""
    parent = record.code[:4] + "00"
    if record.code.endswith("00") or record.prefecture == "直辖" or parent not in codes:
        return 0
    candidates = codes[parent]
    for index, candidate in enumerate(candidates, start=1):
        if candidate.name == record.prefecture and candidate.start < (record.end or 9999) \
                and (candidate.end is None or candidate.end > record.start):
            return index
    return 0


def varint(value):
    """The bytes of an unsigned number, seven bits a byte, the lowest first."""
    if value < 0:
        raise InputError(f"cannot store {value}")
    out = []
    while True:
        byte = value & 0x7F
        value >>= 7
        if value:
            out.append(byte | 0x80)
        else:
            out.append(byte)
            return out


def zigzag(value):
    return value * 2 if value >= 0 else -value * 2 - 1


class OldNames:
    """The rows of the 1999 county table, as (code, Traditional, Simplified), with a lookup of
    the rows whose name ends in a given Traditional name."""

    def __init__(self, rows):
        self.rows = rows
        self.codes = [int(code) for code, _, _ in rows]
        self.row_of_code = {code: i for i, (code, _, _) in enumerate(rows)}
        self.ending = {}
        self.stem_ending = {}
        for i, (_, name, _) in enumerate(rows):
            for cut in range(len(name)):
                self.ending.setdefault(name[cut:], []).append(i)
            for cut in range(len(name) - 1):
                self.stem_ending.setdefault(name[cut:-1], []).append(i)

    def nearest(self, code):
        """The first row whose code is not below `code` (the row count if none is)."""
        return bisect.bisect_left(self.codes, int(code))

    def find(self, code, traditional, simplified):
        """(row, characters) of a 1999 row that ends in the name in both scripts: the row of the
        same code if it does, else the row nearest to the code; None if none does."""
        count = len(traditional)
        candidates = []
        if code in self.row_of_code:
            candidates.append(self.row_of_code[code])
        near = self.nearest(code)
        candidates += sorted(self.ending.get(traditional, []), key=lambda row: abs(row - near))
        for row in candidates:
            _, name, simple = self.rows[row]
            if name.endswith(traditional) and len(name) == len(simple) \
                    and simple[len(simple) - count:] == simplified:
                return row, count
        return None


    def dropped(self, row, traditional, simplified):
        """How many characters the row's name has in front of the name, where it ends in it in
        both scripts; else None."""
        _, name, simple = self.rows[row]
        if name.endswith(traditional) and len(name) == len(simple) \
                and simple[len(simple) - len(simplified):] == simplified:
            return len(name) - len(traditional)
        return None

    def stem_dropped(self, row, traditional, simplified):
        """How many characters the row's name has in front of the name, where the two end alike
        but for their last characters, in both scripts; else None."""
        _, name, simple = self.rows[row]
        if len(traditional) >= 2 and len(name) == len(simple) \
                and name[:-1].endswith(traditional[:-1]) and simple[:-1].endswith(simplified[:-1]):
            return len(name) - len(traditional)
        return None

    def find_stem(self, code, traditional, simplified):
        """(row, characters) of the 1999 row nearest to the code whose name less its last
        character ends in the name less its last character, in both scripts (大興區 from the row
        大興縣); None if none does or the name has fewer than two characters."""
        if len(traditional) < 2:
            return None
        stem, simple_stem = traditional[:-1], simplified[:-1]
        near = self.nearest(code)
        for row in sorted(self.stem_ending.get(stem, []), key=lambda row: abs(row - near)):
            _, name, simple = self.rows[row]
            if len(name) == len(simple) and simple[:-1].endswith(simple_stem):
                return row, len(name) - 1 - len(stem)
        return None


# How a record's name is stored: the first byte of its entry in the names stream.
SAME_CODE_ROW = 0  # the end of the 1999 row of its code; then the number of characters dropped
# from the row's name in front
NEAR_ROW = 1  # the end of another 1999 row; then its distance from the nearest row, zigzagged,
# and the number of characters dropped in front
NEXT_NEW_NAME = 2  # the next name of the new names, not used before
NEW_NAME = 3  # a new name used before; then its number
ROW_STEM = 4  # another ending after a 1999 row's name less its last character; then the row's
# distance from the nearest row, zigzagged, the number of characters dropped in front and the
# number of the ending character among the stem endings
LINKED_ROW = 5  # as NEAR_ROW, of one of the linked rows (linked_rows); then its number there
# and the number of characters dropped in front
LINKED_STEM = 6  # as ROW_STEM, of one of the linked rows; then its number there, the number of
# characters dropped and the ending's number


def linked_rows(record, successors, predecessors, old):
    """The 1999 rows a record's name is likely to be found in, in the order of their codes: those
    of the codes its area went to (`successors`, codes in use today) and, for a code in use
    today, of the codes of the records whose areas went to it (`predecessors`, code to codes)."""
    codes = set(successors) | predecessors.get(record.code, set())
    return sorted(old.row_of_code[code] for code in codes if code in old.row_of_code)


def city_prefix_count(rows, row):
    """The characters of the name of the city that a 1999 row of one of its districts (01 to 20)
    carries in front of its own, or 0."""
    code, _, simple = rows[row]
    if not 1 <= int(code[4:]) <= 20:
        return 0
    city = code[:4] + "00"
    for other, _, name in rows:
        if other == city:
            return len(name) if simple.startswith(name) and name.endswith("市") else 0
    return 0


def english_names(records, traditional, old, old_english, readings, taken=None):
    """The English of each record that the 1999 table does not name, in the records' order: the
    1999 row's English serves a record of the row's level (prefecture or county) whose name is the
    row's own division whole (its name less the city's in front of a district), and a province is
    named by the province list. The row is the one the table takes the record's name from
    (`taken`, (code, first year) to (row, characters), as encode gives it), by default the one
    OldNames.find gives. Every name that cannot be romanised is reported at once."""
    names = []
    errors = set()
    for record in records:
        if record.code.endswith("0000"):
            continue
        if taken is None:
            found = old.find(record.code, traditional[record.name], record.name)
        else:
            found = taken.get((record.code, record.start))
        if found is not None:
            row, count = found
            same_level = old.rows[row][0].endswith("00") == record.code.endswith("00")
            if same_level and len(old.rows[row][2]) - city_prefix_count(old.rows, row) == count \
                    and old_english[row]:
                continue
        level = romanise.PREFECTURE_LEVEL if record.code.endswith("00") else romanise.COUNTY_LEVEL
        try:
            english = readings.english(record.name, level)
        except romanise.ReadingError as error:
            errors.add(str(error))
            continue
        if not english or "\0" in english or romanise.has_han(english):
            errors.add(f"{record.code} {record.name}: no English name")
        names.append((record.code, record.name, english))
    if errors:
        raise romanise.ReadingError("\n".join(sorted(errors)))
    return names


# Marks a stored English name as whole, where the ending's English is not to be added.
WHOLE = "="


def stored_english(names, tails, chars):
    """The English names (code, Simplified name, English) as the table stores them. The engine
    reads a name as the county table's packed names are read: the longest Chinese ending of the
    name that leaves a character before it (`tails`, ending to English: " District" for 区;
    nothing for the 市 of a prefecture-level city) gives the English that ends it, and each
    character before it the syllable the county table reads it by (`chars`). A name that this
    gives is stored empty; any other less the ending's English where it ends in it, else whole
    after WHOLE."""
    stored = []
    for code, name, english in names:
        tail = gen_china_english.longest_tail(name, tails)
        added = "" if tail is None or (tail[0] == "市" and code.endswith("00")) else tail[1]
        stem = name[:-len(tail[0])] if tail else name
        if english.startswith(WHOLE):
            raise InputError(f"{code} {name}: the English {english!r} starts with {WHOLE}")
        if added and not (english.endswith(added) and len(english) > len(added)):
            stored.append(WHOLE + english)
            continue
        proper = english[:len(english) - len(added)]
        if all(char in chars for char in stem) and \
                romanise.join_syllables([chars[char] for char in stem]) == proper:
            stored.append("")
        else:
            stored.append(proper)
    return stored


def encode(records, traditional, old):
    """The table's byte streams (codes, first years, last years, names, prefectures and
    successors), the new names (Traditional, each once, in the order of their first use), the
    stem endings, the characters their Simplified forms replace (all of them, the 1999 table's
    too) and the row each name taken whole from a 1999 row is taken from, as (code, first year)
    to (row, characters)."""
    codes = by_code(records)
    in_use = sorted({int(r.code) for r in records if r.end is None})
    successors = {id(r): successors_today(r, codes) for r in records}
    predecessors = {}
    for record in records:
        for successor in successors[id(record)]:
            predecessors.setdefault(successor, set()).add(record.code)
    keys = ("codes", "starts", "ends", "names", "prefectures", "successors")
    streams = {key: [] for key in keys}
    new_names = {}
    stem_endings = {}
    taken = {}
    chars = {}
    previous = 0
    for record in records:
        code = int(record.code)
        streams["codes"] += varint(code - previous)
        previous = code
        streams["starts"].append(record.start - BASE_YEAR)
        streams["ends"].append(IN_USE if record.end is None else record.end - BASE_YEAR)
        name = traditional[record.name]
        found = old.find(record.code, name, record.name)
        linked = linked_rows(record, successors[id(record)], predecessors, old)
        in_linked = [(number, old.dropped(row, name, record.name))
                     for number, row in enumerate(linked)]
        in_linked = [(number, dropped) for number, dropped in in_linked if dropped is not None]
        stem_linked = [(number, old.stem_dropped(row, name, record.name))
                       for number, row in enumerate(linked)]
        stem_linked = [(number, dropped) for number, dropped in stem_linked if dropped is not None]
        stem = None if found is not None or in_linked or stem_linked else \
            old.find_stem(record.code, name, record.name)
        if found is not None and found[0] == old.row_of_code.get(record.code):
            streams["names"] += [SAME_CODE_ROW] + varint(len(old.rows[found[0]][1]) - found[1])
            taken[(record.code, record.start)] = found
        elif in_linked:
            streams["names"] += [LINKED_ROW] + varint(in_linked[0][0]) + varint(in_linked[0][1])
            taken[(record.code, record.start)] = (linked[in_linked[0][0]], len(name))
        elif found is not None:
            taken[(record.code, record.start)] = found
            streams["names"] += [NEAR_ROW] + varint(zigzag(found[0] - old.nearest(record.code)))
            streams["names"] += varint(len(old.rows[found[0]][1]) - found[1])
        elif stem_linked or stem is not None:
            ending = stem_endings.setdefault(name[-1], len(stem_endings))
            if stem_linked:
                streams["names"] += [LINKED_STEM] + varint(stem_linked[0][0])
                streams["names"] += varint(stem_linked[0][1]) + varint(ending)
            else:
                streams["names"] += [ROW_STEM]
                streams["names"] += varint(zigzag(stem[0] - old.nearest(record.code)))
                streams["names"] += varint(stem[1]) + varint(ending)
            if chars.setdefault(name[-1], record.name[-1]) != record.name[-1]:
                raise InputError(f"{record.code}: {name[-1]} is written {record.name[-1]} and "
                                 f"{chars[name[-1]]}")
        elif name in new_names:
            streams["names"] += [NEW_NAME] + varint(new_names[name])
        else:
            new_names[name] = len(new_names)
            streams["names"].append(NEXT_NEW_NAME)
            if len(name) != len(record.name):
                raise InputError(f"{record.code}: {name} and {record.name} differ in length")
            for t, s in zip(name, record.name):
                if chars.setdefault(t, s) != s:
                    raise InputError(f"{record.code}: {t} is written {s} and {chars[t]}")
        streams["prefectures"].append(prefecture_index(record, codes))
        if record.end is not None:
            streams["successors"] += successor_bytes(code, successors[id(record)], in_use)
    return streams, list(new_names), list(stem_endings), chars, taken


def successor_bytes(code, successors, in_use):
    """A retired record's entry in the successors stream: the number of its successors, then
    each as its place among the codes in use today (`in_use`, ascending): the first as its
    distance from the place the record's own code has there (bisect_left), zigzagged, each
    other as its distance from the one before less one."""
    out = varint(len(successors))
    at = bisect.bisect_left(in_use, code)
    previous = None
    for successor in successors:
        place = bisect.bisect_left(in_use, int(successor))
        out += varint(zigzag(place - at) if previous is None else place - previous - 1)
        previous = place
    return out


def replaced_chars(chars, county_rows):
    """The characters the new names' Simplified forms replace, as (Traditional, Simplified)
    sorted by code point, less those the 1999 table's list replaces alike (the engine looks a
    character up here first, then there): a character written alike in both scripts is listed
    where that list replaces it."""
    county = dict(counties.simplified_chars(county_rows))
    return sorted((t, s) for t, s in chars.items() if county.get(t, t) != s)


def traditional_names(records, fixes, convert=counties.run_opencc):
    """Simplified name to Traditional, for every name and province of the records: converted,
    then corrected as the 1999 table's names are."""
    names = sorted({r.name for r in records} | {r.province for r in records})
    converted = dict(zip(names, convert(names)))
    result = {}
    for name in names:
        text = fixes.names.get(name, converted[name])
        for wrong, right in fixes.chars.items():
            text = text.replace(wrong, right)
        result[name] = text
    return result


def byte_rows(values):
    return ["    " + " ".join(f"{v}," for v in values[at:at + 24])
            for at in range(0, len(values), 24)]


def render(streams, new_names, stem_endings, replaced, english, codes, digest):
    lines = [
        f"// Generated by `{COMMAND}` at the top of the tree; do not edit.",
        f"// Input: result.csv of the areacodes data (sha256 {digest[:16]}...), the 1999 county",
        "// table's names and English, the corrections of tables/china_county_fixes.tsv and the",
        "// readings of tables/place_readings.tsv.",
        "// clang-format off",
        '#include "tables/china_history_table.h"',
        "",
        "namespace quenlor {",
        "namespace {",
        "",
    ]
    for key in ("codes", "starts", "ends", "names", "prefectures", "successors"):
        lines.append(f"constexpr std::uint8_t k{key.capitalize()}[] = {{")
        lines += byte_rows(streams[key])
        lines += ["};", ""]
    listed = {int(code[:2]) for code in codes}
    lines.append("constexpr bool kProvinces[100] = {")
    lines += byte_rows(["true" if p in listed else "false" for p in range(100)])
    lines += ["};", ""]
    lines.append("constexpr char kNewNames[] =")
    for number, name in enumerate(new_names, start=1):
        end = ";" if number == len(new_names) else ""
        lines.append(f"    {counties.c_string(name)[:-1]}\\0\"{end}")
    lines += ["", f"constexpr char kStemEndings[] = {counties.c_string(''.join(stem_endings))};"]
    lines += ["", "constexpr char kEnglish[] ="]
    for number, name in enumerate(english, start=1):
        end = ";" if number == len(english) else ""
        lines.append(f"    {counties.c_string(name)[:-1]}\\0\"{end}")
    lines += ["", "constexpr ChinaSimplifiedChar kSimplifiedChars[] = {"]
    for t, s in replaced:
        lines.append(f"    {{0x{ord(t):04X}, 0x{ord(s):04X}}},  // {t} {s}")
    lines += [
        "};",
        "",
        "}  // namespace",
        "",
        f"const ChinaHistoryData ChinaHistoryPacked{{{len(codes)}, kCodes, kStarts, kEnds, kNames,",
        "                                          kPrefectures, kSuccessors, kProvinces,",
        "                                          {kNewNames, sizeof kNewNames - 1},",
        "                                          {kStemEndings, sizeof kStemEndings - 1},",
        "                                          kSimplifiedChars,",
        "                                          {kEnglish, sizeof kEnglish - 1}};",
        "",
        "}  // namespace quenlor",
    ]
    return "\n".join(lines) + "\n"


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--input", type=Path, default=TABLES.parent / DEFAULT_INPUT,
                        help=f"the table of every record (default: {DEFAULT_INPUT})")
    parser.add_argument("--gb2260", type=Path, default=TABLES.parent / DEFAULT_GB2260,
                        help=f"the 1999 list of the county table (default: {DEFAULT_GB2260})")
    parser.add_argument("--output", type=Path, default=TABLES.parent / DEFAULT_OUTPUT,
                        help=f"the C++ source to write (default: {DEFAULT_OUTPUT})")
    parser.add_argument("--fixes", type=Path, default=TABLES / "china_county_fixes.tsv",
                        help="the correction list (default: beside this script)")
    parser.add_argument("--dictionary", type=Path, default=romanise.DEFAULT_DICTIONARY,
                        help="the pinyin dictionary of elpa-pyim-basedict")
    parser.add_argument("--readings", type=Path, default=romanise.DEFAULT_READINGS,
                        help="the hand-checked readings (default: beside this script)")
    args = parser.parse_args(argv)
    try:
        with open(args.fixes, encoding="utf-8") as f:
            fixes = counties.parse_fixes(f, str(args.fixes.name))
        divisions = counties.add_rows(counties.read_divisions(args.gb2260), fixes)
        old = OldNames(counties.compose_both(counties.to_traditional(divisions, fixes),
                                             divisions))
        with open(args.input, encoding="utf-8-sig", newline="") as f:
            records = read_records(f, args.input.name)
        traditional = traditional_names(records, fixes)
        streams, new_names, stem_endings, chars, taken = encode(records, traditional, old)
        replaced = replaced_chars(chars, old.rows)
        readings = romanise.Readings.load(args.dictionary, args.readings)
        rows = gen_china_english.english_rows(divisions, readings)
        packed = gen_china_english.pack(divisions, rows, readings)
        english = stored_english(english_names(records, traditional, old,
                                               [name for _, name in rows], readings, taken),
                                 dict(packed.tails), packed.chars)
    except (InputError, romanise.ReadingError, OSError,
            counties.subprocess.CalledProcessError) as error:
        print(f"gen_china_county_history: {error}", file=sys.stderr)
        return 1
    digest = hashlib.sha256(args.input.read_bytes()).hexdigest()
    args.output.write_text(render(streams, new_names, stem_endings, replaced, english,
                                  [r.code for r in records], digest),
                           encoding="utf-8", newline="\n")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))

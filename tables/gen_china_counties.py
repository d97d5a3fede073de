#!/usr/bin/env python3
"""Writes tables/china_county_table.cpp, the mainland county table, from a GB/T 2260 list.

The input is a tab-separated list (columns Source, Revision, Code, Name) of the mainland's
province-, prefecture- and county-level divisions in Simplified Chinese. The generator converts
the names to Traditional Chinese with OpenCC (configuration s2tw), applies the corrections of
tables/china_county_fixes.tsv and words each row as the birthplace text uses it, in Traditional
Chinese and, from the input's own names, in Simplified Chinese (the headings below in their
Simplified forms, 市辖区, 县 and 县级):

- prefecture-level rows (code ending in 00) keep their names;
- in a prefecture-level city the districts (01 to 20) carry the city's name in front, and the
  city gets a row "<city>(市轄區)" at 01 when that code is free and the city has districts;
- a county-level city at 01 under a prefecture that bears the name of a prefecture-level city
  of the table ends in "(縣級)";
- the municipalities (11, 12, 31, 50) get the headings "(市轄區)" at xx0100 and "(縣)" at xx0200
  over the rows they hold; their districts and counties keep plain names;
- every other row keeps its plain name.

Run from the top of the repository:

    python3 tables/gen_china_counties.py

which reads tables/data/gb2260/mca-199912.tsv and rewrites
tables/china_county_table.cpp; --input and --output name other files.

Only the standard library is used; OpenCC is run as the `opencc` program.
"""

import argparse
import csv
import hashlib
import subprocess
import sys
from pathlib import Path

COMMAND = "python3 tables/gen_china_counties.py"
TABLES = Path(__file__).resolve().parent
DEFAULT_INPUT = Path("tables", "data", "gb2260", "mca-199912.tsv")
DEFAULT_OUTPUT = Path("tables", "china_county_table.cpp")

MUNICIPALITIES = ("11", "12", "31", "50")
CITY_DISTRICTS = range(1, 21)


class Headings:
    """The words the table adds to the names of the input, in one script."""

    def __init__(self, districts, counties, county_level):
        # The headings of a municipality's districts (xx0100) and counties (xx0200).
        self.municipality = {"01": districts, "02": counties}
        # A city's own row at 01, "<city>(<districts>)".
        self.districts = districts
        # A county-level city that shares its name with a prefecture-level one.
        self.county_level = county_level


TRADITIONAL = Headings("市轄區", "縣", "縣級")
SIMPLIFIED = Headings("市辖区", "县", "县级")


class InputError(Exception):
    """A fault of the input list or of the corrections; the message says where."""


def read_divisions(path):
    """Code to simplified name, from a GB/T 2260 list with a header line."""
    divisions = {}
    with open(path, encoding="utf-8", newline="") as f:
        for line, row in enumerate(csv.DictReader(f, delimiter="\t"), start=2):
            code, name = row["Code"], row["Name"]
            if len(code) != 6 or not code.isdigit():
                raise InputError(f"{path}:{line}: code {code!r} is not six digits")
            if code in divisions:
                raise InputError(f"{path}:{line}: code {code} appears twice")
            if not name:
                raise InputError(f"{path}:{line}: code {code} has no name")
            divisions[code] = name
    return divisions


class Fixes:
    """The corrections: added rows, whole-name conversions and character replacements."""

    def __init__(self):
        self.added = {}
        self.names = {}
        self.chars = {}


def parse_fixes(lines, source="fixes"):
    """Reads the corrections from lines of tab-separated text."""
    fixes = Fixes()
    for number, line in enumerate(lines, start=1):
        line = line.rstrip("\n")
        if not line.strip() or line.startswith("#"):
            continue
        fields = line.split("\t")
        if len(fields) != 3 or not all(fields):
            raise InputError(f"{source}:{number}: expected kind, key and value: {line!r}")
        kind, key, value = fields
        if kind == "add":
            if len(key) != 6 or not key.isdigit():
                raise InputError(f"{source}:{number}: code {key!r} is not six digits")
            table = fixes.added
        elif kind == "name":
            table = fixes.names
        elif kind == "char":
            if len(key) != 1 or len(value) != 1:
                raise InputError(f"{source}:{number}: a char correction takes one character")
            table = fixes.chars
        else:
            raise InputError(f"{source}:{number}: unknown kind {kind!r}")
        if key in table:
            raise InputError(f"{source}:{number}: {key} is corrected twice")
        table[key] = value
    return fixes


def add_rows(divisions, fixes):
    """The divisions with the added rows; an added code that the input already has is an error."""
    merged = dict(divisions)
    for code, name in fixes.added.items():
        if code in divisions:
            raise InputError(f"added row {code} is already in the input as {divisions[code]}")
        merged[code] = name
    return merged


def run_opencc(names):
    """The s2tw conversion of each name, by one run of the `opencc` program."""
    text = "".join(name + "\n" for name in names)
    result = subprocess.run(["opencc", "-c", "s2tw"], input=text.encode("utf-8"),
                            stdout=subprocess.PIPE, check=True)
    converted = result.stdout.decode("utf-8").split("\n")
    if converted[-1] != "" or len(converted) - 1 != len(names):
        raise InputError(f"opencc gave {len(converted) - 1} lines for {len(names)} names")
    return converted[:-1]


def to_traditional(simplified, fixes, convert=run_opencc):
    """Code to traditional name: converted, then corrected. A correction that matches no name of
    the input is an error, so that the list stays true to the data."""
    codes = sorted(simplified)
    converted = dict(zip(codes, convert([simplified[code] for code in codes])))
    unused = set(fixes.names) - set(simplified.values())
    if unused:
        raise InputError("name corrections match no input name: " + ", ".join(sorted(unused)))
    traditional = {}
    for code in codes:
        name = fixes.names.get(simplified[code], converted[code])
        for wrong, right in fixes.chars.items():
            name = name.replace(wrong, right)
        traditional[code] = name
    return traditional


def compose_rows(names, headings=TRADITIONAL):
    """The table's rows as (code, name), sorted by code, from code to plain name in the script of
    `headings`. Province rows (xx0000) are left out."""
    plain = {code: name for code, name in names.items() if not code.endswith("0000")}
    cities = {code for code, name in plain.items()
              if code.endswith("00") and code[:2] not in MUNICIPALITIES and name.endswith("市")}
    city_names = {plain[code] for code in cities}

    rows = {}
    cities_with_districts = set()
    for code, name in plain.items():
        province, prefecture, county = code[:2], code[2:4], code[4:]
        parent = code[:4] + "00"
        if province in MUNICIPALITIES:
            if county == "00":
                name = f"({name})"
            elif prefecture in headings.municipality:
                rows.setdefault(parent, f"({headings.municipality[prefecture]})")
        elif county == "00":
            pass
        elif parent in cities and int(county) in CITY_DISTRICTS:
            name = plain[parent] + name
            cities_with_districts.add(parent)
        elif parent in plain and county == "01" and name in city_names:
            name += f"({headings.county_level})"
        rows[code] = name
    for city in cities_with_districts:
        rows.setdefault(city[:4] + "01", f"{plain[city]}({headings.districts})")
    return sorted(rows.items())


def compose_both(traditional, simplified):
    """The table's rows as (code, traditional name, simplified name), sorted by code. The rules
    look at codes, at the ending 市 and at names that are alike, so both scripts should give the
    same rows with the same headings; a correction that breaks this is an error."""
    rows_t = compose_rows(traditional, TRADITIONAL)
    rows_s = compose_rows(simplified, SIMPLIFIED)
    shape = [(code, name.endswith(")")) for code, name in rows_t]
    if shape != [(code, name.endswith(")")) for code, name in rows_s]:
        raise InputError("the traditional and simplified names give different rows")
    return [(code, name, simple) for (code, name), (_, simple) in zip(rows_t, rows_s)]


def c_string(text):
    """A C++ string literal of `text`, which is UTF-8 and holds no quote, backslash or control."""
    if any(c in text for c in '"\\') or any(ord(c) < 0x20 for c in text):
        raise InputError(f"name {text!r} needs escaping")
    return f'"{text}"'


def simplified_chars(rows):
    """The characters that the Simplified names write otherwise, as (traditional, simplified)
    sorted by code point, such that each row's Simplified name is its Traditional one with them
    replaced. The table is stored that way, so a row for which no such list exists (a Traditional
    character written two ways, or names of different lengths) is an error."""
    chars = {}
    for code, name, simple in rows:
        if len(name) != len(simple):
            raise InputError(f"row {code}: {name} and {simple} differ in length, so the "
                             "Simplified name cannot be stored as replaced characters")
        for traditional, simplified in zip(name, simple):
            written = chars.setdefault(traditional, simplified)
            if written != simplified:
                raise InputError(f"row {code}: {traditional} is {simplified} in {simple} and "
                                 f"{written} elsewhere, so the Simplified names cannot be stored "
                                 "as replaced characters")
    return sorted((t, s) for t, s in chars.items() if t != s)


def code_steps(codes):
    """Ascending codes as ChinaCountyData stores them: each one's step from the one before it
    (from 0 for the first) as an unsigned LEB128 varint, seven bits a byte, the lowest first."""
    out = []
    previous = 0
    for code in codes:
        if code <= previous:
            raise InputError(f"codes not in ascending order at {code}")
        step = code - previous
        previous = code
        while step >= 0x80:
            out.append(step & 0x7F | 0x80)
            step >>= 7
        out.append(step)
    return out


def render(rows, input_name, input_digest):
    """The C++ source of the table, in the stored form of ChinaCountyData: the codes as steps,
    the Traditional names one row a line, and the characters the Simplified names replace."""
    replaced = simplified_chars(rows)
    lines = [
        f"// Generated by `{COMMAND}` at the top of the tree; do not edit.",
        f"// Input: {input_name} of the GB2260 data (sha256 {input_digest[:16]}...)",
        "// and the corrections of tables/china_county_fixes.tsv.",
        "// clang-format off",
        '#include "tables/china_tables.h"',
        "",
        "namespace quenlor {",
        "namespace {",
        "",
        "constexpr std::uint8_t kCodeSteps[] = {",
    ]
    steps = code_steps([int(code) for code, _, _ in rows])
    for first in range(0, len(steps), 16):
        lines.append("    " + " ".join(f"{byte}," for byte in steps[first:first + 16]))
    lines += [
        "};",
        "",
        "constexpr char kNames[] =",
    ]
    for number, (code, name, _) in enumerate(rows, start=1):
        end = ";" if number == len(rows) else ""
        lines.append(f"    {c_string(name)[:-1]}\\0\"{end}  // {code}")
    lines += [
        "",
        "constexpr ChinaSimplifiedChar kSimplifiedChars[] = {",
    ]
    for traditional, simplified in replaced:
        lines.append(f"    {{0x{ord(traditional):04X}, 0x{ord(simplified):04X}}},  "
                     f"// {traditional} {simplified}")
    lines += [
        "};",
        "",
        "}  // namespace",
        "",
        "const ChinaCountyData ChinaCountyPacked{kCodeSteps, {kNames, sizeof kNames - 1}, "
        "kSimplifiedChars};",
        "",
        "}  // namespace quenlor",
    ]
    return "\n".join(lines) + "\n"


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--input", type=Path, default=TABLES.parent / DEFAULT_INPUT,
                        help=f"the GB/T 2260 list (default: {DEFAULT_INPUT})")
    parser.add_argument("--output", type=Path, default=TABLES.parent / DEFAULT_OUTPUT,
                        help=f"the C++ source to write (default: {DEFAULT_OUTPUT})")
    parser.add_argument("--fixes", type=Path, default=TABLES / "china_county_fixes.tsv",
                        help="the correction list (default: beside this script)")
    args = parser.parse_args(argv)
    try:
        with open(args.fixes, encoding="utf-8") as f:
            fixes = parse_fixes(f, str(args.fixes.name))
        divisions = add_rows(read_divisions(args.input), fixes)
        rows = compose_both(to_traditional(divisions, fixes), divisions)
    except (InputError, OSError, subprocess.CalledProcessError) as error:
        print(f"gen_china_counties: {error}", file=sys.stderr)
        return 1
    digest = hashlib.sha256(args.input.read_bytes()).hexdigest()
    args.output.write_text(render(rows, args.input.name, digest), encoding="utf-8", newline="\n")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))

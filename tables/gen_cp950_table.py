#!/usr/bin/env python3
"""Writes tables/cp950_table.cpp, the code-page-950 form of every Unicode character, from glibc.

Each code point from U+0080 to U+10FFFF (the surrogates left out) is converted on its own from
UTF-8 to CP950 by glibc's iconv, called through ctypes. Python's own cp950 codec is not used: it
converts about 800 characters otherwise than glibc, and the engine has always counted lengths
as glibc converts them. A character comes out as two bytes, as one byte (U+0080 alone), as no
byte at all (the tag characters, which glibc drops), or not at all (CP950 lacks it).

The table is written as rows of up to 32 consecutive code points, each with the first code point
and two bytes for each code point from it, as a string of escaped bytes: the code's high byte
first, two zero bytes where CP950 lacks the character. Binary rows take half the room of hex
digits in the program and in the WebAssembly module. A gap of at most two code points stays
inside a row; a longer one starts a new row. The characters
that convert to no byte are written as ranges beside it.

Run from the top of the repository:

    python3 tables/gen_cp950_table.py

which rewrites tables/cp950_table.cpp; --output names another file.

Only the standard library is used.
"""

import argparse
import ctypes
import ctypes.util
import sys
from pathlib import Path

COMMAND = "python3 tables/gen_cp950_table.py"
TABLES = Path(__file__).resolve().parent
DEFAULT_OUTPUT = Path("tables", "cp950_table.cpp")

ROW_CODES = 32
GAP_KEPT_IN_ROW = 2
NO_CODE = 0


class ConversionError(Exception):
    """glibc's converter is missing or answered in a way the table cannot hold."""


class Iconv:
    """One glibc iconv descriptor from UTF-8 to CP950."""

    FAILED = ctypes.c_size_t(-1).value

    def __init__(self):
        libc = ctypes.CDLL(ctypes.util.find_library("c"), use_errno=True)
        self._open = libc.iconv_open
        self._open.restype = ctypes.c_void_p
        self._open.argtypes = [ctypes.c_char_p, ctypes.c_char_p]
        self._iconv = libc.iconv
        self._iconv.restype = ctypes.c_size_t
        self._iconv.argtypes = [ctypes.c_void_p] + [ctypes.c_void_p] * 4
        self._close = libc.iconv_close
        self._close.argtypes = [ctypes.c_void_p]
        version = libc.gnu_get_libc_version
        version.restype = ctypes.c_char_p
        self.version = version().decode("ascii")
        self._cd = self._open(b"CP950", b"UTF-8")
        if self._cd is None or self._cd == ctypes.c_void_p(-1).value:
            raise ConversionError("glibc's iconv has no converter from UTF-8 to CP950")
        self._in = ctypes.create_string_buffer(4)
        self._out = ctypes.create_string_buffer(16)
        self._in_ptr = ctypes.c_void_p()
        self._in_left = ctypes.c_size_t()
        self._out_ptr = ctypes.c_void_p()
        self._out_left = ctypes.c_size_t()
        self._args = [ctypes.byref(self._in_ptr), ctypes.byref(self._in_left),
                      ctypes.byref(self._out_ptr), ctypes.byref(self._out_left)]

    def convert(self, code_point):
        """The CP950 bytes of one character, or None when the converter refuses it."""
        utf8 = chr(code_point).encode("utf-8")
        ctypes.memmove(self._in, utf8, len(utf8))
        self._in_ptr.value = ctypes.addressof(self._in)
        self._in_left.value = len(utf8)
        self._out_ptr.value = ctypes.addressof(self._out)
        self._out_left.value = len(self._out)
        if self._iconv(self._cd, *self._args) == self.FAILED:
            self._iconv(self._cd, None, None, None, None)
            return None
        if self._in_left.value != 0:
            raise ConversionError(f"U+{code_point:04X} was converted only in part")
        return self._out.raw[:len(self._out) - self._out_left.value]

    def close(self):
        self._close(self._cd)


def code_points():
    """Every code point that UTF-8 can carry beyond ASCII."""
    return (cp for cp in range(0x80, 0x110000) if not 0xD800 <= cp <= 0xDFFF)


def read_table(convert):
    """(codes, dropped): code point to its code as an int for the characters that CP950 has,
    and the sorted code points that convert to no byte."""
    codes = {}
    dropped = []
    for cp in code_points():
        converted = convert(cp)
        if converted is None:
            continue
        if len(converted) == 0:
            dropped.append(cp)
        elif len(converted) == 1 and converted[0] < 0x100:
            codes[cp] = converted[0]
        elif len(converted) == 2 and converted[0] >= 0x81:
            codes[cp] = converted[0] << 8 | converted[1]
        else:
            raise ConversionError(f"U+{cp:04X} converts to {converted.hex()}, "
                                  "which is neither one byte nor a lead and a trail byte")
        if cp > 0xFFFF and converted:
            raise ConversionError(f"U+{cp:04X} beyond the Basic Multilingual Plane converts to "
                                  "bytes; the engine looks up only the BMP")
    return codes, dropped


def group_rows(codes):
    """[(first code point, [code or None, ...])]: stretches of consecutive code points, a short
    gap kept inside, cut every ROW_CODES code points."""
    rows = []
    for cp in sorted(codes):
        if rows:
            first, row = rows[-1]
            gap = cp - (first + len(row))
            if gap <= GAP_KEPT_IN_ROW and len(row) + gap < ROW_CODES:
                row.extend([None] * gap)
                row.append(codes[cp])
                continue
        rows.append((cp, [codes[cp]]))
    return rows


def ranges(points):
    """Consecutive runs of the sorted `points` as (first, last)."""
    runs = []
    for cp in points:
        if runs and runs[-1][1] == cp - 1:
            runs[-1][1] = cp
        else:
            runs.append([cp, cp])
    return [tuple(run) for run in runs]


def render(codes, dropped, glibc_version):
    """The C++ source of the table."""
    lines = [
        f"// Generated by `{COMMAND}` at the top of the tree; do not edit.",
        f"// Source: glibc {glibc_version} iconv, UTF-8 to CP950, one code point at a time.",
        "// clang-format off",
        '#include "tables/cp950_table.h"',
        "",
        "namespace quenlor {",
        "namespace {",
        "",
        "using std::string_view_literals::operator\"\"sv;",
        "",
        "constexpr CodePage950Row kRows[] = {",
    ]
    for first, row in group_rows(codes):
        row_bytes = "".join(f"\\x{code >> 8:02X}\\x{code & 0xFF:02X}"
                            for code in (NO_CODE if code is None else code for code in row))
        lines.append(f'    {{0x{first:04X}, "{row_bytes}"sv}},')
    lines += [
        "};",
        "",
        "constexpr CodePointRange kDropped[] = {",
    ]
    for first, last in ranges(dropped):
        lines.append(f"    {{0x{first:04X}, 0x{last:04X}}},")
    lines += [
        "};",
        "",
        "}  // namespace",
        "",
        "const std::span<const CodePage950Row> CodePage950Table{kRows};",
        "const std::span<const CodePointRange> CodePage950Dropped{kDropped};",
        "",
        "}  // namespace quenlor",
    ]
    return "\n".join(lines) + "\n"


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--output", type=Path, default=TABLES.parent / DEFAULT_OUTPUT,
                        help=f"the C++ source to write (default: {DEFAULT_OUTPUT})")
    args = parser.parse_args(argv)
    try:
        converter = Iconv()
        try:
            codes, dropped = read_table(converter.convert)
        finally:
            converter.close()
    except (ConversionError, OSError) as error:
        print(f"gen_cp950_table: {error}", file=sys.stderr)
        return 1
    args.output.write_text(render(codes, dropped, converter.version), encoding="utf-8",
                           newline="\n")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))

"""The same engine as the command line: on the differential corpus, under both rule sets and
every language, with and without compacting, every field of check_many equals that of
quenlor-cli check --json."""

import json
import subprocess
import sys

import numpy as np
import pytest

import quenlor
from conftest import SOURCE, TODAY, run_cli

LINES = 30_000


@pytest.fixture(scope="module")
def corpus(cli, tmp_path_factory):
    """The corpus's lines that are text (a Python str holds no stray bytes), one a line, LF."""
    folder = tmp_path_factory.mktemp("corpus")
    generated = folder / "generated.txt"
    subprocess.run([sys.executable, str(SOURCE / "tools" / "differential.py"), "generate",
                    "--maker", cli, "--seed", "29", "--lines", str(LINES), "--days", TODAY,
                    str(generated)], check=True, capture_output=True)
    lines = []
    for raw in generated.read_bytes().split(b"\n")[:-1]:
        raw = raw[:-1] if raw.endswith(b"\r") else raw
        try:
            lines.append(raw.decode("utf-8"))
        except UnicodeDecodeError:
            continue
    # A first line that starts with a byte-order mark would lose it in the command line.
    lines = [line for line in lines if not line.startswith("\ufeff")]
    path = folder / "lines.txt"
    path.write_bytes("".join(line + "\n" for line in lines).encode("utf-8", "surrogatepass"))
    assert len(lines) > LINES * 0.7
    return lines, path


def expected_value(name, line):
    value = line.get(name)
    if name == "faults" and value is not None:
        return tuple(quenlor.Fault(f["code"], f.get("from"), f.get("to"), f.get("expected"))
                     for f in value)
    if name in ("foreigner", "permit"):
        return bool(value)
    return value


def got_value(name, value):
    if name == "birth_date":
        return None if np.isnat(value) else np.datetime_as_string(value)
    return value


@pytest.mark.parametrize("compact", [False, True])
@pytest.mark.parametrize("lang", quenlor.LANGUAGES)
@pytest.mark.parametrize("rules", quenlor.RULES)
def test_every_field_equals_the_command_line(cli, corpus, rules, lang, compact):
    lines, path = corpus
    args = ["check", "--json", "--rules", rules, "--lang", lang, "--today", TODAY, str(path)]
    done = run_cli(cli, *args, *(["--compact"] if compact else []))
    assert done.returncode in (0, 1), done.stderr
    expected = [json.loads(line) for line in done.stdout.decode().split("\n")[:-1]]
    assert len(expected) == len(lines)
    columns = quenlor.check_many(lines, rules=rules, lang=lang, today=TODAY, compact=compact)
    names = set().union(*expected) | {"foreigner", "permit"}
    assert names <= set(columns), "every field of the JSON lines is a column"
    for name, column in columns.items():
        got = [got_value(name, value) for value in column]
        want = [expected_value(name, line) for line in expected]
        if got != want:
            row = next(i for i, (g, w) in enumerate(zip(got, want)) if g != w)
            pytest.fail(f"{name} of {lines[row]!r}: {got[row]!r}, the command line {want[row]!r}")
    assert np.array_equal(quenlor.is_valid_many(lines, rules=rules, today=TODAY, compact=compact),
                          [line["valid"] is True for line in expected])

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
        return tuple((f["code"], f.get("from"), f.get("to"), f.get("expected"), f.get("has"),
                      tuple(f["needs"]) if "needs" in f else None) for f in value)
    if name in ("foreigner", "permit"):
        return bool(value)
    return value


def got_value(name, value):
    if name == "faults" and value is not None:
        return tuple((f.code, f.start, f.end, f.expected, f.has, f.needs) for f in value)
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


def kind_texts():
    """Texts of every kind's lengths and of none: numbers of each kind made, spoilt, cut short and
    lengthened, numbers as people write them, Chinese characters, the empty text."""
    texts = ["", "x", "A12345678", "A1234567", "中12345678", "台北市", "A123456(3)",
             "a123 456 789", "A800000014", "110101900307777", "A" * 40]
    for kind in quenlor.MADE_KINDS:
        for number in quenlor.make_many(kind, 3, seed=5, today=TODAY):
            texts += [number, number[:-1] + ("0" if number[-1] != "0" else "1"), number[:-1],
                      number + "7", number[1:]]
    return texts


@pytest.mark.parametrize("compact", [False, True])
@pytest.mark.parametrize("rules", quenlor.RULES)
@pytest.mark.parametrize("kind", quenlor.KINDS)
def test_kind_is_the_command_lines_type(cli, tmp_path, kind, rules, compact):
    texts = kind_texts()
    lang = quenlor.LANGUAGES[quenlor.KINDS.index(kind) % len(quenlor.LANGUAGES)]
    path = tmp_path / "texts.txt"
    path.write_text("".join(text + "\n" for text in texts), encoding="utf-8")
    options = dict(rules=rules, today=TODAY, compact=compact, kind=kind)
    done = run_cli(cli, "check", "--json", "--type", kind, "--rules", rules, "--lang", lang,
                   "--today", TODAY, *(["--compact"] if compact else []), str(path))
    if done.returncode == 2:
        # A kind these rules do not know: refused by each function as by the command line.
        assert b"--type" in done.stderr
        for call in (lambda: quenlor.check(texts[0], lang=lang, **options),
                     lambda: quenlor.is_valid(texts[0], **options),
                     lambda: quenlor.is_valid_many(texts, **options),
                     lambda: quenlor.check_many(texts, lang=lang, **options)):
            with pytest.raises(ValueError) as raised:
                call()
            assert str(raised.value).startswith(f"kind {kind!r} ") and rules in str(raised.value)
        return
    assert done.returncode in (0, 1), done.stderr
    expected = [json.loads(line) for line in done.stdout.decode().split("\n")[:-1]]
    assert len(expected) == len(texts)
    columns = quenlor.check_many(texts, lang=lang, **options)
    for name, column in columns.items():
        got = [got_value(name, value) for value in column]
        want = [expected_value(name, line) for line in expected]
        if got != want:
            row = next(i for i, (g, w) in enumerate(zip(got, want)) if g != w)
            pytest.fail(f"{name} of {texts[row]!r}: {got[row]!r}, the command line {want[row]!r}")
    valid = [line["valid"] is True for line in expected]
    assert [quenlor.is_valid(text, **options) for text in texts] == valid
    assert quenlor.is_valid_many(texts, **options).tolist() == valid
    assert quenlor.is_valid_many(np.array(texts), **options).tolist() == valid
    for row, text in enumerate(texts):
        result = quenlor.check(text, lang=lang, **options)
        assert (result.verdict, result.faults) == (columns["verdict"][row], columns["faults"][row])
    # A number of a length the kind has not is judged as that kind, never as the one its length
    # names: the length fault alone.
    lengths = {len(text) for text in texts}
    length_faults = [line["faults"][0] for line in expected
                     if line["kind"] == kind and line["faults"][0:1]
                     and line["faults"][0]["code"] == "length"]
    assert any(fault["has"] in lengths for fault in length_faults)

"""Many numbers: is_valid_many and check_many over every kind of column, with missing values, and
the same answer for any number of threads."""

import os
import subprocess
import sys
import textwrap

import numpy as np
import pandas as pd
import pytest

import quenlor
from conftest import TODAY


class Text(str):
    """A str of a class of its own, which a batch reads as it reads any str."""


MIXED = ["A123456789", "A123456780", None, "", "abc", "110101900307777", float("nan"),
         "A1234563", "8001011234561", "110101199003077774", "A123\ud800", "台12345678",
         Text("A123456789"), "Ａ１２３４５６７８９"]


def many_numbers():
    numbers = []
    for kind in quenlor.MADE_KINDS:
        made = quenlor.make_many(kind, 3000, seed=3, today=TODAY)
        # Half of them spoilt: the last character changed.
        numbers += made[::2] + [n[:-1] + ("0" if n[-1] != "0" else "1") for n in made[1::2]]
    return numbers + MIXED * 50


@pytest.mark.parametrize("make_values", [
    list, tuple, iter,
    lambda v: np.array(v, dtype=object),
    lambda v: pd.Series(v),
    lambda v: pd.Series(v, dtype="string"),
    lambda v: pd.Index(v),
])
def test_is_valid_many_matches_is_valid(make_values):
    got = quenlor.is_valid_many(make_values(MIXED), today=TODAY)
    assert got.dtype == np.bool_
    expected = [isinstance(v, str) and quenlor.is_valid(v, today=TODAY) for v in MIXED]
    assert got.tolist() == expected


def test_numpy_str_arrays():
    texts = [v for v in MIXED if isinstance(v, str) and "\ud800" not in v]
    for array in (np.array(texts), np.array(texts).astype(">U20"), np.array(texts * 2)[::2]):
        assert quenlor.is_valid_many(array, today=TODAY).tolist() == \
            [quenlor.is_valid(v, today=TODAY) for v in array.tolist()]
        assert quenlor.check_many(array, today=TODAY)["valid"].tolist() == \
            [quenlor.check(v, today=TODAY).valid for v in array.tolist()]


def test_check_many_matches_check():
    columns = quenlor.check_many(MIXED, today=TODAY, compact=True, lang="en")
    assert list(columns) == list(quenlor.FIELDS)
    for row, value in enumerate(MIXED):
        if not isinstance(value, str):
            assert all(columns[name][row] is None for name in columns
                       if name not in ("input", "birth_date"))
            assert np.isnat(columns["birth_date"][row])
            continue
        expected = quenlor.check(value, today=TODAY, compact=True, lang="en").to_dict()
        for name, column in columns.items():
            got = column[row]
            if name == "birth_date":
                got = None if np.isnat(got) else got.astype(object)
            assert got == expected[name], (value, name)


def test_leaving_out_verdicts_and_numbers():
    columns = quenlor.check_many(MIXED, today=TODAY, verdicts=False)
    assert "verdict" not in columns and "number" not in columns
    assert columns["valid"].tolist() == \
        quenlor.check_many(MIXED, today=TODAY)["valid"].tolist()


@pytest.mark.parametrize("lang", ["zh-Hant", "en"])
@pytest.mark.parametrize("jobs", [1, 5])
def test_verdicts_of_invalid_numbers_only(lang, jobs):
    numbers = many_numbers()
    every = quenlor.check_many(numbers, today=TODAY, lang=lang, jobs=jobs)
    invalid = quenlor.check_many(numbers, today=TODAY, lang=lang, jobs=jobs, verdicts="invalid")
    expected = [None if valid else verdict
                for valid, verdict in zip(every["valid"], every["verdict"])]
    assert invalid["verdict"].tolist() == expected
    assert any(v is None for v in expected) and any(v for v in expected)
    assert {name: column.tolist() for name, column in invalid.items() if name != "verdict"} == \
        {name: column.tolist() for name, column in every.items() if name != "verdict"}
    frame = quenlor.check_many(numbers, today=TODAY, lang=lang, jobs=jobs, verdicts="invalid",
                               as_frame=True)
    assert frame["verdict"].tolist() == expected


@pytest.mark.parametrize("as_frame", [False, True])
def test_the_answer_does_not_depend_on_jobs(as_frame):
    numbers = many_numbers()
    one = quenlor.check_many(numbers, today=TODAY, as_frame=as_frame, jobs=1)
    for jobs in (2, 7, 64):
        other = quenlor.check_many(numbers, today=TODAY, as_frame=as_frame, jobs=jobs)
        if as_frame:
            pd.testing.assert_frame_equal(one, other)
        else:
            assert list(one) == list(other)
            for name in one:
                assert pd.Series(one[name]).equals(pd.Series(other[name])), name
    valid = quenlor.is_valid_many(numbers, today=TODAY, jobs=1)
    assert np.array_equal(valid, quenlor.is_valid_many(numbers, today=TODAY, jobs=5))
    assert np.array_equal(valid, quenlor.is_valid_many(np.array(numbers, dtype=object),
                                                       today=TODAY, jobs=3))


def test_empty_batches():
    assert quenlor.is_valid_many([]).shape == (0,)
    assert len(quenlor.check_many([], as_frame=True)) == 0
    assert all(len(column) == 0 for column in quenlor.check_many(np.array([], dtype=str)).values())


@pytest.mark.parametrize("values, error, named", [
    ("A123456789", TypeError, "values"),
    (b"A123456789", TypeError, "values"),
    (42, TypeError, "values"),
    (["A123456789", 42], TypeError, "values[1]"),
    ([b"A123456789"], TypeError, "values[0]"),
    (np.array([1, 2]), TypeError, "values"),
    (np.array([["A"]]), ValueError, "values"),
])
def test_refused_values(values, error, named):
    for call in (quenlor.is_valid_many, quenlor.check_many):
        with pytest.raises(error) as raised:
            call(values)
        assert str(raised.value).startswith(named + " ")


@pytest.mark.parametrize("options, error, named", [
    (dict(jobs=0), ValueError, "jobs"),
    (dict(jobs=1025), ValueError, "jobs"),
    (dict(jobs=2.0), TypeError, "jobs"),
    (dict(jobs=True), TypeError, "jobs"),
    (dict(rules="new"), ValueError, "rules"),
    (dict(today="yesterday"), ValueError, "today"),
    (dict(compact="yes"), TypeError, "compact"),
    (dict(kind="xx"), ValueError, "kind"),
    (dict(kind=("tw",)), TypeError, "kind"),
    (dict(kind="tw-resident", rules="classic"), ValueError, "kind"),
])
def test_refused_options(options, error, named):
    for call in (quenlor.is_valid_many, quenlor.check_many):
        with pytest.raises(error) as raised:
            call(["A123456789"], **options)
        assert str(raised.value).startswith(named + " ")
    for verdicts, error in ((0, TypeError), ("valid", ValueError), (b"invalid", TypeError)):
        with pytest.raises(error) as raised:
            quenlor.check_many(["A"], verdicts=verdicts)
        assert str(raised.value).startswith("verdicts ")


def test_long_and_odd_texts_in_a_batch():
    texts = ["A" * 1_000_000, "\U0001F600" * 10, "A123456789\n", "\x1b[31m"] * 3
    columns = quenlor.check_many(texts, today=TODAY, lang="en")
    for row, text in enumerate(texts):
        assert columns["verdict"][row] == quenlor.check(text, today=TODAY, lang="en").verdict


def test_memory_running_out_in_a_thread_is_a_memory_error():
    # Each thread's verdicts echo texts of 20 kB, each of its own (alike verdicts share one
    # text); with the address space bounded, one of them runs out of memory, which must reach
    # Python as MemoryError, not end the process.
    script = textwrap.dedent("""
        import os, resource
        import quenlor
        texts = [f"{i:05d}" + "x" * 20_000 for i in range(10_000)]
        quenlor.check_many(texts[:10], jobs=4)
        used = int(open("/proc/self/statm").read().split()[0]) * os.sysconf("SC_PAGE_SIZE")
        resource.setrlimit(resource.RLIMIT_AS, (used + 400 * 2**20, resource.RLIM_INFINITY))
        try:
            quenlor.check_many(texts, jobs=4)
        except MemoryError:
            print("MemoryError")
    """)
    done = subprocess.run([sys.executable, "-c", script], capture_output=True, text=True,
                          check=False, env=os.environ)
    assert (done.returncode, done.stdout.strip()) == (0, "MemoryError"), done.stderr


def test_calls_from_several_python_threads_at_once():
    # The interpreter lock is released while numbers are judged, so calls overlap; each must
    # still give its own answer.
    import concurrent.futures
    batches = [many_numbers()[offset::4] for offset in range(4)]
    alone = [quenlor.check_many(batch, today=TODAY, lang=lang, jobs=3)
             for batch, lang in zip(batches, quenlor.LANGUAGES * 2)]
    with concurrent.futures.ThreadPoolExecutor(4) as pool:
        together = list(pool.map(lambda args: quenlor.check_many(args[0], today=TODAY,
                                                                 lang=args[1], jobs=3),
                                 zip(batches, quenlor.LANGUAGES * 2)))
    for one, other in zip(alone, together):
        for name in one:
            assert pd.Series(one[name]).equals(pd.Series(other[name])), name


@pytest.mark.parametrize("enabled", [True, False])
def test_the_garbage_collector_is_left_as_it_was(enabled):
    import gc
    values = [quenlor.make("cn", seed=seed, today=TODAY) for seed in range(50)] + ["x"]
    was = gc.isenabled()
    try:
        (gc.enable if enabled else gc.disable)()
        quenlor.check_many(values, today=TODAY)
        assert gc.isenabled() is enabled
        with pytest.raises(TypeError):
            quenlor.check_many(values + [1], today=TODAY)
        assert gc.isenabled() is enabled
    finally:
        (gc.enable if was else gc.disable)()

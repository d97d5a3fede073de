"""Made numbers: the command line's numbers for the same seed, day and order, and its refusals,
named by option."""

import datetime

import pytest

import quenlor
from conftest import TODAY, run_cli

ORDERS = [
    ("tw", "classic", {}),
    ("tw", "current", {"gender": "female", "place": "B"}),
    ("hk", "current", {}),
    ("kr", "classic", {"born": "1990"}),
    ("kr", "current", {"born": "1890..1899", "gender": "male"}),
    ("cn", "current", {}),
    ("cn", "classic", {"gender": "female", "born": "1990..1999", "place": "44"}),
    ("cn", "current", {"place": "110101", "born": "1980-01-01..1980-01-31"}),
    ("tw-resident", "current", {"category": "mainland"}),
    ("tw-resident", "current", {"form": "legacy", "gender": "female"}),
    ("cn-permanent", "current", {"nationality": "USA", "gender": "female"}),
    ("cn-permanent", "current", {"nationality": "410", "place": "44", "born": "1990..1999"}),
]


@pytest.mark.parametrize("kind, rules, options", ORDERS)
def test_the_command_lines_numbers(cli, kind, rules, options):
    args = ["make", "--type", kind, "--rules", rules, "--today", TODAY, "--seed", "7",
            "--count", "200"]
    for name, value in options.items():
        args += ["--" + name, value]
    done = run_cli(cli, *args)
    assert done.returncode == 0, done.stderr
    made = quenlor.make_many(kind, 200, rules=rules, today=TODAY, seed=7, **options)
    assert made == done.stdout.decode().split()
    assert quenlor.make(kind, rules=rules, today=TODAY, seed=7, **options) == made[0]
    assert quenlor.is_valid_many(made, rules=rules, today=TODAY).all()


def test_born_as_year_date_and_pair():
    same = dict(rules="current", today=TODAY, seed=5)
    assert quenlor.make_many("cn", 5, born=1990, **same) == \
        quenlor.make_many("cn", 5, born="1990", **same)
    assert quenlor.make_many("cn", 5, born=datetime.date(1990, 3, 7), **same) == \
        quenlor.make_many("cn", 5, born="1990-03-07", **same)
    assert quenlor.make_many("cn", 5, born=(1980, datetime.date(1985, 6, 30)), **same) == \
        quenlor.make_many("cn", 5, born="1980..1985-06-30", **same)


@pytest.mark.parametrize("args, options, named", [
    (["--type", "hk", "--gender", "male"], dict(kind="hk", gender="male"), "gender"),
    (["--type", "hk", "--born", "1990"], dict(kind="hk", born="1990"), "born"),
    (["--type", "kr", "--place", "11"], dict(kind="kr", place="11"), "place"),
    (["--type", "cn", "--place", "99"], dict(kind="cn", place="99"), "place"),
    (["--type", "cn", "--gender", "man"], dict(kind="cn", gender="man"), "gender"),
    (["--type", "cn", "--born", "1990-02-30"], dict(kind="cn", born="1990-02-30"), "born"),
    (["--type", "cn", "--born", "2030"], dict(kind="cn", born="2030"), "born"),
    (["--type", "tw", "--category", "mainland"], dict(kind="tw", category="mainland"),
     "category"),
    (["--type", "tw-resident", "--rules", "classic"], dict(kind="tw-resident", rules="classic"),
     "rules"),
    (["--type", "tw-resident", "--today", "2020-06-01"],
     dict(kind="tw-resident", today="2020-06-01"), "today"),
])
def test_refusals_name_the_option(cli, args, options, named):
    options.setdefault("today", TODAY)
    given = [] if "--rules" in args else ["--rules", "current"]
    given += [] if "--today" in args else ["--today", TODAY]
    done = run_cli(cli, "make", *given, *args)
    assert done.returncode == 2
    message = done.stderr.decode().strip()
    with pytest.raises(ValueError) as raised:
        quenlor.make(**options)
    assert str(raised.value).startswith(named)
    # The engine's own words, after the option's name.
    assert message.split(": ", 2)[-1] == str(raised.value).split(": ", 1)[-1]


@pytest.mark.parametrize("options, error, named", [
    (dict(kind="cn15"), ValueError, "kind"),
    (dict(kind="xx"), ValueError, "kind"),
    (dict(kind=1), TypeError, "kind"),
    (dict(kind="cn", gender=1), TypeError, "gender"),
    (dict(kind="cn", gender=""), ValueError, "gender"),
    (dict(kind="cn", place=""), ValueError, "place"),
    (dict(kind="cn", born={}), TypeError, "born"),
    (dict(kind="cn", born=(1990,)), ValueError, "born"),
    (dict(kind="cn", born=True), TypeError, "born"),
    (dict(kind="cn", seed=-1), ValueError, "seed"),
    (dict(kind="cn", seed=2**32), ValueError, "seed"),
    (dict(kind="cn", seed="7"), TypeError, "seed"),
    (dict(kind="cn", today="2025-13-01"), ValueError, "today"),
])
def test_refused_arguments(options, error, named):
    with pytest.raises(error) as raised:
        quenlor.make(**options)
    assert str(raised.value).startswith(named)


def test_counts():
    assert quenlor.make_many("tw", 0, seed=1) == []
    for count, error in ((-1, ValueError), (10**12, ValueError), (2.0, TypeError)):
        with pytest.raises(error) as raised:
            quenlor.make_many("tw", count)
        assert str(raised.value).startswith("count ")


def test_none_is_an_option_not_given():
    assert quenlor.make("cn", seed=3, today=TODAY, gender=None, born=None, place=None) == \
        quenlor.make("cn", seed=3, today=TODAY)

"""One number at a time: check, is_valid, validate and compact, and the arguments they refuse."""

import datetime
import pickle

import pytest

import quenlor
from conftest import TODAY

SEED_SENTENCE = "「A123456789」是出生地在「台北市」的「男性」台灣身分證字號。"


def test_seed_sentence_by_default():
    assert quenlor.check("A123456789").verdict == SEED_SENTENCE


@pytest.mark.parametrize("text, rules, fields", [
    ("A123456789", "classic", dict(kind="tw", valid=True, gender="male", birthplace="台北市")),
    ("A123456780", "classic", dict(kind="tw", valid=False, expected_check="9")),
    ("110101199003077774", "current",
     dict(kind="cn", valid=True, gender="male", birth_date=datetime.date(1990, 3, 7),
          birthplace="北京市東城區")),
    ("110101900307777", "current",
     dict(kind="cn15", valid=True, upgraded="110101199003077774")),
    ("A800000014", "current",
     dict(kind="tw-resident", valid=True, form="2021", category="foreign-or-stateless",
          area="台北市")),
    # Today's numbers: valid by today's rules, the default.
    ("8001011234561", "current", dict(kind="kr", valid=True, check_digit="absent-or-wrong")),
    ("0001013000008", "current", dict(kind="kr", valid=True)),
    ("A1234563", "current", dict(kind="hk", valid=True)),
    # A foreigner's permanent residence card: its nationality, country and province as data.
    ("944410198506150028", "current",
     dict(kind="cn-permanent", valid=True, gender="female",
          birth_date=datetime.date(1985, 6, 15), nationality="410", country="南韓",
          province="廣東省", birthplace=None)),
    ("944410198506150028", "classic", dict(kind="cn", valid=True, nationality=None)),
    ("abc", "current", dict(kind=None, valid=False)),
    ("", "current", dict(kind=None, valid=None, verdict="")),
])
def test_facts(text, rules, fields):
    result = quenlor.check(text, rules=rules, today=TODAY)
    for name, value in fields.items():
        assert getattr(result, name) == value, name
    assert result.rules == rules
    assert result.valid is quenlor.is_valid(text, rules=rules, today=TODAY) or result.valid is None


def test_default_rules_are_todays():
    # The Korean number born in 2000 is refused by the classic rules alone.
    assert quenlor.is_valid("0001013000008", today=TODAY)
    assert not quenlor.is_valid("0001013000008", rules="classic", today=TODAY)
    assert quenlor.check("A123456789").rules == "current"


@pytest.mark.parametrize("text, faults", [
    ("A123456780", [("check", 10, 10, "9")]),
    ("1A12B45678", [("letter", 1, 1, None), ("gender", 2, 2, None), ("digits", 3, 9, None)]),
    # Positions count characters: the gender digit's byte lies in 台, named once.
    ("台12345678", [("letter", 1, 1, None)]),
    ("abc", [("length", None, None, None)]),
    ("110101199013077774", [("birth-date", 7, 14, None)]),
])
def test_faults(text, faults):
    result = quenlor.check(text, rules="classic", today=TODAY)
    assert result.faults == tuple(quenlor.Fault(*fault) for fault in faults)
    assert all(fault.code in quenlor.FAULT_CODES for fault in result.faults)


@pytest.mark.parametrize("lang, verdict", [
    ("zh-Hant", "最後一碼檢查碼應該是(9)，才是正確的台灣身分證字號。"),
    ("zh-Hans", "“A123456780”不是有效的台湾身份证号码：第10位校验码应为9。"),
    ("en", "“A123456780” is not a valid Taiwan identity card number: the check digit should be 9."),
    ("ko", "“A123456780”은(는) 유효한 대만 신분증 번호가 아닙니다: 검사 숫자는 9이어야 합니다."),
])
def test_languages_change_the_verdict_alone(lang, verdict):
    result = quenlor.check("A123456780", lang=lang, today=TODAY)
    assert result.verdict == verdict
    assert result.lang == lang
    other = quenlor.check("A123456780", today=TODAY).to_dict()
    assert {k: v for k, v in result.to_dict().items() if k not in ("lang", "verdict")} == \
        {k: v for k, v in other.items() if k not in ("lang", "verdict")}


def test_result_is_an_immutable_value():
    one = quenlor.check("A123456789", today=TODAY)
    assert one == quenlor.check("A123456789", today="2025-06-01")
    assert one != quenlor.check("A123456789", today=TODAY, lang="en")
    assert hash(one) == hash(quenlor.check("A123456789", today=TODAY))
    assert pickle.loads(pickle.dumps(one)) == one
    with pytest.raises(AttributeError):
        one.valid = False
    assert list(one.to_dict()) == list(quenlor.FIELDS)
    assert repr(one).startswith("Result(input='A123456789', kind='tw', valid=True")


def test_today_as_date_or_text():
    # A two-digit year is placed in its century by today (classic rules): 20 is 1920 in 2019,
    # 2020 from 2020 on.
    number = quenlor.make("kr", rules="classic", today="2019-06-01", born="1920-01-01", seed=1)
    in_2019 = quenlor.check(number, rules="classic", today=datetime.date(2019, 6, 1))
    assert in_2019 == quenlor.check(number, rules="classic", today="2019-06-01")
    assert in_2019.birth_date == datetime.date(1920, 1, 1)
    assert quenlor.check(number, rules="classic", today=TODAY).birth_date == \
        datetime.date(2020, 1, 1)


@pytest.mark.parametrize("written, bare", [
    ("A123 456 789", "A123456789"),
    ("a123456789", "A123456789"),
    ("A123456(3)", "A1234563"),
    ("Ａ１２３４５６７８９", "A123456789"),
    ("110101-19900307-7774", "110101199003077774"),
    ("A123456(3)(4)", "A123456(3)(4)"),
])
def test_compact(written, bare):
    assert quenlor.compact(written) == bare
    assert quenlor.check(written, compact=True, today=TODAY).number == bare


def test_validate():
    assert quenlor.validate("a123 456 789", compact=True) == "A123456789"
    with pytest.raises(quenlor.InvalidNumber) as raised:
        quenlor.validate("A123456780", lang="en", today=TODAY)
    assert isinstance(raised.value, ValueError)
    assert raised.value.faults == (quenlor.Fault("check", 10, 10, "9"),)
    assert str(raised.value).endswith("the check digit should be 9.")
    with pytest.raises(quenlor.InvalidNumber):
        quenlor.validate("")


@pytest.mark.parametrize("text", [
    "A123\ud800456789",       # a lone surrogate, which UTF-8 cannot hold
    "A123\x00456789",
    "\U000e0041" * 3,
    "A" * 3_000_000,
])
def test_any_text_is_judged(text):
    result = quenlor.check(text, today=TODAY)
    assert result.valid is False
    assert "\n" not in result.verdict
    assert not quenlor.is_valid(text, compact=True)


@pytest.mark.parametrize("call, error, named", [
    (lambda: quenlor.check(b"A123456789"), TypeError, "text"),
    (lambda: quenlor.check(None), TypeError, "text"),
    (lambda: quenlor.is_valid(12), TypeError, "text"),
    (lambda: quenlor.check("A", rules="modern"), ValueError, "rules"),
    (lambda: quenlor.check("A", rules=1), TypeError, "rules"),
    (lambda: quenlor.check("A", lang="fr"), ValueError, "lang"),
    (lambda: quenlor.check("A", lang=b"en"), TypeError, "lang"),
    (lambda: quenlor.check("A", today="2025-02-30"), ValueError, "today"),
    (lambda: quenlor.check("A", today="10000-01-01"), ValueError, "today"),
    (lambda: quenlor.check("A", today=20250601), TypeError, "today"),
    (lambda: quenlor.check("A", today=datetime.datetime(2025, 6, 1)), TypeError, "today"),
    (lambda: quenlor.check("A", compact=1), TypeError, "compact"),
    (lambda: quenlor.check("A", kind="TW"), ValueError, "kind"),
    (lambda: quenlor.check("A", kind=""), ValueError, "kind"),
    (lambda: quenlor.is_valid("A", kind="xx"), ValueError, "kind"),
    (lambda: quenlor.validate("A", kind=1), TypeError, "kind"),
    (lambda: quenlor.is_valid("A", kind=b"tw"), TypeError, "kind"),
    (lambda: quenlor.compact(None), TypeError, "text"),
])
def test_refused_arguments(call, error, named):
    with pytest.raises(error) as raised:
        call()
    assert str(raised.value).startswith(named + " ")


def test_none_is_an_option_not_given():
    assert quenlor.check("A123456789", rules=None, lang=None, today=None, compact=None,
                         kind=None) == quenlor.check("A123456789")


def test_an_unknown_kind_is_refused_with_the_kinds_there_are():
    with pytest.raises(ValueError) as raised:
        quenlor.check("A12345678", kind="taiwan")
    assert str(raised.value).endswith(", not 'taiwan'")
    assert all(f"'{kind}'" in str(raised.value) for kind in quenlor.KINDS)


def fault_values(fault):
    return (fault.code, fault.start, fault.end, fault.expected, fault.has, fault.needs)


@pytest.mark.parametrize("text, kind, rules, valid, faults", [
    # The length chooses Hong Kong; asked for Taiwan, the text is a Taiwan number one short.
    ("A12345678", "tw", "current", False, [("length", None, None, None, 9, (10,))]),
    ("A123456789", "tw", "classic", True, []),
    ("A123456789", "hk", "current", False, [("length", None, None, None, 10, (8, 9))]),
    # Lengths count characters by today's rules, code-page-950 bytes by the classic ones.
    ("中1234567", "tw", "current", False, [("length", None, None, None, 8, (10,))]),
    ("中1234567", "tw", "classic", False, [("length", None, None, None, 9, (10,))]),
    ("A800000014", "tw", "current", False, [("gender", 2, 2, None)]),
    ("A800000014", "tw-resident", "current", True, []),
    ("110101198001010010", "cn-permanent", "current", False, [("mark", 1, 1, None)]),
    ("990101199001010019", "cn-permanent", "current", False,
     [("region", 2, 3, None), ("nationality", 4, 6, None)]),
])
def test_kind_judges_whatever_the_length(text, kind, rules, valid, faults):
    result = quenlor.check(text, kind=kind, rules=rules, today=TODAY, lang="en")
    assert (result.kind, result.valid) == (kind, valid)
    assert [fault_values(fault) for fault in result.faults] == [
        tuple(fault) + (None, None)[len(fault) - 4:] for fault in faults]
    # Every fault, a length fault too, unpacks into its four values and compares by them.
    for fault, want in zip(result.faults, faults):
        code, start, end, expected = fault
        assert fault == quenlor.Fault(*want[:4])
    assert [fault_values(fault) for fault in pickle.loads(pickle.dumps(result.faults))] == [
        fault_values(fault) for fault in result.faults]
    assert quenlor.is_valid(text, kind=kind, rules=rules, today=TODAY) is valid
    if faults and faults[0][0] == "length":
        assert f"not {faults[0][4]}." in result.verdict
    assert "has=" not in repr(quenlor.check("A123456780", kind="tw").faults)
    # The empty text stays no number, whatever kind is asked.
    assert quenlor.check("", kind=kind, rules=rules).to_dict() == \
        quenlor.check("", rules=rules).to_dict()


def test_the_docstrings_examples_hold():
    # help(quenlor) and each function's help show examples; they must stay true.
    import doctest
    result = doctest.testmod(quenlor, extraglobs={"quenlor": quenlor})
    assert result.attempted > 0 and result.failed == 0

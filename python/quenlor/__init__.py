"""Check and make up personal identity-card numbers: Taiwan, its resident certificates, Hong Kong,
mainland China (18 characters, and the old 15 digits) and Korea.

    >>> import quenlor
    >>> quenlor.check("A123456789").verdict
    '「A123456789」是出生地在「台北市」的「男性」台灣身分證字號。'
    >>> quenlor.is_valid("A123456780")
    False
    >>> quenlor.check("A123456780", lang="en").faults
    (Fault(code='check', start=10, end=10, expected='9'),)

One number: `check` (every fact and fault), `is_valid`, `validate` (the number, or
`InvalidNumber`), `compact`. Many numbers, as numpy arrays or a pandas DataFrame, judged
without the interpreter lock and split over threads: `is_valid_many`, `check_many`. Made-up
numbers for tests: `make`, `make_many`. `import quenlor.pandas` adds `Series.quenlor`.

Numbers are judged by today's rules (``rules="current"``), which also accept the forms issued
since the program's own rules were set; ``rules="classic"`` gives the program's own answers,
sentence for sentence. ``today`` (a `datetime.date` or ``"YYYY-MM-DD"``; by default the local
date) is the day birth dates are judged against. ``lang`` words the verdicts in Traditional
Chinese (``"zh-Hant"``, the default), Simplified Chinese (``"zh-Hans"``), English (``"en"``) or
Korean (``"ko"``); only the verdict changes with it. ``compact=True`` first turns a number as people write it
(``A123456(3)``, ``A123 456 789``, full-width characters, lower case) into the bare number.
``kind`` (one of `KINDS`) judges every text as that kind whatever its length, as a form that
expects one kind does: a text of another length is not valid, with the one fault "length", and
its verdict says how many characters it has and the kind needs. By default the length of each
text chooses its kind. A kind that only today's rules know ("tw-resident") cannot be asked of
the classic rules.

Every option is keyword-only. None stands for an option not given, whichever the option. A value
of the wrong type raises TypeError, a value that means nothing ValueError; both name the option.
"""

import sys as _sys
from typing import NamedTuple as _NamedTuple
from typing import Optional as _Optional

import numpy as _np

from . import _core

__all__ = [
    "FAULT_CODES", "FIELDS", "KINDS", "LANGUAGES", "MADE_KINDS", "MAKE_OPTIONS", "RULES",
    "Fault", "InvalidNumber", "Result", "check", "check_many", "compact", "is_valid",
    "is_valid_many", "make", "make_many", "validate",
]

#: Every kind of number, as results name them: "tw", "tw-resident", "hk", "kr", "cn", "cn15",
#: "cn-permanent".
KINDS = _core.KINDS
#: The kinds `make` makes.
MADE_KINDS = _core.MADE_KINDS
#: The tags of the verdicts' languages: "zh-Hant" (the default), "zh-Hans", "en", "ko".
LANGUAGES = _core.LANGUAGES
#: The codes of faults, the same in every language.
FAULT_CODES = _core.FAULT_CODES
#: The options a made number can be asked to carry.
MAKE_OPTIONS = _core.MAKE_OPTIONS
#: The rule sets: "current" (the default) and "classic".
RULES = _core.RULES
#: The fields of a result and the columns of `check_many`, in their order: those of
#: ``quenlor-cli check --json``, with "number" (what was judged) after "input".
FIELDS = _core.FIELDS

_FLAGS = frozenset(_core.FLAGS)
_MOST_MADE = 10_000_000


class Fault(_NamedTuple):
    """One thing wrong with a number.

    `code` is one of `FAULT_CODES`; `start` and `end` the positions it covers, counted from 1 in
    characters of the text as given (a Chinese character counts one, though the Traditional
    verdicts of the classic rules count it two, as bytes of its code-page-950 form), None for a
    text of no supported length; `expected` the check character the number should have, for a
    wrong check character, else None. For a text checked as one kind (``kind=``) of a length
    that kind has not, the fault "length" has `has`, the text's length (in characters by today's
    rules, in code-page-950 bytes by the classic ones), and `needs`, the kind's lengths as a
    tuple; both are None for every other fault, and are left out of its repr. They are
    attributes, not fields: a fault unpacks into its four values, and compares by them.
    """

    code: str
    start: _Optional[int]
    end: _Optional[int]
    expected: _Optional[str]
    # Not fields, so that a fault stays the four values callers unpack: a length fault under
    # `kind` is a _LengthFault, which keeps its own.
    has = None
    needs = None

    def __repr__(self):
        shown = [f"code={self.code!r}", f"start={self.start!r}", f"end={self.end!r}",
                 f"expected={self.expected!r}"]
        if self.has is not None or self.needs is not None:
            shown += [f"has={self.has!r}", f"needs={self.needs!r}"]
        return "Fault(" + ", ".join(shown) + ")"


class _LengthFault(Fault):
    """The length fault of a text checked as one kind: a `Fault` that also has the text's length
    and the kind's lengths. Without slots of its own its objects keep them beside the fields."""

    def __new__(cls, code, start=None, end=None, expected=None, has=None, needs=None):
        self = super().__new__(cls, code, start, end, expected)
        self.has = has
        self.needs = needs
        return self


_core.set_fault_type(Fault, _LengthFault)


class Result:
    """What `check` finds in one number: immutable, compared by value.

    The attributes are the fields of ``quenlor-cli check --json`` (`FIELDS`): `input` (the text
    as given), `number` (what was judged: the compact form with ``compact=True``), `kind` (one
    of `KINDS`, None for a text of no supported length), `valid` (None for the empty text),
    `rules`, `lang`, `verdict` (the sentence), then the facts a valid number carries, None
    where it has none: `gender` ("male" or "female"), `birth_date` (a `datetime.date`),
    `birthplace`, `region`, `nationality`, `country` and `province` (of a permanent residence
    card), `area`, `form`, `category`, `upgraded` (the 18-character form of an old
    mainland number), `check_digit`; `expected_check`, the check character the number should
    have, when that is its only fault; `foreigner` and `permit` (bools); and `faults`, a tuple
    of `Fault`, empty for a valid number.
    """

    __slots__ = ("_values",)

    def __init__(self, *values):
        if len(values) != len(FIELDS):
            raise TypeError(f"Result takes {len(FIELDS)} values, not {len(values)}")
        object.__setattr__(self, "_values", values)

    def __setattr__(self, name, value):
        raise AttributeError("a Result cannot be changed")

    def __delattr__(self, name):
        raise AttributeError("a Result cannot be changed")

    def __eq__(self, other):
        if type(other) is not Result:
            return NotImplemented
        return self._values == other._values

    def __hash__(self):
        return hash(self._values)

    def __repr__(self):
        shown = []
        for name, value in zip(FIELDS, self._values):
            if value is None or (name in _FLAGS and value is False):
                continue
            if name == "number" and value == self._values[0]:
                continue
            shown.append(f"{name}={value!r}")
        return "Result(" + ", ".join(shown) + ")"

    def __reduce__(self):
        return (Result, self._values)

    def to_dict(self):
        """The fields as a dict, in the order of `FIELDS`."""
        return dict(zip(FIELDS, self._values))


def _field(index, name):
    def get(self):
        return self._values[index]
    get.__name__ = name
    return property(get, doc=f"The result's {name!r} field.")


for _index, _name in enumerate(FIELDS):
    setattr(Result, _name, _field(_index, _name))
del _index, _name


class InvalidNumber(ValueError):
    """Raised by `validate` for a number that is not valid; its message is the verdict.

    `result` is what `check` found, `faults` its faults.
    """

    def __init__(self, result):
        super().__init__(result.verdict or "the empty text is no number")
        self.result = result
        self.faults = result.faults


def check(text, *, rules="current", today=None, lang="zh-Hant", compact=False, kind=None):
    """Judge one number and give every fact and fault as a `Result`.

        >>> r = quenlor.check("110101199003077774", today="2025-06-01")
        >>> r.kind, r.valid, r.gender, r.birth_date, r.birthplace
        ('cn', True, 'male', datetime.date(1990, 3, 7), '北京市東城區')

    `text` is any str: a text of no supported length is a result too, with the one fault
    "length". Options: `rules` ("current" or "classic"), `today` (a `datetime.date` or
    "YYYY-MM-DD"), `lang` (one of `LANGUAGES`), `compact` (judge the number as people write
    it: ``A123456(3)``), `kind` (one of `KINDS`: judge the text as that kind whatever its
    length).

        >>> quenlor.check("A12345678", kind="tw", lang="en").faults
        (Fault(code='length', start=None, end=None, expected=None, has=9, needs=(10,)),)
    """
    return Result(*_core.check(text, rules, today, lang, compact, kind))


# Whether `text` is a valid number: a function of the extension itself, without a wrapper, since it
# is the one called most often one number at a time. Its docstring is the extension's.
is_valid = _core.fast_is_valid
is_valid.__module__ = "quenlor"


def validate(text, *, rules="current", today=None, lang="zh-Hant", compact=False, kind=None):
    """The number as judged (its compact form with ``compact=True``) if it is valid; else raise
    `InvalidNumber`, whose message is the verdict in `lang` and whose `faults` say what is
    wrong.

        >>> quenlor.validate("a123 456 789", compact=True)
        'A123456789'
    """
    result = check(text, rules=rules, today=today, lang=lang, compact=compact, kind=kind)
    if not result.valid:
        raise InvalidNumber(result)
    return result.number


def compact(text):
    """A number as people write it as the bare number: blanks, dashes and slashes removed,
    brackets around the last character dropped, full-width digits and letters made ASCII and
    letters made upper case. ``compact("A123456(3)")`` is ``"A1234563"``; whatever else a text
    holds stays, so that the verdict can say what is wrong.
    """
    return _core.compact(text)


# Many numbers -------------------------------------------------------------------------------

def _missing_value():
    pandas = _sys.modules.get("pandas")
    return getattr(pandas, "NA", None) if pandas is not None else None


def _sequence(values, fixed_ok):
    """`values` as what the engine reads: a list (or tuple) of str and missing values, or, where
    `fixed_ok`, a one-dimensional numpy array of str. Returns (values, fixed)."""
    if isinstance(values, (str, bytes, bytearray)):
        raise TypeError(f"values must be an iterable of str, not {type(values).__name__}")
    if isinstance(values, (list, tuple)):
        return values, False
    if isinstance(values, _np.ndarray):
        if values.ndim != 1:
            raise ValueError(f"values must be one-dimensional, not of shape {values.shape}")
        if values.dtype.kind == "U":
            if fixed_ok:
                return values.astype(values.dtype.newbyteorder("="), copy=False), True
            return values.tolist(), False
        if values.dtype.kind == "O":
            return values, False
        raise TypeError(f"values must hold str, not {values.dtype}")
    to_numpy = getattr(values, "to_numpy", None)
    if to_numpy is not None and type(values).__module__.startswith("pandas"):
        return _sequence(to_numpy(dtype=object), fixed_ok)
    try:
        return list(values), False
    except TypeError:
        raise TypeError(
            f"values must be an iterable of str, not {type(values).__name__}") from None


def _valid_codes(values, rules, today, compact, kind, jobs):
    sequence, fixed = _sequence(values, True)
    return _core.valid_many(sequence, fixed, _missing_value(), rules, today, compact, kind, jobs)


def is_valid_many(values, *, rules="current", today=None, compact=False, kind=None, jobs=None):
    """Whether each of `values` is valid, as a numpy array of bool.

    `values` is any iterable of str, a numpy array of str or of objects, or a pandas Series or
    Index; a missing value (None, NaN, pandas.NA) is not valid. The numbers are judged without
    the interpreter lock, a large batch split over `jobs` threads (by default one a core); the
    answer does not depend on `jobs`. The other options are those of `is_valid`.
    """
    return _valid_codes(values, rules, today, compact, kind, jobs) == 1


def check_many(values, *, rules="current", today=None, lang="zh-Hant", compact=False,
               kind=None, verdicts=True, jobs=None, as_frame=False):
    """Judge many numbers as `check` does and give the fields as columns.

    Returns a dict of numpy arrays, one a field of `FIELDS` (without "number" unless
    ``compact=True``, without "verdict" with ``verdicts=False``, which is faster; with
    ``verdicts="invalid"`` the verdict of each number that is not valid, saying why, and None
    for a valid one, whose facts are in the other columns: faster too): object
    arrays with None where a row has no value, and "birth_date" as ``datetime64[D]`` with
    NaT. With ``as_frame=True`` a pandas DataFrame instead, whose word columns (kind, gender,
    birthplace, ...) are categorical, "valid", "foreigner" and "permit" nullable booleans and
    "birth_date" a ``period[D]`` column (which, unlike ``datetime64[ns]``, holds every year a
    number can carry). A missing value (None, NaN, pandas.NA) gives a row of missing values.

    `values` and `jobs` as for `is_valid_many`; the answer does not depend on `jobs`. The
    other options are those of `check`.
    """
    index = None
    if as_frame and type(values).__module__.startswith("pandas"):
        index = getattr(values, "index", None)
    sequence, _ = _sequence(values, False)
    raw = _core.check_many(sequence, _missing_value(), rules, today, lang, compact, kind,
                           verdicts, jobs, bool(as_frame))
    if as_frame:
        import pandas
        columns = {name: _frame_column(pandas, kind, data) for name, kind, *data in raw}
        return pandas.DataFrame(columns, index=index, copy=False)
    return {name: _array_column(kind, data) for name, kind, *data in raw}


_FLAG_VALUES = _np.array([False, True, None], dtype=object)


def _array_column(kind, data):
    if kind == "objects":
        return data[0]
    if kind == "flags":
        return _FLAG_VALUES[data[0]]
    return data[0].view("M8[D]")


def _frame_column(pandas, kind, data):
    if kind == "objects":
        return data[0]
    if kind == "words":
        return pandas.Categorical.from_codes(data[0], categories=data[1])
    if kind == "flags":
        return pandas.arrays.BooleanArray(data[0] == 1, data[0] < 0)
    return pandas.arrays.PeriodArray(data[0], dtype=pandas.PeriodDtype("D"))


# Making numbers -----------------------------------------------------------------------------

def _day_text(value):
    import datetime
    if isinstance(value, bool):
        raise TypeError("born must be a str, an int year, a datetime.date or a pair of them, "
                        "not bool")
    if isinstance(value, int):
        return f"{value:04d}"
    if isinstance(value, datetime.date) and not isinstance(value, datetime.datetime):
        return value.isoformat()
    if isinstance(value, str):
        return value
    raise TypeError("born must be a str, an int year, a datetime.date or a pair of them, "
                    f"not {type(value).__name__}")


def _request(form, gender, born, place, category, nationality):
    if isinstance(born, (tuple, list)):
        if len(born) != 2:
            raise ValueError(f"born must be a pair (first, last), not of {len(born)} values")
        born = f"{_day_text(born[0])}..{_day_text(born[1])}"
    elif born is not None:
        born = _day_text(born)
    given = {"form": form, "gender": gender, "born": born, "place": place,
             "category": category, "nationality": nationality}
    request = {}
    for name in MAKE_OPTIONS:
        value = given.get(name)
        if isinstance(value, int) and not isinstance(value, bool) and name in ("form", "place"):
            value = str(value)
        request[name] = value
    return request


def make_many(kind, count, *, gender=None, born=None, place=None, form=None, category=None,
              nationality=None, rules="current", today=None, seed=None):
    """`count` valid numbers of `kind` (one of `MADE_KINDS`), made to order, as a list of str.

        >>> quenlor.make_many("cn", 3, seed=7, today="2025-06-01", gender="female",
        ...                   born="1990..1999", place="44")
        ['445103199503317205', '440923199009213464', '440804199807059882']

    The same `seed` with the same options and day gives the same numbers as ``quenlor-cli make
    --seed``; without it the system's random source seeds the run. `gender` "male" or
    "female"; `born` a day, a year, or a range of either ("1990-03-07", 1990, "1990..1999",
    a `datetime.date`, or a pair (first, last)); `place` a mainland county's six digits, a
    prefecture's four or a province's two, or a Taiwan area letter; `form` ("2021" or
    "legacy") and `category` for resident certificates (``rules="current"``); `nationality` for
    permanent residence cards ("cn-permanent"), a country's three-digit code or three-letter
    code of ISO 3166-1 ("840" or "USA"). A request no
    number can meet raises ValueError naming the option and what it allows, before any number
    is made.
    """
    return _core.make_many(kind, count, rules, today,
                           _request(form, gender, born, place, category, nationality), seed,
                           _MOST_MADE)


def make(kind, *, gender=None, born=None, place=None, form=None, category=None,
         nationality=None, rules="current", today=None, seed=None):
    """One valid number of `kind`, made to order: the first that `make_many` makes with the same
    options and seed."""
    return make_many(kind, 1, gender=gender, born=born, place=place, form=form,
                     category=category, nationality=nationality, rules=rules, today=today,
                     seed=seed)[0]

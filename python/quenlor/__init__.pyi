import datetime
from typing import Any, Iterable, Literal, NamedTuple, Optional, Sequence, Tuple, Union, overload

import numpy
import numpy.typing
import pandas

KINDS: Tuple[str, ...]
MADE_KINDS: Tuple[str, ...]
LANGUAGES: Tuple[str, ...]
FAULT_CODES: Tuple[str, ...]
MAKE_OPTIONS: Tuple[str, ...]
RULES: Tuple[str, ...]
FIELDS: Tuple[str, ...]

_Rules = Literal["current", "classic"]
_Lang = Literal["zh-Hant", "zh-Hans", "en", "ko"]
_Today = Union[datetime.date, str, None]
_Values = Union[Iterable[Optional[str]], numpy.ndarray, "pandas.Series[Any]", "pandas.Index"]
_Day = Union[str, int, datetime.date]
_Verdicts = Union[bool, Literal["invalid"], None]

class Fault(NamedTuple):
    code: str
    start: Optional[int]
    end: Optional[int]
    expected: Optional[str]
    has: Optional[int] = None
    needs: Optional[Tuple[int, ...]] = None

class Result:
    @property
    def input(self) -> str: ...
    @property
    def number(self) -> str: ...
    @property
    def kind(self) -> Optional[str]: ...
    @property
    def valid(self) -> Optional[bool]: ...
    @property
    def rules(self) -> str: ...
    @property
    def lang(self) -> str: ...
    @property
    def verdict(self) -> str: ...
    @property
    def gender(self) -> Optional[str]: ...
    @property
    def birth_date(self) -> Optional[datetime.date]: ...
    @property
    def birthplace(self) -> Optional[str]: ...
    @property
    def nationality(self) -> Optional[str]: ...
    @property
    def country(self) -> Optional[str]: ...
    @property
    def province(self) -> Optional[str]: ...
    @property
    def area(self) -> Optional[str]: ...
    @property
    def form(self) -> Optional[str]: ...
    @property
    def category(self) -> Optional[str]: ...
    @property
    def upgraded(self) -> Optional[str]: ...
    @property
    def expected_check(self) -> Optional[str]: ...
    @property
    def check_digit(self) -> Optional[str]: ...
    @property
    def foreigner(self) -> bool: ...
    @property
    def permit(self) -> bool: ...
    @property
    def faults(self) -> Tuple[Fault, ...]: ...
    def to_dict(self) -> dict[str, Any]: ...
    def __eq__(self, other: object) -> bool: ...
    def __hash__(self) -> int: ...

class InvalidNumber(ValueError):
    result: Result
    faults: Tuple[Fault, ...]
    def __init__(self, result: Result) -> None: ...

def check(text: str, *, rules: Optional[_Rules] = "current", today: _Today = None,
          lang: Optional[_Lang] = "zh-Hant", compact: Optional[bool] = False,
          kind: Optional[str] = None) -> Result: ...
def is_valid(text: str, /, *, rules: Optional[_Rules] = "current", today: _Today = None,
             compact: Optional[bool] = False, kind: Optional[str] = None) -> bool: ...
def validate(text: str, *, rules: Optional[_Rules] = "current", today: _Today = None,
             lang: Optional[_Lang] = "zh-Hant", compact: Optional[bool] = False,
             kind: Optional[str] = None) -> str: ...
def compact(text: str) -> str: ...
def is_valid_many(values: _Values, *, rules: Optional[_Rules] = "current", today: _Today = None,
                  compact: Optional[bool] = False, kind: Optional[str] = None,
                  jobs: Optional[int] = None) -> numpy.typing.NDArray[numpy.bool_]: ...
@overload
def check_many(values: _Values, *, rules: Optional[_Rules] = "current", today: _Today = None,
               lang: Optional[_Lang] = "zh-Hant", compact: Optional[bool] = False,
               kind: Optional[str] = None, verdicts: _Verdicts = True, jobs: Optional[int] = None,
               as_frame: Literal[False] = False) -> dict[str, numpy.ndarray]: ...
@overload
def check_many(values: _Values, *, rules: Optional[_Rules] = "current", today: _Today = None,
               lang: Optional[_Lang] = "zh-Hant", compact: Optional[bool] = False,
               kind: Optional[str] = None, verdicts: _Verdicts = True, jobs: Optional[int] = None,
               as_frame: Literal[True]) -> pandas.DataFrame: ...
def make(kind: str, *, gender: Optional[str] = None,
         born: Union[_Day, Sequence[_Day], None] = None, place: Union[str, int, None] = None,
         form: Union[str, int, None] = None, category: Optional[str] = None,
         nationality: Optional[str] = None,
         rules: Optional[_Rules] = "current", today: _Today = None,
         seed: Optional[int] = None) -> str: ...
def make_many(kind: str, count: int, *, gender: Optional[str] = None,
              born: Union[_Day, Sequence[_Day], None] = None,
              place: Union[str, int, None] = None, form: Union[str, int, None] = None,
              category: Optional[str] = None, nationality: Optional[str] = None,
              rules: Optional[_Rules] = "current",
              today: _Today = None, seed: Optional[int] = None) -> list[str]: ...

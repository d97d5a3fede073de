"""The pandas accessor ``Series.quenlor``, registered when this module is imported, so that
quenlor itself needs no pandas:

    >>> import quenlor.pandas
    >>> df["id"].quenlor.is_valid()              # a nullable boolean Series
    >>> df["id"].quenlor.check(lang="en")        # a DataFrame of the fields, on df's index

Each method takes the options of the function of the same name in quenlor.
"""

import pandas as _pd

import quenlor as _quenlor

__all__ = ["QuenlorAccessor"]


@_pd.api.extensions.register_series_accessor("quenlor")
class QuenlorAccessor:
    """Quenlor's functions on a Series of numbers (str, with None, NaN or pandas.NA for
    missing values)."""

    def __init__(self, series):
        self._series = series

    def is_valid(self, *, rules="current", today=None, compact=False, kind=None, jobs=None):
        """Whether each number is valid: a Series of the nullable ``boolean`` dtype, on the
        Series' index, missing where the value is missing."""
        codes = _quenlor._valid_codes(self._series, rules, today, compact, kind, jobs)
        return _pd.Series(_pd.arrays.BooleanArray(codes == 1, codes < 0),
                          index=self._series.index, name=self._series.name)

    def check(self, *, rules="current", today=None, lang="zh-Hant", compact=False, kind=None,
              verdicts=True, jobs=None):
        """The fields of each number as a DataFrame on the Series' index: quenlor.check_many
        with ``as_frame=True``."""
        return _quenlor.check_many(self._series, rules=rules, today=today, lang=lang,
                                   compact=compact, kind=kind, verdicts=verdicts, jobs=jobs,
                                   as_frame=True)

    def compact(self):
        """Each number as quenlor.compact writes it; missing values stay missing."""
        return self._series.map(_quenlor.compact, na_action="ignore")

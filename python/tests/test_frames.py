"""pandas and Dask: the accessor registered by quenlor.pandas, and a Dask DataFrame checked
partition by partition on a cluster of worker processes, with the answer of one process."""

import numpy as np
import pandas as pd
import pytest

import quenlor
import quenlor.pandas  # noqa: F401  registers Series.quenlor
from conftest import TODAY

IDS = ["A123456789", None, "a123 456 789", "A123456780", float("nan"), "110101900307777"]


def test_accessor():
    series = pd.Series(IDS, index=list("uvwxyz"), name="id")
    valid = series.quenlor.is_valid(today=TODAY)
    assert valid.dtype == "boolean" and valid.name == "id"
    assert list(valid.index) == list("uvwxyz")
    assert valid.tolist() == [True, pd.NA, False, False, pd.NA, True]
    assert series.quenlor.is_valid(today=TODAY, compact=True)["w"]
    frame = series.quenlor.check(today=TODAY, compact=True, lang="en")
    assert list(frame.index) == list("uvwxyz")
    assert frame.loc["w", "number"] == "A123456789"
    assert frame.loc["z", "upgraded"] == "110101199003077774"
    assert frame.loc["z", "birth_date"] == pd.Period("1990-03-07", freq="D")
    assert frame.loc["x", "faults"] == (quenlor.Fault("check", 10, 10, "9"),)
    assert frame["kind"].dtype == "category"
    assert series.quenlor.compact().tolist()[:3] == ["A123456789", None, "A123456789"]
    # Checked as Taiwan numbers, the old mainland number is one of the wrong length.
    assert series.quenlor.is_valid(today=TODAY, kind="tw").tolist() == \
        [True, pd.NA, False, False, pd.NA, False]
    as_taiwan = series.quenlor.check(today=TODAY, kind="tw")
    assert as_taiwan.loc["z", "kind"] == "tw"
    (fault,) = as_taiwan.loc["z", "faults"]
    assert (fault, fault.has, fault.needs) == (quenlor.Fault("length", None, None, None), 15, (10,))


def test_frame_holds_every_year_a_number_can_carry():
    # Mainland numbers carry years 100 to 9999, beyond datetime64[ns].
    numbers = quenlor.make_many("cn", 3, born="0100..0110", today=TODAY, seed=1)
    frame = quenlor.check_many(numbers, today=TODAY, as_frame=True)
    assert [p.year for p in frame["birth_date"]] == \
        [quenlor.check(n, today=TODAY).birth_date.year for n in numbers]


def test_frame_and_dict_agree():
    frame = quenlor.check_many(IDS, today=TODAY, as_frame=True)
    columns = quenlor.check_many(IDS, today=TODAY)
    assert list(frame.columns) == list(columns)
    for name, column in columns.items():
        if name == "birth_date":
            assert frame[name].dt.strftime("%Y-%m-%d").fillna("NaT").tolist() == \
                np.datetime_as_string(column).tolist()
            continue
        assert [None if pd.isna(v) else v for v in frame[name].astype(object)] == \
            [None if v is None or v != v else v for v in column], name


def test_dask_cluster_gives_the_answer_of_one_process():
    dd = pytest.importorskip("dask.dataframe")
    distributed = pytest.importorskip("distributed")
    numbers = []
    for kind in quenlor.MADE_KINDS:
        made = quenlor.make_many(kind, 2000, today=TODAY, seed=11)
        numbers += made[::2] + [n[:-1] + "Z" for n in made[1::2]]
    frame = pd.DataFrame({"id": numbers + IDS * 10})
    expected = frame["id"].quenlor.check(today=TODAY, verdicts=True)

    def check(partition):
        import quenlor.pandas  # noqa: F401  in the worker
        return partition.quenlor.check(today=TODAY)

    with distributed.LocalCluster(n_workers=3, threads_per_worker=1, processes=True,
                                  dashboard_address=None) as cluster, \
            distributed.Client(cluster) as client:
        parts = dd.from_pandas(frame, npartitions=6)["id"]
        got = parts.map_partitions(check, meta=check(frame["id"].iloc[:0])).compute()
        assert len(client.scheduler_info()["workers"]) == 3
    # Each partition has the categories it met; the values are the same.
    for name in expected.columns:
        if expected[name].dtype == "category":
            got[name] = got[name].astype(object)
            expected[name] = expected[name].astype(object)
    pd.testing.assert_frame_equal(got.sort_index(), expected)

#!/usr/bin/env python3
"""The Python module's speed beside python-stdnum and quenlor-cli, on the same numbers.

    bench.py CLI [PROCESSES]

Runs PROCESSES separate processes (default 5), each of which measures every figure on numbers
of every kind, half of them spoilt (the last character changed), in a rotated order, and prints
the median of each figure over the processes. Never a test: figures depend on the machine.
"""

import json
import os
import random
import statistics
import subprocess
import sys
import tempfile
import time

TODAY = "2025-06-01"


def numbers_of(kind, count, seed):
    """`count` numbers of `kind`, every second one spoilt, in a shuffled order."""
    import quenlor
    made = quenlor.make_many(kind, count, today=TODAY, seed=seed)
    spoilt = [n[:-1] + ("0" if n[-1] != "0" else "1") for n in made[1::2]]
    numbers = made[::2] + spoilt
    random.Random(seed).shuffle(numbers)
    return numbers


def per_item(function, items, least=0.3):
    """Seconds an item of `function(items)`, the best of repeats that take at least `least`."""
    best = float("inf")
    spent = 0.0
    while spent < least or best == float("inf"):
        start = time.perf_counter()
        function(items)
        took = time.perf_counter() - start
        best = min(best, took)
        spent += took
    return best / len(items)


def one_process(cli, rotation):
    import numpy as np
    import pandas as pd
    from stdnum.cn import ric
    from stdnum.kr import rrn

    import quenlor

    figures = {}
    valid_cn = quenlor.make_many("cn", 4000, today=TODAY, seed=rotation + 1)
    korean = numbers_of("kr", 20000, rotation + 2)
    mixed = []
    for kind in quenlor.MADE_KINDS:
        mixed += numbers_of(kind, 200_000, rotation + 3)
    random.Random(rotation).shuffle(mixed)
    mixed = mixed[:1_000_000]

    def loop(is_valid):
        return lambda items: [is_valid(item) for item in items]

    scalar = [
        ("cn_valid", valid_cn, loop(ric.is_valid), loop(quenlor.is_valid)),
        ("kr_mixed", korean, loop(rrn.is_valid), loop(quenlor.is_valid)),
    ]
    order = scalar[rotation % 2:] + scalar[:rotation % 2]
    for name, items, theirs, ours in order:
        pair = [("stdnum", theirs), ("quenlor", ours)]
        if rotation % 2:
            pair.reverse()
        for who, function in pair:
            figures[f"is_valid {name} {who} ns"] = per_item(function, items) * 1e9

    with tempfile.NamedTemporaryFile("w", suffix=".txt") as file:
        file.write("".join(n + "\n" for n in mixed))
        file.flush()
        # The numbers as pandas reads them from the file that quenlor-cli reads, each text
        # where reading it put it in memory.
        series = pd.read_csv(file.name, header=None, dtype=object, names=["id"],
                             keep_default_na=False)["id"]
        array = np.array(series.tolist())
        figures["is_valid_many 1 thread M/s"] = \
            1e-6 / per_item(lambda a: quenlor.is_valid_many(a, jobs=1), array, least=1.0)
        figures["check_many frame 1 thread M/s"] = 1e-6 / per_item(
            lambda s: quenlor.check_many(s, as_frame=True, jobs=1), series, least=1.0)
        figures["check_many frame all threads M/s"] = 1e-6 / per_item(
            lambda s: quenlor.check_many(s, as_frame=True), series, least=1.0)
        figures["check_many frame no verdicts all threads M/s"] = 1e-6 / per_item(
            lambda s: quenlor.check_many(s, as_frame=True, verdicts=False), series, least=1.0)
        figures["check_many frame verdicts of invalid numbers all threads M/s"] = 1e-6 / per_item(
            lambda s: quenlor.check_many(s, as_frame=True, verdicts="invalid"), series, least=1.0)

        def run_cli(_):
            subprocess.run([cli, "check", "--json", "--rules", "current", file.name],
                           stdout=subprocess.DEVNULL, check=False)
        figures["quenlor-cli check --json all threads M/s"] = \
            1e-6 / per_item(run_cli, mixed, least=1.0)
    return figures


def main():
    if len(sys.argv) >= 3 and sys.argv[1] == "--one":
        print(json.dumps(one_process(sys.argv[2], int(sys.argv[3]))))
        return
    cli = sys.argv[1]
    processes = int(sys.argv[2]) if len(sys.argv) > 2 else 5
    runs = []
    for rotation in range(processes):
        done = subprocess.run([sys.executable, __file__, "--one", cli, str(rotation)],
                              capture_output=True, text=True, check=True)
        runs.append(json.loads(done.stdout))
    median = {name: statistics.median(run[name] for run in runs) for name in runs[0]}
    for name, value in median.items():
        print(f"{name:45} {value:12.3f}")
    print()
    print(f"is_valid, valid mainland numbers: {median['is_valid cn_valid stdnum ns'] / median['is_valid cn_valid quenlor ns']:.0f} × python-stdnum")
    print(f"is_valid, Korean numbers, half spoilt: {median['is_valid kr_mixed stdnum ns'] / median['is_valid kr_mixed quenlor ns']:.1f} × python-stdnum")
    cli = median["quenlor-cli check --json all threads M/s"]
    print(f"check_many(as_frame=True), all threads: "
          f"{cli / median['check_many frame all threads M/s']:.2f} × the time a line of "
          f"quenlor-cli check --json; with verdicts=False "
          f"{cli / median['check_many frame no verdicts all threads M/s']:.2f} ×, with "
          f"verdicts='invalid' "
          f"{cli / median['check_many frame verdicts of invalid numbers all threads M/s']:.2f} ×")
    print(f"cores: {len(os.sched_getaffinity(0))}; median of {processes} processes")


if __name__ == "__main__":
    main()

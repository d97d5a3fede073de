#!/usr/bin/env python3
"""Writes a file of identity-card numbers for the quenlor-cli throughput benchmark.

Valid numbers of every kind come from `quenlor-cli make` with fixed seeds, so the file is the
same on every run; then some are spoilt the ways typed numbers go wrong (a wrong check character,
a wrong letter or digit, lower case, a character too many or too few), and old 15-digit mainland
numbers are cut from 18-character ones. By default the kinds are mixed; --kind writes one kind
alone (tw, hk8, hk9, kr, cn or cn15), valid and spoilt numbers of it.

    bench/cli/make_numbers.py --cli build/cli/quenlor-cli --count 10000000 numbers.txt
    bench/cli/make_numbers.py --cli build/cli/quenlor-cli --kind kr --count 1000000 kr.txt
"""

import argparse
import random
import subprocess

# Share of each kind among the lines, in percent.
MIX = {"tw": 25, "hk": 20, "cn": 25, "cn15": 10, "kr": 15, "other": 5}


def made(cli, kind, count, seed):
    out = subprocess.run([cli, "make", "--type", kind, "--count", str(count), "--seed", str(seed),
                          "--today", "2025-06-01"], check=True, capture_output=True).stdout
    return out.decode().split()


def spoil(number, rnd):
    """The number as typed: mostly right, else with one of the usual mistakes."""
    r = rnd.random()
    if r < 0.70:
        return number
    if r < 0.85:  # wrong last character
        return number[:-1] + rnd.choice("0123456789AX".replace(number[-1], ""))
    if r < 0.93:  # one character replaced
        i = rnd.randrange(len(number))
        return number[:i] + rnd.choice("0123456789ABZ") + number[i + 1:]
    return number.lower()


def one_kind(cli, kind, count, rnd):
    """`count` numbers of one kind, valid and spoilt."""
    if kind in ("hk8", "hk9"):
        # About half of the Hong Kong numbers made have each length.
        numbers = [n for n in made(cli, "hk", 2 * count + 1000, 5) if len(n) == int(kind[2])]
    elif kind == "cn15":
        numbers = [n[:6] + n[8:17] for n in made(cli, "cn", count, 6)]
    else:
        numbers = made(cli, kind, count, 7)
    return [spoil(n, rnd) for n in numbers[:count]]


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--cli", required=True, help="the quenlor-cli program")
    parser.add_argument("--count", type=int, default=10_000_000, help="lines to write")
    parser.add_argument("--kind", choices=("tw", "hk8", "hk9", "kr", "cn", "cn15"),
                        help="one kind of number alone")
    parser.add_argument("output")
    args = parser.parse_args()

    rnd = random.Random(2025)
    if args.kind:
        with open(args.output, "w", encoding="ascii", newline="\n") as f:
            f.write("\n".join(one_kind(args.cli, args.kind, args.count, rnd)))
            f.write("\n")
        return
    counts = {kind: args.count * share // 100 for kind, share in MIX.items()}
    counts["tw"] += args.count - sum(counts.values())
    lines = []
    for seed, kind in enumerate(("tw", "hk", "kr"), start=1):
        lines += [spoil(n, rnd) for n in made(args.cli, kind, counts[kind], seed)]
    china = made(args.cli, "cn", counts["cn"] + counts["cn15"], 4)
    lines += [spoil(n, rnd) for n in china[:counts["cn"]]]
    # Old numbers: the two century digits and the check character left out.
    lines += [spoil(n[:6] + n[8:17], rnd) for n in china[counts["cn"]:]]
    for _ in range(counts["other"]):
        lines.append("".join(rnd.choices("0123456789ABCDEFXYZ", k=rnd.choice((3, 7, 11, 12, 16, 19)))))
    rnd.shuffle(lines)
    with open(args.output, "w", encoding="ascii", newline="\n") as f:
        f.write("\n".join(lines))
        f.write("\n")


if __name__ == "__main__":
    main()

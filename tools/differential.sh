#!/usr/bin/env bash
# Checks that quenlor-cli check writes what an older revision's quenlor-cli wrote for the same
# lines: builds quenlor-cli of that revision from `git archive` in a temporary folder, generates
# input lines from a seed (tools/differential.py: numbers of every kind that quenlor-cli make
# writes under both rule sets, each spoilt in every way the checker tells apart, old 15-digit
# mainland numbers and random lines), and runs both on them under several days, the classic rules
# (or those --rules names, each named on every run, so that the newer program's default, today's
# rules, is never what is compared), TAB and --json, with one job and with the default number. TAB
# output, the exit status and standard error must be identical; a JSON line may differ only by
# the deliberate changes listed in tools/differential.py (DELIBERATE), each with its reason. By
# today's rules (--rules current) only the facts of JSON lines of ASCII that are no mainland
# number are compared, since the sentences have changed on purpose.
# Prints a summary and exits 1 on any difference, 2 when it cannot run.
#
#   tools/differential.sh [--rev REV] [--old CLI] [--new CLI] [--lines N] [--seed S]
#                         [--days D,D,...] [--rules R,...] [--keep]
#
#   --rev    the older revision (default: the last before the county history and today's rules
#            became the default)
#   --old    an older quenlor-cli already built, instead of building --rev
#   --new    the quenlor-cli to check (default build/cli/quenlor-cli, made by `make build`)
#   --lines  how many input lines (default 1000000)
#   --seed   the generator's seed (default 1): the same seed makes the same lines
#   --days   the --today days, comma-separated
#   --rules  the rule sets, comma-separated (default classic,current; by today's rules only the
#            facts of JSON lines are compared)
#   --keep   keep the temporary folder (the input, the older build) and print its name
#
# BUILD_JOBS (default 4) is cmake's -j for the older build; PARALLEL (default 4) is how many
# comparisons run at once.
set -euo pipefail
cd "$(dirname "$0")/.."

rev=8ac4a83011f2c7a7c3217abb0c7595e3f4fb1ac2
old=
new=build/cli/quenlor-cli
lines=1000000
seed=1
# Early, a leap day, the first day of the 2021 resident certificates, a day of this year's end and
# the last day both accept; 1900-03-01 is just past a 28 February that has no 29th.
days=0001-01-01,1900-03-01,2000-02-29,2021-01-02,2026-12-22,9999-12-31
rules_list=classic,current
keep=false
while (($# > 0)); do
  case "$1" in
    --rev) rev=$2; shift 2 ;;
    --old) old=$2; shift 2 ;;
    --new) new=$2; shift 2 ;;
    --lines) lines=$2; shift 2 ;;
    --seed) seed=$2; shift 2 ;;
    --days) days=$2; shift 2 ;;
    --keep) keep=true; shift ;;
    --rules) rules_list=$2; shift 2 ;;
    -h | --help) sed -n '15,28p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) sed -n '15,28p' "$0" | sed 's/^# \{0,1\}//' >&2; exit 2 ;;
  esac
done
build_jobs=${BUILD_JOBS:-4}
parallel=${PARALLEL:-4}
helper=tools/differential.py

[[ -x "$new" ]] || { echo "differential: no $new (run make build)" >&2; exit 2; }
new=$(realpath "$new")

work=$(mktemp -d -t quenlor-differential.XXXXXX)
if $keep; then
  trap 'echo "differential: kept $work"' EXIT
else
  trap 'rm -rf "$work"' EXIT
fi

if [[ -z "$old" ]]; then
  commit=$(git rev-parse --verify "$rev^{commit}")
  echo "Building quenlor-cli of $commit in $work/old"
  mkdir -p "$work/old/src"
  git archive "$commit" | tar -x -C "$work/old/src"
  # Only the command line: no tests, window or benchmarks, so nothing outside the archive is read.
  cmake -S "$work/old/src" -B "$work/old/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DQUENLOR_TESTS=OFF -DQUENLOR_WINDOW=OFF -DQUENLOR_BENCH=OFF >"$work/old/configure.log" 2>&1 \
    || { cat "$work/old/configure.log" >&2; exit 2; }
  cmake --build "$work/old/build" --target quenlor-cli -j "$build_jobs" >"$work/old/build.log" 2>&1 \
    || { tail -n 40 "$work/old/build.log" >&2; exit 2; }
  old=$work/old/build/cli/quenlor-cli
fi
old=$(realpath "$old")
echo "older: $old ($("$old" --version))"
echo "newer: $new ($("$new" --version))"

input=$work/input
echo "Generating $lines lines, seed $seed"
python3 "$helper" generate --maker "$new" --maker "$old" --seed "$seed" --lines "$lines" \
  --days "$days" "$input" || exit 2

# One setting: both programs on one input, then the comparison in the background, whose result is
# $work/result.N; the outputs are removed once compared. Besides the generated lines, each setting
# runs on the made numbers alone, on those valid on every day, on blank lines and on an empty
# file, so that exit statuses other than 1 are compared too.
settings=()
inputs=()
rules_of=()
day_of=()
compare_one() {
  local n=$1 format=$2
  python3 "$helper" compare --format "$format" --setting "${settings[n]}" \
    --rules "${rules_of[n]}" --today "${day_of[n]}" \
    --input-name "$(basename "${inputs[n]}")" --statuses "$(cat "$work/status.$n")" \
    --stderr "$work/old.err.$n" "$work/new.err.$n" \
    "$work/old.out.$n" "$work/new.out.$n" "${inputs[n]}" >"$work/result.$n"
  rm -f "$work/old.out.$n" "$work/new.out.$n"
}

n=0
running=0
IFS=, read -ra day_list <<<"$days"
IFS=, read -ra rule_sets <<<"$rules_list"
for day in "${day_list[@]}"; do
  for rules in "${rule_sets[@]}"; do
    for format in tab json; do
      # By today's rules the sentences have changed on purpose: only the facts of JSON lines are
      # compared (tools/differential.py, same_facts_today).
      [[ $rules == current && $format == tab ]] && continue
      for jobs in 1 default; do
        args=(check --today "$day" --rules "$rules")
        [[ $format == json ]] && args+=(--json)
        [[ $jobs == 1 ]] && args+=(--jobs 1)
        for file in "$input" "$input.made" "$input.valid" "$input.blank" "$input.empty"; do
          settings[n]="--today $day --rules $rules ${format^^} jobs $jobs"
          inputs[n]=$file
          rules_of[n]=$rules
          day_of[n]=$day
          set +e
          "$old" "${args[@]}" "$file" >"$work/old.out.$n" 2>"$work/old.err.$n"
          old_status=$?
          "$new" "${args[@]}" "$file" >"$work/new.out.$n" 2>"$work/new.err.$n"
          new_status=$?
          set -e
          echo "$old_status $new_status" >"$work/status.$n"
          if ((running >= parallel)); then
            wait -n
            running=$((running - 1))
          fi
          compare_one "$n" "$format" &
          running=$((running + 1))
          n=$((n + 1))
        done
      done
    done
  done
done
wait

results=()
for ((i = 0; i < n; i++)); do results+=("$work/result.$i"); done
python3 "$helper" summary "${results[@]}"

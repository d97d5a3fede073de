#!/usr/bin/env bash
# Throughput of `quenlor-cli check` on a file of 10 million mixed numbers, with one job and with
# every core, for the TAB and the JSON output; the best of a few runs, output to /dev/null.
#
#   bench/cli/run.sh [BUILD_DIR]        BUILD_DIR defaults to build
#   COUNT=1000000 RUNS=5 bench/cli/run.sh
#
# The numbers file is made once by make_numbers.py and kept in BUILD_DIR/bench-cli/.
set -euo pipefail

root=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
cli=$build/cli/quenlor-cli
count=${COUNT:-10000000}
runs=${RUNS:-3}
data=$build/bench-cli/numbers-$count.txt

if [[ ! -x $cli ]]; then
  echo "no $cli: build it first (make build)" >&2
  exit 2
fi
if [[ ! -s $data ]]; then
  mkdir -p "$(dirname "$data")"
  echo "making $count numbers in $data"
  python3 "$root/bench/cli/make_numbers.py" --cli "$cli" --count "$count" "$data.tmp"
  mv "$data.tmp" "$data"
fi

# Best wall-clock seconds of $runs runs of `quenlor-cli check ARGS... $data`.
best_seconds() {
  local best="" start end status
  for ((i = 0; i < runs; i++)); do
    start=$(date +%s%N)
    status=0
    "$cli" check --today 2025-06-01 "$@" "$data" >/dev/null || status=$?
    end=$(date +%s%N)
    # 1 only says that some numbers are not valid, as most files have.
    if ((status > 1)); then
      echo "quenlor-cli check $* failed with status $status" >&2
      exit 2
    fi
    if [[ -z $best ]] || ((end - start < best)); then best=$((end - start)); fi
  done
  echo "$best"
}

cores=$(nproc)
build_type=$(sed -n 's/^CMAKE_BUILD_TYPE:[A-Z]*=//p' "$build/CMakeCache.txt" 2>/dev/null || true)
echo "$count numbers, ${build_type:-RelWithDebInfo} build," \
  "$(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2- | sed 's/^ //'), $cores cores"
printf '%-6s %5s %10s %16s\n' output jobs seconds numbers/second
for format in tab json; do
  flags=()
  [[ $format == json ]] && flags=(--json)
  for jobs in 1 "$cores"; do
    ns=$(best_seconds "${flags[@]}" --jobs "$jobs")
    awk -v f="$format" -v j="$jobs" -v ns="$ns" -v n="$count" \
      'BEGIN { printf "%-6s %5d %10.2f %16.0f\n", f, j, ns / 1e9, n / (ns / 1e9) }'
  done
done

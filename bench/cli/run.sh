#!/usr/bin/env bash
# Throughput of `quenlor-cli check`, each figure beside the floor measured in the same run: the
# floor program (check_floor) reads, chunks and writes as quenlor-cli does, with the same code, but
# writes a fixed sentence of the measured average length instead of checking. Then each kind of
# number on its own beside the fastest of the npm packages validid and idcard on the same file,
# one core each, in Node with no I/O in the timed loop.
#
#   bench/cli/run.sh [BUILD_DIR]        BUILD_DIR defaults to build
#   COUNT=1000000 RUNS=5 bench/cli/run.sh
#   BIG=1 bench/cli/run.sh              also the peak memory on a 10 GB file (made and deleted)
#   RULES=0 bench/cli/run.sh            without today's rules beside the classic ones
#
# Numbers files are made once by make_numbers.py and kept in BUILD_DIR/bench-cli/. The peers are
# installed with `npm ci` into bench/cli/peers/node_modules when node and npm are there.
set -euo pipefail

root=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
cli=$build/cli/quenlor-cli
floor=$build/bench/check_floor
count=${COUNT:-10000000}
kind_count=${KIND_COUNT:-4000000}
runs=${RUNS:-3}
folder=$build/bench-cli
data=$folder/numbers-$count.txt
today=2025-06-01

for program in "$cli" "$floor"; do
  if [[ ! -x $program ]]; then
    echo "no $program: build it first (make build)" >&2
    exit 2
  fi
done
mkdir -p "$folder"
# make_file PATH ARGS...: the numbers file PATH, made once.
make_file() {
  local path=$1
  shift
  if [[ ! -s $path ]]; then
    echo "making $path"
    python3 "$root/bench/cli/make_numbers.py" --cli "$cli" "$@" "$path.tmp"
    mv "$path.tmp" "$path"
  fi
}
make_file "$data" --count "$count"

# Wall-clock nanoseconds of one run of a command, its output to /dev/null.
once() {
  local start end status=0
  start=$(date +%s%N)
  "$@" >/dev/null || status=$?
  end=$(date +%s%N)
  # 1 only says that some numbers are not valid, as most files have.
  if ((status > 1)); then
    echo "$* failed with status $status" >&2
    exit 2
  fi
  echo $((end - start))
}

# best_pair "A..." "B...": the best time of each of two commands run in turns, $runs times each,
# so that both see the machine alike. Prints "A_ns B_ns".
best_pair() {
  local a b best_a="" best_b=""
  for ((i = 0; i < runs; i++)); do
    # shellcheck disable=SC2086  # the commands are word lists
    a=$(once $1)
    # shellcheck disable=SC2086
    b=$(once $2)
    if [[ -z $best_a ]] || ((a < best_a)); then best_a=$a; fi
    if [[ -z $best_b ]] || ((b < best_b)); then best_b=$b; fi
  done
  echo "$best_a $best_b"
}

cores=$(nproc)
build_type=$(sed -n 's/^CMAKE_BUILD_TYPE:[A-Z]*=//p' "$build/CMakeCache.txt" 2>/dev/null || true)
echo "$count numbers, ${build_type:-RelWithDebInfo} build," \
  "$(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2- | sed 's/^ //'), $cores cores"

# The floor's fixed texts have the average length of quenlor-cli's own output on this file.
lines=$(wc -l <"$data")
bytes=$(wc -c <"$data")
tab_bytes=$("$cli" check --today $today "$data" | wc -c || true)
json_bytes=$("$cli" check --today $today --json "$data" | wc -c || true)
sentence=$(((tab_bytes - bytes - lines) / lines))
json_line=$((json_bytes / lines))
echo "average verdict $sentence bytes, average JSON line $json_line bytes (the floor writes these)"
echo
printf '%-6s %5s %18s %18s %8s\n' output jobs "quenlor-cli M/s" "floor M/s" "× floor"
for format in tab json; do
  flags=""
  length=$sentence
  if [[ $format == json ]]; then
    flags=--json
    length=$json_line
  fi
  for jobs in 1 "$cores"; do
    read -r ns floor_ns < <(best_pair "$cli check --today $today $flags --jobs $jobs $data" \
      "$floor --$format $length --jobs $jobs $data")
    awk -v f="$format" -v j="$jobs" -v ns="$ns" -v fns="$floor_ns" -v n="$lines" 'BEGIN {
      printf "%-6s %5d %18.1f %18.1f %8.2f\n", f, j, n / ns * 1e3, n / fns * 1e3, ns / fns }'
  done
done

# The verdicts in every other language beside the default Traditional Chinese, one job,
# each pair run in turns.
echo
printf '%-7s %-6s %18s %18s %10s\n' lang output "quenlor-cli M/s" "zh-Hant M/s" "× zh-Hant"
for lang in zh-Hans en ko; do
  for format in tab json; do
    flags=""
    if [[ $format == json ]]; then flags=--json; fi
    read -r ns base_ns < <(best_pair "$cli check --today $today $flags --lang $lang --jobs 1 $data" \
      "$cli check --today $today $flags --jobs 1 $data")
    awk -v l="$lang" -v f="$format" -v ns="$ns" -v bns="$base_ns" -v n="$lines" 'BEGIN {
      printf "%-7s %-6s %18.1f %18.1f %10.2f\n", l, f, n / ns * 1e3, n / bns * 1e3, ns / bns }'
  done
done

# Today's rules beside the classic ones, one job and all, each pair run in turns: today's rules
# look up each mainland birthplace in the records of every year and accept more forms.
if [[ ${RULES:-1} == 1 ]]; then
  echo
  printf '%-6s %5s %18s %18s %11s
' output jobs "current M/s" "classic M/s" "× classic"
  for format in tab json; do
    flags=""
    if [[ $format == json ]]; then flags=--json; fi
    for jobs in 1 "$cores"; do
      read -r ns base_ns < <(best_pair \
        "$cli check --today $today $flags --rules current --jobs $jobs $data" \
        "$cli check --today $today $flags --rules classic --jobs $jobs $data")
      awk -v f="$format" -v j="$jobs" -v ns="$ns" -v bns="$base_ns" -v n="$lines" 'BEGIN {
        printf "%-6s %5d %18.1f %18.1f %11.2f\n", f, j, n / ns * 1e3, n / bns * 1e3, ns / bns }'
    done
  done
fi

# Each kind alone, one core, beside the other packages.
echo
peers=$root/bench/cli/peers
if ! command -v node >/dev/null; then
  echo "no node: the comparison with validid and idcard is left out"
else
  if [[ ! -d $peers/node_modules ]]; then
    (cd "$peers" && npm ci --no-audit --no-fund --silent)
  fi
  core=$((cores - 1))
  echo "one kind a file, $kind_count numbers, valid and spoilt; all on core $core"
  printf '%-5s %16s %16s  %-30s %8s\n' kind "quenlor-cli M/s" "fastest peer M/s" peer "× peer"
  for kind in tw hk8 hk9 kr cn cn15; do
    file=$folder/$kind-$kind_count.txt
    make_file "$file" --kind "$kind" --count "$kind_count" >&2
    kind_lines=$(wc -l <"$file")
    best=""
    for ((i = 0; i < runs; i++)); do
      ns=$(once taskset -c "$core" "$cli" check --today $today --jobs 1 "$file")
      if [[ -z $best ]] || ((ns < best)); then best=$ns; fi
    done
    peer=$(PASSES=$runs taskset -c "$core" node "$peers/peers.js" "$kind" "$file" | sort -t$'\t' -k2 -n | tail -1)
    awk -v k="$kind" -v ns="$best" -v n="$kind_lines" -v peer="$peer" 'BEGIN {
      split(peer, p, "\t"); rate = n / ns * 1e9
      printf "%-5s %16.1f %16.2f  %-30s %8.1f\n", k, rate / 1e6, p[2] / 1e6, p[1], rate / p[2] }'
  done
fi

# Peak memory with every core on a 10 GB file, made in the build tree and deleted afterwards.
if [[ ${BIG:-0} == 1 ]]; then
  big=$folder/big-10GB.txt
  trap 'rm -f "$big"' EXIT
  copies=$(((10 * 1000 * 1000 * 1000 + bytes - 1) / bytes))
  echo
  echo "making $big: $copies copies of the numbers file"
  for ((i = 0; i < copies; i++)); do cat "$data"; done >"$big"
  report=$folder/time.txt
  for flags in "" --json; do
    # shellcheck disable=SC2086  # no flags is no argument
    /usr/bin/time -o "$report" -f '%e %M' "$cli" check --today $today $flags --jobs "$cores" \
      "$big" >/dev/null || true
    read -r seconds kilobytes < <(tail -1 "$report")  # after any line on the exit status
    awk -v f="${flags:---tab}" -v s="$seconds" -v k="$kilobytes" -v n="$((lines * copies))" 'BEGIN {
      printf "%s, %d jobs, 10 GB: %.1f s, %.0f M lines/s, peak memory %.0f MB\n",
        f, '"$cores"', s, n / s / 1e6, k / 1024 }'
  done
  rm -f "$big" "$report"
fi

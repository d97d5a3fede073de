#!/usr/bin/env bash
# Start-up cost of the Quenlor window against a bare Qt window of the same size, on one machine
# in one run: the time from launch until the X server maps the window, and the resident memory
# of the idle window a second later. A second yardstick is the bare window with one Chinese
# label, which shows what setting up the fonts costs by itself. All run on a virtual X screen
# (Xvfb), taking turns; the medians over all runs are printed, with Quenlor's as a multiple of
# each yardstick's.
# Usage: bench/startup/run.sh [build folder, default build] [runs of each, default 15]
# The build needs the benchmarks (QUENLOR_BENCH, on by default). Needs xvfb, xauth and xev
# (x11-utils), listed in tools/debian-packages.txt.
set -euo pipefail
cd "$(dirname "$0")/../.."
build=$(realpath "${1:-build}")
runs=${2:-15}

if [[ -z "${QUENLOR_IN_XVFB:-}" ]]; then
  for program in "$build/window/quenlor" "$build/window/bare_window"; do
    [[ -x "$program" ]] || { echo "Missing $program: build with the benchmarks on." >&2; exit 1; }
  done
  QUENLOR_IN_XVFB=1 exec xvfb-run -a -s "-screen 0 1024x768x24" "$0" "$build" "$runs"
fi
unset QT_QPA_PLATFORM WAYLAND_DISPLAY

# Prints "milliseconds kilobytes" for one launch of the command "$@".
measure() {
  local line start mapped pid rss
  # xev reports every window mapped on the root; it is ready once it has printed its own
  # window-less start, so give it a moment before the launch.
  coproc WATCH { exec stdbuf -oL xev -root -event substructure; }
  sleep 0.3
  start=$EPOCHREALTIME
  "$@" &
  pid=$!
  while read -r line <&"${WATCH[0]}"; do
    [[ "$line" == MapNotify* ]] && break
  done
  mapped=$EPOCHREALTIME
  sleep 1
  rss=$(awk '/^VmRSS:/ { print $2 }' "/proc/$pid/status")
  kill "$pid" "$WATCH_PID"
  wait "$pid" "$WATCH_PID" 2>/dev/null || true
  awk -v a="$start" -v b="$mapped" -v rss="$rss" 'BEGIN { printf "%.1f %d\n", (b - a) * 1000, rss }'
}

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2) }'; }

names=(quenlor "bare window" "bare + label")
commands=("$build/window/quenlor" "$build/window/bare_window" "$build/window/bare_window label")
declare -A times rss
for ((i = 0; i < runs; ++i)); do
  for ((k = 0; k < ${#names[@]}; ++k)); do
    # shellcheck disable=SC2086  # the command's words are meant to be split
    read -r ms kb < <(measure ${commands[k]})
    times[$k]+="$ms"$'\n'
    rss[$k]+="$kb"$'\n'
  done
done

declare -a ms kb
for ((k = 0; k < ${#names[@]}; ++k)); do
  ms[k]=$(printf '%s' "${times[$k]}" | median)
  kb[k]=$(printf '%s' "${rss[$k]}" | median)
done
printf '%-24s %13s %13s\n' "" "to window/ms" "idle RSS/kB"
for ((k = 0; k < ${#names[@]}; ++k)); do
  printf '%-24s %13s %13s\n' "${names[k]}" "${ms[k]}" "${kb[k]}"
done
for ((k = 1; k < ${#names[@]}; ++k)); do
  awk -v a="${ms[0]}" -v b="${ms[k]}" -v c="${kb[0]}" -v d="${kb[k]}" -v n="quenlor / ${names[k]}" \
    'BEGIN { printf "%-24s %12.2fx %12.2fx\n", n, a / b, c / d }'
done
echo "Medians of $runs runs of each, taking turns, under Xvfb."

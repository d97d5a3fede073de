#!/usr/bin/env bash
# Start-up cost of the Quenlor window against a bare Qt window of the same size, on one machine
# in one run: the time from launch until the X server maps the window, and the resident memory
# of the idle window a second later. A second yardstick is the bare window with one Chinese
# label, which shows what setting up the fonts costs by itself. All run on a virtual X screen
# (Xvfb), taking turns; the medians over all runs are printed, with Quenlor's as a multiple of
# each yardstick's.
# Usage: bench/startup/run.sh [build folder, default build] [runs of each, default 15]
# The build needs the benchmarks (QUENLOR_BENCH, on by default). Needs xvfb, xauth and xev
# (x11-utils), listed in tools/debian-packages.txt. A launch whose window is not seen within
# QUENLOR_STARTUP_LIMIT seconds (default 5) is reported and left out, and the run goes on.
set -euo pipefail
cd "$(dirname "$0")/../.."
build=$(realpath "${1:-build}")
runs=${2:-15}

if [[ -z "${QUENLOR_IN_XVFB:-}" ]]; then
  for program in "$build/window/quenlor" "$build/bench/bare_window"; do
    [[ -x "$program" ]] || { echo "Missing $program: build with the benchmarks on." >&2; exit 1; }
  done
  QUENLOR_IN_XVFB=1 exec xvfb-run -a -s "-screen 0 1024x768x24" "$0" "$build" "$runs"
fi
unset QT_QPA_PLATFORM WAYLAND_DISPLAY

# How long a launch may take to show its window before it is given up, in seconds.
limit=${QUENLOR_STARTUP_LIMIT:-5}

# Whether any of the processes "$@" is still there.
alive() {
  local pid
  for pid; do kill -0 "$pid" 2>/dev/null && return 0; done
  return 1
}

# Ends the processes "$@" with SIGTERM, and with SIGKILL those still there 2 seconds later, so
# that no launch can hold up the run.
stop() {
  local pid tries
  kill "$@" 2>/dev/null || true
  for ((tries = 0; tries < 20; ++tries)); do
    alive "$@" || break
    sleep 0.1
  done
  for pid; do
    if kill -0 "$pid" 2>/dev/null; then
      echo "process $pid did not end on SIGTERM within 2 s; killed" >&2
      kill -KILL "$pid" 2>/dev/null || true
    fi
  done
  wait "$@" 2>/dev/null || true
}

# Prints "milliseconds kilobytes" for one launch of the command "$@", or nothing when its window
# is not seen within $limit seconds; the reason goes to standard error and the run goes on.
measure() {
  local line start mapped="" pid rss deadline left wait
  # xev reports every window mapped on the root once it has selected the root's events, which it
  # does not announce; give it a moment before the launch. Should it still miss the map event,
  # the wait below ends at the deadline and the launch is left out.
  coproc WATCH { exec stdbuf -oL xev -root -event substructure; }
  sleep 0.3
  start=$EPOCHREALTIME
  "$@" &
  pid=$!
  # In microseconds, in the shell itself, so that no program runs between two events.
  deadline=$((${start/./} + limit * 1000000))
  while :; do
    left=$((deadline - ${EPOCHREALTIME/./}))
    ((left > 0)) || break
    printf -v wait '%d.%06d' $((left / 1000000)) $((left % 1000000))
    read -r -t "$wait" line <&"${WATCH[0]}" || break
    if [[ "$line" == MapNotify* ]]; then
      mapped=$EPOCHREALTIME
      break
    fi
  done
  if [[ -n "$mapped" ]]; then
    sleep 1
    rss=$(awk '/^VmRSS:/ { print $2 }' "/proc/$pid/status" 2>/dev/null || true)
  fi
  local seen="no window of it is mapped"
  if [[ -z "$mapped" ]] && xdotool search --onlyvisible --pid "$pid" >/dev/null 2>&1; then
    seen="its window is mapped but xev did not report it"
  fi
  stop "$pid" "$WATCH_PID"
  if [[ -z "$mapped" ]]; then
    echo "$*: no window seen within $limit s ($seen); this launch is left out" >&2
    return 0
  fi
  if [[ -z "$rss" ]]; then
    echo "$*: ended within a second of showing its window; this launch is left out" >&2
    return 0
  fi
  awk -v a="$start" -v b="$mapped" -v rss="$rss" 'BEGIN { printf "%.1f %d\n", (b - a) * 1000, rss }'
}

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2) }'; }

names=(quenlor "bare window" "bare + label")
commands=("$build/window/quenlor" "$build/bench/bare_window" "$build/bench/bare_window label")
declare -A times rss counts
for ((i = 0; i < runs; ++i)); do
  for ((k = 0; k < ${#names[@]}; ++k)); do
    # shellcheck disable=SC2086  # the command's words are meant to be split
    read -r ms kb < <(measure ${commands[k]}) || continue
    times[$k]+="$ms"$'\n'
    rss[$k]+="$kb"$'\n'
    counts[$k]=$((${counts[$k]:-0} + 1))
  done
done

declare -a ms kb
for ((k = 0; k < ${#names[@]}; ++k)); do
  if [[ -z "${counts[$k]:-}" ]]; then
    echo "No launch of ${names[k]} showed its window within $limit s; nothing to compare." >&2
    exit 1
  fi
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
echo "Medians of $runs runs of each, taking turns, under Xvfb; launches measured:" \
  "$(for ((k = 0; k < ${#names[@]}; ++k)); do printf '%s %s; ' "${names[k]}" "${counts[$k]}"; done)"

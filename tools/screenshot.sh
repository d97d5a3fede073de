#!/usr/bin/env bash
# Remakes docs/screenshot.png: starts the real window on a virtual X screen (Xvfb), types
# a123456789 and Enter into it with xdotool, and saves the window as it shows the verdict.
# Usage: tools/screenshot.sh [program, default build/window/quenlor] [picture, default
# docs/screenshot.png]. Needs xvfb, xauth, xdotool and imagemagick (tools/debian-packages.txt).
set -euo pipefail
cd "$(dirname "$0")/.."
program=$(realpath "${1:-build/window/quenlor}")
picture=$(realpath -m "${2:-docs/screenshot.png}")

if [[ -z "${QUENLOR_IN_XVFB:-}" ]]; then
  # A screen of its own, whatever display the caller has; -a picks a free server number.
  QUENLOR_IN_XVFB=1 exec xvfb-run -a -s "-screen 0 640x480x24" "$0" "$program" "$picture"
fi

unset QT_QPA_PLATFORM WAYLAND_DISPLAY
"$program" &
pid=$!
trap 'kill "$pid" 2>/dev/null || true' EXIT

window=$(timeout 20 xdotool search --sync --onlyvisible --name '^Quenlor v[0-9.]*$' | head -n 1)
xdotool windowfocus --sync "$window"
sleep 0.5
xdotool type --delay 40 a123456789
xdotool key Return
sleep 0.5
import -window "$window" "$picture"
echo "Saved $picture"

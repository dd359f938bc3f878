#!/usr/bin/env bash
# End to end: under a window manager the settings window comes back after each match exactly
# where it was. Player 1 is the computer and player 2 stands still, so each match ends in a few
# seconds.
# Usage (under xvfb-run): e2e_position.sh <program folder of the build>
set -euo pipefail
bin=$1
. "$(dirname "$0")/e2e_common.sh"

openbox >/dev/null 2>&1 &
wm=$!
sleep 1
cd "$folder"
printf '[Hrac1]\npocitac=3\n' > zarkul.ini
start_game
sleep 0.5

where() {
  eval "$(xdotool getwindowgeometry --shell "$id")"
  echo "$X,$Y ${WIDTH}x$HEIGHT"
}
first=$(where)
for match in 1 2 3; do
  # "Štart" lies at 224, 196 (73 x 20).
  xdotool mousemove --window "$id" 260 206 click 1
  back=
  for _ in $(seq 300); do
    sleep 0.1
    size=$(xdotool getwindowgeometry --shell "$id" 2>/dev/null | grep WIDTH || true)
    if [ "$size" = "WIDTH=529" ] && [ -n "$back" ]; then break; fi
    [ "$size" = "WIDTH=529" ] || back=1
  done
  [ -n "$back" ] || { echo "match $match did not start" >&2; exit 1; }
  # A slow machine (a sanitizer build under load) may show the window before the window manager
  # has placed it: give the placement up to ten seconds to settle where it was.
  now=
  for _ in $(seq 100); do
    sleep 0.1
    now=$(where)
    [ "$now" = "$first" ] && break
  done
  [ "$now" = "$first" ] || { echo "after match $match the window is at $now, was $first" >&2; exit 1; }
done
echo "the settings window came back at $first after three matches"

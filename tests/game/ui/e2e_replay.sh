#!/usr/bin/env bash
# End to end: a match played in the real zk3 with keys sent by xdotool leaves a replay in
# replays/ beside the program; zk3-sim replays it with every recorded hash matching and player 1
# flying as he did; zk3 --replay shows it on the screen, pauses on Space and ends on Escape.
# Usage (under xvfb-run): e2e_replay.sh <program folder of the build> [folder for screenshots]
set -euo pipefail
bin=$(cd "$1" && pwd)
shots=${2:-}
. "$(dirname "$0")/e2e_common.sh"

openbox >/dev/null 2>&1 &
wm=$!
sleep 1

cd "$folder"
start_game
sleep 0.5
xdotool mousemove --window "$id" 260 206 click 1 # "Štart"
sleep 4.5                                          # the countdown
xdotool windowactivate --sync "$id" 2>/dev/null || true
sleep 0.2
# Player 1 flies right and turns; player 2 fires its arrows (button 2, Tab) and turns.
xdotool keydown Up
sleep 1.2
xdotool keydown Left
sleep 0.3
xdotool keyup Left keyup Up
xdotool keydown Tab
sleep 0.2
xdotool keyup Tab
xdotool keydown a
sleep 0.3
xdotool keyup a
xdotool keydown Tab
sleep 0.2
xdotool keyup Tab
sleep 0.3
# Alt+F4 through the server, as a user presses it (sent to the window alone, it leaves the
# window manager closing the next window that opens).
xdotool windowactivate --sync "$id" 2>/dev/null || true
xdotool key alt+F4
wait_for_exit "when its window was closed"

replay=$(ls "$folder"/replays/*.zkr 2>/dev/null | head -1)
[ -n "$replay" ] || { echo "the match left no replay in replays/" >&2; exit 1; }
case $(basename "$replay") in
  [0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]_[0-9][0-9]-[0-9][0-9]-[0-9][0-9].zkr) ;;
  *) echo "replay named $(basename "$replay")" >&2; exit 1 ;;
esac

[ -z "$shots" ] || { mkdir -p "$shots" && cp "$replay" "$shots/"; }

# zk3-sim plays it from another folder, with every hash matching (exit 0).
mkdir "$folder/sim"
(cd "$folder/sim" && "$bin/zk3-sim" --replay "$replay" --trace trace.csv --frame last.png) ||
  { echo "zk3-sim did not replay the match (exit $?)" >&2; exit 1; }
ticks=$(($(wc -l < "$folder/sim/trace.csv") - 1))
[ "$ticks" -gt 50 ] || { echo "the replay holds only $ticks ticks" >&2; exit 1; }
# Player 1 flew: his x grew by more than 20 pixels (p1x is the tenth column).
awk -F, 'NR == 2 { x0 = $10 } END { exit !($10 > x0 + 20) }' "$folder/sim/trace.csv" ||
  { echo "player 1 did not fly in the replay" >&2; exit 1; }
# Player 2's arrows were fired: the trace heard them.
grep -q 'WaveList2:' "$folder/sim/trace.csv" ||
  { echo "player 2's arrows are not in the replay" >&2; exit 1; }

# The game shows the replay: the arena (not a black screen), paused on Space, ended on Escape.
QT_QPA_PLATFORM=xcb ALSOFT_DRIVERS=null "$folder/zk3" --replay "$replay" 2>"$folder/viewer.err" &
game=$!
# The countdown, then the arena; a loaded machine (a sanitized build) may take longer to show it.
sleep 4.5
for _ in $(seq 20); do
  import -window root "$folder/replay.png"
  mean=$(convert "$folder/replay.png" -colorspace gray -format '%[fx:mean]' info:)
  awk -v m="$mean" 'BEGIN { exit !(m > 0.05) }' && break
  sleep 1
done
xdotool key space
sleep 0.5
import -window root "$folder/paused.png"
sleep 0.5
import -window root "$folder/paused2.png"
if [ -n "$shots" ]; then
  mkdir -p "$shots"
  cp "$folder/replay.png" "$folder/paused.png" "$shots/"
fi
mean=$(convert "$folder/replay.png" -colorspace gray -format '%[fx:mean]' info:)
awk -v m="$mean" 'BEGIN { exit !(m > 0.05) }' ||
  { echo "zk3 --replay shows a black screen (mean $mean)" >&2; cat "$folder/viewer.err" >&2; exit 1; }
changed=$(compare -metric AE "$folder/paused.png" "$folder/paused2.png" null: 2>&1 || true)
[ "${changed%% *}" = 0 ] || { echo "the paused replay still moves ($changed pixels)" >&2; exit 1; }
xdotool key Escape
wait_for_exit "on Escape"
echo "the match left $(basename "$replay") ($ticks ticks); zk3-sim and zk3 --replay played it"

#!/usr/bin/env bash
# End to end: play-testing. In the real ZK3EnvE the collections are typed into the panel, a wall
# placed and the arena named; F5 asks for a file name (the first time), saves the arena and
# starts zk3 from the program folder with --arena, and the game's settings window shows the
# arena's name in its environment panel. F5 while that game is open closes it first.
# Usage (under xvfb-run): e2e_play.sh <program folder of the build> [folder for screenshots]
set -euo pipefail
bin=$1
shots=${2:-}
. "$(dirname "$0")/e2e_common.sh"
played=
stop_played() { [ -n "$played" ] && kill "$played" 2>/dev/null || true; }
trap 'stop_played; cleanup' EXIT
start_editor

# shellcheck disable=SC2086
{
  panel_type 90 331 zem.zki enter # Obrázky
  panel_type 90 371 zem.zks enter # Zvuky
  panel_type 90 410 back enter    # Pozadie
  panel_type 90 210 'Hra z editora'
  xdotool mousemove --window "$display" 800 700 click 1
  sleep 0.3
  panel_type 280 138 stena enter
  panel_click 224 468 # Create
}
# F5 on the display: the first time it asks where to save.
xdotool mousemove --window "$display" 1000 900 click 1
sleep 0.3
xdotool key F5
answer_dialog '^Uložiť prostredie' hra.env
[ -f "$folder/hra.env" ] || { echo "F5 did not save the arena" >&2; exit 1; }
grep -q 'name=Hra z editora' "$folder/hra.env" || { echo "the name was not saved" >&2; exit 1; }

game_window=$(window '^Zarkul 3.7.4.be$')
played=$(xdotool getwindowpid "$game_window")
sleep 1
# The game lies above the editor: the panel stays on top only of the editor's own display.
top=$(xprop -root _NET_CLIENT_LIST_STACKING | sed 's/.*# //; s/,//g' | tr ' ' '\n' | tail -1)
[ "$(printf '%d' "$top")" = "$game_window" ] || { echo "the game opened beneath the editor" >&2; exit 1; }
import -window "$game_window" -crop 145x15+232+16 +repage "$folder/played-name.png"
[ -z "$shots" ] || { mkdir -p "$shots"; import -window root "$shots/played.png"; }
stop_played
played=

# The same label as the game shows for a hand-written arena of that name.
printf '[ZK3 enviroment]\r\nname=Hra z editora\r\n' > "$folder/ref.env"
(cd "$folder" && QT_QPA_PLATFORM=xcb ALSOFT_DRIVERS=null exec ./zk3 --arena ref.env \
  >/dev/null 2>&1) &
played=$!
ref_window=$(window '^Zarkul 3.7.4.be$')
sleep 1
import -window "$ref_window" -crop 145x15+232+16 +repage "$folder/ref-name.png"
stop_played
played=
[ -z "$shots" ] || cp "$folder/played-name.png" "$folder/ref-name.png" "$shots/"
[ "$(compare -metric AE "$folder/played-name.png" "$folder/ref-name.png" null: 2>&1 || true)" = 0 ] ||
  { echo "the game does not show the arena's name" >&2; exit 1; }

# Back in the editor, the panel floats over everything again; a second F5 saves without
# asking and starts the game again.
xdotool mousemove --window "$display" 1000 900 click 1
sleep 0.5
top=$(xprop -root _NET_CLIENT_LIST_STACKING | sed 's/.*# //; s/,//g' | tr ' ' '\n' | tail -1)
[ "$(printf '%d' "$top")" = "$panel" ] || { echo "the panel is not on top again" >&2; exit 1; }
xdotool key F5
game_window=$(window '^Zarkul 3.7.4.be$')
played=$(xdotool getwindowpid "$game_window")
if xdotool search --onlyvisible --name '^Uložiť prostredie' >/dev/null 2>&1; then
  echo "the second F5 asked for a name" >&2
  exit 1
fi

# F5 again while that game is open: the editor closes it first, so one game stays open.
xdotool windowactivate --sync "$display" 2>/dev/null || true
sleep 0.5
xdotool key F5
for _ in $(seq 100); do
  kill -0 "$played" 2>/dev/null || break
  sleep 0.1
done
if kill -0 "$played" 2>/dev/null; then
  echo "F5 left the game it started before open" >&2
  exit 1
fi
game_window=$(window '^Zarkul 3.7.4.be$')
played=$(xdotool getwindowpid "$game_window")
sleep 1
games=$(xdotool search --onlyvisible --name '^Zarkul 3.7.4.be$' | wc -l)
[ "$games" = 1 ] || { echo "$games games open after F5 again" >&2; exit 1; }
[ -z "$shots" ] || import -window root "$shots/played-again.png"
echo "F5 saved the arena, the game opened with its name, and F5 again replaced it"

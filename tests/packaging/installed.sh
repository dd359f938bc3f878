#!/usr/bin/env bash
# End to end: the project installed into a temporary prefix with cmake --install, its program
# folder read-only and XDG_CONFIG_HOME / XDG_DATA_HOME pointed at temporary folders. From a
# working folder holding nothing, zk3-sim plays the default arena read from the installed data
# folder; the game's first run selects the installed default files, a match leaves its replay in
# the user's data folder and closing writes zarkul.ini into the user's config folder; a replay
# opens in the game through its file type (gio open); the editor opens the arena named on its
# command line. Nothing is written beside the programs.
# Usage (under xvfb-run): installed.sh BUILD_DIR VERSION
set -euo pipefail
build=$(cd "$1" && pwd)
version=$2
tmp=$(mktemp -d)
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  chmod -R u+w "$tmp" 2>/dev/null || true
  rm -rf "$tmp"
}
trap cleanup EXIT
fail() {
  echo "$*" >&2
  exit 1
}

prefix=$tmp/prefix
cmake --install "$build" --prefix "$prefix" >/dev/null
data=$prefix/share/zarkul3
for f in blue.zki green.zki sound.zks zem.zki zem.zks zem.env veza.env; do
  [ -f "$data/$f" ] || fail "$f is not installed in share/zarkul3"
done
chmod -R a-w "$prefix"
(cd "$prefix" && find . | sort) > "$tmp/installed.txt"
export XDG_CONFIG_HOME=$tmp/config XDG_DATA_HOME=$tmp/data ALSOFT_DRIVERS=null
config=$XDG_CONFIG_HOME/zarkul3
user=$XDG_DATA_HOME/zarkul3
work=$tmp/work
mkdir -p "$work"
cd "$work"

for program in zk3 ZK3EnvE zk3-sim zkcollection; do
  [ "$("$prefix/bin/$program" --version)" = "$program $version" ] ||
    fail "$program --version says '$("$prefix/bin/$program" --version)'"
done

# zk3-sim: a tournament without settings plays the default files of the data folder, whose arena
# names its collections without a folder (found in the data folder, not the working folder); a
# scripted match on settings naming them is recorded and plays back from elsewhere.
QT_QPA_PLATFORM=offscreen "$prefix/bin/zk3-sim" --tournament 1 --limit 5 >/dev/null ||
  fail "the installed zk3-sim did not play the default arena"
printf '[Hrac1]\nimage=%s\nsound=%s\n[Hrac2]\nimage=%s\nsound=%s\n[Settings]\nenv=%s\n' \
  "$data/blue.zki" "$data/sound.zks" "$data/green.zki" "$data/sound.zks" "$data/zem.env" > s.ini
printf '3200 - -\n16 U 1 x120\n' > s.txt
QT_QPA_PLATFORM=offscreen "$prefix/bin/zk3-sim" --settings s.ini --script s.txt --trace t.csv \
  --record sim.zkr || fail "the installed zk3-sim did not play its script"
[ "$(wc -l < t.csv)" -gt 100 ] || fail "zk3-sim played only $(wc -l < t.csv) rows"
mkdir elsewhere
(cd elsewhere && QT_QPA_PLATFORM=offscreen "$prefix/bin/zk3-sim" --replay ../sim.zkr >/dev/null) ||
  fail "the replay zk3-sim recorded does not play back"

openbox >/dev/null 2>&1 &
pids+=($!)
sleep 1
window() {
  local id=
  for _ in $(seq 100); do
    id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -1 || true)
    [ -n "$id" ] && break
    sleep 0.1
  done
  [ -n "$id" ] || fail "no window '$1'"
  echo "$id"
}
ends() {
  for _ in $(seq 100); do
    kill -0 "$1" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$1" 2>/dev/null && fail "$2 did not end"
  wait "$1" || fail "$2 ended with an error"
}

# The game's first run: a match, then the window closed.
QT_QPA_PLATFORM=xcb "$prefix/bin/zk3" 2>"$tmp/game.err" &
game=$!
pids+=($game)
id=$(window '^Zarkul 3.7.4.be$')
sleep 0.5
xdotool mousemove --window "$id" 260 206 click 1 # "Štart"
sleep 4.5                                          # the countdown
xdotool windowactivate --sync "$id" 2>/dev/null || true
xdotool keydown Up
sleep 1
xdotool keyup Up
xdotool key alt+F4
ends "$game" "the installed zk3"
[ -f "$config/zarkul.ini" ] || fail "no zarkul.ini in $config"
grep -q "^image=$data/blue.zki" "$config/zarkul.ini" ||
  fail "the first run did not select the installed default files: $(grep image= "$config/zarkul.ini")"
grep -q "^env=$data/zem.env" "$config/zarkul.ini" || fail "the first run chose another arena"
replay=$(ls "$user"/replays/*.zkr 2>/dev/null | head -1)
[ -n "$replay" ] || fail "the match left no replay in $user/replays"
(cd elsewhere && QT_QPA_PLATFORM=offscreen "$prefix/bin/zk3-sim" --replay "$replay" >/dev/null) ||
  fail "the game's replay does not play back"

# The replay's file type opens it in the game, as a file manager does.
export XDG_DATA_DIRS=$tmp/share:${XDG_DATA_DIRS:-/usr/local/share:/usr/share}
mkdir -p "$tmp/share"
cp -r "$prefix/share/applications" "$prefix/share/mime" "$tmp/share/"
chmod -R u+w "$tmp/share"
update-mime-database "$tmp/share/mime"
update-desktop-database "$tmp/share/applications"
cp "$replay" "$work/zapas"  # no extension: known by its first bytes
PATH=$prefix/bin:$PATH QT_QPA_PLATFORM=xcb gio open "$work/zapas"
viewer=$(window '^Zarkul 3 – záznam$')
xdotool windowactivate --sync "$viewer" 2>/dev/null || true
xdotool key Escape
for _ in $(seq 100); do
  xdotool search --onlyvisible --name '^Zarkul 3 – záznam$' >/dev/null 2>&1 || break
  sleep 0.1
done

# The editor opens the default arena named on its command line, its collections found in the
# data folder: the display shows the arena's background.
QT_QPA_PLATFORM=xcb "$prefix/bin/ZK3EnvE" "$data/zem.env" 2>"$tmp/editor.err" &
editor=$!
pids+=($editor)
panel=$(window '^Sprite manager$')
window '^Zarkul 3 enviroment editor$' >/dev/null
sleep 1.5
# Beside the panel, which lies at the display's top left.
import -window root -crop 200x150+780+580 "$tmp/editor.png"
mean=$(convert "$tmp/editor.png" -colorspace gray -format '%[fx:mean]' info:)
awk -v m="$mean" 'BEGIN { exit !(m > 0.1) }' ||
  { cat "$tmp/editor.err" >&2; fail "the editor shows no arena (mean $mean)"; }
xdotool mousemove --window "$panel" 205 524 click 1 # "Ukonči"
ends "$editor" "the installed ZK3EnvE"

[ -z "$(ls -A "$work" | grep -v -e '^s.ini$' -e '^s.txt$' -e '^t.csv$' -e '^sim.zkr$' -e '^elsewhere$' -e '^zapas$')" ] ||
  fail "files were written into the working folder: $(ls "$work")"
(cd "$prefix" && find . | sort) | diff "$tmp/installed.txt" - >&2 ||
  fail "files were written into the installation"
echo "installed: settings in $config, replays in $user/replays, defaults from $data"

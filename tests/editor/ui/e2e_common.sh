# Shared by the editor's end-to-end scripts, sourced after they set $bin: a fresh program folder
# holding the editor, the game, the headless runner and the default files; a window manager;
# helpers to find windows and to type into the panel; cleanup when the script ends.
folder=$(mktemp -d)
editor=
game=
wm=
cleanup() {
  [ -n "$editor" ] && kill "$editor" 2>/dev/null || true
  [ -n "$game" ] && kill "$game" 2>/dev/null || true
  [ -n "$wm" ] && kill "$wm" 2>/dev/null || true
  rm -rf "$folder"
}
trap cleanup EXIT
for f in ZK3EnvE zk3 zk3-sim blue.zki green.zki sound.zks zem.env zem.zki zem.zks; do
  [ -f "$bin/$f" ] || { echo "missing $bin/$f" >&2; exit 1; }
  cp "$bin/$f" "$folder/"
done

openbox >/dev/null 2>&1 &
wm=$!
sleep 1

# The id of the first visible window whose title matches, within ten seconds.
window() {
  local id=
  for _ in $(seq 100); do
    id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -1 || true)
    [ -n "$id" ] && break
    sleep 0.1
  done
  [ -n "$id" ] || { echo "no window '$1'" >&2; exit 1; }
  echo "$id"
}

# Starts the editor from the program folder; sets $panel and $display to its two windows.
start_editor() {
  (cd "$folder" && QT_QPA_PLATFORM=xcb ALSOFT_DRIVERS=null exec ./ZK3EnvE >"$folder/editor.log" 2>&1) &
  editor=$!
  panel=$(window '^Sprite manager')
  display=$(window '^Zarkul 3 enviroment editor$')
  sleep 0.5
}

# Clicks a point of the panel's client area.
panel_click() {
  xdotool mousemove --window "$panel" "$1" "$2" click 1
  sleep 0.3
}

# Replaces the text of the panel's field at that point with the given text (Enter after it
# when $3 is "enter").
panel_type() {
  panel_click "$1" "$2"
  xdotool key ctrl+a
  xdotool type --delay 30 "$3"
  [ "${4:-}" = enter ] && xdotool key Return
  sleep 0.3
}

# Answers the file dialog that is open with a file name.
answer_dialog() {
  local dialog
  dialog=$(window "$1")
  xdotool windowactivate --sync "$dialog" 2>/dev/null || true
  sleep 0.5
  xdotool type --delay 30 "$2"
  xdotool key Return
  sleep 1
}

# Waits ten seconds for a process to end; fails unless it ended without an error.
wait_for_end() {
  for _ in $(seq 100); do
    kill -0 "$1" 2>/dev/null || break
    sleep 0.1
  done
  if kill -0 "$1" 2>/dev/null; then
    echo "$2 did not end" >&2
    exit 1
  fi
  wait "$1" || { echo "$2 ended with an error" >&2; exit 1; }
}

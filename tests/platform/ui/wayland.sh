#!/usr/bin/env bash
# End to end: in a Wayland session (weston's headless backend with XWayland, the session saying it
# is Wayland as KDE's and sway's do) the game and the editor, with no platform chosen, open their
# windows through XWayland; with no display at all both say so in one line and exit 1.
# Usage: wayland.sh PROGRAM_DIR
set -euo pipefail
bin=$(cd "$1" && pwd)
tmp=$(mktemp -d)
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  for p in "${pids[@]}"; do wait "$p" 2>/dev/null || true; done
  rm -rf "$tmp"
}
trap cleanup EXIT
fail() {
  echo "$*" >&2
  [ -f "$tmp/weston.log" ] && tail -5 "$tmp/weston.log" >&2
  exit 1
}

# A fresh program folder, so that nothing is written beside the build's programs.
mkdir "$tmp/bin"
for f in zk3 ZK3EnvE blue.zki green.zki sound.zks zem.env zem.zki zem.zks; do
  cp "$bin/$f" "$tmp/bin/"
done
cd "$tmp/bin"
unset QT_QPA_PLATFORM DISPLAY WAYLAND_DISPLAY
export ALSOFT_DRIVERS=null

# With no display at all: one line, exit 1 (not Qt's abort).
for program in zk3 ZK3EnvE; do
  status=0
  ./$program 2>"$tmp/err" >/dev/null || status=$?
  [ "$status" = 1 ] || fail "$program without a display exits with $status"
  [ "$(wc -l < "$tmp/err")" = 1 ] && grep -q "^$program: .*DISPLAY" "$tmp/err" ||
    fail "$program without a display says: $(cat "$tmp/err")"
done

mkdir -m 700 "$tmp/run"
export XDG_RUNTIME_DIR=$tmp/run
weston --backend=headless-backend.so --xwayland --socket=zk3-wayland --idle-time=0 \
  --log="$tmp/weston.log" &
pids+=($!)
display=
for _ in $(seq 100); do
  display=$(sed -n 's/.*xserver listening on display \(:[0-9]*\).*/\1/p' "$tmp/weston.log" 2>/dev/null || true)
  [ -n "$display" ] && [ -S "$tmp/run/zk3-wayland" ] && break
  sleep 0.1
done
[ -n "$display" ] || fail "weston did not offer XWayland"
export WAYLAND_DISPLAY=zk3-wayland XDG_SESSION_TYPE=wayland DISPLAY=$display

# Each program's window appears on XWayland's X display.
sees() {
  ./$1 >"$tmp/$1.log" 2>&1 &
  local program=$!
  pids+=($program)
  local id=
  for _ in $(seq 150); do
    id=$(xdotool search --onlyvisible --name "$2" 2>/dev/null | head -1 || true)
    [ -n "$id" ] && break
    kill -0 "$program" 2>/dev/null || break
    sleep 0.1
  done
  [ -n "$id" ] || { cat "$tmp/$1.log" >&2; fail "no window of $1 on XWayland"; }
  kill "$program"
}
sees zk3 '^Zarkul 3.7.4.be$'
sees ZK3EnvE '^Sprite manager'
echo "zk3 and ZK3EnvE open their windows through XWayland ($DISPLAY)"

#!/usr/bin/env bash
# The idle editor's processor use: the real ZK3EnvE under Xvfb with a window manager, zem.env
# loaded and clicked once, then left alone for ten seconds. Prints the share of one core.
# Usage: bench/editor_idle.sh [build folder]   (default: build/)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

if [ "${1:-}" = "--inside" ]; then
  folder=$2
  cd "$folder"
  openbox >/dev/null 2>&1 &
  wm=$!
  sleep 1
  ALSOFT_DRIVERS=null ./ZK3EnvE >/dev/null 2>&1 &
  editor=$!
  trap 'kill $editor $wm 2>/dev/null || true' EXIT
  find_window() {
    for _ in $(seq 50); do
      xdotool search --onlyvisible --name "$1" 2>/dev/null | head -1 && return
      sleep 0.2
    done
    echo "no window '$1'" >&2
    exit 1
  }
  panel=$(find_window '^Sprite manager')
  display=$(find_window '^Zarkul 3 enviroment editor$')
  sleep 1
  xdotool mousemove --window "$panel" 125 524 click 1 # "Načítaj..."
  sleep 1.5
  xdotool type --delay 20 zem.env
  xdotool key Return
  sleep 2
  xdotool mousemove --window "$display" 1100 900 click 1
  sleep 1
  ticks() { awk '{print $14 + $15}' "/proc/$editor/stat"; }
  before=$(ticks)
  start=$(date +%s.%N)
  sleep 10
  after=$(ticks)
  end=$(date +%s.%N)
  awk -v t=$((after - before)) -v hz="$(getconf CLK_TCK)" -v s="$start" -v e="$end" \
    'BEGIN { printf "idle editor: %d ticks in %.1f s = %.2f %% of a core\n", t, e - s, 100 * t / hz / (e - s) }'
  exit 0
fi

bin=${1:-$root/build}/bin
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
cp "$bin"/ZK3EnvE "$bin"/zem.env "$bin"/zem.zki "$bin"/zem.zks "$folder"/
xvfb-run -a -s "-screen 0 1920x1080x24" "$0" --inside "$folder"

#!/usr/bin/env bash
# Replays every scenario of this folder through zk3-sim and compares the trace and the last
# frame with the recorded checksums, byte for byte, and the trace with that of the same run
# without drawing and with every tick run twice from a snapshot. A change that must not alter
# the game shows here first. Usage: check.sh PROGRAM_DIR [OUTDIR]   (OUTDIR keeps the outputs for a look)
# After a deliberate change of behaviour, record anew with: check.sh PROGRAM_DIR OUTDIR --record
set -euo pipefail
bin=$(cd "$1" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
out=${2:-$(mktemp -d)}
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"; [ -n "${2:-}" ] || rm -rf "$out"' EXIT
cp "$bin"/*.zki "$bin"/*.zks "$bin"/*.env "$work"/
for settings in "$here"/*.settings.ini; do
  name=$(basename "$settings" .settings.ini)
  cp "$settings" "$work/zarkul.ini"
  # shellcheck disable=SC2046
  (cd "$work" && "$bin/zk3-sim" --settings zarkul.ini --script "$here/$name.script" \
      $(cat "$here/$name.args") --trace "$out/$name.csv" --frame "$out/$name.png") ||
    { echo "$name: zk3-sim failed" >&2; exit 1; }
  # The same match run without drawing a single frame must take the same course, also when
  # before every tick a snapshot is taken, up to eight ticks run, the snapshot restored and the
  # same ticks run again (which must give the same states), and the snapshot restored again.
  (cd "$work" && "$bin/zk3-sim" --settings zarkul.ini --script "$here/$name.script" \
      $(cat "$here/$name.args") --sync-test --trace "$work/$name.undrawn.csv") ||
    { echo "$name: zk3-sim failed without drawing" >&2; exit 1; }
  cmp "$out/$name.csv" "$work/$name.undrawn.csv" ||
    { echo "$name: the trace depends on drawing" >&2; exit 1; }
done
# Replays recorded by earlier versions (the replay fuzzer's seeds) still take their recorded
# course: every state hash they hold matches.
for replay in "$here"/../../../../fuzz/replay/corpus/*.zkr; do
  case "$replay" in *truncated*) continue ;; esac
  (cd "$work" && "$bin/zk3-sim" --replay "$replay" --files "$work" --force >/dev/null) ||
    { echo "$(basename "$replay"): no longer plays as recorded" >&2; exit 1; }
done
if [ "${3:-}" = "--record" ]; then
  (cd "$out" && sha256sum -- *.csv *.png) > "$here/expected.sha256"
  echo "recorded $(wc -l < "$here/expected.sha256") checksums"
  exit 0
fi
(cd "$out" && sha256sum --quiet -c "$here/expected.sha256")

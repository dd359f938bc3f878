#!/usr/bin/env bash
# The desktop entry is valid, and scripts/install-desktop makes .zkr files (by name and by
# their first bytes) the replay type that the entry opens with zk3 --replay.
# Usage: desktop_entry.sh PROGRAM_DIR
set -euo pipefail
bin=$(cd "$1" && pwd)
root=$(cd "$(dirname "$0")/../../.." && pwd)
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
desktop-file-validate "$bin/zarkul3.desktop"
grep -qx "Exec=\"$bin/zk3\" --replay %f" "$bin/zarkul3.desktop" ||
  { echo "the entry does not run $bin/zk3 --replay" >&2; exit 1; }
XDG_DATA_HOME=$data "$root/scripts/install-desktop" "$bin" >/dev/null
grep -q '^50:application/x-zarkul3-replay:\*\.zkr$' "$data/mime/globs2" ||
  { echo "*.zkr is not the replay type" >&2; cat "$data/mime/globs2" >&2; exit 1; }
grep -q 'application/x-zarkul3-replay' "$data/mime/magic" ||
  { echo "the replay type has no magic" >&2; exit 1; }
grep -q '^application/x-zarkul3-replay=zarkul3.desktop;' "$data/applications/mimeinfo.cache" ||
  { echo "no application opens the replay type" >&2; exit 1; }
echo "zarkul3.desktop opens application/x-zarkul3-replay (*.zkr)"

#!/usr/bin/env bash
# The files an installation gives the desktop: both desktop entries and both metainfo files are
# valid; every icon has its size and the scalable one draws the same picture; the file types
# know arenas by their first section (never a ".env" of another program), collections by name
# and replays by name or first bytes, and open arenas in the editor and replays in the game.
# Usage: desktop.sh BUILD_DIR GAME_ID EDITOR_ID
set -euo pipefail
build=$(cd "$1" && pwd)
game=$2
editor=$3
out=$build/packaging
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() {
  echo "$*" >&2
  exit 1
}

desktop-file-validate "$out/$game.desktop" "$out/$editor.desktop"
appstreamcli validate --no-net "$out/$game.metainfo.xml" "$out/$editor.metainfo.xml" >/dev/null ||
  { appstreamcli validate --no-net "$out/$game.metainfo.xml" "$out/$editor.metainfo.xml"; exit 1; }

for id in "$game" "$editor"; do
  for size in 16 22 24 32 48 64 128 256 512; do
    png=$build/icons/hicolor/${size}x${size}/apps/$id.png
    [ "$(identify -format '%wx%h' "$png")" = "${size}x$size" ] || fail "$png is not ${size}x$size"
  done
  rsvg-convert -w 256 -h 256 "$build/icons/hicolor/scalable/apps/$id.svg" -o "$tmp/$id.png"
  # The same shapes through another renderer: only the antialiasing may differ.
  error=$(compare -metric RMSE "$build/icons/hicolor/256x256/apps/$id.png" "$tmp/$id.png" null: \
            2>&1 | sed 's/.*(\(.*\))/\1/' || true)
  awk -v e="$error" 'BEGIN { exit !(e < 0.02) }' || fail "$id.svg differs from its pictures ($error)"
done

# The file types, as an installation registers them, with the programs on the path.
share=$tmp/share
mkdir -p "$share/mime/packages" "$share/applications" "$tmp/bin" "$tmp/files"
cp "$out/zarkul3.xml" "$share/mime/packages/"
cp "$out/$game.desktop" "$out/$editor.desktop" "$share/applications/"
ln -s "$build/bin/zk3" "$build/bin/ZK3EnvE" "$tmp/bin/"
export XDG_DATA_DIRS=$share:/usr/share XDG_DATA_HOME=$tmp/none PATH=$tmp/bin:$PATH
update-mime-database "$share/mime"
update-desktop-database "$share/applications"

f=$tmp/files
cp "$build/bin/zem.env" "$f/zem.env"
printf '\357\273\277[ZK3 enviroment]\r\nname=x\r\n' > "$f/utf8.env"
printf 'API_KEY=abc\nDEBUG=1\n' > "$f/dotenv.env"
printf '[server]\nport=80\n[ZK3 enviroment]\n' > "$f/other.env"
cp "$build/bin/zem.env" "$f/arena"
cp "$build/bin/blue.zki" "$f/blue.zki"
cp "$build/bin/sound.zks" "$f/sound.zks"
printf 'ZK3R\001\000\000\000' > "$f/match.zkr"
cp "$f/match.zkr" "$f/match"
while read -r name type; do
  found=$(gio info -a standard::content-type "$f/$name" | sed -n 's/.*content-type: //p')
  [ "$found" = "$type" ] || fail "$name is $found, not $type"
done <<TYPES
zem.env application/x-zarkul3-arena
utf8.env application/x-zarkul3-arena
arena application/x-zarkul3-arena
dotenv.env text/plain
other.env text/plain
blue.zki application/x-zarkul3-images
sound.zks application/x-zarkul3-sounds
match.zkr application/x-zarkul3-replay
match application/x-zarkul3-replay
TYPES
for pair in "application/x-zarkul3-arena $editor" "application/x-zarkul3-replay $game"; do
  set -- $pair
  default=$(gio mime "$1")
  [[ $default == "Default application for “$1”: $2.desktop"* ]] ||
    fail "$1 does not open with $2: $default"
done
echo "desktop entries, metainfo, icons and file types are valid"

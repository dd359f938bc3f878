#!/usr/bin/env bash
# End to end: the real ZK3EnvE in a fresh program folder on a real X display with a window
# manager. The collections are chosen through their dialogs, two objects are placed with the
# mouse, one becomes a turret through "func >>" and "Použi", and the arena is saved through the
# dialog. zk3-sim then plays it (the turret fires at the players) and the game's settings window
# shows its name.
# Usage (under xvfb-run): e2e_build.sh <program folder of the build> [folder for screenshots]
set -euo pipefail
bin=$1
shots=${2:-}
. "$(dirname "$0")/e2e_common.sh"
start_editor

# The panel's controls, in its client area.
images_dots="163 331"
sounds_dots="163 371"
name_field="90 210"
back_field="90 410"
piclist="280 138"
create="224 468"
func_toggle="280 488"
use="476 488"
save="45 524"
value_cell() { echo "522 $((43 + 18 * $1))"; } # row of the function list

# shellcheck disable=SC2086
{
  panel_click $images_dots
  answer_dialog '^Otvoriť kolekciu obrázkov' zem.zki
  panel_click $sounds_dots
  answer_dialog '^Otvoriť kolekciu zvukov' zem.zks
  panel_type $name_field 'Skusobna arena'
  panel_type $back_field back enter

  # A wall: a click on empty ground names the corner, then the picture and "Create". (The
  # panel covers the display from 154, 109 to 750, 680.)
  xdotool mousemove --window "$display" 800 700 click 1
  sleep 0.3
  panel_type $piclist stena enter
  panel_click $create
  # A turret above it.
  xdotool mousemove --window "$display" 900 150 click 1
  sleep 0.3
  panel_type $piclist vez enter
  panel_click $create
  import -window root "$folder/placed.png"

  # Select the turret and give it a function that covers the whole arena.
  xdotool mousemove --window "$display" 930 180 click 1
  sleep 0.3
  panel_click $func_toggle
  set_value() {
    panel_click $(value_cell "$1")
    xdotool type --delay 30 "$2"
    xdotool key Return
    sleep 0.2
  }
  set_value 0 1     # active
  set_value 1 1     # allowmain
  set_value 2 1     # atack: arrows
  set_value 3 300   # atcinterval
  set_value 4 1     # fire
  set_value 5 sip   # img
  set_value 7 5     # pwr
  set_value 8 1     # rottospr
  set_value 9 kusa  # snd
  set_value 13 768  # tbottom
  set_value 15 1024 # tright
  set_value 17 917  # x
  set_value 18 4    # xsp
  set_value 19 178  # y
  set_value 20 4    # ysp
  panel_click $use
  import -window root "$folder/turret.png"

  panel_click $save
  answer_dialog '^Uložiť prostredie' moja.env
}
if [ -n "$shots" ]; then
  mkdir -p "$shots"
  cp "$folder/placed.png" "$folder/turret.png" "$shots/"
fi

arena=$folder/moja.env
[ -f "$arena" ] || { echo "the arena was not saved" >&2; cat "$folder/editor.log" >&2; exit 1; }
value() { tr -d '\r' < "$arena" | awk -v s="[$1]" -v k="$2" -F= '$0 == s {on = 1; next}
  /^\[/ {on = 0} on && $1 == k {print $2}'; }
[ "$(value 'ZK3 enviroment' name)" = 'Skusobna arena' ] || { echo "name not saved" >&2; exit 1; }
[ "$(value 'ZK3 enviroment' source)" = zem.zki ] || { echo "collection not saved" >&2; exit 1; }
[ "$(value sprite1 image)" = stena ] && [ "$(value sprite1 x)" = 800 ] ||
  { echo "the wall is not sprite1 at x 800" >&2; exit 1; }
[ "$(value sprite2 image)" = vez ] && [ "$(value funct2 active)" = 1 ] &&
  [ "$(value funct2 img)" = sip ] || { echo "the turret was not saved" >&2; exit 1; }
[ "$(value funct1 active)" = 0 ] || { echo "the wall got a function" >&2; exit 1; }

# "Ukonči" ends the editor.
panel_click 205 524
wait_for_end "$editor" ZK3EnvE
editor=

# The game plays it: the turret launches arrows with its sound.
sed -e "s|@ENV@|$arena|" > "$folder/zarkul.ini" <<'INI'
[Hrac1]
meno=Hráč 1
zbran1=Strela
zbran2=Pulz
zbran3=Štít
image=blue.zki
sound=sound.zks
[Hrac2]
meno=Hráč 2
zbran1=Strela
zbran2=Pulz
zbran3=Štít
image=green.zki
sound=sound.zks
[Settings]
sound=1
env=@ENV@
INI
printf '3200 - -\n16 - - x200\n' > "$folder/script.txt"
(cd "$folder" && ./zk3-sim --settings zarkul.ini --script script.txt --trace trace.csv) ||
  { echo "zk3-sim refused the arena" >&2; exit 1; }
grep -q 'envwave:kusa' "$folder/trace.csv" || { echo "the turret never fired" >&2; exit 1; }

# The game's settings window shows the arena's name: its name label looks exactly as for a
# hand-written arena of that name, and not as for the default arena.
name_label() { # $1: arena file; writes the label's picture to $2
  sed -i -e "s|^env=.*|env=$1|" "$folder/zarkul.ini"
  (cd "$folder" && QT_QPA_PLATFORM=xcb ALSOFT_DRIVERS=null exec ./zk3 >/dev/null 2>&1) &
  game=$!
  local id
  id=$(window '^Zarkul 3.7.4.be$')
  sleep 1
  import -window "$id" -crop 145x15+232+16 +repage "$2"
  kill "$game" 2>/dev/null || true
  wait "$game" 2>/dev/null || true
  game=
  for _ in $(seq 50); do
    xdotool search --onlyvisible --name '^Zarkul 3.7.4.be$' >/dev/null 2>&1 || break
    sleep 0.1
  done
}
printf '[ZK3 enviroment]\r\nname=Skusobna arena\r\n' > "$folder/ref.env"
name_label "$arena" "$folder/saved-name.png"
name_label "$folder/ref.env" "$folder/ref-name.png"
name_label "$folder/zem.env" "$folder/zem-name.png"
[ -z "$shots" ] || cp "$folder"/*-name.png "$shots/"
same() { [ "$(compare -metric AE "$1" "$2" null: 2>&1 || true)" = 0 ]; }
same "$folder/saved-name.png" "$folder/ref-name.png" ||
  { echo "the settings window does not show the arena's name" >&2; exit 1; }
! same "$folder/saved-name.png" "$folder/zem-name.png" ||
  { echo "the name label does not change with the arena" >&2; exit 1; }
echo "built an arena with the mouse, saved it, zk3-sim played it and zk3 shows its name"

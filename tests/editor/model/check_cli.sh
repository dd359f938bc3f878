#!/usr/bin/env bash
# ZK3EnvE --check with no display at all: every shipped arena of the program folder passes
# without a finding; every arena the tests keep gives the summary, then one finding a line,
# and exit status 1 exactly when one of them is an error (the game would fail).
# Usage: check_cli.sh <ZK3EnvE> <program folder> <source folder>
set -euo pipefail
editor=$1
bin=$2
src=$3
# The arenas name their collections by bare file names, opened from the working folder.
cd "$bin"
unset DISPLAY WAYLAND_DISPLAY
failed=0
fail() {
  echo "$1: $2" >&2
  failed=1
}
# Runs the check; sets $out and $status. $1: the arena; $2: the platform asked for (none, or
# one that cannot start without a display: the check must not need it).
check() {
  set +e
  if [ -z "$2" ]; then
    out=$(env -u QT_QPA_PLATFORM "$editor" --check "$1" 2>&1)
  else
    out=$(QT_QPA_PLATFORM=$2 "$editor" --check "$1" 2>&1)
  fi
  status=$?
  set -e
}

shipped=0
for arena in "$bin"/*.env; do
  shipped=$((shipped + 1))
  for platform in "" xcb; do
    check "$arena" "$platform"
    [ "$status" = 0 ] || fail "$arena" "exit status $status (platform '$platform'): $out"
    [ "$out" = "Hra prostredie otvorí. Nič ďalšie nechýba." ] ||
      fail "$arena" "findings (platform '$platform'): $out"
  done
done
[ "$shipped" -ge 2 ] || fail "$bin" "no shipped arenas"

tested=0
while IFS= read -r -d '' arena; do
  tested=$((tested + 1))
  check "$arena" ""
  case "$status" in
    0 | 1) ;;
    *) fail "$arena" "exit status $status: $out"; continue ;;
  esac
  summary=$(printf '%s\n' "$out" | head -1)
  case "$summary" in
    "Hra prostredie "*) ;;
    *) fail "$arena" "no summary first: $out" ;;
  esac
  errors=0
  while IFS= read -r line; do
    case "$line" in
      "Chyba: "*) errors=$((errors + 1)) ;;
      "Upozornenie: "*) ;;
      *) fail "$arena" "not a finding: $line" ;;
    esac
  done < <(printf '%s\n' "$out" | tail -n +2)
  want=0
  [ "$errors" = 0 ] || want=1
  [ "$status" = "$want" ] || fail "$arena" "exit status $status with $errors errors"
done < <(find "$src/fuzz" "$src/tests" -name '*.env' -print0)
[ "$tested" -ge 5 ] || fail "$src" "only $tested test arenas found"

[ "$failed" = 0 ] || exit 1
echo "checked $shipped shipped and $tested test arenas"

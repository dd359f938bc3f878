#!/usr/bin/env bash
# The full strength tables of the computer player: seeded tournaments of zk3-sim on both default
# arenas, each pairing over N matches (weapons drawn per match from the ten offered names, sides
# alternating), printed as a Markdown table.
# Usage: bench/tournament.sh [BUILD_DIR] [MATCHES] [SEED]
set -euo pipefail
build=${1:-build}
matches=${2:-200}
seed=${3:-1}
bin=$(cd "$build/bin" && pwd)
cd "$bin" # the arenas name their collections relative to the working folder

pairings=("3 idle" "3 baseline" "3 2" "2 1" "3 1" "3 3" "2 2" "1 1")
echo "| arena | A | B | A wins | B wins | draws | mean length | deaths within 60 s | deaths within 120 s |"
echo "|---|---|---|---|---|---|---|---|---|"
for env in zem.env veza.env; do
  for p in "${pairings[@]}"; do
    set -- $p
    line=$("$bin/zk3-sim" --tournament "$matches" --seed "$seed" --ai1 "$1" --ai2 "$2" \
      --env "$env" | grep '^vysledok')
    get() { sed -n "s/.* $1=\([0-9]*\).*/\1/p" <<< "$line"; }
    n=$(get zapasy)
    pct() { awk -v a="$1" -v n="$n" 'BEGIN { printf "%d (%.1f %%)", a, 100 * a / n }'; }
    mean=$(awk -v ms="$(get priemer_ms)" 'BEGIN { printf "%.1f s", ms / 1000 }')
    echo "| $env | $1 | $2 | $(pct "$(get A)") | $(pct "$(get B)") | $(pct "$(get remizy)") |" \
         "$mean | $(pct "$(get do60)") | $(pct "$(get do120)") |"
  done
done

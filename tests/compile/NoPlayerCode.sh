#!/bin/sh
# Usage: NoPlayerCode.sh PROGRAM LIBRARY
# Fails when PROGRAM holds any function LIBRARY defines (its global text symbols), that is, when
# the program links code of the library. Run by CTest on the coach program and the player's
# library; exits 77 (skipped) where nm is missing.
command -v nm >/dev/null 2>&1 || { echo "nm not found: skipped"; exit 77; }
program=$1
library=$2
scratch=$(mktemp -d) || exit 1
trap 'rm -rf "$scratch"' EXIT

nm --defined-only "$library" 2>/dev/null | awk '$2 == "T" { print $3 }' | sort -u >"$scratch/library"
nm --defined-only "$program" | awk '$2 == "T" || $2 == "t" { print $3 }' | sort -u >"$scratch/program"

# The lists must be real: the library's holds the player's world model, the program's the
# coach's wait for news (a stripped program or an empty library would prove nothing).
grep -q 'PlayerWorldModel' "$scratch/library" || { echo "no player symbols in $library"; exit 1; }
grep -q 'WorldModel21waitForNewInformation' "$scratch/program" ||
  { echo "no world model symbols in $program"; exit 1; }

comm -12 "$scratch/library" "$scratch/program" >"$scratch/both"
if [ -s "$scratch/both" ]; then
  echo "$program links code of $library:"
  if command -v c++filt >/dev/null 2>&1; then head -20 "$scratch/both" | c++filt; else head -20 "$scratch/both"; fi
  exit 1
fi
echo "$(wc -l <"$scratch/library") functions of $library, none in $program"

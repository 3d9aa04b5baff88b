#!/usr/bin/env bash
# Measures the season runner on fieldsim, on two cores (taskset -c 0,1 unless CORES says
# otherwise): the same season of PAIRS pairs (default 4: 16 matches) played with -j 1 and with
# -j 2, each from an empty folder, and prints
#   - the wall time of each run and the matches per hour;
#   - the ratio of -j 2's matches per hour to -j 1's (the goal: at least 1.7);
#   - the runner's own cost per match in the -j 1 run: its wall time less the time the matches
#     themselves took (server, teams and coach, from each try's timing.txt), per match, with and
#     without the validity check, against a match's own wall time (the goal: below 2%).
#
#   scripts/season-speed.sh [PAIRS] [BUILD]      (COMPRESS=true: each game log compressed once judged)
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
pairs=${1:-4}
build=$(cd "${2:-$root/build}" && pwd)
cores=${CORES:-0,1}
compress=${COMPRESS:-false}
[[ "$compress" =~ ^(true|false)$ ]] || { echo "COMPRESS must be true or false" >&2; exit 2; }
[[ "$pairs" =~ ^[1-9][0-9]*$ ]] || { echo "PAIRS must be a whole number of at least 1" >&2; exit 2; }
for program in season coach fieldsim match_stats match_report; do
  [ -x "$build/$program" ] || { echo "$build/$program is missing: build it first" >&2; exit 2; }
done

work=$(mktemp -d /tmp/season-speed-XXXXXX)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/season"
# The line-up season, with bounds no run of a few pairs reaches, so every pair is played.
sed -e "s|{season}/../../formations.conf|$root/formations.conf|" \
    -e 's/^elo1 = .*/elo1 = 5/' -e 's/^alpha = .*/alpha = 0.001/' -e 's/^beta = .*/beta = 0.001/' \
    -e "s/^\\[pairs\\]\$/[pairs]\\ncompress_logs = $compress/" \
    "$root/seasons/lineup-vs-default/season.toml" > "$work/season/season.toml"

run() {  # run JOBS: prints the wall seconds
  local jobs=$1 out="$work/out-$1" start end
  start=$(date +%s.%N)
  taskset -c "$cores" "$build/season" "$work/season" -o "$out" -j "$jobs" --max-pairs "$pairs" \
    > "$work/run-$jobs.log" 2>&1 || { cat "$work/run-$jobs.log" >&2; exit 1; }
  end=$(date +%s.%N)
  awk -v s="$start" -v e="$end" 'BEGIN { printf "%.3f\n", e - s }'
}

# The seconds the matches' own processes and their checks took, summed over every try.
sum_timing() {  # sum_timing OUT FIELD
  find "$1/matches" -name timing.txt -exec cat {} + |
    awk -v f="$2" '$1 == f { s += $2 } END { printf "%.3f\n", s }'
}

matches=$((4 * pairs))
wall1=$(run 1)
wall2=$(run 2)
match1=$(sum_timing "$work/out-1" match)
check1=$(sum_timing "$work/out-1" check)
tries1=$(find "$work/out-1/matches" -name verdict | wc -l)
awk -v m="$matches" -v t="$tries1" -v w1="$wall1" -v w2="$wall2" -v s="$match1" -v c="$check1" \
    -v cores="$cores" -v z="$compress" 'BEGIN {
  printf "season of %d matches (%d tries at -j 1) on cores %s, logs compressed: %s\n", m, t, cores, z
  printf "-j 1: %.1f s, %.0f matches per hour\n", w1, m * 3600 / w1
  printf "-j 2: %.1f s, %.0f matches per hour\n", w2, m * 3600 / w2
  printf "ratio -j 2 / -j 1: %.2f (goal: at least 1.7)\n", w1 / w2
  own = (w1 - s) / t; each = s / t
  printf "a match itself: %.3f s on average\n", each
  printf "runner cost per match: %.3f s, %.2f%% of a match (check and compression included; goal: below 2%%)\n", own, 100 * own / each
  printf "runner cost per match without the check: %.3f s, %.2f%% of a match (compression included)\n", (w1 - s - c) / t, 100 * (w1 - s - c) / t / each
}'

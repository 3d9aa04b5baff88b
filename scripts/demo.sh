#!/usr/bin/env bash
# Builds the coach and the bundled simulator, then plays a short match in synchronous mode
# between fieldsim and the online coach in demo-output/, and shows the line-up the coach chose
# (with its fitness), the match statistics, the same statistics counted again from the match's
# game log by match_stats, and where the files are.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
# Only what the build needs: the test command installs the rest.
"$root/scripts/install-deps.sh" build
# The same build folder as the test command; the tests are configured there once GoogleTest is
# installed (the test command installs it and turns them on).
tests=OFF
[ -f /usr/include/gtest/gtest.h ] && tests=ON
cmake -S . -B build -DCOACH_BUILD_TESTS="$tests" -DCOACH_BUILD_BENCH=ON >/dev/null
cmake --build build -j "$(nproc 2>/dev/null || echo 2)" --target coach fieldsim match_stats

# Ports of our own, so that the demo never meets a soccer server already running.
trainer_port=${DEMO_TRAINER_PORT:-16001}
coach_port=${DEMO_COACH_PORT:-16002}

out="$root/demo-output"
rm -rf "$out"
mkdir -p "$out"
cd "$out"
cp "$root/formations.conf" .
printf 'coach_port : %s\nolcoach_port : %s\n' "$trainer_port" "$coach_port" > server.conf
printf 'server_time_out : 3\n' > client.conf

echo "== fieldsim: a match of 2 x 1500 cycles, synchronous mode"
"$root/build/fieldsim" --coach-port "$trainer_port" --olcoach-port "$coach_port" --synch \
  --step 10 --half-cycles 1500 --kickoff-wait 300 --seed 7 --log match.log --game-log match.rcg > fieldsim.out 2>&1 &
sim=$!
trap 'kill "$sim" 2>/dev/null || true' EXIT
for _ in $(seq 50); do grep -q . fieldsim.out 2>/dev/null && break; sleep 0.1; done
head -1 fieldsim.out

echo "== coach: the online coach of Vorlaxa (log level 610: the line-up report)"
status=0
"$root/build/coach" -h 127.0.0.1 -p "$coach_port" -t Vorlaxa -y Other -s server.conf \
  -c client.conf -l 610 > coach.out 2> coach.err || status=$?
wait "$sim" || true
trap - EXIT
if [ "$status" -ne 0 ]; then
  echo "the coach ended with status $status:" >&2
  cat coach.err >&2
  exit "$status"
fi
tail -1 fieldsim.out

echo
echo "== The line-up the coach chose and sent at cycle 0"
grep '^Line-up:' coach.out
grep '^coachmsg:' coach.err

echo
echo "== The match statistics (one line appended to estatisticas.tsv)"
tail -1 estatisticas.tsv | awk -F'\t' '{
  printf "opponent %s, full state %s, cycles %d (%d play on)\n", $1, $2, $3, $4
  printf "ball in play in defence / centre / attack: %.1f%% / %.1f%% / %.1f%%\n", 100*$5, 100*$6, 100*$7
  printf "ball stopped in defence / centre / attack: %.1f%% / %.1f%% / %.1f%%\n", 100*$8, 100*$9, 100*$10
  printf "possession ours / neutral / theirs: %.1f%% / %.1f%% / %.1f%%\n", 100*$11, 100*$12, 100*$13
  printf "score %d : %d (difference %d)\n", $14, $15, $16 }'

echo
echo "== The same statistics counted from the match's game log (match_stats -s l match.rcg)"
"$root/build/match_stats" -s l match.rcg > from-log.tsv
if [ "$(cat from-log.tsv)" = "$(tail -1 estatisticas.tsv)" ]; then
  echo "equal to the line the coach counted live:"
else
  echo "differs from the line the coach counted live:" >&2
fi
cat from-log.tsv

echo
echo "== Files in $out"
echo "  estatisticas.tsv  the statistics line (tab-separated, one line per match)"
echo "  coach.out         the coach's standard output (line-up report, status lines)"
echo "  coach.err         the substitutions it sent"
echo "  match.log         fieldsim's log: one line per cycle with every position"
echo "  match.rcg         the match as a soccer server game log (ULG6), for match_stats"
echo "  from-log.tsv      the statistics line match_stats counted from match.rcg"

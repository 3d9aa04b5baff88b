#!/usr/bin/env bash
# Soak run of the coach under AddressSanitizer and UndefinedBehaviorSanitizer, against the
# bundled simulator in synchronous mode:
#   1. the online coach through a full-length match (two halves of 3000 cycles);
#   2. the trainer through a long direct-pass series (SOAK_SAMPLES samples per experiment,
#      300 by default, so 2700 samples), which ends by itself once the series has ended.
# For each run it reports the coach's exit status, its resident memory (VmRSS from /proc, read
# every 0.05 s while its loop runs) at the start, halfway, at the end and at its peak, and the
# time taken.
# Exits non-zero when a run fails, the memory grows by more than SOAK_RSS_GROWTH_KB (default
# 2048) over the second half of a run, or a sanitizer reports anything. Not part of the test
# command.
#
# Environment: SOAK_BUILD (build folder, default build-soak), SOAK_SAMPLES,
# SOAK_RSS_GROWTH_KB, SOAK_KEEP=1 keeps the scratch folder.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
build=${SOAK_BUILD:-build-soak}
series_samples=${SOAK_SAMPLES:-300}
growth_limit_kb=${SOAK_RSS_GROWTH_KB:-2048}

launcher=()
if command -v ccache >/dev/null 2>&1; then launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache); fi
echo "== build ($build, address and undefined behaviour sanitizers) =="
cmake -S . -B "$build" -DCOACH_SANITIZE=ON -DCOACH_BUILD_BENCH=OFF "${launcher[@]}" >/dev/null
cmake --build "$build" -j "$(nproc 2>/dev/null || echo 2)" --target coach fieldsim >/dev/null

# The smallest quarantine, so that the resident memory follows what the coach holds rather
# than the sanitizer's cache of freed blocks (256 MB by default); leaks are reported when the
# coach exits.
export ASAN_OPTIONS=${ASAN_OPTIONS:-quarantine_size_mb=1:detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

work=$(mktemp -d /tmp/soak.XXXXXX)
sim_pid=""
coach_pid=""
cleanup() {
  [ -n "$coach_pid" ] && kill "$coach_pid" 2>/dev/null || true
  [ -n "$sim_pid" ] && kill "$sim_pid" 2>/dev/null || true
  if [ "${SOAK_KEEP:-0}" = 1 ]; then echo "scratch folder kept: $work"; else rm -rf "$work"; fi
}
trap cleanup EXIT

# A UDP port on loopback that was free a moment ago.
free_port() {
  python3 -c 'import socket; s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'
}

rss_kb() {
  awk '/^VmRSS:/ { print $2 }' "/proc/$1/status" 2>/dev/null || true
}

failures=0
report=()

# soak NAME ROLE HALF_CYCLES [coach options...]: one run, ROLE trainer or coach.
soak() {
  local name=$1 role=$2 half=$3
  shift 3
  local dir=$work/$name
  mkdir -p "$dir"
  local coach_port olcoach_port
  coach_port=$(free_port)
  olcoach_port=$(free_port)
  while [ "$olcoach_port" = "$coach_port" ]; do olcoach_port=$(free_port); done
  "$root/$build/fieldsim" --quiet --synch --step 10 --kickoff-wait 300 --seed 7 \
    --half-cycles "$half" --coach-port "$coach_port" --olcoach-port "$olcoach_port" \
    >"$dir/sim.out" 2>&1 &
  sim_pid=$!
  sleep 0.5
  local port=$olcoach_port
  [ "$role" = trainer ] && port=$coach_port
  printf 'coach_port : %s\nsynch_mode : 1\n' "$coach_port" >"$dir/server.conf"
  printf 'server_time_out : 5\n' >"$dir/client.conf"

  echo "== $name =="
  local started=$SECONDS
  (cd "$dir" && exec "$root/$build/coach" -h 127.0.0.1 -p "$port" -s server.conf -c client.conf \
    -t Vorlaxa -y Other -f "$root/formations.conf" "$@" >out 2>err) &
  coach_pid=$!

  # Resident memory every 0.05 s while the loop runs: from the line-up chosen (or the first
  # sample finished) to the shutdown, before the leak check at exit adds its own. The trainer
  # is stopped once its series has ended.
  local marker='^End escalacao'
  [ "$role" = trainer ] && marker='^A 1/'
  local rss stopped=0
  local -a samples=()
  while true; do
    rss=$(rss_kb "$coach_pid")
    [ -z "$rss" ] && break  # ended (a zombie has no resident memory line)
    if [ "$stopped" = 0 ] && grep -q '^Shutting down coach' "$dir/out"; then stopped=1; fi
    if [ "$stopped" = 0 ] && { [ "${#samples[@]}" -gt 0 ] || grep -q "$marker" "$dir/out"; }; then
      samples+=("$rss")
    fi
    if [ "$role" = trainer ] && [ "$stopped" = 0 ] && grep -q '^Experiments ended' "$dir/out"; then
      # It ends the match and exits by itself; the signal only hurries a straggler.
      kill -TERM "$coach_pid" 2>/dev/null || true
      stopped=1
    fi
    sleep 0.05
  done
  local status=0
  wait "$coach_pid" || status=$?
  coach_pid=""
  kill "$sim_pid" 2>/dev/null || true
  wait "$sim_pid" 2>/dev/null || true
  sim_pid=""

  local n=${#samples[@]} start="?" middle="?" end="?" peak=0 v
  if [ "$n" -gt 0 ]; then
    start=${samples[0]}
    middle=${samples[$((n / 2))]}
    end=${samples[$((n - 1))]}
    for v in "${samples[@]}"; do [ "$v" -gt "$peak" ] && peak=$v; done
  fi
  local line
  line=$(printf '%s: exit %s, VmRSS start %s kB, halfway %s kB, end %s kB, peak %s kB (%s samples), %s s' \
    "$name" "$status" "$start" "$middle" "$end" "$peak" "$n" "$((SECONDS - started))")
  echo "$line"
  report+=("$line")
  if [ "$status" != 0 ]; then
    echo "$name: the coach exited with status $status"; failures=$((failures + 1))
  fi
  # The sanitizer's allocator warms up over the first part of a run; a leak keeps growing.
  if [ "$n" -lt 2 ] || [ $((end - middle)) -gt "$growth_limit_kb" ]; then
    echo "$name: resident memory grew by more than $growth_limit_kb kB over the second half"
    failures=$((failures + 1))
  fi
  if grep -q -E 'ERROR: (Address|Leak)Sanitizer|runtime error:' "$dir/err"; then
    echo "$name: the sanitizers reported:"; grep -E -A20 'ERROR: |runtime error:' "$dir/err" | head -60
    failures=$((failures + 1))
  fi
  case "$role" in
    coach)
      echo "  statistics: $(tail -n 1 "$dir/estatisticas.tsv" 2>/dev/null || echo none)" ;;
    trainer)
      echo "  blocks in the results file: $(grep -c '^valid samples' "$dir/results.data" 2>/dev/null || echo 0)," \
        "samples finished: $(grep -c -E '^[A-I] [0-9]+/' "$dir/out" || true)" ;;
  esac
}

soak match coach 3000
# Room for the whole series at about 35 cycles a sample, and some to spare.
soak series trainer $((series_samples * 9 * 25 + 2000)) -n "$series_samples" -q 1 -r results.data -e progress

echo "== summary =="
printf '%s\n' "${report[@]}"
exit $((failures > 0))

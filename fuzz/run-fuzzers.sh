#!/usr/bin/env bash
# Fuzzes every target of this folder for a given time each, with clang's libFuzzer,
# AddressSanitizer and UndefinedBehaviorSanitizer, starting from the corpus in fuzz/corpus/.
# New inputs stay in a scratch corpus; a crash leaves its input in fuzz-findings/ and makes the
# script exit non-zero. Copy a crash input into fuzz/corpus/<target>/ once it is fixed: every
# test run replays that folder.
#
#   fuzz/run-fuzzers.sh [SECONDS_PER_TARGET] [TARGET...]     (default 120 s, every target)
#
# JOBS=N runs N targets at once (default 1; each is one process), for a long campaign on a
# machine with cores to spare. Each target's log keeps the last LOG_LINES lines (3000).
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-120}
shift || true

if ! command -v clang++ >/dev/null 2>&1; then
  echo "installing: clang"
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq clang >/dev/null
fi

build=build-fuzz
CXX=clang++ cmake -S . -B "$build" -DCOACH_FUZZ=ON -DCOACH_SANITIZE=ON -DCOACH_BUILD_TESTS=OFF \
  -DCOACH_BUILD_BENCH=OFF >/dev/null

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for source in fuzz/fuzz_*.cpp; do targets+=("$(basename "$source" .cpp)"); done
fi
cmake --build "$build" -j "$(nproc 2>/dev/null || echo 2)" --target "${targets[@]}" >/dev/null

findings=fuzz-findings
mkdir -p "$findings"

# One target: its corpus copied into a scratch folder, the run's output in its log; a crash
# leaves the target's name in $findings/$target.failed.
fuzz_one() {
  local target=$1 corpus_name=${1#fuzz_} scratch
  scratch=$(mktemp -d)
  cp -r "fuzz/corpus/$corpus_name/." "$scratch/" 2>/dev/null || true
  rm -f "$findings/$target.failed"
  # Only the end of the run's output is kept (the crash report and the final statistics are
  # there): the code under test writes a warning for many a damaged input, and a long run
  # writes gigabytes of them.
  local status
  set +e
  "./$build/fuzz/$target" "$scratch" -max_total_time="$seconds" -max_len=16384 \
    -artifact_prefix="$findings/$target-" -print_final_stats=1 2>&1 |
    tail -n "${LOG_LINES:-3000}" >"$findings/$target.log"
  status=${PIPESTATUS[0]}
  set -e
  if [ "$status" -ne 0 ]; then
    touch "$findings/$target.failed"
    echo "== $target: ${seconds} s: CRASH: see $findings/$target.log and $findings/$target-*"
  else
    echo "== $target: ${seconds} s: $(grep -aE '^stat::number_of_executed_units' \
      "$findings/$target.log" || true)"
  fi
  rm -rf "$scratch"
}

jobs_at_once=${JOBS:-1}
running=0
for target in "${targets[@]}"; do
  fuzz_one "$target" &
  running=$((running + 1))
  if [ "$running" -ge "$jobs_at_once" ]; then
    wait -n || true
    running=$((running - 1))
  fi
done
wait || true

failed=()
for target in "${targets[@]}"; do
  [ -e "$findings/$target.failed" ] && failed+=("$target")
done

if [ ${#failed[@]} -gt 0 ]; then
  echo "crashes in: ${failed[*]}"
  exit 1
fi
echo "no crash in ${#targets[@]} targets"

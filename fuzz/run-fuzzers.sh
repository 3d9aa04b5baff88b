#!/usr/bin/env bash
# Fuzzes every target of this folder for a given time each, with clang's libFuzzer,
# AddressSanitizer and UndefinedBehaviorSanitizer, starting from the corpus in fuzz/corpus/.
# New inputs stay in a scratch corpus; a crash leaves its input in fuzz-findings/ and makes the
# script exit non-zero. Copy a crash input into fuzz/corpus/<target>/ once it is fixed: every
# test run replays that folder.
#
#   fuzz/run-fuzzers.sh [SECONDS_PER_TARGET] [TARGET...]     (default 120 s, every target)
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
failed=()
for target in "${targets[@]}"; do
  corpus_name=${target#fuzz_}
  scratch=$(mktemp -d)
  cp -r "fuzz/corpus/$corpus_name/." "$scratch/" 2>/dev/null || true
  echo "== $target: ${seconds} s"
  if ! "./$build/fuzz/$target" "$scratch" -max_total_time="$seconds" -max_len=16384 \
      -artifact_prefix="$findings/$target-" -print_final_stats=1 >"$findings/$target.log" 2>&1; then
    failed+=("$target")
    echo "   CRASH: see $findings/$target.log and $findings/$target-*"
  else
    grep -aE '^stat::number_of_executed_units' "$findings/$target.log" | sed 's/^/   /' || true
  fi
  rm -rf "$scratch"
done

if [ ${#failed[@]} -gt 0 ]; then
  echo "crashes in: ${failed[*]}"
  exit 1
fi
echo "no crash in ${#targets[@]} targets"

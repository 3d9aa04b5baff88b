#!/usr/bin/env bash
# Checks the formatting, then builds everything and runs every test: first under AddressSanitizer and
# UndefinedBehaviorSanitizer, then the thread tests under ThreadSanitizer, then the
# plain build (with the benchmarks, which are built but not run).
# Installs what a fresh Debian machine lacks. Exits non-zero on any failure.
set -euo pipefail
cd "$(dirname "$0")/.."

"$(dirname "$0")/install-deps.sh"

jobs=$(nproc 2>/dev/null || echo 2)
export CTEST_OUTPUT_ON_FAILURE=1

echo "== formatting =="
"$(dirname "$0")/check-format.sh"

echo "== sanitizer build (address, undefined) =="
cmake -S . -B build-asan -DCOACH_SANITIZE=ON -DCOACH_BUILD_BENCH=OFF >/dev/null
cmake --build build-asan -j "$jobs"
(cd build-asan && ctest -j "$jobs" --timeout 300)

echo "== thread sanitizer build (thread tests) =="
cmake -S . -B build-tsan -DCOACH_TSAN=ON -DCOACH_BUILD_BENCH=OFF >/dev/null
# Only the test binaries that hold a thread suite (a suite named ...Thread...), found from the
# sources, so that a new thread suite in any folder is built and run without editing this line.
thread_binaries=$(grep -rlE '^(TEST|TEST_F|TEST_P)\([A-Za-z0-9_]*Thread[A-Za-z0-9_]*,' tests \
  --include='*.cpp' | cut -d/ -f2 | sort -u | sed 's/^/test_/')
# shellcheck disable=SC2086  # one target a word
cmake --build build-tsan -j "$jobs" --target $thread_binaries
# ThreadSanitizer cannot map its shadow memory under the high address randomisation
# of recent kernels; run it without randomisation when setarch is available.
tsan_prefix=()
if command -v setarch >/dev/null 2>&1 && setarch "$(uname -m)" -R true 2>/dev/null; then
  tsan_prefix=(setarch "$(uname -m)" -R)
fi
(cd build-tsan && "${tsan_prefix[@]}" ctest -j "$jobs" -R Thread --no-tests=ignore --timeout 300)

echo "== plain build =="
cmake -S . -B build -DCOACH_BUILD_TESTS=ON >/dev/null  # the demo may have configured it without
cmake --build build -j "$jobs"
(cd build && ctest -j "$jobs" --timeout 300)

#!/usr/bin/env bash
# Builds the coach and the bundled simulator, then shows the coach's option summary and the
# start-up values it would run with as the online coach and as the trainer.
set -euo pipefail
cd "$(dirname "$0")/.."
"$(dirname "$0")/install-deps.sh"
cmake -S . -B build -DCOACH_BUILD_BENCH=OFF >/dev/null
cmake --build build -j "$(nproc 2>/dev/null || echo 2)" --target coach fieldsim
echo "== build/coach -help"
./build/coach -help
echo "== build/coach -i 1 (online coach)"
./build/coach -i 1 -t Vorlaxa -y Other -p 6002
echo "== build/coach -i 1 (trainer)"
./build/coach -i 1 -t Vorlaxa -y Other -p 6001

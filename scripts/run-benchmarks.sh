#!/usr/bin/env bash
# Runs the benchmarks of a build and leaves their results in bench-results/ under the repository:
#   coach_bench.json, fieldsim_bench.json  the micro benchmarks and the simulator's throughput,
#                                          as Google Benchmark's JSON (written by the programs);
#   coach_bench.txt, fieldsim_bench.txt    the same runs as printed on the console;
#   throughput.txt                         bench/system/throughput's table (with --throughput).
# The programs write bench-results/PROGRAM.json by themselves wherever they run; this script runs
# them from the repository's root so that every result lands in one folder.
#
#   scripts/run-benchmarks.sh [--throughput] [BUILD_DIR] [-- BENCHMARK_FLAGS...]
#     BUILD_DIR defaults to build; flags after -- go to both Google Benchmark programs
#     (e.g. -- --benchmark_filter=SeeGlobal --benchmark_repetitions=5).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
throughput=0
build="$root/build"
while [ $# -gt 0 ]; do
  case "$1" in
    --throughput) throughput=1; shift ;;
    --) shift; break ;;
    *) build=$1; shift ;;
  esac
done
build=$(cd "$build" && pwd)
results="$root/bench-results"
mkdir -p "$results"
cd "$root"

ran=0
for program in coach_bench fieldsim_bench; do
  if [ ! -x "$build/$program" ]; then
    echo "run-benchmarks: $build/$program is missing (configure with -DCOACH_BUILD_BENCH=ON)" >&2
    continue
  fi
  "$build/$program" "$@" | tee "$results/$program.txt"
  ran=1
done
if [ "$throughput" = 1 ]; then
  OUT="$results/throughput.txt" "$root/bench/system/throughput" "$build"
  ran=1
fi
if [ "$ran" = 0 ]; then
  exit 2
fi
echo "run-benchmarks: results in $results" >&2

#!/usr/bin/env bash
# Installs, with apt-get, what is missing of one of two sets:
#   scripts/install-deps.sh build   what building the programs needs (the demo installs this)
#   scripts/install-deps.sh         the build set and what the tests, the benchmarks and the
#                                   split-series scripts need (the test command installs this)
set -euo pipefail
set_name=${1:-all}
case "$set_name" in
  build | all) ;;
  *)
    echo "usage: $0 [build]" >&2
    exit 2
    ;;
esac
missing=()
# The build set: the compiler, CMake and the libraries the programs link or include.
command -v cmake >/dev/null 2>&1 || missing+=(cmake)
command -v make >/dev/null 2>&1 || missing+=(make)
command -v g++ >/dev/null 2>&1 || missing+=(g++)
[ -f /usr/include/zlib.h ] || missing+=(zlib1g-dev)  # match_stats: compressed game logs
[ -f /usr/include/toml++/toml.h ] || missing+=(libtomlplusplus-dev)  # files written by hand (scenarios, seasons)
[ -f /usr/include/nlohmann/json.hpp ] || missing+=(nlohmann-json3-dev)  # JSON game logs, provenance records
if [ "$set_name" = all ]; then
  # The test set.
  command -v clang-format >/dev/null 2>&1 || missing+=(clang-format)  # scripts/check-format.sh
  [ -f /usr/include/gtest/gtest.h ] || missing+=(libgtest-dev)
  [ -f /usr/include/benchmark/benchmark.h ] || missing+=(libbenchmark-dev)
  command -v parallel >/dev/null 2>&1 || missing+=(parallel)  # scripts/parallel-series.sh
  [ -x /usr/bin/time ] || missing+=(time)  # bench/system/throughput: the processes' processor times
  # tests/series: a single-node Slurm cluster and a loopback ssh server of the tests' own
  [ -x /usr/sbin/slurmctld ] || missing+=(slurmctld)
  [ -x /usr/sbin/slurmd ] || missing+=(slurmd)
  command -v sbatch >/dev/null 2>&1 || missing+=(slurm-client)
  [ -x /usr/sbin/munged ] || missing+=(munge)
  [ -x /usr/sbin/sshd ] || missing+=(openssh-server)
  command -v ssh >/dev/null 2>&1 || missing+=(openssh-client)
fi
if [ ${#missing[@]} -gt 0 ]; then
  echo "installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq "${missing[@]}"
fi

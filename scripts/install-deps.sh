#!/usr/bin/env bash
# Installs the build and test tools with apt-get when they are missing.
set -euo pipefail
missing=()
command -v cmake >/dev/null 2>&1 || missing+=(cmake)
command -v make >/dev/null 2>&1 || missing+=(make)
command -v g++ >/dev/null 2>&1 || missing+=(g++)
command -v clang-format >/dev/null 2>&1 || missing+=(clang-format)
[ -f /usr/include/gtest/gtest.h ] || missing+=(libgtest-dev)
[ -f /usr/include/benchmark/benchmark.h ] || missing+=(libbenchmark-dev)
[ -f /usr/include/zlib.h ] || missing+=(zlib1g-dev)  # match_stats: compressed game logs
[ -f /usr/include/toml++/toml.h ] || missing+=(libtomlplusplus-dev)  # files written by hand (scenarios, seasons)
[ -f /usr/include/nlohmann/json.hpp ] || missing+=(nlohmann-json3-dev)  # JSON game logs, provenance records
command -v parallel >/dev/null 2>&1 || missing+=(parallel)  # scripts/parallel-series.sh
[ -x /usr/bin/time ] || missing+=(time)  # bench/system/throughput: the processes' processor times
# tests/series: a single-node Slurm cluster and a loopback ssh server of the tests' own
[ -x /usr/sbin/slurmctld ] || missing+=(slurmctld)
[ -x /usr/sbin/slurmd ] || missing+=(slurmd)
command -v sbatch >/dev/null 2>&1 || missing+=(slurm-client)
[ -x /usr/sbin/munged ] || missing+=(munge)
[ -x /usr/sbin/sshd ] || missing+=(openssh-server)
command -v ssh >/dev/null 2>&1 || missing+=(openssh-client)
if [ ${#missing[@]} -gt 0 ]; then
  echo "installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq "${missing[@]}"
fi

#!/usr/bin/env bash
# Runs the laboratory's series as independent pairs of a simulator (build/fieldsim) and a
# trainer (build/coach -x KEY), K at a time, with GNU parallel; then merges the result blocks
# into one results file in series order and draws the series with build/lab_report.
#
#   scripts/parallel-series.sh [-n SAMPLES] [-j K] [-o FOLDER] [-x KEYS] [-S SCENARIO]...
#                              [-H HOSTSFILE] [-b BUILD]
#
#   -n SAMPLES   samples per experiment (default 1000)
#   -j K         pairs at a time (default: the number of cores here; with -H, what each login
#                line of the hosts file says, N/ before it, else the host's number of cores)
#   -o FOLDER    output folder (default series-out); one sub-folder per experiment
#   -x KEYS      experiments to run, by letter and scenario name (ACE, AC,shot-on-goal); default:
#                the coach's own choice (the whole direct-pass series, or the scenarios of -S)
#   -S SCENARIO  a trainer scenario file (repeatable): the series holds its scenario, named by
#                the scenario's name; every pair reads the files, so give paths every machine sees
#   -H HOSTSFILE spread the pairs over the machines of this file (GNU parallel's
#                --sshloginfile: one ssh login per line, N/ before it for N pairs at a time
#                there, ":" for this machine). Every machine needs perl, GNU parallel, ssh
#                without a password or a question (known host key), the project built at the
#                same path, and FOLDER at the same path (a shared file system); each pair runs
#                wholly on one machine, on loopback.
#   -b BUILD     the build folder with coach, fieldsim and lab_report (default build)
#
# The experiments are those the coach lists for these options (coach -L 1): their keys, a
# letter or a scenario's name, name the pairs. Each pair runs in FOLDER/<key>/ on free ports of
# its own and leaves there results.data and its records (results.data.provenance.jsonl, and for
# a scenario results.data.samples.jsonl), progress and pair.log (both programs' output);
# FOLDER/logs/<key>.log is what the pair printed, gathered on this machine. A line reports
# progress as each pair ends (experiments done, samples per second, the expected time left). A
# pair that fails is reported with its letter and a log that exists; a rerun redoes only the
# experiments whose result block is missing.
# When all the chosen blocks are there: FOLDER/experiment_results.data (with the blocks' records
# in FOLDER/experiment_results.data.provenance.jsonl and .samples.jsonl) and FOLDER/series.svg.
#
# The same script runs one pair:
#   scripts/parallel-series.sh --pair KEY SAMPLES FOLDER BUILD [SCENARIO...]
# lists the keys the coach chooses, one a line (SELECTION may be empty: the coach's default):
#   scripts/parallel-series.sh --keys BUILD SELECTION [SCENARIO...]
# writes one progress line: scripts/parallel-series.sh --progress DONE TOTAL SAMPLES SECONDS
# and tells whether a results file holds an experiment's whole block (status 0):
#   scripts/parallel-series.sh --has-block RESULTS_FILE KEY
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
self="$root/scripts/parallel-series.sh"

# The keys of the series' experiments: one capital letter (the direct-pass series) or a
# scenario's name, which also names a folder.
key_pattern='^([A-Z]|[a-z][a-z0-9_-]{0,63})$'

# A results file holds the complete block of `key` (or its given-up line), and nothing cut
# short: the merge step accepts it.
has_block() {
  local file=$1 key=$2 check status=0 title
  [ -f "$file" ] || return 1
  [[ "$key" =~ $key_pattern ]] || return 1
  if [[ "$key" =~ ^[A-Z]$ ]]; then title="na POS: ${key}"; else title="^Scenario: ${key}"; fi
  grep -qE "${title}(\$|$(printf '\t'))" "$file" || return 1
  check=$(mktemp)
  "$root/scripts/merge-results.sh" "$check" "$file" 2>/dev/null || status=1
  rm -f "$check" "$check.provenance.jsonl" "$check.samples.jsonl"
  return $status
}

# The keys the coach runs for a selection (empty: its default) and these scenario files, one a
# line, in series order; the coach refuses a selection naming what the series lacks.
series_keys() {
  local build=$1 selection=$2
  shift 2
  local args=(-L 1 -f "$root/formations.conf") file listing status=0
  for file in "$@"; do args+=(-S "$file"); done
  [ -z "$selection" ] || args+=(-x "$selection")
  listing=$(cd "${TMPDIR:-/tmp}" && "$build/coach" "${args[@]}" 2>&1) || status=$?
  if [ "$status" -ne 0 ]; then
    printf '%s\n' "$listing" | grep -v '^Experiment Loader' >&2
    return 1
  fi
  printf '%s\n' "$listing" | awk -F'\t' 'NF >= 2 && $1 ~ /^([A-Z]|[a-z][a-z0-9_-]*)$/ { print $1 }'
}

# The simulator's seed of a pair: by its letter as before, by a checksum of a scenario's name.
pair_seed() {
  local key=$1
  if [[ "$key" =~ ^[A-Z]$ ]]; then
    echo $((1000 + $(printf '%d' "'$key")))
  else
    echo $((2000 + $(printf '%s' "$key" | cksum | cut -d' ' -f1) % 100000))
  fi
}

# ---------------------------------------------------------------------------------- one pair
run_pair() {
  local letter=$1 samples=$2 out=$3 build=$4
  shift 4
  local scenario_args=() file
  for file in "$@"; do scenario_args+=(-S "$file"); done
  [[ "$letter" =~ $key_pattern ]] || { echo "$letter: not a key of the series" >&2; return 1; }
  local dir="$out/$letter"
  mkdir -p "$dir"
  local log="$dir/pair.log"
  rm -f "$dir/results.data" "$dir/results.data.provenance.jsonl" "$dir/results.data.samples.jsonl" \
    "$dir/progress"
  : > "$log"

  # Free ports: the simulator binds its two ports itself; a port taken meanwhile ends it at once
  # ("cannot bind"), and another pair of ports is tried.
  local port sim_pid=""
  for _ in $(seq 1 20); do
    port=$((20000 + (RANDOM % 20000) * 2))
    : > "$dir/fieldsim.out"  # there before the simulator starts, for the checks below
    "$build/fieldsim" --synch --step 10 --half-cycles 1000000 --kickoff-wait 0 \
      --seed "$(pair_seed "$letter")" \
      --coach-port "$port" --olcoach-port $((port + 1)) > "$dir/fieldsim.out" 2>&1 &
    sim_pid=$!
    for _ in $(seq 1 50); do
      if grep -q "trainer port" "$dir/fieldsim.out" || ! kill -0 "$sim_pid" 2>/dev/null; then break; fi
      sleep 0.1
    done
    if grep -q "trainer port" "$dir/fieldsim.out"; then break; fi
    wait "$sim_pid" 2>/dev/null || true
    sim_pid=""
  done
  if [ -z "$sim_pid" ]; then
    cat "$dir/fieldsim.out" >> "$log"
    echo "$letter: FAILED, the simulator found no free ports; log: $log"
    return 1
  fi

  printf 'coach_port : %d\nolcoach_port : %d\nsynch_mode : 1\n' "$port" $((port + 1)) > "$dir/server.conf"
  local status=0 started=$SECONDS
  (cd "$dir" && "$build/coach" -h 127.0.0.1 -p "$port" -s server.conf -t Vorlaxa -y Other \
     -f "$root/formations.conf" -n "$samples" -x "$letter" "${scenario_args[@]}" -q 1 -w 1 \
     -r results.data -e progress) >> "$log" 2>&1 || status=$?

  # The trainer has ended the match (or failed): the simulator has nothing left to do, and is
  # ended here rather than after its closing half second of listening.
  kill "$sim_pid" 2>/dev/null || true
  wait "$sim_pid" 2>/dev/null || true
  cat "$dir/fieldsim.out" >> "$log"

  if [ "$status" -ne 0 ] || ! has_block "$dir/results.data" "$letter"; then
    echo "$letter: FAILED (trainer status $status); log: $log"
    return 1
  fi
  echo "$letter: done in $((SECONDS - started)) s"
}

# One line of progress: experiments done out of the total, samples per second so far, and the
# time the rest should take at that rate.
progress_line() {
  local done=$1 total=$2 samples=$3 seconds=$4 left=""
  [ "$seconds" -gt 0 ] || seconds=1
  if [ "$done" -gt 0 ]; then
    left=$(( (total - done) * seconds / done ))
    left="about $((left / 60)) min $((left % 60)) s left"
  else
    left="time left not known yet"
  fi
  awk -v d="$done" -v t="$total" -v n="$samples" -v s="$seconds" -v l="$left" \
    'BEGIN { printf "progress: %d/%d experiments done, %.1f samples/s, %s\n", d, t, d * n / s, l }'
}

if [ "${1:-}" = "--has-block" ]; then
  [ $# -eq 3 ] || { echo "usage: $0 --has-block RESULTS_FILE LETTER" >&2; exit 2; }
  has_block "$2" "$3"
  exit
fi

if [ "${1:-}" = "--progress" ]; then
  [ $# -eq 5 ] || { echo "usage: $0 --progress DONE TOTAL SAMPLES SECONDS" >&2; exit 2; }
  progress_line "$2" "$3" "$4" "$5"
  exit 0
fi

if [ "${1:-}" = "--pair" ]; then
  [ $# -ge 5 ] || { echo "usage: $0 --pair KEY SAMPLES FOLDER BUILD [SCENARIO...]" >&2; exit 2; }
  shift
  run_pair "$@"
  exit $?
fi

if [ "${1:-}" = "--keys" ]; then
  [ $# -ge 3 ] || { echo "usage: $0 --keys BUILD SELECTION [SCENARIO...]" >&2; exit 2; }
  shift
  series_keys "$@"
  exit $?
fi

# ---------------------------------------------------------------------------------- the series
samples=1000
jobs=""
out=series-out
letters=""
scenarios=()
hosts=""
build="$root/build"
usage() { sed -n '2,42p' "$self" | sed 's/^# \{0,1\}//' >&2; exit 2; }
while getopts "n:j:o:x:S:H:b:h" opt; do
  case $opt in
    n) samples=$OPTARG ;;
    j) jobs=$OPTARG ;;
    o) out=$OPTARG ;;
    x) letters=$OPTARG ;;
    S) scenarios+=("$OPTARG") ;;
    H) hosts=$OPTARG ;;
    b) build=$OPTARG ;;
    *) usage ;;
  esac
done
[ $OPTIND -gt $# ] || usage
[[ "$samples" =~ ^[1-9][0-9]*$ ]] || { echo "-n needs a whole number of at least 1" >&2; exit 2; }
[ -z "$jobs" ] || [[ "$jobs" =~ ^[1-9][0-9]*$ ]] || { echo "-j needs a whole number of at least 1" >&2; exit 2; }
[ -z "$hosts" ] || [ -r "$hosts" ] || { echo "cannot read the hosts file $hosts" >&2; exit 2; }
build=$(cd "$build" 2>/dev/null && pwd) || { echo "no build folder $build" >&2; exit 2; }
for program in coach fieldsim lab_report; do
  [ -x "$build/$program" ] || { echo "$build/$program is missing: build it first" >&2; exit 2; }
done
# Every pair reads the scenario files by the same absolute path.
for k in "${!scenarios[@]}"; do
  file=${scenarios[k]}
  [ -r "$file" ] || { echo "cannot read the scenario file $file" >&2; exit 2; }
  scenarios[k]=$(cd "$(dirname "$file")" && pwd)/$(basename "$file")
done
# The series' experiments as the coach lists them: a malformed scenario or an unknown key stops
# the series here, before anything runs.
keys=$(series_keys "$build" "$letters" "${scenarios[@]}") || exit 2
[ -n "$keys" ] || { echo "the coach lists no experiment to run" >&2; exit 2; }

if ! command -v parallel > /dev/null 2>&1; then
  echo "installing: parallel"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq parallel
fi

mkdir -p "$out"
out=$(cd "$out" && pwd)  # the pairs may run elsewhere: they get the absolute path

chosen=()
missing=()
for letter in $keys; do
  chosen+=("$letter")
  has_block "$out/$letter/results.data" "$letter" || missing+=("$letter")
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "every chosen experiment has its result block; nothing to run"
else
  where=()
  # With a hosts file each login line says how many pairs run there (N/); a count given here
  # would override them all.
  if [ -n "$hosts" ]; then
    where=(--sshloginfile "$hosts")
    [ -z "$jobs" ] || where+=(--jobs "$jobs")
    echo "running ${missing[*]}: $samples samples each, on the machines of $hosts"
  else
    [ -n "$jobs" ] || jobs=$(nproc)
    where=(--jobs "$jobs")
    echo "running ${missing[*]}: $samples samples each, $jobs pairs at a time"
  fi
  mkdir -p "$out/logs"
  for letter in "${missing[@]}"; do : > "$out/logs/$letter.log"; done
  # Every line a pair prints, wherever it ran, comes back here tagged with its letter and goes
  # to logs/LETTER.log, so a pair that could not even write its pair.log leaves a log; its last
  # line comes as it ends and is followed by a progress line.
  started=$SECONDS
  done_count=0
  parallel --will-cite --line-buffer --joblog "$out/joblog" "${where[@]}" --tag \
    "$self" --pair {} "$samples" "$out" "$build" "${scenarios[@]}" ::: "${missing[@]}" 2>&1 |
    while IFS= read -r line; do
      echo "$line"
      letter=${line%%$'\t'*}
      [[ "$letter" =~ $key_pattern ]] || continue
      echo "${line#*$'\t'}" >> "$out/logs/$letter.log"
      if [[ "$line" == "$letter"$'\t'"$letter: done in "* ]]; then
        done_count=$((done_count + 1))
        progress_line "$done_count" "${#missing[@]}" "$samples" $((SECONDS - started))
      fi
    done || true
fi

# The log of a failed pair that exists: its pair.log when the pair got that far, else what GNU
# parallel gathered of its output here.
log_of() {
  local dir="$out/$1"
  if [ -f "$dir/pair.log" ] && [ -s "$dir/pair.log" ]; then echo "$dir/pair.log"
  elif [ -f "$out/logs/$1.log" ]; then echo "$out/logs/$1.log"
  else echo "$out/joblog"
  fi
}

failed=()
files=()
for letter in "${chosen[@]}"; do
  if has_block "$out/$letter/results.data" "$letter"; then
    files+=("$out/$letter/results.data")
  else
    failed+=("$letter")
    echo "experiment $letter failed; log: $(log_of "$letter")" >&2
  fi
done
if [ ${#failed[@]} -gt 0 ]; then
  echo "missing: ${failed[*]}; run the same command again to redo only those" >&2
  exit 1
fi

"$root/scripts/merge-results.sh" "$out/experiment_results.data" "${files[@]}"
"$build/lab_report" "$out/experiment_results.data" "$out/series.svg"
echo "results: $out/experiment_results.data; chart: $out/series.svg"

#!/usr/bin/env bash
# Runs the laboratory's series on a Slurm cluster: one job-array task per experiment (a pair of
# build/fieldsim and build/coach -x KEY, as scripts/parallel-series.sh --pair runs it), then
# a merge-and-report job that runs only when every task succeeded (afterok): it merges the
# blocks in series order into FOLDER/experiment_results.data and draws FOLDER/series.svg.
#
#   scripts/slurm-series.sh [-n SAMPLES] [-c CPUS] [-o FOLDER] [-x KEYS] [-S SCENARIO]...
#                           [-b BUILD] [-- SBATCH_OPTIONS...]
#   scripts/slurm-series.sh -r [-o FOLDER] [-x KEYS] [-S SCENARIO]...   what is done, missing
#
#   -n SAMPLES   samples per experiment (default 1000)
#   -c CPUS      CPUs per task (default 1: a pair uses less than one core)
#   -o FOLDER    output folder (default series-out)
#   -x KEYS      experiments to run, by letter and scenario name (ACE, AC,shot-on-goal); default:
#                the coach's own choice (the whole direct-pass series, or the scenarios of -S);
#                only those without their result block are submitted
#   -S SCENARIO  a trainer scenario file (repeatable), on a file system every node sees
#   -b BUILD     the build folder with coach, fieldsim and lab_report (default build)
#   -r           report: each chosen experiment done, or missing with its log; the command that
#                submits the missing ones; status 1 while one is missing
#   options after -- go to both sbatch calls (a partition, a time limit, an account)
#
# Works from any folder. The checkout, the build and FOLDER must be on a file system every node
# sees at the same path. The experiments are those the coach lists for these options (their
# keys: a letter, or a scenario's name). Task i of the array runs the i-th key submitted (the
# batch file FOLDER/slurm/series-task.sbatch lists them); its output goes to FOLDER/logs/KEY.log
# and the pair's to FOLDER/KEY/pair.log; FOLDER/progress.log gets a line as each task ends
# (experiments done, samples per second, expected time left) and the name and log of each
# task that failed. A task that fails leaves the merge job waiting for nothing: Slurm cancels it
# (--kill-on-invalid-dep), and nothing is merged. Running the same command again submits only
# the experiments whose block is missing.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
self="$root/scripts/slurm-series.sh"
pairs="$root/scripts/parallel-series.sh"

# Whether FOLDER/LETTER holds the complete block of LETTER (parallel-series.sh's own check).
has_block() { "$pairs" --has-block "$1/$2/results.data" "$2"; }

# The log of a task that exists: the pair's log when the pair got that far, else the task's.
log_of() {
  local out=$1 letter=$2
  if [ -f "$out/$letter/pair.log" ] && [ -s "$out/$letter/pair.log" ]; then
    echo "$out/$letter/pair.log"
  elif [ -f "$out/logs/$letter.log" ]; then
    echo "$out/logs/$letter.log"
  else
    echo "$out/slurm (no log: the task never started)"
  fi
}

# ------------------------------------------------------------------ one task (on a node)
if [ "${1:-}" = "--task" ]; then
  # --task KEYS SAMPLES FOLDER BUILD SUBMITTED_AT [SCENARIO...]: KEYS separated by commas; the
  # array task's key is the SLURM_ARRAY_TASK_ID-th of them.
  [ $# -ge 6 ] || { echo "usage: $0 --task KEYS SAMPLES FOLDER BUILD SUBMITTED_AT [SCENARIO...]" >&2; exit 2; }
  samples=$3 out=$4 build=$5 submitted=$6
  IFS=, read -r -a keys <<< "$2"
  shift 6
  letter=${keys[${SLURM_ARRAY_TASK_ID:?not an array task}]}
  exec >> "$out/logs/$letter.log" 2>&1
  echo "task $SLURM_ARRAY_TASK_ID of job ${SLURM_ARRAY_JOB_ID:-?} on $(hostname): experiment $letter"
  status=0
  "$pairs" --pair "$letter" "$samples" "$out" "$build" "$@" || status=$?
  if [ "$status" -ne 0 ]; then
    echo "$letter: FAILED (status $status); log: $(log_of "$out" "$letter")" | tee -a "$out/progress.log"
    exit "$status"
  fi
  done_count=0
  for key in "${keys[@]}"; do
    if has_block "$out" "$key"; then done_count=$((done_count + 1)); fi
  done
  # One line, written with one append, so that the lines of tasks ending together stay whole.
  line="$letter: done; $("$pairs" --progress "$done_count" "${#keys[@]}" "$samples" \
    $(($(date +%s) - submitted)))"
  echo "$line" | tee -a "$out/progress.log"
  exit 0
fi

# ------------------------------------------------------------------ the merge job
if [ "${1:-}" = "--merge" ]; then
  [ $# -eq 4 ] || { echo "usage: $0 --merge KEYS FOLDER BUILD" >&2; exit 2; }
  out=$3 build=$4
  IFS=, read -r -a keys <<< "$2"
  files=()
  for letter in "${keys[@]}"; do
    if ! has_block "$out" "$letter"; then
      echo "experiment $letter has no result block; log: $(log_of "$out" "$letter")" >&2
      exit 1
    fi
    files+=("$out/$letter/results.data")
  done
  "$root/scripts/merge-results.sh" "$out/experiment_results.data" "${files[@]}"
  "$build/lab_report" "$out/experiment_results.data" "$out/series.svg"
  echo "results: $out/experiment_results.data; chart: $out/series.svg" | tee -a "$out/progress.log"
  exit 0
fi

# ------------------------------------------------------------------ submission
samples=1000
cpus=1
out=series-out
letters=""
scenarios=()
build="$root/build"
report=false
usage() { sed -n '2,31p' "$self" | sed 's/^# \{0,1\}//' >&2; exit 2; }
while getopts "n:c:o:x:S:b:rh" opt; do
  case $opt in
    n) samples=$OPTARG ;;
    c) cpus=$OPTARG ;;
    o) out=$OPTARG ;;
    x) letters=$OPTARG ;;
    S) scenarios+=("$OPTARG") ;;
    b) build=$OPTARG ;;
    r) report=true ;;
    *) usage ;;
  esac
done
shift $((OPTIND - 1))
[ $# -eq 0 ] || [ "$1" = "--" ] || usage
[ $# -eq 0 ] || shift
sbatch_options=("$@")
[[ "$samples" =~ ^[1-9][0-9]*$ ]] || { echo "-n needs a whole number of at least 1" >&2; exit 2; }
[[ "$cpus" =~ ^[1-9][0-9]*$ ]] || { echo "-c needs a whole number of at least 1" >&2; exit 2; }
build=$(cd "$build" 2>/dev/null && pwd) || { echo "no build folder $build" >&2; exit 2; }
[ -x "$build/coach" ] || { echo "$build/coach is missing: build it first" >&2; exit 2; }
for k in "${!scenarios[@]}"; do
  file=${scenarios[k]}
  [ -r "$file" ] || { echo "cannot read the scenario file $file" >&2; exit 2; }
  scenarios[k]=$(cd "$(dirname "$file")" && pwd)/$(basename "$file")
done

mkdir -p "$out"
out=$(cd "$out" && pwd)
# The series' experiments as the coach lists them (keys separated by commas from here on).
listed=$("$pairs" --keys "$build" "$letters" "${scenarios[@]}") || exit 2
[ -n "$listed" ] || { echo "the coach lists no experiment to run" >&2; exit 2; }
chosen=$(printf '%s\n' "$listed" | paste -sd, -)
missing=""
for key in $listed; do
  has_block "$out" "$key" || missing+=${missing:+,}$key
done
scenario_options=""
for file in "${scenarios[@]}"; do scenario_options+=" -S $(printf '%q' "$file")"; done
again="$self -n $samples -c $cpus -o $out -x $chosen$scenario_options -b ${build}"

if $report; then
  for letter in $listed; do
    if [[ ",$missing," == *",$letter,"* ]]; then
      echo "$letter: missing; log: $(log_of "$out" "$letter")"
    else
      echo "$letter: done"
    fi
  done
  # The command of the last submission, with its sample count, when there was one.
  [ ! -f "$out/slurm/again" ] || again=$(cat "$out/slurm/again")
  if [ -n "$missing" ]; then
    echo "to submit the missing experiments ($missing): $again"
    exit 1
  fi
  exit 0
fi

for program in coach fieldsim lab_report; do
  [ -x "$build/$program" ] || { echo "$build/$program is missing: build it first" >&2; exit 2; }
done
# A missing configuration makes Slurm's clients retry for a minute before they fail.
conf=${SLURM_CONF:-/etc/slurm/slurm.conf}
[ -r "$conf" ] || { echo "no Slurm configuration at $conf (set SLURM_CONF)" >&2; exit 2; }
command -v sbatch > /dev/null 2>&1 || { echo "sbatch is missing: no Slurm client here" >&2; exit 2; }

if [ -z "$missing" ]; then
  echo "every chosen experiment has its result block; merging here"
  exec "$self" --merge "$chosen" "$out" "$build"
fi

mkdir -p "$out/slurm" "$out/logs"
echo "$again" > "$out/slurm/again"
IFS=, read -r -a missing_keys <<< "$missing"
for key in "${missing_keys[@]}"; do rm -f "$out/logs/$key.log"; done
rm -f "$out/experiment_results.data" "$out/series.svg"
submitted=$(date +%s)

task="$out/slurm/series-task.sbatch"
cat > "$task" <<EOF
#!/bin/bash
#SBATCH --job-name=series-task
#SBATCH --ntasks=1
#SBATCH --cpus-per-task=$cpus
#SBATCH --output=$out/slurm/task-%A_%a.out
# Task i runs the i-th experiment of $missing.
exec "$self" --task "$missing" "$samples" "$out" "$build" "$submitted"$scenario_options
EOF
merge="$out/slurm/series-merge.sbatch"
cat > "$merge" <<EOF
#!/bin/bash
#SBATCH --job-name=series-merge
#SBATCH --ntasks=1
#SBATCH --output=$out/slurm/merge-%j.out
exec "$self" --merge "$chosen" "$out" "$build"
EOF

array=$(sbatch --parsable --array=0-$((${#missing_keys[@]} - 1)) --chdir="$out" "${sbatch_options[@]}" \
  "$task")
array=${array%%;*}
merge_job=$(sbatch --parsable --dependency=afterok:"$array" --kill-on-invalid-dep=yes \
  --chdir="$out" "${sbatch_options[@]}" "$merge")
merge_job=${merge_job%%;*}

echo "submitted experiments $missing ($samples samples each, $cpus CPU per task):"
echo "  array job $array (task i runs the i-th of $missing), merge job $merge_job (after all succeed)"
echo "results and logs: $out (progress: $out/progress.log; task logs: $out/logs/KEY.log)"
echo "what is done and missing: $self -r -o $out -x $chosen$scenario_options"
echo "to submit only the missing experiments again: $again"

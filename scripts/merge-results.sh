#!/usr/bin/env bash
# Merges the result blocks of a split series into one results file, in series order.
#
#   scripts/merge-results.sh OUT.data RESULTS...
#
# Each RESULTS file holds blocks as the laboratory writes them: a title line, "valid samples N",
# the header "key<TAB>max<TAB>min<TAB>avg", one row per key and an empty line; or, for an
# experiment given up, one line "title<TAB>warning". A direct-pass block's series letter is the
# last character of its title ("... na POS: A" to "... na POS: I"); any other block (a trainer
# scenario's, "Scenario: NAME") is named by its whole title. The blocks are written unchanged
# into OUT.data: the lettered ones ordered by letter, then the others in the order of the
# RESULTS files given (the scripts give them in series order). The scenarios' sample records
# beside the files (RESULTS.samples.jsonl), when there are any, are joined in the same order
# into OUT.data.samples.jsonl.
# Refused, with status 1, a message on the error stream and OUT.data left untouched: a file
# that cannot be read, a block cut short (an interrupted run), and two blocks of one experiment.
set -euo pipefail

if [ $# -lt 2 ]; then
  echo "usage: $0 OUT.data RESULTS..." >&2
  exit 2
fi
out=$1
shift
for f in "$@"; do
  if [ ! -r "$f" ]; then
    echo "merge-results: cannot read $f" >&2
    exit 1
  fi
done

tmp=$(mktemp "${out}.XXXXXX")
trap 'rm -f "$tmp"' EXIT

# Each block becomes one record "order<TAB>block" (its line ends turned into \001): "0" and
# the letter for a lettered block, "1" and its rank in the input for another, so that a stable
# sort puts the blocks in series order.
awk '
  function fail(file, msg) { printf "merge-results: %s: %s\n", file, msg > "/dev/stderr"; bad = 1; exit 1 }
  function emit(title, text,   name, order) {
    if (title ~ / na POS: [A-Z]$/) {
      name = substr(title, length(title), 1)
      order = "0" name
    } else {
      name = "\"" title "\""
      order = sprintf("1%08d", ++others)
    }
    if (name in seen) fail(FILENAME, "a second block for " name " (the first is in " seen[name] ")")
    seen[name] = FILENAME
    text = substr(text, 1, length(text) - 1)
    gsub(/\n/, "\001", text)
    print order "\t" text
  }
  FNR == 1 && inBlock { fail(previous, "the block \"" title "\" is cut short") }
  FNR == 1 { previous = FILENAME }
  !inBlock && $0 == "" { next }
  !inBlock && index($0, "\t") > 0 { emit(substr($0, 1, index($0, "\t") - 1), $0 "\n"); next }
  !inBlock { inBlock = 1; title = $0; text = $0 "\n"; lines = 1; next }
  {
    text = text $0 "\n"; ++lines
    if (lines == 2 && $0 !~ /^valid samples [0-9]+$/) fail(FILENAME, "no sample count after \"" title "\"")
    if (lines == 3 && $0 != "key\tmax\tmin\tavg") fail(FILENAME, "no header in the block \"" title "\"")
    if ($0 == "") {
      if (lines < 4) fail(FILENAME, "the block \"" title "\" is cut short")
      emit(title, text); inBlock = 0
    }
  }
  END { if (!bad && inBlock) fail(previous, "the block \"" title "\" is cut short") }
' "$@" | LC_ALL=C sort -s -t "$(printf '\t')" -k1,1 | cut -f2- | tr '\001' '\n' > "$tmp"

# A refusal inside the pipeline fails it (pipefail) and ends the script before this point.
records=()
for f in "$@"; do
  [ ! -f "$f.samples.jsonl" ] || records+=("$f.samples.jsonl")
done
if [ ${#records[@]} -gt 0 ]; then
  tmp_records=$(mktemp "${out}.samples.XXXXXX")
  trap 'rm -f "$tmp" "$tmp_records"' EXIT
  cat "${records[@]}" > "$tmp_records"
  mv "$tmp_records" "$out.samples.jsonl"
fi
mv "$tmp" "$out"
trap - EXIT

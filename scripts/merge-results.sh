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
# RESULTS files given (the scripts give them in series order).
# Beside it go the records of the merged blocks, in the blocks' order:
#   OUT.data.provenance.jsonl  each block's provenance record, taken from the
#       RESULTS.provenance.jsonl of its file: the record whose "experiment" is the block's title
#       (for the n-th block of that title in the file, the n-th such record). A block without
#       one is named on the error stream and goes without; the merge still completes.
#   OUT.data.samples.jsonl     each scenario block's sample records, the lines of its file's
#       RESULTS.samples.jsonl whose "scenario" is the block's scenario.
# Both are written on every merge, empty when no block has records, so that they never describe
# the blocks of an earlier merge.
# Refused, with status 1, a message on the error stream and OUT.data and its records left
# untouched: a file that cannot be read, a block cut short (an interrupted run), and two blocks
# of one experiment.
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
tmp_order=$(mktemp "${out}.order.XXXXXX")
tmp_provenance=$(mktemp "${out}.provenance.XXXXXX")
tmp_samples=$(mktemp "${out}.samples.XXXXXX")
trap 'rm -f "$tmp" "$tmp_order" "$tmp_provenance" "$tmp_samples"' EXIT

# Each block becomes one record "order<TAB>file<TAB>title<TAB>block" (its line ends turned into
# \001): "0" and the letter for a lettered block, "1" and its rank in the input for another, so
# that a stable sort puts the blocks in series order; then the position of its RESULTS file
# among the arguments and its title (a title holds no tab: a line with one is a given-up block).
awk '
  BEGIN { for (i = 1; i < ARGC; ++i) if (!(ARGV[i] in position)) position[ARGV[i]] = i }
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
    print order "\t" position[FILENAME] "\t" title "\t" text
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
' "$@" | LC_ALL=C sort -s -t "$(printf '\t')" -k1,1 | cut -f2- > "$tmp_order"
# A refusal inside the pipeline fails it (pipefail) and ends the script before this point.
cut -f3- "$tmp_order" | tr '\001' '\n' > "$tmp"

# The records of the blocks, in the merged order. Both kinds of record are JSON objects whose
# first member names what they belong to ("kind" then "experiment"; "scenario"); its text is
# read as JSON (escapes undone) and compared with the block's title byte for byte (C locale).
LC_ALL=C PROVENANCE_OUT="$tmp_provenance" SAMPLES_OUT="$tmp_samples" awk -F '\t' '
  # The UTF-8 bytes of the code point c.
  function utf8(c) {
    if (c < 128) return sprintf("%c", c)
    if (c < 2048) return sprintf("%c%c", 192 + int(c / 64), 128 + c % 64)
    if (c < 65536)
      return sprintf("%c%c%c", 224 + int(c / 4096), 128 + int(c / 64) % 64, 128 + c % 64)
    return sprintf("%c%c%c%c", 240 + int(c / 262144), 128 + int(c / 4096) % 64,
                   128 + int(c / 64) % 64, 128 + c % 64)
  }
  # The value of four hexadecimal digits; -1 when they are not.
  function hex(digits,   i, v) {
    if (digits !~ /^[0-9A-Fa-f][0-9A-Fa-f][0-9A-Fa-f][0-9A-Fa-f]$/) return -1
    v = 0
    for (i = 1; i <= 4; ++i)
      v = v * 16 + index("0123456789abcdef", tolower(substr(digits, i, 1))) - 1
    return v
  }
  # The text of the JSON string opening at the quote just before position at of line, its
  # escapes undone; sets good to whether the string is well formed and closed.
  function jsonText(line, at,   text, c, e, code, low) {
    good = 0
    text = ""
    while (at <= length(line)) {
      c = substr(line, at, 1)
      if (c == "\"") { good = 1; return text }
      if (c != "\\") { text = text c; ++at; continue }
      e = substr(line, at + 1, 1)
      at += 2
      if (e in escaped) { text = text escaped[e]; continue }
      if (e != "u" || (code = hex(substr(line, at, 4))) < 0) return ""
      at += 4
      if (code >= 55296 && code < 56320 && substr(line, at, 2) == "\\u" &&
          (low = hex(substr(line, at + 2, 4))) >= 56320 && low < 57344) {
        code = 65536 + (code - 55296) * 1024 + (low - 56320)
        at += 6
      }
      text = text utf8(code)
    }
    return ""
  }
  # The text of the first member of the record when the record opens with `opening` (a
  # pattern up to the opening quote of that text); sets good to whether it does.
  function firstText(line, opening) {
    good = 0
    if (!match(line, opening)) return ""
    return jsonText(line, RSTART + RLENGTH)
  }
  BEGIN {
    escaped["\""] = "\""; escaped["\\"] = "\\"; escaped["/"] = "/"; escaped["b"] = "\b"
    escaped["f"] = "\f"; escaped["n"] = "\n"; escaped["r"] = "\r"; escaped["t"] = "\t"
    ws = "[ \t\r]*"
    results = "^" ws "\\{" ws "\"kind\"" ws ":" ws "\"results\"" ws "," ws "\"experiment\"" ws ":" \
              ws "\""
    sample = "^" ws "\\{" ws "\"scenario\"" ws ":" ws "\""
    # ARGV[1] is the merged order; the RESULTS files follow it, read here for their records.
    for (i = 2; i < ARGC; ++i) {
      name[i - 1] = ARGV[i]
      path = ARGV[i] ".provenance.jsonl"
      while ((getline line < path) > 0) {
        title = firstText(line, results)
        if (good) record[i - 1, title, ++records[i - 1, title]] = line
      }
      close(path)
      path = ARGV[i] ".samples.jsonl"
      while ((getline line < path) > 0) {
        scenario = firstText(line, sample)
        if (good) samples[i - 1, scenario] = samples[i - 1, scenario] line "\n"
      }
      close(path)
      delete ARGV[i]
    }
    printf "" > ENVIRON["PROVENANCE_OUT"]
    printf "" > ENVIRON["SAMPLES_OUT"]
  }
  {
    file = $1; title = $2
    n = ++taken[file, title]
    if ((file, title, n) in record) print record[file, title, n] > ENVIRON["PROVENANCE_OUT"]
    else printf "merge-results: %s: no provenance record for the block \"%s\"; merged without one\n",
                name[file], title > "/dev/stderr"
    if (index(title, "Scenario: ") == 1 && (file, substr(title, 11)) in samples)
      printf "%s", samples[file, substr(title, 11)] > ENVIRON["SAMPLES_OUT"]
  }
' "$tmp_order" "$@"

mv "$tmp_provenance" "$out.provenance.jsonl"
mv "$tmp_samples" "$out.samples.jsonl"
mv "$tmp" "$out"
rm -f "$tmp_order"
trap - EXIT

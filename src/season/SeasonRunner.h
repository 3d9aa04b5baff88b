#pragma once
// The season's loop: batches of pairs until the sequential test decides or the pairs run out.
//
// Before each batch the runner reads every match folder afresh (so a rerun after a kill goes
// on from what is on disk: a match is counted once, from its one valid try), takes the next
// pairs not yet complete, and has the engine try each of their pending matches, again while one
// is still pending and has tries left (a match judged invalid is played again, up to the
// season's tries; then its pair is reported as failed). After the batch it writes the two
// statistics files of the complete pairs, compares them (the comparison of matchreport, in the
// process) and prints one progress line:
//
//   batch 3: 12/200 pairs done, 11 valid; LLR 1.42 in (-2.94, 2.94); about 4 min 10 s left
//
// At the end it runs `match_report --compare A.tsv B.tsv comparison.svg` with the test's
// bounds, whose table it passes on, its "verdict:" line last.

#include <ostream>
#include <string>

#include "season/MatchPlayer.h"
#include "season/SeasonSpec.h"

struct RunnerOptions {
  int iMaxPairs = 0;  // from --max-pairs; 0: the season's own
  int iJobs = 0;      // from -j; 0: the season's own
};

// 0: the season ran to its end and the comparison was printed; 1: it could not (said on err);
// 130: stopped by a signal (what was finished is kept).
int runSeason(const SeasonSpec& spec, const SeasonPaths& paths, const RunnerOptions& options,
              std::ostream& out, std::ostream& err);

// "about 4 min 10 s left" for a number of seconds.
std::string timeLeftText(double dSeconds);

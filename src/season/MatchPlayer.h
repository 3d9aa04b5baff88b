#pragma once
// One try of one match, played and judged in its own folder (OUT/matches/pair-K/X-L/try-N):
// the server on leased ports (the bundled simulator plays both teams; a real server gets
// each team's start command), the coach of the team under test, then the judgement: every
// process ended well, one statistics line, and `match_stats --check` on the game log with the
// coach's line. The folder keeps the game log (match.rcg; compressed to match.rcg.gz once
// judged when the season says compress_logs = true), the statistics line
// (estatisticas.tsv) and its provenance record, every program's output, what was run
// (commands.txt) and with which process ids (processes.txt: ROLE<TAB>PID), how long the match
// and its check took (timing.txt: "match<TAB>SECONDS", "check<TAB>SECONDS"), and, written
// last and atomically, the verdict.
//
// playMatch is the worker's whole job: it holds the match's lock (MATCH/lock) while it works,
// so two workers never play one match; it judges tries left without a verdict (a run cut
// short) invalid, and plays a new try only while the match is neither valid nor failed.

#include <string>

#include "season/MatchPlan.h"
#include "season/SeasonSpec.h"

// The folders a worker needs, all absolute.
struct SeasonPaths {
  std::string strSeasonDir;  // the season's folder (season.toml)
  std::string strOut;        // the output folder
  std::string strBuild;      // the built programs (coach, fieldsim, match_stats, ...)
};

// A program's path: a word without '/' names a program of the build folder when there is one
// there (else one on PATH); a relative path is taken from the season's folder.
std::string resolveProgram(const std::string& strProgram, const SeasonPaths& paths);

// Plays the match's next try, if it needs one. 0: the match has a verdict for every try it
// ran (or needed none); 1: the worker could not do its work (named on the error stream).
int playMatch(const SeasonSpec& spec, const SeasonPaths& paths, const MatchKey& key);

// Whether a stop was asked (SIGTERM, SIGINT, SIGHUP): the worker then stops its processes by
// their ids and ends without a verdict.
void installStopHandlers();
bool stopRequested();

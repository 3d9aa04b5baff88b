#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "labreport/WilsonInterval.h"

// A season of matches from statistics lines (the coach's estatisticas.tsv, or match_stats'
// output): sixteen tab-separated fields per line, one line per match.

// One match, the fields the report uses.
struct MatchLine {
  std::string strOpponent;
  int iCycles = 0;
  int iPlayOn = 0;
  double zones[3] = {};  // ball in the own third... by zone: defence, centre, attack (all play)
  double possession[3] = {};  // own, neutral, opponent (shares of play-on)
  int iGoalsFor = 0;
  int iGoalsAgainst = 0;
};

// The lines read, or the first fault as "FILE: line N: ...".
struct StatisticsFile {
  std::vector<MatchLine> matches;
  std::string strError;
  bool ok() const { return strError.empty(); }
};

// Reads the text of a statistics file; `strName` names it in the error. Every line must hold
// sixteen well-formed fields (an empty last line end is allowed); an empty file is an error.
StatisticsFile readStatisticsText(const std::string& strText, const std::string& strName);

// A mean over matches with its 95% interval (none with fewer than two matches).
struct MeanInterval {
  double dMean = 0;
  std::optional<ShareInterval> interval;
};

// The mean of per-match values with the normal 95% interval of a mean (the sample standard
// deviation over the square root of the count, none for fewer than two values); with `bShare`
// the interval is kept within [0, 1].
MeanInterval meanInterval(const std::vector<double>& values, bool bShare = false);

// One opponent's summary.
struct OpponentSummary {
  std::string strOpponent;
  int iMatches = 0;
  int iWins = 0, iDraws = 0, iLosses = 0;
  std::optional<ShareInterval> wins, draws, losses;  // Wilson 95%
  MeanInterval goalDifference;
  MeanInterval possession[3];  // own, neutral, opponent
  MeanInterval zones[3];       // defence, centre, attack
};

// Per opponent, in order of first appearance.
std::vector<OpponentSummary> summariseSeason(const std::vector<MatchLine>& matches);

// The text table and the SVG picture.
void writeSeasonTable(std::ostream& out, const std::vector<OpponentSummary>& rows);
std::string seasonChartSvg(const std::vector<OpponentSummary>& rows, const std::string& strSource);

// The match_report program: match_report STATS.tsv OUT.svg. Returns 0 written, 1 a file could
// not be read, was malformed or could not be written (named on err), 2 wrong usage. With
// "--compare" first it compares two seasons (CompareCommand.h); "--help" prints both forms.
int runMatchReport(int argc, const char* const argv[], std::ostream& out, std::ostream& err);

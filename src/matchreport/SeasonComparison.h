#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "labreport/WilsonInterval.h"
#include "matchreport/SeasonReport.h"

// "Is B better than A?": two configurations' seasons against one opponent, compared pair by
// pair.
//
// A season is one statistics file (sixteen tab-separated fields a line, see SeasonReport.h),
// read in pairs: lines 2k-1 and 2k are pair k, the two sides of one seed. Pair k of A and pair
// k of B were played on the same seeds, so the statistic is the per-pair difference of scores
// d_k = score(B, k) - score(A, k), each pair score in {0, 1/2, 1, 3/2, 2} (a win 1, a draw 1/2,
// a loss 0 per match).
//
// Beside a file FILE two optional sidecars, one line per statistics line in the same order:
//   FILE.validity          "valid" or "invalid<TAB>reason" (no sidecar: every match valid);
//   FILE.provenance.jsonl  one JSON object per match with at least the string fields
//                          "server_params_hash", "player_types_hash", "server_version" and
//                          "coach_version" (other fields are ignored); no sidecar: not recorded.
//
// Contract of compareSeasons:
// - Pair k is left out of every figure, from both A and B, when any of its four matches is
//   invalid; each invalid match is listed (file, line, reason), none is counted silently.
// - Seasons of different lengths are compared over their common prefix of pairs, and the
//   comparison says so (pairsInA/pairsInB against pairsCompared).
// - An error (strError, "FILE: line N: ..." or "FILE: ...") when a season has an odd number of
//   matches, no pair is left to compare, the opponents differ, or the bounds make no test.
// - Elo is plain (logistic) Elo: s(e) = 1 / (1 + 10^(-e/400)). A and B are placed E Elo
//   apart, symmetrically about the level of their pooled mean score per match s_c,
//   e_c = s^-1(s_c); the mean of d is then m(E) = 2 (s(e_c + E/2) - s(e_c - E/2)), and
//   m0 = m(elo0), m1 = m(elo1).
// - The GSPRT (Van den Bergh's approximation): LLR = (m1 - m0)(2 m - m0 - m1) / (2 v), with m
//   the mean of d and v its variance over the pairs divided by the number of pairs.
// - The observed frequencies are regularised: kPseudoCount imaginary pairs are spread evenly
//   over the nine values of d and over the five pair scores of each configuration, so that no
//   figure divides by zero and a season whose pairs are all alike is not taken as certain.
//   Every figure of B - A and of the test follows from these frequencies.
// - The verdict is the first bound the walk of the LLR over the pairs crosses: H1 at or above
//   ln((1 - beta) / alpha), H0 at or below ln(beta / (1 - alpha)); continue when it crossed
//   none.
// compareSeasons and the readers of texts are pure: no files, no streams, no clock.

// The regularisation's weight, in pairs: one imaginary pair spread evenly over the cells.
constexpr double kPseudoCount = 1;

// The test's hypotheses and error rates, in plain Elo of B over A.
struct GsprtBounds {
  double elo0 = 0;
  double elo1 = 5;
  double alpha = 0.05;
  double beta = 0.05;
  std::optional<double> planElo;  // the difference a fixed-size test is planned for; elo1 if empty
};

// A match's verdict from the validity sidecar.
struct MatchValidity {
  bool bValid = true;
  std::string strReason;  // why it is invalid
};

// A match's provenance record (the fields the comparison reads).
struct MatchProvenance {
  std::string strServerParamsHash;
  std::string strPlayerTypesHash;
  std::string strServerVersion;
  std::string strCoachVersion;
};

// One configuration's season: its file's matches and sidecars.
struct ConfigurationSeason {
  std::string strFile;                  // names the configuration in the table and the errors
  std::vector<MatchLine> matches;       // in file order: pair k is matches[2k-2], matches[2k-1]
  std::vector<MatchValidity> validity;  // empty (no sidecar: all valid) or one per match
  // Not recorded (no sidecar), or one record per match.
  std::optional<std::vector<MatchProvenance>> provenance;
};

// A season read, or the first fault as "FILE: line N: ..." (FILE the statistics file or the
// sidecar at fault).
struct ConfigurationSeasonRead {
  std::optional<ConfigurationSeason> season;
  std::string strError;
  bool ok() const { return strError.empty(); }
};

// Pure: the season from the texts of the statistics file and its sidecars (nullopt: no sidecar).
ConfigurationSeasonRead readConfigurationSeasonText(
    const std::string& strFile, const std::string& strStatistics,
    const std::optional<std::string>& validityText,
    const std::optional<std::string>& provenanceText);

// Reads the file and the sidecars beside it (a sidecar that exists but cannot be read is an
// error).
ConfigurationSeasonRead readConfigurationSeason(const std::string& strFile);

enum class GsprtVerdict { kContinue, kAcceptH0, kAcceptH1 };

// "continue", "H0 accepted", "H1 accepted".
const char* verdictText(GsprtVerdict verdict);

// An interval whose ends may be infinite (an Elo end beyond every score).
struct Interval {
  double dLow = 0;
  double dHigh = 0;
};

// One configuration's figures over the pairs compared.
struct ConfigurationFigures {
  std::string strFile;
  std::string strOpponent;
  int iMatches = 0;
  int iWins = 0, iDraws = 0, iLosses = 0;
  std::optional<ShareInterval> wins, draws, losses;  // Wilson 95%
  double dMeanScore = 0;                             // per match, as observed
  MeanInterval goalDifference;                       // per match, normal 95%
};

// A match left out: its own fault, or its pair's.
struct LeftOutMatch {
  std::string strFile;
  int iLine = 0;  // the statistics line, from 1
  int iPair = 0;  // from 1
  std::string strReason;
};

// Whether A and B ran under the same conditions, match by match over the pairs compared.
struct ProvenanceComparison {
  bool bRecordedA = false, bRecordedB = false;
  // With both recorded: how many compared matches differ, and the first of them (its line).
  int iServerParamsDiffer = 0, iPlayerTypesDiffer = 0, iServerVersionDiffer = 0;
  int iFirstServerParamsLine = 0, iFirstPlayerTypesLine = 0, iFirstServerVersionLine = 0;
  std::vector<std::string> serverVersionsA, serverVersionsB;  // distinct values, in order
  std::vector<std::string> coachVersionsA, coachVersionsB;
};

struct SeasonComparison {
  std::string strError;  // empty when compared
  bool ok() const { return strError.empty(); }

  GsprtBounds bounds;
  ConfigurationFigures a, b;
  int iPairsInA = 0, iPairsInB = 0;   // pairs in each file
  int iPairsCompared = 0;             // the common prefix
  int iPairsUsed = 0;                 // of those, the pairs with four valid matches
  std::vector<int> leftOutPairs;      // from 1
  std::vector<LeftOutMatch> leftOut;  // every match of a left-out pair, A's before B's

  // B - A.
  double dEloDifference = 0;  // plain Elo, about the pooled level
  Interval eloInterval;       // 95%
  double dLos = 0;            // likelihood of superiority, P(mean d > 0)
  double dWinRateDifference = 0;
  Interval winRateInterval;  // Newcombe's paired hybrid score interval, 95%
  double dGoalDifferenceDifference = 0;
  std::optional<Interval> goalDifferenceInterval;  // Welch, 95%
  double dWelchDegreesOfFreedom = 0;

  // The GSPRT.
  double dScoreA = 0;       // A's regularised mean score per match
  double dScoreB = 0;       // B's
  double dCentreScore = 0;  // their mean, the level the Elo curve is taken at
  double dM0 = 0, dM1 = 0;  // mean of d under H0, H1
  double dMeanD = 0;        // regularised mean of d
  double dVarianceD = 0;    // regularised variance of d per pair
  double dLlr = 0;          // after the last pair used
  double dLowerBound = 0, dUpperBound = 0;
  std::vector<double> llrWalk;  // after each pair used, in order
  GsprtVerdict verdict = GsprtVerdict::kContinue;
  int iVerdictPair = 0;  // the used pair (from 1) at which the walk first crossed a bound
  std::optional<long> pairsStillNeeded;  // at the present rate, toward the nearer side

  // A fixed-size test (one-sided alpha 0.05, power 0.8) of planElo.
  double dPlanElo = 0;
  std::optional<long> planPairs;  // per configuration

  ProvenanceComparison provenance;
};

// What makes the bounds no test (alpha or beta outside (0, 1), alpha + beta not below 1, elo0
// not below elo1, a planned difference of 0 or not a number), or empty.
std::string gsprtBoundsFault(const GsprtBounds& bounds);

SeasonComparison compareSeasons(const ConfigurationSeason& a, const ConfigurationSeason& b,
                                const GsprtBounds& bounds);

// The three below take a comparison that is ok().

// The lines starting "WARNING:" the comparison calls for (different server parameters, player
// types or server versions in matches compared), each without a line end; the table holds them
// too, so a caller prints them a second time only on another stream (match_report: stderr).
std::vector<std::string> comparisonWarnings(const SeasonComparison& comparison);

// The text table; its last line is "verdict: H1 accepted", "verdict: H0 accepted" or
// "verdict: continue", alone or followed by a space and a few words.
void writeComparisonTable(std::ostream& out, const SeasonComparison& comparison);

// The picture: the LLR walk with its bounds, and the intervals side by side.
std::string comparisonChartSvg(const SeasonComparison& comparison);

/*
 * Reads two seasons of paired matches and compares configuration B against configuration A. Each
 * season is a statistics file plus optional validity and provenance sidecars:
 * readConfigurationSeason loads the files, and readConfigurationSeasonText parses them and checks
 * their shape. compareSeasons keeps only the pairs valid in both seasons and works out each side's
 * figures from them. It then walks the GSPRT pair by pair and derives the Elo, win-rate and
 * goal-difference intervals, the fixed-size plan and the provenance comparison. All of it lands in
 * one SeasonComparison, whose strError stops the work at the first fault; comparisonWarnings turns
 * its provenance counts into text.
 */
#include "matchreport/SeasonComparison.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "matchreport/ComparisonStatistics.h"
#include "matchreport/SeasonSidecars.h"

namespace {

double scoreOfMatch(const MatchLine& m) {
  return m.iGoalsFor > m.iGoalsAgainst ? 1.0 : m.iGoalsFor == m.iGoalsAgainst ? 0.5 : 0.0;
}

bool isWin(const MatchLine& m) {
  return m.iGoalsFor > m.iGoalsAgainst;
}

// The whole text of a file, or nullopt when it cannot be read.
std::optional<std::string> fileText(const std::string& strPath) {
  std::ifstream in(strPath, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  if (in.bad()) return std::nullopt;
  return text.str();
}

}  // namespace

std::string gsprtBoundsFault(const GsprtBounds& b) {
  // Each test is written as the negation of the accepted range, so a NaN fails it too and is
  // reported rather than passed on.
  if (!(b.alpha > 0 && b.alpha < 1)) return "alpha must lie strictly between 0 and 1";
  if (!(b.beta > 0 && b.beta < 1)) return "beta must lie strictly between 0 and 1";
  // This keeps the lower bound log(beta / (1 - alpha)) below 0 and the upper bound above 0, so the
  // walk starts between them.
  if (!(b.alpha + b.beta < 1)) return "alpha and beta must add up to less than 1";
  if (!std::isfinite(b.elo0) || !std::isfinite(b.elo1)) return "elo0 and elo1 must be numbers";
  if (!(b.elo0 < b.elo1)) return "elo0 must lie below elo1";
  if (b.planElo && (!std::isfinite(*b.planElo) || *b.planElo == 0))
    return "the planned difference must be a number other than 0";
  // An empty string means the bounds can be used.
  return "";
}

namespace {

// The fault of a season that cannot be compared as it is, or empty.
std::string seasonFault(const ConfigurationSeason& s) {
  if (s.matches.empty()) return s.strFile + ": the file holds no match";
  if (s.matches.size() % 2 != 0) {
    const std::size_t iLine = s.matches.size();
    return s.strFile + ": line " + std::to_string(iLine) + ": pair " +
           std::to_string((iLine + 1) / 2) + " has one match; its second, line " +
           std::to_string(iLine + 1) + ", is missing";
  }
  // An empty validity list stands for a season without a validity sidecar, whose matches all count
  // as valid (see isValid). Only a non-empty list must match the match count.
  if (!s.validity.empty() && s.validity.size() != s.matches.size())
    return validityFileOf(s.strFile) + ": holds " + std::to_string(s.validity.size()) +
           " verdicts for " + std::to_string(s.matches.size()) + " matches";
  if (s.provenance && s.provenance->size() != s.matches.size())
    return provenanceFileOf(s.strFile) + ": holds " + std::to_string(s.provenance->size()) +
           " records for " + std::to_string(s.matches.size()) + " matches";
  for (std::size_t i = 1; i < s.matches.size(); ++i)
    if (s.matches[i].strOpponent != s.matches[0].strOpponent)
      return s.strFile + ": line " + std::to_string(i + 1) + ": the opponent is \"" +
             s.matches[i].strOpponent + "\", line 1's \"" + s.matches[0].strOpponent +
             "\": a season holds the matches against one opponent";
  return "";
}

bool isValid(const ConfigurationSeason& s, std::size_t iMatch) {
  return s.validity.empty() || s.validity[iMatch].bValid;
}

// Whether any match of pair p (from 0) of the season is invalid.
bool pairHasInvalid(const ConfigurationSeason& s, int p) {
  return !isValid(s, 2 * p) || !isValid(s, 2 * p + 1);
}

// Callers pass a non-empty usedPairs, so f.iMatches is at least 2 and the divisions by n below are
// defined. Both seasons get the same pairs, so their match counts are equal.
ConfigurationFigures figuresOf(const ConfigurationSeason& s, const std::vector<int>& usedPairs) {
  ConfigurationFigures f;
  f.strFile = s.strFile;
  f.strOpponent = s.matches.front().strOpponent;
  std::vector<double> differences;
  double dScore = 0;
  for (int p : usedPairs)
    for (int i = 2 * p; i <= 2 * p + 1; ++i) {
      const MatchLine& m = s.matches[i];
      ++f.iMatches;
      const int iDiff = m.iGoalsFor - m.iGoalsAgainst;
      (iDiff > 0 ? f.iWins : iDiff == 0 ? f.iDraws : f.iLosses)++;
      differences.push_back(iDiff);
      dScore += scoreOfMatch(m);
    }
  const double n = f.iMatches;
  f.wins = wilsonInterval(f.iWins / n, f.iMatches);
  f.draws = wilsonInterval(f.iDraws / n, f.iMatches);
  f.losses = wilsonInterval(f.iLosses / n, f.iMatches);
  f.dMeanScore = dScore / n;
  f.goalDifference = meanInterval(differences);
  return f;
}

// Divides by n - 1. The vectors passed here always hold two values per used pair, so n is at least
// 2.
double sampleVariance(const std::vector<double>& values) {
  double mean = 0;
  for (double v : values) mean += v;
  mean /= values.size();
  double squares = 0;
  for (double v : values) squares += (v - mean) * (v - mean);
  return squares / (values.size() - 1);
}

std::vector<double> goalDifferences(const ConfigurationSeason& s, const std::vector<int>& pairs) {
  std::vector<double> values;
  for (int p : pairs)
    for (int i = 2 * p; i <= 2 * p + 1; ++i)
      values.push_back(s.matches[i].iGoalsFor - s.matches[i].iGoalsAgainst);
  return values;
}

// Distinct values in order of first appearance.
void addDistinct(std::vector<std::string>& values, const std::string& strValue) {
  for (const std::string& s : values)
    if (s == strValue) return;
  values.push_back(strValue);
}

ProvenanceComparison compareProvenance(const ConfigurationSeason& a, const ConfigurationSeason& b,
                                       const std::vector<int>& usedPairs) {
  ProvenanceComparison c;
  // Version lists are gathered for whichever side has provenance. The per-match differences
  // further down are counted only when both sides do.
  c.bRecordedA = a.provenance.has_value();
  c.bRecordedB = b.provenance.has_value();
  for (int p : usedPairs)
    for (int i = 2 * p; i <= 2 * p + 1; ++i) {
      const int iLine = i + 1;
      if (c.bRecordedA) {
        addDistinct(c.serverVersionsA, (*a.provenance)[i].strServerVersion);
        addDistinct(c.coachVersionsA, (*a.provenance)[i].strCoachVersion);
      }
      if (c.bRecordedB) {
        addDistinct(c.serverVersionsB, (*b.provenance)[i].strServerVersion);
        addDistinct(c.coachVersionsB, (*b.provenance)[i].strCoachVersion);
      }
      if (!c.bRecordedA || !c.bRecordedB) continue;
      // Match i of A is set against match i of B, that is the same line number in both files.
      const MatchProvenance& x = (*a.provenance)[i];
      const MatchProvenance& y = (*b.provenance)[i];
      // Counts one kind of difference and keeps the 1-based line of its first occurrence. iCount++
      // == 0 holds only for the first differing match, so later ones leave iFirst alone.
      auto count = [iLine](bool bDiffer, int& iCount, int& iFirst) {
        if (!bDiffer) return;
        if (iCount++ == 0) iFirst = iLine;
      };
      count(x.strServerParamsHash != y.strServerParamsHash, c.iServerParamsDiffer,
            c.iFirstServerParamsLine);
      count(x.strPlayerTypesHash != y.strPlayerTypesHash, c.iPlayerTypesDiffer,
            c.iFirstPlayerTypesLine);
      count(x.strServerVersion != y.strServerVersion, c.iServerVersionDiffer,
            c.iFirstServerVersionLine);
    }
  return c;
}

// The left-out matches of pair p (from 0): every match of both files, with its own reason or
// its pair's.
void listLeftOut(const ConfigurationSeason& s, int p, std::vector<LeftOutMatch>& out) {
  // The validity reason is read only when isValid is false, which needs a non-empty validity list,
  // so the index is in range.
  for (int i = 2 * p; i <= 2 * p + 1; ++i)
    out.push_back(LeftOutMatch{s.strFile, i + 1, p + 1,
                               isValid(s, i) ? "valid, but its pair holds an invalid match"
                                             : "invalid: " + s.validity[i].strReason});
}

// The walk of the LLR over the used pairs and its first crossing of a bound.
void runGsprt(const ConfigurationSeason& a, const ConfigurationSeason& b,
              const std::vector<int>& usedPairs, SeasonComparison& c) {
  PairCounts counts;
  // The counts grow by one pair at a time, and the moments, m0, m1 and LLR are recomputed from all
  // pairs so far. Entry k of llrWalk therefore reflects the first k + 1 used pairs. m0 and m1 move
  // along with the pooled score they are taken at.
  for (int p : usedPairs) {
    counts.add(scoreOfMatch(a.matches[2 * p]) + scoreOfMatch(a.matches[2 * p + 1]),
               scoreOfMatch(b.matches[2 * p]) + scoreOfMatch(b.matches[2 * p + 1]));
    const PairMoments m = pairMoments(counts, kPseudoCount);
    const double m0 = meanDifferenceOfElo(m.dCentreScore, c.bounds.elo0);
    const double m1 = meanDifferenceOfElo(m.dCentreScore, c.bounds.elo1);
    const double llr = gsprtLlr(m0, m1, m.dMeanD, m.dVarianceD, counts.iPairs);
    c.llrWalk.push_back(llr);
    // Only the first crossing is recorded. The walk and the reported figures go on to the last
    // used pair, so dLlr can lie back between the bounds after a verdict.
    if (c.verdict == GsprtVerdict::kContinue) {
      // The lower bound is negative and the upper positive (see gsprtBoundsFault), so at most one
      // of these two tests can fire for a given LLR.
      if (llr >= c.dUpperBound) c.verdict = GsprtVerdict::kAcceptH1;
      if (llr <= c.dLowerBound) c.verdict = GsprtVerdict::kAcceptH0;
      if (c.verdict != GsprtVerdict::kContinue) c.iVerdictPair = counts.iPairs;
    }
    c.dScoreA = m.dScoreA;
    c.dScoreB = m.dScoreB;
    c.dCentreScore = m.dCentreScore;
    c.dM0 = m0;
    c.dM1 = m1;
    c.dMeanD = m.dMeanD;
    c.dVarianceD = m.dVarianceD;
    c.dLlr = llr;
  }
  // An estimate of the remaining pairs is made only while no bound has been crossed.
  if (c.verdict == GsprtVerdict::kContinue)
    c.pairsStillNeeded = pairsStillNeeded(c.dLlr, counts.iPairs, c.dLowerBound, c.dUpperBound);
}

void computeDifferences(const ConfigurationSeason& a, const ConfigurationSeason& b,
                        const std::vector<int>& usedPairs, SeasonComparison& c) {
  // This relies on runGsprt having already set dVarianceD, dMeanD and dCentreScore from all used
  // pairs, and on figuresOf having filled c.a and c.b. compareSeasons calls them in that order.
  const double dStandardError = std::sqrt(c.dVarianceD / c.iPairsUsed);
  c.dEloDifference = eloOfMeanDifference(c.dCentreScore, c.dMeanD);
  // The interval is built on the scale of the mean of d and then mapped through the inverse Elo
  // curve. Ends at or beyond +-2 become infinite, which the table prints as "+inf" or "-inf".
  c.eloInterval = Interval{eloOfMeanDifference(c.dCentreScore, c.dMeanD - Z_95 * dStandardError),
                           eloOfMeanDifference(c.dCentreScore, c.dMeanD + Z_95 * dStandardError)};
  c.dLos = normalCdf(c.dMeanD / dStandardError);

  PairedShareCounts wins;
  for (int p : usedPairs)
    for (int i = 2 * p; i <= 2 * p + 1; ++i) {
      // B is counted as the first share and A as the second, so Newcombe's pFirst - pSecond is B's
      // win rate minus A's, the same direction as dWinRateDifference.
      const bool bB = isWin(b.matches[i]), bA = isWin(a.matches[i]);
      (bB && bA ? wins.iBoth : bB ? wins.iFirstOnly : bA ? wins.iSecondOnly : wins.iNeither)++;
    }
  const IntervalEnds winEnds = newcombePairedInterval(wins, Z_95);
  // Both configurations count the same matches, so dividing by A's match count gives the
  // difference of the two win shares.
  c.dWinRateDifference = double(c.b.iWins - c.a.iWins) / c.a.iMatches;
  c.winRateInterval = Interval{winEnds.dLow, winEnds.dHigh};

  const std::vector<double> goalsA = goalDifferences(a, usedPairs);
  const std::vector<double> goalsB = goalDifferences(b, usedPairs);
  // B is passed as the second sample, so Welch's "second minus first" comes out as B - A. The
  // confidence level is fixed at 95%.
  const WelchResult welch = welchInterval(static_cast<int>(goalsA.size()), c.a.goalDifference.dMean,
                                          sampleVariance(goalsA), static_cast<int>(goalsB.size()),
                                          c.b.goalDifference.dMean, sampleVariance(goalsB), 0.95);
  c.dGoalDifferenceDifference = welch.dDifference;
  c.goalDifferenceInterval = Interval{welch.interval.dLow, welch.interval.dHigh};
  c.dWelchDegreesOfFreedom = welch.dDegrees;
}

}  // namespace

// kContinue breaks out of the switch and reaches the final return, like any value the switch does
// not name.
const char* verdictText(GsprtVerdict verdict) {
  switch (verdict) {
    case GsprtVerdict::kAcceptH0:
      return "H0 accepted";
    case GsprtVerdict::kAcceptH1:
      return "H1 accepted";
    case GsprtVerdict::kContinue:
      break;
  }
  return "continue";
}

ConfigurationSeasonRead readConfigurationSeasonText(
    const std::string& strFile, const std::string& strStatistics,
    const std::optional<std::string>& validityText,
    const std::optional<std::string>& provenanceText) {
  ConfigurationSeasonRead read;
  // The checks run in order: statistics, validity sidecar, provenance sidecar, then seasonFault.
  // The first error found is returned, and the sidecar readers are given the match count to check
  // against.
  StatisticsFile file = readStatisticsText(strStatistics, strFile);
  if (!file.ok()) {
    read.strError = file.strError;
    return read;
  }
  ConfigurationSeason season{strFile, std::move(file.matches), {}, std::nullopt};
  if (validityText) {
    ValidityRead validity =
        readValidityText(*validityText, validityFileOf(strFile), season.matches.size());
    if (!validity.ok()) {
      read.strError = validity.strError;
      return read;
    }
    season.validity = std::move(validity.verdicts);
  }
  if (provenanceText) {
    ProvenanceRead provenance =
        readProvenanceText(*provenanceText, provenanceFileOf(strFile), season.matches.size());
    if (!provenance.ok()) {
      read.strError = provenance.strError;
      return read;
    }
    season.provenance = std::move(provenance.records);
  }
  read.strError = seasonFault(season);
  // The season is moved into the result only when every check passed, so a failed read carries
  // only its message.
  if (read.ok()) read.season = std::move(season);
  return read;
}

ConfigurationSeasonRead readConfigurationSeason(const std::string& strFile) {
  ConfigurationSeasonRead read;
  const std::optional<std::string> statistics = fileText(strFile);
  if (!statistics) {
    read.strError = strFile + ": cannot be read";
    return read;
  }
  // A sidecar that is there must be read; one that is not stands for "all valid" or "not
  // recorded".
  std::optional<std::string> sidecars[2];
  const std::string names[2] = {validityFileOf(strFile), provenanceFileOf(strFile)};
  for (int i = 0; i < 2; ++i) {
    std::error_code ec;
    // A sidecar is skipped only when it is known to be absent. If checking for it fails, it is
    // still read, and an unreadable one stops the read with an error.
    if (!std::filesystem::exists(names[i], ec) && !ec) continue;
    sidecars[i] = fileText(names[i]);
    if (!sidecars[i]) {
      read.strError = names[i] + ": cannot be read";
      return read;
    }
  }
  return readConfigurationSeasonText(strFile, *statistics, sidecars[0], sidecars[1]);
}

SeasonComparison compareSeasons(const ConfigurationSeason& a, const ConfigurationSeason& b,
                                const GsprtBounds& bounds) {
  SeasonComparison c;
  c.bounds = bounds;
  c.strError = gsprtBoundsFault(bounds);
  if (c.ok()) c.strError = seasonFault(a);
  if (c.ok()) c.strError = seasonFault(b);
  if (!c.ok()) return c;
  // seasonFault already holds each season to a single opponent, so comparing the first lines
  // covers every match.
  if (a.matches[0].strOpponent != b.matches[0].strOpponent) {
    c.strError = b.strFile + ": line 1: the opponent is \"" + b.matches[0].strOpponent + "\", " +
                 a.strFile + "'s \"" + a.matches[0].strOpponent +
                 "\": both configurations must play the same opponent";
    return c;
  }
  c.iPairsInA = static_cast<int>(a.matches.size() / 2);
  c.iPairsInB = static_cast<int>(b.matches.size() / 2);
  // Only the pairs both seasons have are compared; the surplus of the longer season is reported in
  // the table.
  c.iPairsCompared = std::min(c.iPairsInA, c.iPairsInB);

  std::vector<int> usedPairs;
  bool bAnyValidA = false, bAnyValidB = false;
  for (int p = 0; p < c.iPairsCompared; ++p) {
    const bool bInvalidA = pairHasInvalid(a, p), bInvalidB = pairHasInvalid(b, p);
    bAnyValidA = bAnyValidA || !bInvalidA;
    bAnyValidB = bAnyValidB || !bInvalidB;
    // A pair is used only if all four of its matches, two per file, are valid. Otherwise both
    // files' matches are listed with their reasons.
    if (!bInvalidA && !bInvalidB) {
      usedPairs.push_back(p);
      continue;
    }
    c.leftOutPairs.push_back(p + 1);
    listLeftOut(a, p, c.leftOut);
    listLeftOut(b, p, c.leftOut);
  }
  c.iPairsUsed = static_cast<int>(usedPairs.size());
  if (usedPairs.empty()) {
    // If one file has no valid pair among those compared, the error names that file. If each file
    // has some valid pair but never the same one, it names both.
    const std::string strWhich = !bAnyValidA ? a.strFile : !bAnyValidB ? b.strFile : "";
    c.strError = strWhich.empty()
                     ? a.strFile + ", " + b.strFile +
                           ": no pair is valid in both: every pair compared holds an invalid match"
                     : strWhich + ": no valid pair: every pair compared holds an invalid match";
    return c;
  }

  c.a = figuresOf(a, usedPairs);
  c.b = figuresOf(b, usedPairs);
  // For example, alpha = beta = 0.05 gives log(0.05 / 0.95) ≈ -2.944 and log(0.95 / 0.05) ≈
  // +2.944.
  c.dLowerBound = std::log(bounds.beta / (1 - bounds.alpha));
  c.dUpperBound = std::log((1 - bounds.beta) / bounds.alpha);
  runGsprt(a, b, usedPairs, c);
  computeDifferences(a, b, usedPairs, c);
  // Without a planned difference, the plan is sized for elo1, taken at the pooled score and
  // variance of d from the walk's last step.
  c.dPlanElo = bounds.planElo.value_or(bounds.elo1);
  c.planPairs = fixedSizePairs(meanDifferenceOfElo(c.dCentreScore, c.dPlanElo), c.dVarianceD);
  c.provenance = compareProvenance(a, b, usedPairs);
  return c;
}

std::vector<std::string> comparisonWarnings(const SeasonComparison& c) {
  std::vector<std::string> warnings;
  const ProvenanceComparison& p = c.provenance;
  auto warn = [&](int iCount, int iLine, const char* what) {
    if (iCount == 0) return;
    // Each warning gives its count against 2 * iPairsUsed, the matches both files contributed.
    // Kinds with a zero count give no warning.
    warnings.push_back("WARNING: " + c.a.strFile + " and " + c.b.strFile + " ran under different " +
                       what + " in " + std::to_string(iCount) + " of " +
                       std::to_string(2 * c.iPairsUsed) + " matches compared (first: line " +
                       std::to_string(iLine) + "): the comparison may not be like with like");
  };
  warn(p.iServerParamsDiffer, p.iFirstServerParamsLine, "server parameters");
  warn(p.iPlayerTypesDiffer, p.iFirstPlayerTypesLine, "player types");
  warn(p.iServerVersionDiffer, p.iFirstServerVersionLine, "server versions");
  return warnings;
}

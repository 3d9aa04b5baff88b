// The comparison's text table (writeComparisonTable of SeasonComparison.h).
#include <cmath>
#include <iomanip>
#include <sstream>

#include "matchreport/SeasonComparison.h"

namespace {

// Infinite values, such as the ends of an Elo interval, are written as words before any rounding.
std::string fixed(double d, int iDigits, bool bSign = true) {
  if (std::isinf(d)) return d > 0 ? "+inf" : "-inf";
  // A value that rounds to zero is written as zero, without a sign of its own.
  if (std::fabs(d) < 0.5 * std::pow(10.0, -iDigits)) d = 0;
  // For example, -0.04 at one digit is below 0.05 in size and becomes 0. It is then printed "+0.0"
  // with a sign, or "0.0" without one, never "-0.0".
  std::ostringstream os;
  if (bSign) os << std::showpos;
  os << std::fixed << std::setprecision(iDigits) << d;
  return os.str();
}

// A share in [0, 1] becomes an unsigned percentage with one decimal, for example 0.1234 gives
// "12.3".
std::string percent(double dShare) {
  return fixed(100 * dShare, 1, false);
}

std::string shareText(int iCount, int iMatches, const std::optional<ShareInterval>& interval) {
  // iMatches is positive for every figure written here, since the comparison stops before the
  // table when no pair is used. For example, 7 of 20 gives "7  35.0%".
  std::string s = std::to_string(iCount) + "  " + percent(double(iCount) / iMatches) + "%";
  if (interval) s += " [" + percent(interval->dLow) + ", " + percent(interval->dHigh) + "]";
  return s;
}

std::string intervalText(const Interval& i, int iDigits) {
  return "[" + fixed(i.dLow, iDigits) + ", " + fixed(i.dHigh, iDigits) + "]";
}

void writeConfiguration(std::ostream& out, const char* strLabel, const ConfigurationFigures& f) {
  // The match count is always even, two per pair; "pair" is singular only when there are exactly
  // two matches.
  out << strLabel << ": " << f.strFile << " against " << f.strOpponent << ": " << f.iMatches / 2
      << (f.iMatches == 2 ? " pair, " : " pairs, ") << f.iMatches << " matches\n"
      << "  wins        " << shareText(f.iWins, f.iMatches, f.wins) << "\n"
      << "  draws       " << shareText(f.iDraws, f.iMatches, f.draws) << "\n"
      << "  losses      " << shareText(f.iLosses, f.iMatches, f.losses) << "\n"
      << "  score       " << percent(f.dMeanScore) << "% per match\n"
      << "  goal difference per match  " << fixed(f.goalDifference.dMean, 2);
  if (f.goalDifference.interval)
    out << " [" << fixed(f.goalDifference.interval->dLow, 2) << ", "
        << fixed(f.goalDifference.interval->dHigh, 2) << "]";
  out << "\n";
}

std::string joined(const std::vector<std::string>& values) {
  std::string s;
  for (const std::string& v : values) s += (s.empty() ? "" : ", ") + v;
  return s;
}

void writeProvenance(std::ostream& out, const SeasonComparison& c) {
  const ProvenanceComparison& p = c.provenance;
  if (!p.bRecordedA && !p.bRecordedB) {
    out << "provenance: not recorded\n";
    return;
  }
  // Only one side has provenance, and the missing one is named.
  if (!p.bRecordedA || !p.bRecordedB) {
    out << "provenance: not recorded for " << (p.bRecordedA ? c.b.strFile : c.a.strFile)
        << ": whether A and B ran under the same server parameters and player types is unknown\n";
  } else {
    // With both recorded, any warnings come first. The agreement line is printed only when server
    // parameters and player types never differ; differing server versions give a warning but do
    // not suppress it.
    for (const std::string& w : comparisonWarnings(c)) out << w << "\n";
    if (p.iServerParamsDiffer == 0 && p.iPlayerTypesDiffer == 0)
      out << "provenance: A and B ran under the same server parameters and player types in every "
             "match compared\n";
  }
  if (p.bRecordedA)
    out << "  " << c.a.strFile << ": server " << joined(p.serverVersionsA) << ", coach "
        << joined(p.coachVersionsA) << "\n";
  if (p.bRecordedB)
    out << "  " << c.b.strFile << ": server " << joined(p.serverVersionsB) << ", coach "
        << joined(p.coachVersionsB) << "\n";
}

void writePairs(std::ostream& out, const SeasonComparison& c) {
  out << "pairs: " << c.iPairsInA << " in " << c.a.strFile << ", " << c.iPairsInB << " in "
      << c.b.strFile;
  // The surplus pairs of the longer season are named, for example 12 in A and 10 in B gives "the 2
  // after them in" A's file.
  if (c.iPairsInA != c.iPairsInB)
    out << ": the first " << c.iPairsCompared << " compared, the "
        << std::abs(c.iPairsInA - c.iPairsInB) << " after them in "
        << (c.iPairsInA > c.iPairsInB ? c.a.strFile : c.b.strFile) << " wait for their partners";
  out << "; " << c.iPairsUsed << " used, " << c.leftOutPairs.size() << " left out\n";
  // Each left-out pair lists its two matches from both files, so it takes four lines.
  for (const LeftOutMatch& m : c.leftOut)
    out << "  left out: pair " << m.iPair << ": " << m.strFile << " line " << m.iLine << ": "
        << m.strReason << "\n";
}

void writeDifferences(std::ostream& out, const SeasonComparison& c) {
  out << "B - A\n"
      << "  score difference  " << fixed(c.dEloDifference, 1) << " Elo "
      << intervalText(c.eloInterval, 1) << " (plain Elo about the pooled score "
      << percent(c.dCentreScore) << "%)\n"
      << "  likelihood of superiority  " << percent(c.dLos) << "%\n"
      << "  win rate difference  " << fixed(100 * c.dWinRateDifference, 1) << " points "
      << intervalText(Interval{100 * c.winRateInterval.dLow, 100 * c.winRateInterval.dHigh}, 1)
      << " (Newcombe, paired)\n"
      << "  goal difference difference  " << fixed(c.dGoalDifferenceDifference, 2) << " per match";
  if (c.goalDifferenceInterval) {
    out << " " << intervalText(*c.goalDifferenceInterval, 2) << " (Welch";
    // Zero degrees of freedom is how the Welch result marks that both goal-difference variances
    // are 0 and the interval is the point.
    if (c.dWelchDegreesOfFreedom > 0)
      out << ", " << fixed(c.dWelchDegreesOfFreedom, 1, false) << " degrees of freedom";
    else
      out << ", no variance in either season";
    out << ")";
  }
  out << "\n";
}

void writeGsprt(std::ostream& out, const SeasonComparison& c) {
  const GsprtBounds& b = c.bounds;
  out << "GSPRT on d = score(B) - score(A) per pair: H0 " << fixed(b.elo0, 1) << " Elo, H1 "
      << fixed(b.elo1, 1) << " Elo (plain), alpha " << b.alpha << ", beta " << b.beta << "\n"
      << "  m0 " << fixed(c.dM0, 4) << ", m1 " << fixed(c.dM1, 4) << ", mean d "
      << fixed(c.dMeanD, 4) << ", variance of d " << fixed(c.dVarianceD, 4, false) << " per pair\n"
      << "  LLR " << fixed(c.dLlr, 3) << ", bounds " << fixed(c.dLowerBound, 3) << " (H0) and "
      << fixed(c.dUpperBound, 3) << " (H1)\n";
  // A crossed bound is reported at the pair where it happened. Otherwise the remaining estimate
  // heads for the bound on the side of the LLR's sign.
  if (c.verdict != GsprtVerdict::kContinue)
    out << "  the walk crossed the " << (c.verdict == GsprtVerdict::kAcceptH1 ? "H1" : "H0")
        << " bound at pair " << c.iVerdictPair << " of " << c.iPairsUsed << "\n";
  else if (c.pairsStillNeeded)
    out << "  about " << *c.pairsStillNeeded << " more pairs to the " << (c.dLlr > 0 ? "H1" : "H0")
        << " bound at the present rate\n";
  else
    out << "  pairs still needed: no estimate (the LLR does not move at the present rate)\n";
  out << "fixed-size test of " << fixed(c.dPlanElo, 1)
      << " Elo (one-sided alpha 0.05, power 0.8): ";
  if (c.planPairs)
    out << *c.planPairs << " pairs per configuration, " << 4 * *c.planPairs << " matches in all\n";
  else
    out << "no estimate (the difference moves no score at the pooled level)\n";
}

// The verdict's words, then a few more on the same line after a space.
void writeVerdict(std::ostream& out, const SeasonComparison& c) {
  out << "verdict: " << verdictText(c.verdict);
  // After an H0 verdict the text states the margin elo1 that B failed to reach, printed without a
  // sign.
  if (c.verdict == GsprtVerdict::kAcceptH1)
    out << " at pair " << c.iVerdictPair << " of " << c.iPairsUsed << ": B is better than A";
  else if (c.verdict == GsprtVerdict::kAcceptH0)
    out << " at pair " << c.iVerdictPair << " of " << c.iPairsUsed << ": B is not better than A by "
        << fixed(c.bounds.elo1, 1, false) << " Elo";
  else if (c.pairsStillNeeded)
    out << " for about " << *c.pairsStillNeeded << " more pairs";
  out << "\n";
}

}  // namespace

void writeComparisonTable(std::ostream& out, const SeasonComparison& c) {
  // The sections are written in this fixed order, each ending its own lines with a newline.
  writeConfiguration(out, "A", c.a);
  writeConfiguration(out, "B", c.b);
  writePairs(out, c);
  writeProvenance(out, c);
  writeDifferences(out, c);
  writeGsprt(out, c);
  writeVerdict(out, c);
}

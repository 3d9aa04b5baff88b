/*
 * Compares a coach's statistics line with the one computed from the log and judges a match from
 * its log facts. Lines are split into tab fields; fields 2 to 12 are turned back into whole
 * counts, the textual fields are compared exactly and the counts within a tolerance. judgeMatch
 * collects a reason for each fault of the log and each difference found, and the two verdict
 * writers join those reasons into one line, for printing or as a tab-separated record.
 */
#include "gamelog/MatchValidity.h"

#include <cmath>
#include <cstdlib>

namespace {

std::vector<std::string> splitFields(const std::string& strLine) {
  std::vector<std::string> fields;
  // The text stops at the first line end; "a\t\tb" gives "a", "" and "b", and an empty text one
  // empty field, so index 0 always exists.
  std::string strText = strLine.substr(0, strLine.find_first_of("\r\n"));
  std::size_t iStart = 0;
  for (;;) {
    std::size_t iTab = strText.find('\t', iStart);
    // When no tab is left, iTab is npos and the substring runs to the end.
    fields.push_back(strText.substr(iStart, iTab - iStart));
    if (iTab == std::string::npos) break;
    iStart = iTab + 1;
  }
  return fields;
}

bool toNumber(const std::string& strField, double& d) {
  if (strField.empty()) return false;
  char* end = nullptr;
  d = std::strtod(strField.c_str(), &end);
  // The whole field must be read and the value finite: "", "12x" and "inf" are refused.
  return end != nullptr && *end == '\0' && std::isfinite(d);
}

// The counts behind a line's shares: the play-on cycles J, the six zone counts (shares of the
// cycles T) and the three possession counts (shares of J). False when a field is no number.
bool countsOf(const std::vector<std::string>& f, long counts[10]) {
  // Only entries 2 to 12 are filled; fields 0 and 1 are compared as text elsewhere.
  double d[13];
  for (int i = 2; i < 13; ++i)
    if (!toNumber(f[static_cast<std::size_t>(i)], d[i])) return false;
  const double T = d[2], J = d[3];
  counts[0] = std::lround(J);
  // Shares are turned back to counts and rounded, so a printed share of 0.25 with T of 6000 gives
  // 1500.
  for (int i = 4; i < 10; ++i) counts[i - 3] = std::lround(d[i] * T);
  // A match without play-on cycles writes raw possession counts, which are then 0.
  for (int i = 10; i < 13; ++i) counts[i - 3] = std::lround(d[i] * (J > 0 ? J : 1));
  return true;
}

// Named in the order of countsOf's result: play-on cycles, six zone counts, three possession
// counts.
const char* const kCountNames[10] = {"play-on cycles",
                                     "play-on cycles in defence",
                                     "play-on cycles in the centre",
                                     "play-on cycles in attack",
                                     "stopped cycles in defence",
                                     "stopped cycles in the centre",
                                     "stopped cycles in attack",
                                     "own possession cycles",
                                     "neutral possession cycles",
                                     "opponent possession cycles"};
static_assert(sizeof kCountNames / sizeof kCountNames[0] == 10, "one name per count");

// The fields that must be equal, by their index, with their names.
const struct {
  int iField;
  const char* strName;
} kExactFields[] = {{0, "opponent"},   {1, "full-state mark"}, {2, "cycles"},
                    {13, "own goals"}, {14, "opponent goals"}, {15, "goal difference"}};

std::string teamPhrase(const GameLogFileStatistics& log, int s) {
  std::string strSide = s == 0 ? "the left team" : "the right team";
  return log.strTeams[s].empty() ? strSide : strSide + " (" + log.strTeams[s] + ")";
}

// The line's first field names the opponent: the coach is right only when that name is the left
// team's alone; otherwise, including equal names or no match, left is taken.
char sideOfLine(const GameLogFileStatistics& log, const std::string& strLine) {
  const std::string strOpponent = splitFields(strLine)[0];
  const bool bLeftIsOpponent = strOpponent == log.strTeams[0];
  const bool bRightIsOpponent = strOpponent == log.strTeams[1];
  return bLeftIsOpponent && !bRightIsOpponent ? 'r' : 'l';
}

}  // namespace

std::vector<std::string> compareStatisticsLines(const std::string& strCoach,
                                                const std::string& strLog, int iTolerance) {
  const std::vector<std::string> coach = splitFields(strCoach), log = splitFields(strLog);
  long coachCounts[10], logCounts[10];
  // The coach's line is checked first, so when both are malformed only its fault is reported.
  if (coach.size() != 16 || !countsOf(coach, coachCounts))
    return {"the coach's line is not a statistics line of sixteen fields"};
  if (log.size() != 16 || !countsOf(log, logCounts))
    return {"the log's line is not a statistics line of sixteen fields"};
  std::vector<std::string> differences;
  for (const auto& exact : kExactFields) {
    const std::string &a = coach[static_cast<std::size_t>(exact.iField)],
                      &b = log[static_cast<std::size_t>(exact.iField)];
    if (a != b) differences.push_back(std::string(exact.strName) + " " + a + " against " + b);
  }
  for (int i = 0; i < 10; ++i) {
    // With a tolerance of 5, 1500 against 1504 passes and 1500 against 1506 is reported.
    if (std::labs(coachCounts[i] - logCounts[i]) <= iTolerance) continue;
    differences.push_back(std::string(kCountNames[i]) + " " + std::to_string(coachCounts[i]) +
                          " against " + std::to_string(logCounts[i]));
  }
  return differences;
}

MatchVerdict judgeMatch(const GameLogFileStatistics& log, const CoachLine* coach, char side,
                        const ValidityRules& rules) {
  MatchVerdict validity;
  std::vector<std::string>& reasons = validity.reasons;
  // A damaged log's statistics stop at the damaged line, so the cut, the clock and the coach's
  // line are not judged against them; the short-team counts still are.
  const bool bDamaged = !log.strDamage.empty();
  if (bDamaged) reasons.push_back("the log is damaged: " + log.strDamage);
  if (!bDamaged && !log.bMatchOver) {
    std::string strCut = "the log is cut short: it ends at line " + std::to_string(log.iLastLine) +
                         (log.bCutInRecord ? ", inside a record," : "") + " before time over";
    if (!log.strCutReason.empty()) strCut += " (" + log.strCutReason + ")";
    reasons.push_back(strCut);
  }
  // A match end of 0 means the parameters gave none, and the clock is not judged.
  if (!bDamaged && log.iMatchEnd > 0 && log.iLastCycle < log.iMatchEnd)
    reasons.push_back("the clock stops at cycle " + std::to_string(log.iLastCycle) +
                      ", before the match's end at cycle " + std::to_string(log.iMatchEnd));
  for (int s = 0; s < 2; ++s) {
    if (log.iShortCycles[s] <= rules.iMaxShortCycles) continue;
    reasons.push_back(teamPhrase(log, s) + " had fewer than 11 players on the field in " +
                      std::to_string(log.iShortCycles[s]) + " cycles (more than " +
                      std::to_string(rules.iMaxShortCycles) + "), from cycle " +
                      std::to_string(log.iFirstShortCycle[s]) + " (shirts " +
                      log.strFirstShortShirts[s] + " missing)");
  }
  if (coach != nullptr && !bDamaged) {
    if (!coach->strLine.has_value() || coach->strLine->empty()) {
      reasons.push_back("no coach's statistics line" +
                        (coach->strMissing.empty() ? "" : " (" + coach->strMissing + ")"));
    } else {
      // A side given as 'l' or 'r' is used as is; any other value has the side found from the
      // line's opponent.
      const char chosen = side == 'l' || side == 'r' ? side : sideOfLine(log, *coach->strLine);
      const std::vector<std::string> differences = compareStatisticsLines(
          *coach->strLine, log.lines[chosen == 'r' ? 1 : 0], rules.iCountTolerance);
      std::string strDiffer;
      for (const std::string& strDifference : differences)
        strDiffer += (strDiffer.empty() ? "" : ", ") + strDifference;
      if (!differences.empty())
        reasons.push_back("the coach's line differs from the log's (" +
                          std::string(chosen == 'r' ? "right" : "left") + " side, counts within " +
                          std::to_string(rules.iCountTolerance) + "): " + strDiffer);
    }
  }
  return validity;
}

namespace {

// The reasons joined by "; ", with every tab and line end a blank: one field of one line.
std::string joinedReasons(const MatchVerdict& validity) {
  std::string strReasons;
  for (std::size_t i = 0; i < validity.reasons.size(); ++i)
    strReasons += (i == 0 ? "" : "; ") + validity.reasons[i];
  // Tabs and line ends would split the verdict line or the sidecar's fields, so they become
  // blanks.
  for (char& c : strReasons)
    if (c == '\t' || c == '\n' || c == '\r') c = ' ';
  return strReasons;
}

}  // namespace

std::string validityVerdict(const MatchVerdict& validity) {
  return validity.valid() ? "valid" : "invalid: " + joinedReasons(validity);
}

std::string validitySidecarLine(const MatchVerdict& validity) {
  // Unlike validityVerdict, a tab separates "invalid" from the reasons, which form one field.
  return validity.valid() ? "valid" : "invalid\t" + joinedReasons(validity);
}

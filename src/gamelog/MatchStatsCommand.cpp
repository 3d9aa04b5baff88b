/*
 * Runs the match_stats command: parses the arguments, then either writes each log's statistics
 * lines or judges one log. In statistics mode every log is read through readGameLogFileStatistics
 * and its lines for the chosen sides are written to the output file or to out, with notes and
 * failures on err; a failing log sets status 1 while the rest are still read. In check mode one
 * log is read, judged with the coach's line if given, and its verdict printed.
 */
#include "gamelog/MatchStatsCommand.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "gamelog/GameLogStatistics.h"
#include "gamelog/MatchValidity.h"

namespace {

const char kUsage[] =
    "usage: match_stats [-s l|r] [-o FILE] LOG...\n"
    "       match_stats --check [-s l|r] [--line STATS_FILE | --line-text LINE] "
    "[--tolerance N] LOG\n";

// Whether two paths name one existing file (a link or another spelling of it included).
bool sameFile(const std::string& strA, const std::string& strB) {
  // The error code form does not throw; a path that does not exist yields false, so a new output
  // file is never taken for a log.
  std::error_code ec;
  return std::filesystem::equivalent(strA, strB, ec) && !ec;
}

// The last line of a statistics file that is not empty, or why there is none.
CoachLine lastLineOf(const std::string& strPath) {
  CoachLine coach;
  std::ifstream in(strPath);
  if (!in) {
    coach.strMissing = "cannot open " + strPath;
    return coach;
  }
  // Blank or whitespace-only lines are passed over, so trailing empty lines leave the last line
  // with content in place.
  for (std::string strLine; std::getline(in, strLine);)
    if (strLine.find_first_not_of(" \t\r") != std::string::npos) coach.strLine = strLine;
  // With no such line the optional line stays empty and judgeMatch reports it with this reason.
  if (!coach.strLine) coach.strMissing = strPath + " is empty";
  return coach;
}

// --check: one line, "valid" or "invalid: ...", and the status 0 or 3; 1 when the log cannot
// be read at all.
int checkMatch(const std::string& strLog, const CoachLine* coach, char side,
               const ValidityRules& rules, std::ostream& out, std::ostream& err) {
  const GameLogFileStatistics stats = readGameLogFileStatistics(strLog);
  if (stats.bUnreadable) {
    err << "match_stats: " << stats.strError << "\n";
    return 1;
  }
  const MatchVerdict validity = judgeMatch(stats, coach, side, rules);
  out << validityVerdict(validity) << "\n";
  out.flush();
  // The flush makes a write failure show in the stream's state before the status is chosen.
  if (!out) {
    err << "match_stats: cannot write the output\n";
    return 1;
  }
  return validity.valid() ? 0 : 3;
}

}  // namespace

int runMatchStats(int argc, const char* const argv[], std::ostream& out, std::ostream& err) {
  std::string strSides = "lr";
  std::string strOutput;
  std::vector<std::string> logs;
  bool bCheck = false;
  std::optional<CoachLine> coach;
  ValidityRules rules;
  for (int i = 1; i < argc; ++i) {
    std::string strArg = argv[i];
    const bool bValued = strArg == "-s" || strArg == "-o" || strArg == "--line" ||
                         strArg == "--line-text" || strArg == "--tolerance";
    // A valued option is taken with its value only when one follows; at the end of the arguments
    // it falls through to the unknown-or-incomplete error below, since it starts with '-'.
    if (bValued && i + 1 < argc) {
      std::string strValue = argv[++i];
      if (strArg == "-o") {
        strOutput = strValue;
      } else if (strArg == "--line") {
        coach = lastLineOf(strValue);
      } else if (strArg == "--line-text") {
        // Only the text before the first line end is kept; an empty text leaves an empty line,
        // which judgeMatch reports with "an empty line".
        coach = CoachLine{strValue.substr(0, strValue.find_first_of("\r\n")), "an empty line"};
      } else if (strArg == "--tolerance") {
        char* end = nullptr;
        const long lTolerance = std::strtol(strValue.c_str(), &end, 10);
        // The whole text must be a decimal number from 0 to 1000000: "" , "5x" and "-1" are
        // refused.
        if (strValue.empty() || *end != '\0' || lTolerance < 0 || lTolerance > 1000000) {
          err << "match_stats: --tolerance takes a number of cycles, not \"" << strValue << "\"\n"
              << kUsage;
          return 2;
        }
        rules.iCountTolerance = static_cast<int>(lTolerance);
      } else if (strValue == "l" || strValue == "r") {
        strSides = strValue;
      } else {
        err << "match_stats: -s takes l or r, not \"" << strValue << "\"\n" << kUsage;
        return 2;
      }
    } else if (strArg == "--check") {
      bCheck = true;
    } else if (strArg == "-h" || strArg == "--help") {
      out << kUsage;
      return 0;
    } else if (!strArg.empty() && strArg[0] == '-' && strArg != "-") {
      err << "match_stats: unknown or incomplete option " << strArg << "\n" << kUsage;
      return 2;
    } else {
      logs.push_back(strArg);
    }
  }
  if (logs.empty()) {
    err << kUsage;
    return 2;
  }
  if (bCheck && (logs.size() != 1 || !strOutput.empty())) {
    err << "match_stats: --check takes one log and no -o\n" << kUsage;
    return 2;
  }
  // --tolerance is detected by comparing with the default tolerance.
  if (!bCheck && (coach || rules.iCountTolerance != ValidityRules().iCountTolerance)) {
    err << "match_stats: --line, --line-text and --tolerance go with --check\n" << kUsage;
    return 2;
  }
  if (bCheck)
    return checkMatch(logs[0], coach ? &*coach : nullptr, strSides.size() == 1 ? strSides[0] : 0,
                      rules, out, err);

  for (const std::string& strLog : logs) {
    // Checked before the output is opened, since opening truncates the file and would erase the
    // log.
    if (!strOutput.empty() && sameFile(strLog, strOutput)) {
      err << "match_stats: " << strOutput << ": is one of the logs; name another output\n";
      return 1;
    }
  }

  std::ofstream file;
  if (!strOutput.empty()) {
    file.open(strOutput, std::ios::trunc);
    if (!file) {
      err << "match_stats: cannot write " << strOutput << "\n";
      return 1;
    }
  }
  std::ostream& lines = strOutput.empty() ? out : file;

  int iStatus = 0;
  for (const std::string& strLog : logs) {
    GameLogFileStatistics stats = readGameLogFileStatistics(strLog);
    if (!stats.ok()) {
      err << "match_stats: " << stats.strError << "\n";
      iStatus = 1;
      continue;
    }
    if (!stats.strNote.empty()) err << "match_stats: " << stats.strNote << "\n";
    // Sides are written in the order given, "lr" by default, so left comes first.
    for (char side : strSides) lines << stats.lines[side == 'r' ? 1 : 0];
  }
  lines.flush();
  if (!lines) {
    err << "match_stats: cannot write " << (strOutput.empty() ? "the output" : strOutput) << "\n";
    return 1;
  }
  return iStatus;
}

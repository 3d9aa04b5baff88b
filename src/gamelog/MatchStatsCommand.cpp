#include "gamelog/MatchStatsCommand.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "gamelog/GameLogStatistics.h"

namespace {

const char kUsage[] = "usage: match_stats [-s l|r] [-o FILE] LOG...\n";

// Whether two paths name one existing file (a link or another spelling of it included).
bool sameFile(const std::string& strA, const std::string& strB) {
  std::error_code ec;
  return std::filesystem::equivalent(strA, strB, ec) && !ec;
}

}  // namespace

int runMatchStats(int argc, const char* const argv[], std::ostream& out, std::ostream& err) {
  std::string strSides = "lr";
  std::string strOutput;
  std::vector<std::string> logs;
  for (int i = 1; i < argc; ++i) {
    std::string strArg = argv[i];
    if ((strArg == "-s" || strArg == "-o") && i + 1 < argc) {
      std::string strValue = argv[++i];
      if (strArg == "-o") {
        strOutput = strValue;
      } else if (strValue == "l" || strValue == "r") {
        strSides = strValue;
      } else {
        err << "match_stats: -s takes l or r, not \"" << strValue << "\"\n" << kUsage;
        return 2;
      }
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

  for (const std::string& strLog : logs) {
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
    for (char side : strSides) lines << stats.lines[side == 'r' ? 1 : 0];
  }
  lines.flush();
  if (!lines) {
    err << "match_stats: cannot write " << (strOutput.empty() ? "the output" : strOutput) << "\n";
    return 1;
  }
  return iStatus;
}

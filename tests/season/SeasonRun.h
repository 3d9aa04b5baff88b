#pragma once
// The season program as the end-to-end tests run it: a season folder of the test's own (a
// season.toml on fieldsim with short matches), the program as a child process, and reads of
// what it left in its output folder.

#include <signal.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "support/ChildProgram.h"
#include "support/TextFiles.h"

namespace seasontest {

namespace fs = std::filesystem;

inline std::string seasonProgram() {
  return (fs::path(COACH_PATH).parent_path() / "season").string();
}

inline std::string readFile(const std::string& path) {
  return support::readFile(path);
}

inline std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// A fieldsim season of short matches in strDir/season.toml; `more` is appended (a table of
// its own, such as [engine]).
inline void writeFieldsimSeason(const std::string& strDir, int iMaxPairs, int iHalfCycles,
                                const std::string& strTest, const std::string& more = "") {
  fs::create_directories(strDir);
  std::ofstream(strDir + "/season.toml")
      << "[server]\nargs = [\"--half-cycles\", \"" << iHalfCycles << "\"]\n"
      << "[team]\nname = \"Vorlaxa\"\n"
      << "[A]\ncoach = [\"-f\", \"" SOURCE_ROOT "/formations.conf\", \"-d\", \"1\"]\n"
      << "[B]\ncoach = [\"-f\", \"" SOURCE_ROOT "/formations.conf\"]\n"
      << "[opponent]\nname = \"Other\"\n"
      << "[pairs]\nmax = " << iMaxPairs
      << "\nseed = 500\ntries = 3\nmatch_timeout = 120\ncompress_logs = true\n"
      << strTest << more;
}

// Bounds no season of a few pairs can miss: B better than A by 300 to 600 Elo, which it is
// not, with error rates that make the bounds narrow.
inline const char* kForcedTest = "[test]\nelo0 = 300\nelo1 = 600\nalpha = 0.3\nbeta = 0.3\n";

inline support::ChildOptions quietOptions(const std::string& strDir) {
  support::ChildOptions options;
  options.outFile = strDir + "/season.out";
  options.errFile = strDir + "/season.err";
  return options;
}

// Every try folder of the season, with its verdict's text ("" when it has none).
inline std::map<std::string, std::string> tryVerdicts(const std::string& strOut) {
  std::map<std::string, std::string> verdicts;
  if (!fs::exists(strOut + "/matches")) return verdicts;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(strOut + "/matches"))
    if (entry.is_directory() && entry.path().filename().string().rfind("try-", 0) == 0)
      verdicts[entry.path().string()] = readFile(entry.path().string() + "/verdict");
  return verdicts;
}

inline ino_t inodeOf(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 ? info.st_ino : 0;
}

// The process ids a try's processes.txt names, by role.
inline std::map<std::string, int> processesOf(const std::string& strTryDir) {
  std::map<std::string, int> pids;
  for (const std::string& line : linesOf(readFile(strTryDir + "/processes.txt"))) {
    const std::size_t tab = line.find('\t');
    if (tab != std::string::npos) pids[line.substr(0, tab)] = std::stoi(line.substr(tab + 1));
  }
  return pids;
}

inline bool isAlive(int pid) {
  // A zombie is not running: its /proc status says Z.
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("State:", 0) == 0) return line.find('Z') == std::string::npos;
  return false;
}

}  // namespace seasontest

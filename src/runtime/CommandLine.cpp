/*
 * Reads argv as pairs of an option word and its argument into the StartupValues of a
 * CommandLineScan. Errors are collected in strErr or strOut, and an outcome is set. applyOption
 * picks the action by the option word's second character, and the store helpers validate
 * arguments. Any helper that refuses an argument, or a help request, stops the scan at once.
 * printOptions and printStartupReport write the help text and a summary of the start values.
 */
#include "runtime/CommandLine.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "runtime/Parse.h"

namespace {

// The parser advances a non-const char pointer, so it works on a writable copy of the read-only
// argument.
int firstInt(const char* strArgument) {
  std::string strCopy = strArgument;
  char* p = strCopy.data();
  return Parse::parseFirstInt(&p);
}

double firstDouble(const char* strArgument) {
  std::string strCopy = strArgument;
  char* p = strCopy.data();
  return Parse::parseFirstDouble(&p);
}

// A list such as "1..20,101": ranges and single levels, up to a 0 or the end of the text.
void readLogLevels(const char* strArgument, StartupValues* values) {
  std::string strCopy = strArgument;
  char* p = strCopy.data();
  int iLevel = Parse::parseFirstInt(&p);
  // A level of 0 ends the list.
  while (iLevel != 0) {
    // A point right after a number makes it the lower end of a range.
    if (*p == '.') {
      int iUpper = Parse::parseFirstInt(&p);  // skips a second point, so 1..20 is 1 to 20
      // When no upper end can be read, a single-level range is stored.
      if (iUpper == 0) iUpper = iLevel;
      values->logLevels.push_back({iLevel, iUpper});
      // Only ranges set iMaxLogLevel, to the upper end of the last range rather than the largest
      // one. For "1..20,101" the result is {1,20}, {101,101} and a maximum of 20.
      values->iMaxLogLevel = iUpper;
    } else {
      values->logLevels.push_back({iLevel, iLevel});
    }
    iLevel = Parse::parseFirstInt(&p);
  }
}

// Stores a name argument, or refuses it when it is longer than its buffer allows.
bool storeName(const char* strOption, const char* strArgument, size_t iMaxLength,
               std::string* pTarget, CommandLineScan* scan) {
  // A name of exactly iMaxLength characters is still accepted.
  if (strlen(strArgument) > iMaxLength) {
    scan->strErr += std::string("(main) Argument of option ") + strOption +
                    " is too long: at most " + std::to_string(iMaxLength) + " characters\n";
    // Returning false through applyOption ends the whole scan.
    scan->outcome = CL_REFUSED_ARGUMENT;
    return false;
  }
  *pTarget = strArgument;
  return true;
}

bool storeFileName(const char* strOption, const char* strArgument,
                   std::vector<std::string>* pTarget, CommandLineScan* scan) {
  std::string strName;
  if (!storeName(strOption, strArgument, StartupValues::MAX_NAME_LENGTH, &strName, scan)) {
    return false;
  }
  // Repeating the option adds another file rather than replacing the first.
  pTarget->push_back(strName);
  return true;
}

// Refuses the argument of an option that it does not fit.
bool refuse(const char* strOption, const char* strArgument, const char* strExpected,
            CommandLineScan* scan) {
  scan->strErr += std::string("(main) Argument of option ") + strOption + " must be " +
                  strExpected + ", not \"" + strArgument + "\"\n";
  scan->outcome = CL_REFUSED_ARGUMENT;
  return false;
}

// A whole decimal number of at least 1, nothing before or after it.
bool storeCount(const char* strOption, const char* strArgument, int* pTarget,
                CommandLineScan* scan) {
  // errno is reset so that an ERANGE seen afterwards comes from this strtol call.
  errno = 0;
  char* pEnd = nullptr;
  long lValue = std::strtol(strArgument, &pEnd, 10);
  // pEnd != strArgument refuses an empty text, and *pEnd == '\0' refuses trailing characters. The
  // digit test refuses the leading spaces and signs that strtol would accept. So "12" passes,
  // while " 12", "+12", "12x" and "0" are refused.
  bool bNumber = pEnd != strArgument && *pEnd == '\0' &&
                 std::isdigit(static_cast<unsigned char>(strArgument[0])) && errno == 0;
  // The INT_MAX test matters where long is wider than int.
  if (!bNumber || lValue < 1 || lValue > INT_MAX) {
    return refuse(strOption, strArgument, "a whole number of at least 1", scan);
  }
  *pTarget = static_cast<int>(lValue);
  return true;
}

// Exactly 0 or 1.
bool storeSwitch(const char* strOption, const char* strArgument, bool* pTarget,
                 CommandLineScan* scan) {
  // Only the exact texts pass, so "01" and "true" are refused.
  if (std::strcmp(strArgument, "0") != 0 && std::strcmp(strArgument, "1") != 0) {
    return refuse(strOption, strArgument, "0 or 1", scan);
  }
  *pTarget = strArgument[0] == '1';
  return true;
}

// One item of a selection: capital letters (each an experiment of the registered series, A the
// first) or a scenario's name (a lower-case letter, then lower-case letters, digits, '-', '_').
bool isSelectionItem(const std::string& item) {
  if (item.empty()) return false;
  const bool bLetters = item[0] >= 'A' && item[0] <= 'Z';
  const bool bName = item[0] >= 'a' && item[0] <= 'z';
  for (char c : item) {
    const bool bLetter = c >= 'A' && c <= 'Z';
    const bool bNameChar = (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
    // The first character fixes the kind, and every character must fit it. "ACE" and
    // "shot-on-goal" pass, while "Shot", "Ab" and "1a" fail.
    if ((bLetters && !bLetter) || (bName && !bNameChar) || (!bLetters && !bName)) return false;
  }
  return true;
}

// Items separated by commas, each naming experiments of the series.
bool storeSelection(const char* strOption, const char* strArgument, std::string* pTarget,
                    CommandLineScan* scan) {
  const std::string text = strArgument;
  // The whole text is capped at eight times the name limit.
  bool bGood = !text.empty() && text.size() <= StartupValues::MAX_NAME_LENGTH * 8;
  // start <= size also checks the part after a final comma, so "A," fails on its empty item. For
  // "AC,shot-on-goal" the items are "AC" and "shot-on-goal", and start ends at size + 1.
  for (std::string::size_type start = 0; bGood && start <= text.size();) {
    std::string::size_type comma = text.find(',', start);
    if (comma == std::string::npos) comma = text.size();
    bGood = isSelectionItem(text.substr(start, comma - start));
    start = comma + 1;
  }
  if (!bGood)
    return refuse(strOption, strArgument,
                  "experiment letters or scenario names such as ACE or AC,shot-on-goal", scan);
  *pTarget = strArgument;
  return true;
}

// Applies one option word with its argument; false when the scan must stop.
bool applyOption(const char* strOption, const char* strArgument, CommandLineScan* scan) {
  StartupValues& v = scan->values;
  const size_t iTeam = StartupValues::MAX_TEAM_NAME_LENGTH;
  const size_t iName = StartupValues::MAX_NAME_LENGTH;
  // Only the second character counts, so "-t", "-team" and "-tx" all set the team name.
  switch (strOption[1]) {
    case 'a':
      // The argument is consumed and ignored.
      return true;
    case 'c':
      return storeFileName(strOption, strArgument, &v.clientConfFiles, scan);
    case 'd':
      return storeSwitch(strOption, strArgument, &v.bDefaultPlayerTypes, scan);
    case 'e':
      return storeName(strOption, strArgument, iName, &v.strProgressFile, scan);
    case 'f':
      return storeName(strOption, strArgument, iName, &v.strFormations, scan);
    case 'h':
      // "-he..." asks for help; any other word starting with "-h" sets the host.
      if (strOption[2] == 'e') {
        scan->outcome = CL_HELP;
        return false;
      }
      return storeName(strOption, strArgument, iName, &v.strHost, scan);
    case 'i':
      // Any parsed value other than 1 turns the report off.
      v.bInfo = firstInt(strArgument) == 1;
      return true;
    case 'l':
      readLogLevels(strArgument, &v);
      return true;
    case 'm':
      // firstInt results for mode and port are stored without any range check.
      v.iMode = firstInt(strArgument);
      return true;
    case 'n': {
      int iNrSamples = 0;
      if (!storeCount(strOption, strArgument, &iNrSamples, scan)) return false;
      v.iNrSamples = iNrSamples;
      return true;
    }
    case 'q':
      return storeSwitch(strOption, strArgument, &v.bQuietLab, scan);
    case 'r':
      return storeName(strOption, strArgument, iName, &v.strResultsFile, scan);
    case 'w':
      return storeSwitch(strOption, strArgument, &v.bNewResultsFile, scan);
    case 'o':
      v.bSuppliedLogFile = true;
      return storeName(strOption, strArgument, iName, &v.strLogFile, scan);
    case 'p':
      v.iPort = firstInt(strArgument);
      return true;
    case 's':
      return storeFileName(strOption, strArgument, &v.serverConfFiles, scan);
    case 't':
      return storeName(strOption, strArgument, iTeam, &v.strTeamName, scan);
    case 'v':
      v.dVersion = firstDouble(strArgument);
      return true;
    case 'x':
      return storeSelection(strOption, strArgument, &v.strSeriesSelection, scan);
    case 'L':
      return storeSwitch(strOption, strArgument, &v.bListSeries, scan);
    case 'S':
      return storeFileName(strOption, strArgument, &v.scenarioFiles, scan);
    case 'y':
      return storeName(strOption, strArgument, iTeam, &v.strOppTeamName, scan);
    default:
      // An unknown letter is only recorded; the scan goes on and its argument is still consumed.
      scan->strErr += std::string("(main) Unknown command option: ") + strOption + "\n";
      return true;
  }
}

}  // namespace

CommandLineScan scanCommandLine(int argc, const char* const argv[]) {
  CommandLineScan scan;
  // Words are taken two at a time, so even a help word not at the end consumes the next word as
  // its argument.
  for (int i = 1; i < argc; i += 2) {
    const char* strWord = argv[i];
    // A last word without an argument stops the scan, unless it starts with "-he", so "-help" may
    // come last.
    if (i + 1 >= argc && strncmp(strWord, "-he", 3) != 0) {
      scan.strOut += std::string("Need argument for option: ") + strWord + "\n";
      scan.outcome = CL_MISSING_ARGUMENT;
      return scan;
    }
    // A word without a leading '-', or a lone "-", is skipped together with the word after it.
    if (strWord[0] != '-' || strWord[1] == '\0') continue;  // a stray word and the next one
    // Only a trailing help word gets the empty argument.
    const char* strArgument = i + 1 < argc ? argv[i + 1] : "";
    if (!applyOption(strWord, strArgument, &scan)) return scan;
  }
  return scan;
}

void printOptions(std::ostream& os) {
  // The letter before each bracket is the one applyOption dispatches on, with "he" for help.
  os << "Command options:\n"
     << " c(lientconf) file      - use file as client conf file\n"
     << " f(ormations) file    - file with formation info\n"
     << " he(lp)                 - print this information\n"
     << " h(ost) hostname        - host to connect with\n"
     << " i(nfo) 0/1             - print variables used to start\n"
     << " l(oglevel) int[..int]  - level of debug info\n"
     << " m(ode) int             - which mode to start up with\n"
     << " o(utput) file          - write log info to (screen is default)\n"
     << " p(ort)                 - port number to connect with\n"
     << " s(erverconf) file      - use file as server conf file\n"
     << " t(eamname) name        - name of your team\n"
     << " y (opponent) team name - name of opp team\n"
     << " n(samples) int         - samples per laboratory experiment (default: its own)\n"
     << " r(esults) file         - laboratory results file (default experiment_results.data)\n"
     << " w(ritenew) 0/1         - 1 starts a new results file, 0 appends (default 0)\n"
     << " q(uiet) 0/1            - 1 silences the laboratory's per-cycle diagnostics\n"
     << " x(periments) keys      - only these experiments of the series, e.g. ACE or\n"
     << "                          AC,shot-on-goal (default all; with S only the scenarios)\n"
     << " S(cenario) file        - also run the trainer scenario of this file (repeatable)\n"
     << " L(ist) 0/1             - 1 prints the series' experiments, one a line, and exits\n"
     << " d(efaulttypes) 0/1     - 1 keeps the server's default player types (no line-up search)\n";
}

void printStartupReport(std::ostream& os, const StartupValues& values) {
  // min loglevel, playernr and reconnect print fixed values, not anything from values.
  os << "team         : " << values.strTeamName << "\n"
     << "opp team     : " << values.strOppTeamName << "\n"
     << "port         : " << values.iPort << "\n"
     << "host         : " << values.strHost << "\n"
     << "version      : " << values.dVersion << "\n"
     << "min loglevel : " << 0 << "\n"
     << "max loglevel : " << values.iMaxLogLevel << "\n"
     << "mode         : " << values.iMode << "\n"
     << "playernr     : " << 0 << "\n"
     << "reconnect    : " << -1 << "\n";
}

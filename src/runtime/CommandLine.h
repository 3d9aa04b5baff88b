#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <vector>

// What the command line asks the entry point to do.
enum CommandLineOutcomeT {
  CL_RUN,               // start the client with the values read
  CL_HELP,              // print the option summary and exit with status 0
  CL_MISSING_ARGUMENT,  // the last option has no argument: exit with status 0
  CL_REFUSED_ARGUMENT   // an argument does not fit its buffer or its option: exit with status 2
};

// Log levels iMin to iMax (one level when they are equal) to enable in the global logger.
struct LogLevelRange {
  int iMin;
  int iMax;
};

// The start-up values, with their defaults.
struct StartupValues {
  // Longest accepted arguments, in characters.
  static constexpr size_t MAX_TEAM_NAME_LENGTH = 63;
  static constexpr size_t MAX_NAME_LENGTH = 127;  // host and file names

  std::string strTeamName = "Vorlaxa";
  std::string strOppTeamName;
  std::string strHost = "localhost";
  int iPort = 6002;
  double dVersion = 12.0;
  int iMode = 0;
  std::string strFormations = "formations.conf";
  int iMaxLogLevel = 0;  // upper bound of the last range given
  bool bInfo = false;
  bool bSuppliedLogFile = false;
  std::string strLogFile;                    // -o: where log output goes
  std::vector<std::string> serverConfFiles;  // -s, read in this order
  std::vector<std::string> clientConfFiles;  // -c, read in this order
  std::string strProgressFile = ".experiment_temp";
  // -n: samples per experiment, for every experiment of the run; not given: each experiment
  // keeps its own count (the direct-pass series 1000, the debug experiment 10).
  std::optional<int> iNrSamples;
  std::string strResultsFile = "experiment_results.data";  // -r: laboratory results file
  bool bNewResultsFile = false;  // -w 1: the first result written starts a new results file
  bool bQuietLab = false;        // -q 1: no per-cycle laboratory diagnostics
  // -x: the series' experiments to run, by letter and by scenario name ("ACE", "shot-on-goal",
  // "AC,shot-on-goal"); empty: all of them, or only the scenarios when -S gives some.
  std::string strSeriesSelection;
  std::vector<std::string> scenarioFiles;  // -S, in the order given
  bool bListSeries = false;                // -L 1: print the series' experiments and exit
  bool bDefaultPlayerTypes = false;  // -d 1: the server's default type for every shirt, no search
  std::vector<LogLevelRange> logLevels;  // -l, in the order given
};

struct CommandLineScan {
  StartupValues values;
  CommandLineOutcomeT outcome = CL_RUN;
  std::string strOut;  // text for the standard output
  std::string strErr;  // text for the error stream

  // Exit status for every outcome but CL_RUN.
  int exitStatus() const { return outcome == CL_REFUSED_ARGUMENT ? 2 : 0; }
};

// Reads the options: pairs of an option word and its argument, where only the second
// character of the word counts (-t, -team and -teamname are the same), except that -he...
// asks for help. Touches nothing outside its result.
CommandLineScan scanCommandLine(int argc, const char* const argv[]);

// The option summary.
void printOptions(std::ostream& os);

// The values used to start, one labelled line each.
void printStartupReport(std::ostream& os, const StartupValues& values);

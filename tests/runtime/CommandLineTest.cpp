/*
 * Tests scanCommandLine, which turns an argument vector into StartupValues plus an outcome, an
 * exit status and texts meant for stdout and stderr, and tests the printers printOptions and
 * printStartupReport. The scan helper feeds the scanner in-process with a program name prepended
 * as argv[0]. The later tests run the built executable named by COACH_PATH in a scratch folder
 * through ChildProgram. Those tests compare its exit status and captured streams with texts
 * produced in-process by the same printers. Runs that should get past the command line pass -m 9
 * as their last two arguments.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "runtime/CommandLine.h"
#include "support/ChildProgram.h"
#include "support/ScratchDir.h"

// Equality and printing for LogLevelRange let EXPECT_EQ compare vectors of ranges and show them on
// failure; a range prints as "1..3".
bool operator==(const LogLevelRange& a, const LogLevelRange& b) {
  return a.iMin == b.iMin && a.iMax == b.iMax;
}

std::ostream& operator<<(std::ostream& os, const LogLevelRange& r) {
  return os << r.iMin << ".." << r.iMax;
}

namespace {

// The argument vector is taken by value and extended before any pointer is taken, so the c_str
// pointers in argv stay valid until scanCommandLine returns. Inserting into args after the loop
// would invalidate them.
CommandLineScan scan(std::vector<std::string> args) {
  args.insert(args.begin(), "coach");
  std::vector<const char*> argv;
  for (const std::string& strArg : args) argv.push_back(strArg.c_str());
  return scanCommandLine(static_cast<int>(argv.size()), argv.data());
}

// With only the program name, every field keeps its default and neither stream gets any text.
TEST(CommandLineScan, NoArgumentsGiveTheDefaults) {
  CommandLineScan result = scan({});
  EXPECT_EQ(CL_RUN, result.outcome);
  const StartupValues& v = result.values;
  EXPECT_EQ("Vorlaxa", v.strTeamName);
  EXPECT_EQ("", v.strOppTeamName);
  EXPECT_EQ("localhost", v.strHost);
  EXPECT_EQ(6002, v.iPort);
  EXPECT_EQ(12.0, v.dVersion);
  EXPECT_EQ(0, v.iMode);
  EXPECT_EQ("formations.conf", v.strFormations);
  EXPECT_EQ(0, v.iMaxLogLevel);
  EXPECT_FALSE(v.bInfo);
  EXPECT_FALSE(v.bSuppliedLogFile);
  EXPECT_TRUE(v.serverConfFiles.empty());
  EXPECT_TRUE(v.clientConfFiles.empty());
  EXPECT_EQ(".experiment_temp", v.strProgressFile);
  EXPECT_TRUE(v.logLevels.empty());
  EXPECT_EQ("", result.strOut);
  EXPECT_EQ("", result.strErr);
}

// A repeated -s collects both files in order. -o sets the log file and marks it as supplied. -i 1
// turns bInfo on, and -a with an argument brings no stderr text.
TEST(CommandLineScan, EveryOptionSetsItsValue) {
  CommandLineScan result =
      scan({"-teamname", "Alpha", "-y", "Beta",   "-host", "10.0.0.5", "-p", "6001",  "-v", "9.5",
            "-m",        "3",     "-f", "f.conf", "-e",    "progress", "-o", "l.txt", "-s", "s1",
            "-c",        "c1",    "-s", "s2",     "-a",    "any",      "-i", "1"});
  EXPECT_EQ(CL_RUN, result.outcome);
  const StartupValues& v = result.values;
  EXPECT_EQ("Alpha", v.strTeamName);
  EXPECT_EQ("Beta", v.strOppTeamName);
  EXPECT_EQ("10.0.0.5", v.strHost);
  EXPECT_EQ(6001, v.iPort);
  EXPECT_EQ(9.5, v.dVersion);
  EXPECT_EQ(3, v.iMode);
  EXPECT_EQ("f.conf", v.strFormations);
  EXPECT_EQ("progress", v.strProgressFile);
  EXPECT_TRUE(v.bSuppliedLogFile);
  EXPECT_EQ("l.txt", v.strLogFile);
  EXPECT_EQ((std::vector<std::string>{"s1", "s2"}), v.serverConfFiles);
  EXPECT_EQ((std::vector<std::string>{"c1"}), v.clientConfFiles);
  EXPECT_TRUE(v.bInfo);
  EXPECT_EQ("", result.strErr);
}

// An argument without a number gives 0 rather than keeping the default, so -p abc yields port 0
// and -v none yields version 0.0. For -i, only a first number of 1 turns bInfo on, so 2 leaves it
// off and v1 turns it on; a later -i 0 turns it off again.
TEST(CommandLineScan, NumbersAreTheFirstNumberInTheArgument) {
  struct Case {
    std::vector<std::string> args;
    int iPort;
    int iMode;
    bool bInfo;
    double dVersion;
  };
  const std::vector<Case> cases = {
      {{"-p", "abc"}, 0, 0, false, 12.0},      {{"-p", "port6001x"}, 6001, 0, false, 12.0},
      {{"-m", "-2"}, 6002, -2, false, 12.0},   {{"-i", "2"}, 6002, 0, false, 12.0},
      {{"-i", "v1"}, 6002, 0, true, 12.0},     {{"-i", "1", "-i", "0"}, 6002, 0, false, 12.0},
      {{"-v", "v18.5"}, 6002, 0, false, 18.5}, {{"-v", "none"}, 6002, 0, false, 0.0},
  };
  for (const Case& c : cases) {
    CommandLineScan result = scan(c.args);
    // The trace reads args[0] and args[1], so every case needs at least two arguments.
    SCOPED_TRACE(c.args[0] + " " + c.args[1]);
    EXPECT_EQ(CL_RUN, result.outcome);
    EXPECT_EQ(c.iPort, result.values.iPort);
    EXPECT_EQ(c.iMode, result.values.iMode);
    EXPECT_EQ(c.bInfo, result.values.bInfo);
    EXPECT_EQ(c.dVersion, result.values.dVersion);
  }
}

// "a..b" gives a range and a single number n gives n..n; a lone trailing dot as in "5." still
// gives 5..5, and one dot as in "7.3" separates the two bounds. A 0 adds nothing, and in "4,0,7"
// nothing after it is kept. iMaxLogLevel is not the largest level given: it is 3 for "1..3,7" and
// 0 for "4,0,7". Repeated -l and -loglevel options add to one list.
TEST(CommandLineScan, LogLevelLists) {
  struct Case {
    std::vector<std::string> args;
    std::vector<LogLevelRange> ranges;
    int iMaxLogLevel;
  };
  const std::vector<Case> cases = {
      {{"-l", "1..3,7"}, {{1, 3}, {7, 7}}, 3},
      {{"-l", "1..20,101"}, {{1, 20}, {101, 101}}, 20},
      {{"-l", "5."}, {{5, 5}}, 5},
      {{"-l", "0"}, {}, 0},
      {{"-l", "4,0,7"}, {{4, 4}}, 0},
      {{"-l", "none"}, {}, 0},
      {{"-loglevel", "2..6", "-l", "9"}, {{2, 6}, {9, 9}}, 6},
      {{"-l", "7.3"}, {{7, 3}}, 3},  // an empty range, as the logger takes it
  };
  for (const Case& c : cases) {
    CommandLineScan result = scan(c.args);
    SCOPED_TRACE(c.args[1]);
    EXPECT_EQ(c.ranges, result.values.logLevels);
    EXPECT_EQ(c.iMaxLogLevel, result.values.iMaxLogLevel);
  }
}

// The outcome, the texts for the two streams and the exit status of unusual command lines.
TEST(CommandLineScan, HelpMissingArgumentsAndUnknownOptions) {
  struct Case {
    std::vector<std::string> args;
    CommandLineOutcomeT outcome;
    std::string strOut;
    std::string strErr;
    std::string strTeamName;
  };
  // The options before -help are read and those after it are not, and the prefix -he counts as
  // -help. A missing argument is reported on stdout, not stderr. Words are taken in pairs, so
  // "stray" swallows -t and leaves X as an option without argument. "stray word" and "- 1" pass
  // silently. Each unknown option skips its argument, gets one stderr line, and the scan goes on.
  const std::vector<Case> cases = {
      {{"-help"}, CL_HELP, "", "", "Vorlaxa"},
      {{"-he"}, CL_HELP, "", "", "Vorlaxa"},
      {{"-help", "-t", "X"}, CL_HELP, "", "", "Vorlaxa"},
      {{"-t", "X", "-help"}, CL_HELP, "", "", "X"},
      {{"-h"}, CL_MISSING_ARGUMENT, "Need argument for option: -h\n", "", "Vorlaxa"},
      {{"-t", "X", "-p"}, CL_MISSING_ARGUMENT, "Need argument for option: -p\n", "", "X"},
      {{"stray", "-t", "X"}, CL_MISSING_ARGUMENT, "Need argument for option: X\n", "", "Vorlaxa"},
      {{"stray", "word", "-t", "X"}, CL_RUN, "", "", "X"},
      {{"-", "1", "-t", "X"}, CL_RUN, "", "", "X"},
      {{"-u", "1", "-t", "X", "-zz", "2"},
       CL_RUN,
       "",
       "(main) Unknown command option: -u\n(main) Unknown command option: -zz\n",
       "X"},
  };
  for (const Case& c : cases) {
    CommandLineScan result = scan(c.args);
    SCOPED_TRACE(c.args[0] + " ...");
    EXPECT_EQ(c.outcome, result.outcome);
    // Every one of these command lines, including a missing argument, gives exit status 0.
    EXPECT_EQ(0, result.exitStatus());
    EXPECT_EQ(c.strOut, result.strOut);
    EXPECT_EQ(c.strErr, result.strErr);
    EXPECT_EQ(c.strTeamName, result.values.strTeamName);
  }
}

// Team names hold at most 63 characters, host and file names at most 127; a longer argument
// is refused with exit status 2 and the scan stops there.
TEST(CommandLineScan, ArgumentsLongerThanTheirBuffersAreRefused) {
  struct Case {
    const char* option;
    size_t iMaxLength;
  };
  const std::vector<Case> cases = {{"-t", 63},  {"-y", 63},  {"-h", 127}, {"-f", 127},
                                   {"-o", 127}, {"-s", 127}, {"-c", 127}, {"-e", 127}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.option);
    // An argument of exactly the limit is accepted without any stderr text.
    CommandLineScan fits = scan({c.option, std::string(c.iMaxLength, 'a')});
    EXPECT_EQ(CL_RUN, fits.outcome);
    EXPECT_EQ("", fits.strErr);

    // The trailing -p 1 shows whether the scan stopped at the refused argument: had it gone on,
    // the port would be 1.
    CommandLineScan tooLong = scan({c.option, std::string(c.iMaxLength + 1, 'a'), "-p", "1"});
    EXPECT_EQ(CL_REFUSED_ARGUMENT, tooLong.outcome);
    EXPECT_EQ(2, tooLong.exitStatus());
    EXPECT_EQ(std::string("(main) Argument of option ") + c.option + " is too long: at most " +
                  std::to_string(c.iMaxLength) + " characters\n",
              tooLong.strErr);
    EXPECT_EQ(6002, tooLong.values.iPort);  // nothing after the refusal is read
  }
  // Both values at their limits are kept whole together, with no clipping.
  CommandLineScan fits = scan({"-t", std::string(63, 'a'), "-h", std::string(127, 'b')});
  EXPECT_EQ(std::string(63, 'a'), fits.values.strTeamName);
  EXPECT_EQ(std::string(127, 'b'), fits.values.strHost);
}

// Each of these options has a long spelling and a one-letter spelling, such as -nsamples and -n or
// -writenew and -w.
TEST(CommandLineScan, LaboratoryOptions) {
  const StartupValues defaults;
  // Without -n every experiment keeps its own sample count.
  EXPECT_FALSE(defaults.iNrSamples.has_value());
  EXPECT_FALSE(scan({"-r", "out.data"}).values.iNrSamples.has_value());
  EXPECT_EQ("experiment_results.data", defaults.strResultsFile);
  EXPECT_FALSE(defaults.bNewResultsFile);
  EXPECT_FALSE(defaults.bQuietLab);
  EXPECT_EQ("", defaults.strSeriesSelection);  // the whole series
  EXPECT_FALSE(defaults.bDefaultPlayerTypes);  // the line-up search runs

  CommandLineScan result = scan({"-nsamples", "25", "-results", "out.data", "-writenew", "1",
                                 "-quiet", "1", "-xperiments", "IEA", "-defaulttypes", "1"});
  EXPECT_EQ(CL_RUN, result.outcome);
  EXPECT_EQ(std::optional<int>(25), result.values.iNrSamples);
  EXPECT_EQ("out.data", result.values.strResultsFile);
  EXPECT_TRUE(result.values.bNewResultsFile);
  EXPECT_TRUE(result.values.bQuietLab);
  EXPECT_EQ("IEA", result.values.strSeriesSelection);  // the series' order is the run's business
  EXPECT_TRUE(result.values.bDefaultPlayerTypes);
  // For the 0-or-1 options the last occurrence wins, so -w 1 followed by -w 0 leaves
  // bNewResultsFile off.
  CommandLineScan off = scan({"-w", "1", "-w", "0", "-q", "0", "-n", "1"});
  EXPECT_FALSE(off.values.bNewResultsFile);
  EXPECT_FALSE(off.values.bQuietLab);
  EXPECT_EQ(std::optional<int>(1), off.values.iNrSamples);
}

// -S is repeatable and dispatched on the capital letter, apart from -s; -L likewise apart from
// -l; -x names letters and scenarios alike.
TEST(CommandLineScan, ScenarioOptions) {
  const StartupValues defaults;
  EXPECT_TRUE(defaults.scenarioFiles.empty());
  EXPECT_FALSE(defaults.bListSeries);
  // Options are case-sensitive here: -S and -Scenario add scenario files, while -s still goes to
  // serverConfFiles, and -L 1 sets bListSeries while -l 3 adds a log range.
  CommandLineScan result = scan({"-S", "shot.toml", "-s", "server.conf", "-Scenario", "one.toml",
                                 "-L", "1", "-l", "3", "-x", "AC,shot-on-goal,one-on-one"});
  EXPECT_EQ(CL_RUN, result.outcome);
  EXPECT_EQ((std::vector<std::string>{"shot.toml", "one.toml"}), result.values.scenarioFiles);
  EXPECT_EQ((std::vector<std::string>{"server.conf"}), result.values.serverConfFiles);
  EXPECT_TRUE(result.values.bListSeries);
  ASSERT_EQ(1u, result.values.logLevels.size());
  EXPECT_EQ(3, result.values.logLevels[0].iMin);
  EXPECT_EQ("AC,shot-on-goal,one-on-one", result.values.strSeriesSelection);
  // Lowercase names, digits after a letter, underscores, hyphens and comma-separated items are all
  // accepted and stored as given.
  for (const char* selection : {"shot-on-goal", "a", "x_1", "ABC,z9"})
    EXPECT_EQ(selection, scan({"-x", selection}).values.strSeriesSelection) << selection;
  // -L takes only the 0-or-1 form, so a word is refused.
  EXPECT_EQ(CL_REFUSED_ARGUMENT, scan({"-L", "yes"}).outcome);
  // The c_str of the temporary stays valid until the end of the full expression, which covers the
  // copy into the vector of strings; one character past MAX_NAME_LENGTH is refused.
  EXPECT_EQ(CL_REFUSED_ARGUMENT,
            scan({"-S", std::string(StartupValues::MAX_NAME_LENGTH + 1, 'f').c_str()}).outcome);
}

// Unlike the older number options, these take exactly the values they can use; anything else
// is refused with exit status 2 and the scan stops there.
TEST(CommandLineScan, LaboratoryOptionsRefuseWhatTheyCannotUse) {
  const char* const kSelection =
      "experiment letters or scenario names such as ACE or AC,shot-on-goal";
  struct Case {
    const char* option;
    const char* argument;
    const char* expected;
  };
  // -n refuses zero, negatives, trailing text, empty text, a leading blank, and 99999999999, which
  // exceeds the range of int. The 0-or-1 options want exactly "0" or "1", so "01" is refused. -x
  // refuses empty text, empty items, a trailing comma, blanks, a leading digit or hyphen, a slash
  // and the mixed-case "Ace", even though "ABC" and "a" pass.
  const std::vector<Case> cases = {
      {"-n", "0", "a whole number of at least 1"},
      {"-n", "-5", "a whole number of at least 1"},
      {"-n", "abc", "a whole number of at least 1"},
      {"-n", "12x", "a whole number of at least 1"},
      {"-n", "", "a whole number of at least 1"},
      {"-n", " 7", "a whole number of at least 1"},
      {"-n", "99999999999", "a whole number of at least 1"},
      {"-w", "2", "0 or 1"},
      {"-w", "yes", "0 or 1"},
      {"-w", "01", "0 or 1"},
      {"-q", "-1", "0 or 1"},
      {"-q", "", "0 or 1"},
      {"-d", "2", "0 or 1"},
      {"-x", "", kSelection},
      {"-x", "Ace", kSelection},
      {"-x", "A,,C", kSelection},
      {"-x", "A,", kSelection},
      {"-x", "A C", kSelection},
      {"-x", "3", kSelection},
      {"-x", "shot/../x", kSelection},
      {"-x", "-shot", kSelection},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.option) + " " + c.argument);
    // The trailing -p 1 again shows that the scan stops at the refusal, which the check of the
    // default port below confirms.
    CommandLineScan result = scan({c.option, c.argument, "-p", "1"});
    EXPECT_EQ(CL_REFUSED_ARGUMENT, result.outcome);
    EXPECT_EQ(2, result.exitStatus());
    // The message quotes the refused argument as given, so an empty argument appears as "".
    EXPECT_EQ(std::string("(main) Argument of option ") + c.option + " must be " + c.expected +
                  ", not \"" + c.argument + "\"\n",
              result.strErr);
    EXPECT_EQ(6002, result.values.iPort);
  }
  // -r follows the file-name limit, so 128 characters are refused.
  CommandLineScan tooLong = scan({"-r", std::string(128, 'a')});
  EXPECT_EQ(CL_REFUSED_ARGUMENT, tooLong.outcome);
}

// Each entry must begin a line, which the leading newline in the search enforces. The letters
// before the parenthesis match -he being accepted as -help.
TEST(CommandLineTexts, TheSummaryListsEveryOption) {
  std::ostringstream out;
  printOptions(out);
  for (const char* strWord :
       {" c(lientconf)", " f(ormations)", " he(lp)", " h(ost)", " i(nfo)", " l(oglevel)", " m(ode)",
        " o(utput)", " p(ort)", " s(erverconf)", " t(eamname)", " y (opponent)", " n(samples)",
        " r(esults)", " w(ritenew)", " q(uiet)", " x(periments)", " d(efaulttypes)"}) {
    EXPECT_NE(std::string::npos, out.str().find(std::string("\n") + strWord)) << strWord;
  }
  // Position 0 means the summary starts with its header line.
  EXPECT_EQ(0u, out.str().find("Command options:\n"));
}

// Only the team name and maximum log level are set here. The other lines show the defaults, the
// version 12.0 is printed as "12", and the playernr and reconnect lines come out as 0 and -1.
TEST(CommandLineTexts, StartupReport) {
  StartupValues values;
  values.strTeamName = "Alpha";
  values.iMaxLogLevel = 20;
  std::ostringstream out;
  printStartupReport(out, values);
  EXPECT_EQ(
      "team         : Alpha\n"
      "opp team     : \n"
      "port         : 6002\n"
      "host         : localhost\n"
      "version      : 12\n"
      "min loglevel : 0\n"
      "max loglevel : 20\n"
      "mode         : 0\n"
      "playernr     : 0\n"
      "reconnect    : -1\n",
      out.str());
}

// ---------------------------------------------------------------------------------------------
// The coach executable.

struct RunResult {
  // The default is a running status, so a child that was never started never equals an exited
  // status, and the test fails.
  support::ChildStatus status = support::ChildStatus::running();
  std::string strOut;
  std::string strErr;
};

using support::readFile;

// Runs the coach with the arguments (passed without a shell) in a scratch folder, its streams
// captured.
RunResult runCoach(const std::vector<std::string>& args) {
  RunResult result;
  support::ScratchDir dir("coach-cli");
  // Without a scratch folder no child is started, and the result keeps its running status.
  if (dir.path().empty()) return result;
  std::vector<std::string> command = {COACH_PATH};
  command.insert(command.end(), args.begin(), args.end());
  support::ChildOptions options;
  options.dir = dir.path();
  support::ChildProgram coach(command, options);
  // The wait is bounded, so a coach that does not shut down does not hang the test.
  result.status = coach.wait(60000);
  result.strOut = coach.out();
  result.strErr = coach.err();
  return result;
}

TEST(CoachExecutable, ExitStatusAndOutputOfTheCommandLine) {
  // The expected texts come from the same printers in-process, so the executable's output must
  // match them byte for byte. The report is built with iMode 9 because -m 9 is on the command
  // line.
  std::ostringstream summary;
  printOptions(summary);
  std::ostringstream report;
  StartupValues reported;
  reported.iMode = 9;
  printStartupReport(report, reported);
  struct Case {
    std::vector<std::string> args;
    int iStatus;
    std::string strOut;
    std::string strErr;
  };
  // Runs that get past the command line start the client in mode 9, which shuts down at once:
  // their output begins with what the command line wrote.
  const std::vector<Case> cases = {
      {{"-help"}, 0, summary.str(), ""},
      {{"-i", "1", "-m", "9"}, 0, report.str(), ""},
      {{"-i", "2", "-m", "9"}, 0, "", ""},
      {{"-h"}, 0, "Need argument for option: -h\n", ""},
      {{"-u", "1", "-m", "9"}, 0, "", "(main) Unknown command option: -u\n"},
      {{"-t", std::string(64, 'a')},
       2,
       "",
       "(main) Argument of option -t is too long: at most 63 characters\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args[0]);
    RunResult result = runCoach(c.args);
    EXPECT_EQ(support::ChildStatus::exited(c.iStatus), result.status);
    // Only the cases ending in -m 9 start the client. The others end at the command line and must
    // produce exactly the expected streams.
    const bool bRuns = c.args.back() == "9";
    if (bRuns) {
      // Finding the text at position 0 requires the output to begin with the command line's text
      // followed directly by the loader's line.
      EXPECT_EQ(0u, result.strOut.find(c.strOut + "Experiment Loader retrieved ")) << result.strOut;
      EXPECT_EQ(0u, result.strErr.find(c.strErr)) << result.strErr;
    } else {
      EXPECT_EQ(c.strOut, result.strOut);
      EXPECT_EQ(c.strErr, result.strErr);
    }
  }
}

// -x names experiments of the registered series, whose nine are built before the letters are
// checked: a letter beyond them ends the program like a refused argument, before it connects.
TEST(CoachExecutable, ExperimentLettersBeyondTheSeriesAreRefused) {
  // K and J lie beyond the nine experiments A to I. They are named in the order given, while the
  // valid A is not named.
  RunResult refused = runCoach({"-x", "KAJ", "-m", "9"});
  EXPECT_EQ(support::ChildStatus::exited(2), refused.status);
  EXPECT_NE(std::string::npos,
            refused.strErr.find("(main) Argument of option -x names experiments the series does "
                                "not have: KJ (its experiments are ABCDEFGHI)\n"))
      << refused.strErr;
  // The absence of this line shows the program ended before the coach was created.
  EXPECT_EQ(std::string::npos, refused.strOut.find("Creating basic coach"));

  // The letters given as IAE are reported in series order as AEI.
  RunResult chosen = runCoach({"-x", "IAE", "-m", "9"});
  EXPECT_EQ(support::ChildStatus::exited(0), chosen.status);
  EXPECT_NE(std::string::npos,
            chosen.strOut.find("INFO: Running experiments AEI of the series ABCDEFGHI\n"))
      << chosen.strOut;
}

TEST(CoachExecutable, ReportsUnreadableParameterFilesAndGoesOn) {
  // Both unreadable files are reported on stderr, yet the run continues and exits with 0.
  RunResult result = runCoach({"-s", "no-server.conf", "-c", "no-client.conf", "-m", "9"});
  EXPECT_EQ(support::ChildStatus::exited(0), result.status);
  EXPECT_NE(std::string::npos,
            result.strErr.find("Error in reading server file: no-server.conf\n"));
  EXPECT_NE(std::string::npos,
            result.strErr.find("Error in reading client file: no-client.conf\n"));
}

TEST(CoachExecutable, ReadsServerParameterFile) {
  // A file that moves the coach port is read, and the port decides the role.
  char strPath[] = "/tmp/coach-server-conf-XXXXXX";
  // mkstemp replaces the XXXXXX in place, so strPath then holds the real file name passed to the
  // coach.
  int fd = mkstemp(strPath);
  ASSERT_GE(fd, 0);
  const std::string strContent = "coach_port : 6010\nolcoach_port : 6011\n";
  ASSERT_EQ(static_cast<ssize_t>(strContent.size()),
            write(fd, strContent.data(), strContent.size()));
  close(fd);
  // The -p 6010 matches the coach_port written into the file.
  RunResult result = runCoach({"-s", strPath, "-p", "6010", "-m", "9"});
  remove(strPath);
  EXPECT_EQ(support::ChildStatus::exited(0), result.status);
  EXPECT_EQ(std::string::npos, result.strErr.find("Error in reading server file"));
  // The port is the file's coach port: the client is the trainer.
  EXPECT_NE(std::string::npos,
            result.strOut.find("Coach initialized as off-line coach (trainer)\n"))
      << result.strOut;
}

TEST(CoachExecutable, LogFileIsOpenedForWriting) {
  char strPath[] = "/tmp/coach-log-XXXXXX";
  int fd = mkstemp(strPath);
  ASSERT_GE(fd, 0);
  // The file is filled beforehand, so finding it empty afterwards shows truncation and not merely
  // creation.
  ASSERT_EQ(4, write(fd, "old\n", 4));
  close(fd);
  RunResult result = runCoach({"-o", strPath, "-m", "9"});
  EXPECT_EQ(support::ChildStatus::exited(0), result.status);
  EXPECT_EQ("", readFile(strPath));  // truncated
  remove(strPath);
}

}  // namespace

// The validity of a match from its game log and its coach's line: spoiled logs, each with its
// reason, built from small literal logs and from a game log of the bundled simulator (with the
// line the online coach wrote live in that match); and match_stats --check as a user calls it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "coach/CoachRun.h"
#include "gamelog/GameLogStatistics.h"
#include "gamelog/MatchStatsCommand.h"
#include "gamelog/MatchValidity.h"
#include "sim/SimProcess.h"
#include "support/ScratchDir.h"
#include "support/TextFiles.h"

namespace {

using support::ChildStatus;
using support::ScratchDir;

// A match of two halves of 10 cycles (half_time 1 s of 100 ms cycles): shows of cycles 1 to 20,
// the last with time_over. `players(c)` gives cycle c's players after the ball.
std::vector<std::string> literalMatch(const std::function<std::string(int)>& players) {
  // Four preamble lines come before the shows: the version, the server parameters that fix two
  // halves of 10 cycles, the play_on mode and the team record with the names and a score of 0 to
  // 0.
  std::vector<std::string> log = {
      "ULG6", "(server_param (half_time 1)(simulator_step 100)(nr_normal_halfs 2))",
      "(playmode 1 play_on)", "(team 1 Left Right 0 0)"};
  for (int c = 1; c <= 20; ++c) {
    // The time_over playmode goes just before show 20, so the match's last show follows it; the
    // verdicts below count the cycles short only up to show 19.
    if (c == 20) log.push_back("(playmode 20 time_over)");
    log.push_back("(show " + std::to_string(c) + " ((b) 0 0 0 0)" + players(c) + ")");
  }
  return log;
}

// Eleven players a side, on the field; `state(side, unum, c)` may take one off (0).
std::string elevenEach(int c, const std::function<int(char, int, int)>& state) {
  // Each player object reads "((side unum) 0 0xSTATE X 0 0 0 0 0 (v h 90))". The state is printed
  // in decimal after "0x", with 1 for on the field and 0 for off. Left players stand at x = -unum
  // and right players at x = +unum.
  std::string s;
  for (char side : {'l', 'r'})
    for (int unum = 1; unum <= 11; ++unum)
      s += " ((" + std::string(1, side) + " " + std::to_string(unum) + ") 0 0x" +
           std::to_string(state(side, unum, c)) + " " + std::to_string(side == 'l' ? -unum : unum) +
           " 0 0 0 0 0 (v h 90))";
  return s;
}

// Each of the 22 players is on the field (state 1) in every cycle.
std::string full(int c) {
  return elevenEach(c, [](char, int, int) { return 1; });
}

// Every line ends with "\n", the last one too, as a whole log file would.
std::string joined(const std::vector<std::string>& lines) {
  std::string s;
  for (const std::string& line : lines) s += line + "\n";
  return s;
}

// match_stats --check on a log text written to a file, with the extra arguments.
struct Check {
  // The exit status and the text runMatchStats wrote to its output and error streams.
  int iStatus = 0;
  std::string strOut, strErr;
};
// The text is written to m.rcg, replacing the file each time. Binary mode keeps the bytes as
// given. The call becomes "match_stats --check ARGS m.rcg" and runs in process. The argv pointers
// point into `args`, which lives until the call returns.
Check check(const ScratchDir& dir, const std::string& strText, std::vector<std::string> args = {}) {
  std::ofstream(dir.file("m.rcg"), std::ios::trunc | std::ios::binary) << strText;
  args.insert(args.begin(), "--check");
  args.push_back(dir.file("m.rcg"));
  std::vector<const char*> argv = {"match_stats"};
  for (const std::string& strArg : args) argv.push_back(strArg.c_str());
  std::ostringstream out, err;
  Check result;
  result.iStatus = runMatchStats(static_cast<int>(argv.size()), argv.data(), out, err);
  result.strOut = out.str();
  result.strErr = err.str();
  return result;
}

// Each spoiled text starts from the 25-line match: four preamble lines, shows 1 to 19 at indices 4
// to 22, then the time_over playmode at 23 and show 20 at 24.
TEST(MatchValidity, EachSpoilingOfASmallLogGivesItsReason) {
  ScratchDir dir;
  const std::vector<std::string> whole = literalMatch(full);
  // Erases iCount lines from index iFirst: without(23, 2) drops the time_over mode and show 20, so
  // 23 lines are left.
  const auto without = [&](int iFirst, int iCount) {
    std::vector<std::string> log = whole;
    log.erase(log.begin() + iFirst, log.begin() + iFirst + iCount);
    return joined(log);
  };
  const std::string strWhole = joined(whole);
  const std::string strCutInShow = strWhole.substr(0, strWhole.find("(show 12 ") + 40);
  const std::string strEndedEarly = [&] {
    // The four preamble lines and shows 1 to 12. time_over then comes at cycle 13, seven cycles
    // before the end that the parameters set.
    std::vector<std::string> log(whole.begin(), whole.begin() + 4 + 12);  // shows 1 to 12
    log.push_back("(playmode 13 time_over)");
    log.push_back("(show 13 ((b) 0 0 0 0)" + full(13) + ")");
    return joined(log);
  }();
  // Right 7 is off (state 0) from cycle 5 on, which makes 15 short cycles, 5 to 19.
  const std::string strLostPlayer = joined(literalMatch([](int c) {
    return elevenEach(c, [](char side, int unum, int cycle) {
      return side == 'r' && unum == 7 && cycle >= 5 ? 0 : 1;
    });
  }));
  // Left 3's whole object is cut out of every show, from " ((l 3)" up to " ((l 4)", so it is short
  // in cycles 1 to 19.
  const std::string strNeverThere = joined(literalMatch([](int c) {
    std::string s = full(c);
    const std::size_t i = s.find(" ((l 3)");
    return s.erase(i, s.find(" ((l 4)") - i);
  }));
  const struct {
    const char* strName;
    std::string strText;
    std::vector<std::string> args;
    // The whole first line match_stats prints, without its line end.
    std::string strVerdict;
  } cases[] = {
      {"whole", strWhole, {}, "valid"},
      {"no time over (the server killed)",
       without(23, 2),
       {},
       "invalid: the log is cut short: it ends at line 23 before time over; the clock stops at "
       "cycle 19, before the match's end at cycle 20"},
      {"cut inside a show",
       strCutInShow,
       {},
       "invalid: the log is cut short: it ends at line 16, inside a record, before time over; "
       "the clock stops at cycle 11, before the match's end at cycle 20"},
      {"ended before its end",
       strEndedEarly,
       {},
       "invalid: the clock stops at cycle 13, before the match's end at cycle 20"},
      {"a damaged line",
       std::string(strWhole).replace(strWhole.find("(show 6 ((b) 0"), 14, "(show 6 ((b) x"),
       {},
       "invalid: the log is damaged: line 10: expected the ball as \"((b) X Y VX VY)\""},
  };
  for (const auto& c : cases) {
    const Check result = check(dir, c.strText, c.args);
    EXPECT_EQ(result.strOut, c.strVerdict + "\n") << c.strName;
    // --check exits with 0 for a valid match and 3 for an invalid one.
    EXPECT_EQ(result.iStatus, c.strVerdict == "valid" ? 0 : 3) << c.strName;
  }

  // The threshold of players short: judged on the facts, with a threshold a small log reaches.
  const struct {
    const char* strName;
    // A reference to the texts above, which outlive the table.
    const std::string& strText;
    int iMaxShort;
    std::string strVerdict;
  } shortCases[] = {
      {"lost, 15 cycles of 14 allowed", strLostPlayer, 14,
       "invalid: the right team (Right) had fewer than 11 players on the field in 15 cycles (more "
       "than 14), from cycle 5 (shirts 7 missing)"},
      {"lost, 15 cycles of 15 allowed", strLostPlayer, 15, "valid"},
      {"never there", strNeverThere, 14,
       "invalid: the left team (Left) had fewer than 11 players on the field in 19 cycles (more "
       "than 14), from cycle 1 (shirts 3 missing)"},
  };
  // These cases call judgeMatch directly with a changed ValidityRules, no coach's line (nullptr)
  // and the left side. The threshold is strict: 15 short cycles fail at 14 but pass at 15.
  for (const auto& c : shortCases) {
    std::ofstream(dir.file("s.rcg"), std::ios::trunc) << c.strText;
    ValidityRules rules;
    rules.iMaxShortCycles = c.iMaxShort;
    EXPECT_EQ(validityVerdict(
                  judgeMatch(readGameLogFileStatistics(dir.file("s.rcg")), nullptr, 'l', rules)),
              c.strVerdict)
        << c.strName;
  }
}

TEST(MatchValidity, TheJsonFormReadsPlayersOnTheFieldFromTheirState) {
  ScratchDir dir;
  // half_time 6 s with 100 ms steps gives 60 cycles a half and a match end at cycle 120. There is
  // no team record, so the verdict names no team.
  std::string strLog =
      "ULG6\n[\n"
      R"({"type":"server_param","params":{"half_time":6,"simulator_step":100,"nr_normal_halfs":2}},)"
      "\n"
      R"({"type":"playmode","time":1,"mode":"play_on"},)"
      "\n";
  for (int c = 1; c <= 120; ++c) {
    if (c == 120)
      strLog += R"({"type":"playmode","time":120,"mode":"time_over"},)"
                "\n";
    strLog += R"({"type":"show","time":)" + std::to_string(c) +
              R"(,"ball":{"x":0,"y":0,"vx":0,"vy":0},"players":[)";
    for (int i = 0; i < 22; ++i) {
      const bool bLeft = i < 11;
      const int iUnum = i % 11 + 1;
      const int iState = !bLeft && iUnum == 11 && c > 60 ? 0 : 1;  // off for 59 cycles
      strLog += std::string(i == 0 ? "" : ",") + R"({"side":")" + (bLeft ? "l" : "r") +
                R"(","unum":)" + std::to_string(iUnum) + R"(,"state":)" + std::to_string(iState) +
                R"(,"x":1,"y":0,"vx":0,"vy":0,"body":0,"neck":0})";
    }
    // Closes the players array and the record; a comma follows every record, the last one too.
    strLog += "]},\n";
  }
  strLog += "]\n";
  // With no arguments the default threshold applies, 50 cycles by the verdict. Right 11 is short
  // in cycles 61 to 119, 59 cycles, so the match is invalid.
  const Check result = check(dir, strLog);
  EXPECT_EQ(result.strOut,
            "invalid: the right team had fewer than 11 players on the field in 59 cycles (more "
            "than 50), from cycle 61 (shirts 11 missing)\n");
  EXPECT_EQ(result.iStatus, 3);
}

TEST(MatchValidity, TheCoachsLineMustMatchTheLogsUpToTheTolerance) {
  // The line of the real server's match and the same line with counts moved: 5999 cycles, 5842
  // of play-on; a share of T moved by k/5999 is a count moved by k.
  const std::string strLive =
      "Other\tS\t5999\t5842\t0.226871\t0.591599\t0.155359\t0.0135023\t0.00583431\t0.00683447\t"
      "0.417836\t0.0397124\t0.542451\t1\t2\t-1";
  // Replaces field iField of the tab-separated line and joins the fields again with tabs.
  const auto moved = [&](int iField, const std::string& strValue) {
    std::vector<std::string> f = support::splitTabs(strLive);
    f[static_cast<std::size_t>(iField)] = strValue;
    std::string s;
    for (const std::string& field : f) s += (s.empty() ? "" : "\t") + field;
    return s;
  };
  const struct {
    std::string strCoach;
    int iTolerance;
    std::vector<std::string> differences;
  } cases[] = {
      {strLive, 0, {}},
      {strLive + "\n", 0, {}},
      {moved(3, "5847"), 5, {}},
      {moved(3, "5848"), 5, {"play-on cycles 5848 against 5842"}},
      {moved(4, "0.22754"), 5, {}},  // 1365 cycles against 1361
      {moved(4, "0.22754"), 3, {"play-on cycles in defence 1365 against 1361"}},
      {moved(12, "0.5434"), 3, {"opponent possession cycles 3175 against 3169"}},
      {moved(0, "Others"), 5, {"opponent Others against Other"}},
      {moved(2, "6000"), 5, {"cycles 6000 against 5999"}},
      {moved(13, "2"), 5, {"own goals 2 against 1"}},
      {moved(1, "N"), 5, {"full-state mark N against S"}},
      {"Other\tS\t5999", 5, {"the coach's line is not a statistics line of sixteen fields"}},
      {moved(5, "zero"), 5, {"the coach's line is not a statistics line of sixteen fields"}},
  };
  // The result is the list of differences, empty when the lines agree. A line end after the
  // coach's line is ignored. Worked counts: 5847 against 5842 is a gap of 5, within 5, while 5848
  // is a gap of 6. Field 4 gives 0.22754 × 5999 ≈ 1365 against 0.226871 × 5999 ≈ 1361: 4 passes at
  // 5 but fails at 3. Field 12 gives 0.5434 × 5842 ≈ 3175 against 3169. Names, marks and the cycle
  // count are compared exactly. A field that does not parse rejects the whole line.
  for (const auto& c : cases)
    EXPECT_EQ(compareStatisticsLines(c.strCoach, strLive + "\n", c.iTolerance), c.differences)
        << c.strCoach;
}

TEST(MatchValidity, TheSidecarLineIsTwoFieldsOfOneLine) {
  // A default MatchVerdict has no reasons and reads as valid.
  MatchVerdict validity;
  EXPECT_EQ(validitySidecarLine(validity), "valid");
  EXPECT_EQ(validityVerdict(validity), "valid");
  // Reasons are joined with "; " and their tabs and line ends become spaces, so the sidecar stays
  // two tab-separated fields on one line.
  validity.reasons = {"the log is cut short", "a name with\ta tab\nand a line end"};
  EXPECT_EQ(validitySidecarLine(validity),
            "invalid\tthe log is cut short; a name with a tab and a line end");
  EXPECT_EQ(validityVerdict(validity),
            "invalid: the log is cut short; a name with a tab and a line end");
}

// One match on the bundled simulator, played once for the tests below: its game log and the
// line its online coach (left) wrote live.
struct SimulatorMatch {
  ScratchDir dir;
  std::string strLog, strLive;
  // If either child fails to exit with 0, the constructor returns with strLog empty, and each test
  // that uses the match checks for that. The two halves of 200 cycles put time_over at cycle 400.
  SimulatorMatch() {
    std::filesystem::copy_file(std::string(SOURCE_ROOT) + "/formations.conf",
                               dir.file("formations.conf"));
    std::ofstream(dir.file("client.conf")) << "server_time_out : 3\n";
    simtest::SimProcess sim({"--synch", "--step", "5", "--half-cycles", "200", "--kickoff-wait",
                             "3000", "--seed", "5", "--game-log", dir.file("match.rcg")});
    support::ChildProgram coach(
        coachtest::coachCommand({"-h", "127.0.0.1", "-p", std::to_string(sim.olcoachPort()), "-y",
                                 "Other", "-c", "client.conf"}),
        coachtest::inFolder(dir.path()));
    if (coach.wait(60000) != ChildStatus::exited(0) || sim.wait(5000) != ChildStatus::exited(0))
      return;
    strLog = support::readFile(dir.file("match.rcg"));
    const std::vector<std::string> live = support::readLines(dir.file("estatisticas.tsv"));
    if (!live.empty()) strLive = live[0];
  }
  static const SimulatorMatch& get() {
    // A function-local static, so the match is played on the first call only and every later test
    // reads the same log.
    static const SimulatorMatch match;
    return match;
  }
};

TEST(MatchValidity, SpoiledSimulatorLogsGiveTheirReasons) {
  const SimulatorMatch& match = SimulatorMatch::get();
  ASSERT_FALSE(match.strLog.empty()) << "the simulator's match did not run";
  ASSERT_FALSE(match.strLive.empty());
  ScratchDir dir;
  // The file holds an older line, then this match's line, then a blank line. The "valid" cases
  // that use it expect the match's line to be the one read, not the first line.
  std::ofstream(dir.file("estatisticas.tsv")) << "an older match\n" << match.strLive << "\n\n";
  // Opening the stream creates an empty file.
  std::ofstream(dir.file("empty.tsv"));
  const std::string strLine = "--line", strStats = dir.file("estatisticas.tsv");
  const std::string& log = match.strLog;
  // The 1-based line number of position iPos: the newlines before it, plus one.
  const auto lineOf = [&](std::size_t iPos) {
    return std::to_string(std::count(log.begin(), log.begin() + static_cast<long>(iPos), '\n') + 1);
  };
  // The shows of cycles 150 to 250 with the left's 9 off the field (a crashed player the
  // server took off), each cycle counted once.
  // Or gone from those shows, as the real server leaves out a player that has left.
  std::string strLostSome, strGoneSome;
  std::set<int> lostCycles;
  {
    // Left 9's object in a show: from its "((l 9)" to the ')' that closes it.
    const auto nine = [](const std::string& l, std::size_t* iEnd) {
      // Walks the parentheses from "((l 9)" until the depth returns to 0. It sets *iEnd just past
      // the closing ')'. It returns npos when left 9 is absent or its object never closes.
      const std::size_t iStart = l.find("((l 9) ");
      int iDepth = 0;
      for (std::size_t i = iStart; iStart != std::string::npos && i < l.size(); ++i) {
        iDepth += l[i] == '(' ? 1 : l[i] == ')' ? -1 : 0;
        if (iDepth == 0) {
          *iEnd = i + 1;
          return iStart;
        }
      }
      return std::string::npos;
    };
    std::istringstream in(log);
    for (std::string l; std::getline(in, l);) {
      // The cycle of a show line, read from the digits after "(show "; 0 for any other line, so
      // that line is copied unchanged.
      const int c = l.rfind("(show ", 0) == 0 ? std::stoi(l.substr(6)) : 0;
      std::size_t iEnd = 0;
      const std::size_t iStart = c >= 150 && c <= 250 ? nine(l, &iEnd) : std::string::npos;
      if (iStart == std::string::npos) {
        strLostSome += l + "\n";
        strGoneSome += l + "\n";
        continue;
      }
      lostCycles.insert(c);
      // "((l 9) TYPE STATE ...": the state, the third word, becomes 0x0.
      std::string strLost = l;
      // From the '9', the first space ends "9)" and the next space ends TYPE, so iState is the
      // first character of STATE.
      const std::size_t iState = strLost.find(' ', strLost.find(' ', iStart + 4) + 1) + 1;
      strLost.replace(iState, strLost.find(' ', iState) - iState, "0x0");
      strLostSome += strLost + "\n";
      // Cuts from the space before the object to the end of the object, so the show stays well
      // formed without left 9.
      strGoneSome += l.substr(0, iStart - 1) + l.substr(iEnd) + "\n";
    }
  }
  // Shows 150 to 250 make 101 cycles; the verdicts below expect that count.
  ASSERT_GT(lostCycles.size(), 90u) << "the match has the shows of cycles 150 to 250";
  // The first "((l 9) " is at the same place in both texts, so the shows before cycle 150 are
  // unchanged.
  ASSERT_EQ(strGoneSome.find("((l 9) "), log.find("((l 9) ")) << "the first shows keep 9";
  ASSERT_NE(strLostSome.find(" 0x0 "), std::string::npos) << "9's state turned to 0";
  // The cut falls 100 characters into show 300, so the last whole show is 299.
  const std::size_t iCut = log.find("(show 300 ") + 100;
  // Cutting just before this mode drops time_over and every line after it. The last line left ends
  // at iTimeOver - 1.
  const std::size_t iTimeOver = log.find("(playmode 400 time_over)");
  ASSERT_NE(iTimeOver, std::string::npos);
  const struct {
    const char* strName;
    std::string strText;
    std::vector<std::string> args;
    std::string strVerdict;
  } cases[] = {
      {"as played, with the live line, exactly",
       log,
       {strLine, strStats, "--tolerance", "0"},
       "valid"},
      {"as played, the line given", log, {"-s", "l", "--line-text", match.strLive}, "valid"},
      {"the coach's line missing",
       log,
       {strLine, dir.file("none.tsv")},
       "invalid: no coach's statistics line (cannot open " + dir.file("none.tsv") + ")"},
      {"the coach's line empty",
       log,
       {strLine, dir.file("empty.tsv")},
       "invalid: no coach's statistics line (" + dir.file("empty.tsv") + " is empty)"},
      {"the other side's line", log, {"-s", "r", strLine, strStats}, ""},
      {"cut in a show",
       log.substr(0, iCut),
       {},
       "invalid: the log is cut short: it ends at line " + lineOf(iCut) +
           ", inside a record, before time over; the clock stops at cycle 299, before the "
           "match's end at cycle 400"},
      {"no time over",
       log.substr(0, iTimeOver),
       {},
       "invalid: the log is cut short: it ends at line " + lineOf(iTimeOver - 1) +
           " before time over; the clock stops at cycle 399, before the match's end at cycle 400"},
      {"a player gone from the shows for 101 cycles",
       strGoneSome,
       {},
       "invalid: the left team (Vorlaxa) had fewer than 11 players on the field in " +
           std::to_string(lostCycles.size()) +
           " cycles (more than 50), from cycle 150 (shirts 9 "
           "missing)"},
      {"a player lost for 101 cycles",
       strLostSome,
       {},
       "invalid: the left team (Vorlaxa) had fewer than 11 players on the field in " +
           std::to_string(lostCycles.size()) +
           " cycles (more than 50), from cycle 150 (shirts 9 "
           "missing)"},
  };
  for (const auto& c : cases) {
    const Check result = check(dir, c.strText, c.args);
    // An empty verdict marks the right side judged against the left coach's line. Only the status
    // and the "differs" phrase are checked, since the listed differences depend on how the match
    // was played.
    if (c.strVerdict.empty()) {
      EXPECT_EQ(result.iStatus, 3) << c.strName;
      EXPECT_NE(result.strOut.find("the coach's line differs from the log's"), std::string::npos)
          << c.strName << ": " << result.strOut;
      continue;
    }
    EXPECT_EQ(result.strOut, c.strVerdict + "\n") << c.strName;
    EXPECT_EQ(result.iStatus, c.strVerdict == "valid" ? 0 : 3) << c.strName << result.strErr;
  }
}

TEST(MatchValidity, AnUnreadableLogOrAWrongCallIsNoVerdict) {
  ScratchDir dir;
  const struct {
    std::string strText;
    std::vector<std::string> args;
    int iStatus;
    std::string strErr;
  } cases[] = {
      {"", {}, 1, "match_stats: " + dir.file("m.rcg") + ": line 0: the file is empty\n"},
      {"ULG3\n",
       {},
       1,
       "match_stats: " + dir.file("m.rcg") +
           ": line 1: game log version 3 is not read (versions 5 and 6 are)\n"},
      {"ULG6\n", {"--tolerance", "-1"}, 2, ""},
      {"ULG6\n", {"--tolerance", "x"}, 2, ""},
      {"ULG6\n", {"-o", dir.file("o.tsv")}, 2, ""},
  };
  // Status 1 is an unreadable log, and the error names the file and the line. Status 2 is a wrong
  // call: a negative or non-numeric tolerance, or -o with --check. In every case nothing goes to
  // the output stream.
  for (const auto& c : cases) {
    const Check result = check(dir, c.strText, c.args);
    EXPECT_EQ(result.iStatus, c.iStatus) << c.strText;
    EXPECT_EQ(result.strOut, "");
    // An empty strErr means the error text of that case is not compared.
    if (!c.strErr.empty()) {
      EXPECT_EQ(result.strErr, c.strErr);
    }
  }
}

}  // namespace

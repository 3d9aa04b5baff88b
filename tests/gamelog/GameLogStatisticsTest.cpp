/*
 * Tests the match statistics computed from game logs. readGameLogFileStatistics, run on the
 * compressed version-19 fixture and on the version-17 JSON fixture, must reproduce the
 * tab-separated line stored beside each fixture. LogFeed drives GameLogStatistics::readLine with
 * hand-written lines to pin how cycles, zones, possession and goals are counted. Cut or malformed
 * files give a note or an error that names the file and the line. runMatchStats, called through
 * run with captured streams, covers the command's output, its options and its exit statuses.
 */
#include <gtest/gtest.h>
#include <zlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "gamelog/GameLogStatistics.h"
#include "gamelog/MatchStatsCommand.h"
#include "support/ScratchDir.h"
#include "support/TextFiles.h"

namespace {

const std::string kFixture = std::string(TEST_FIXTURE_DIR) + "/gamelog/match-v19.rcg.gz";

// getline strips the newline, so it is put back to match stats.lines, which end with one.
std::string fixtureLine() {
  std::ifstream in(std::string(TEST_FIXTURE_DIR) + "/gamelog/estatisticas.tsv");
  std::string strLine;
  std::getline(in, strLine);
  return strLine + "\n";
}

using support::splitTabs;

using support::ScratchDir;

// Declared ahead because the JSON fixture test uses it before its definition.
int run(const std::vector<std::string>& args, std::string* strOut, std::string* strErr);

// The fixture unpacked: the log of a whole match as text.
std::string fixtureText() {
  // The whole fixture is inflated into memory in chunks of 64 KiB, so that it can be cut at any
  // byte.
  gzFile file = gzopen(kFixture.c_str(), "rb");
  std::string strText;
  char buffer[1 << 16];
  int iRead;
  while ((iRead = gzread(file, buffer, sizeof buffer)) > 0) strText.append(buffer, iRead);
  gzclose(file);
  return strText;
}

// A statistician fed literal lines.
struct LogFeed {
  // ASSERT inside this void helper only returns from lines(); the test that calls it carries on
  // after a refused line.
  GameLogStatistics stats;
  std::string strError;
  void lines(const std::vector<std::string>& text) {
    for (const std::string& strLine : text)
      ASSERT_TRUE(stats.readLine(strLine, &strError)) << strLine << ": " << strError;
  }
};

// A show with the ball at (x, y) moving by (vx, vy), left 9 at `l9` and right 9 at `r9`.
std::string show(int c, double x, double y, double vx, double vy, double l9x, double r9x) {
  // Only two players, left 9 and right 9, both on y = 0 and standing still; they are placed by x
  // alone.
  std::ostringstream os;
  os << "(show " << c << " ((b) " << x << " " << y << " " << vx << " " << vy << ") ((l 9) 0 0x1 "
     << l9x << " 0 0 0 0 0 (v h 90)) ((r 9) 0 0x1 " << r9x << " 0 0 0 0 0 (v h 90)))";
  return os.str();
}

TEST(GameLogStatistics, TheFixtureMatchGivesTheLineTheOnlineCoachWroteLive) {
  GameLogFileStatistics stats = readGameLogFileStatistics(kFixture);
  ASSERT_TRUE(stats.ok()) << stats.strError;
  EXPECT_EQ(stats.strNote, "");
  EXPECT_EQ(stats.lines[0], fixtureLine());
  // 5999 cycles are counted for this match.
  EXPECT_EQ(stats.iCycles, 5999);
  // The other side's line is the mirror: zones and possession swapped, goals the other way.
  std::vector<std::string> left = splitTabs(stats.lines[0]), right = splitTabs(stats.lines[1]);
  ASSERT_EQ(right.size(), 16u);
  EXPECT_EQ(right[0], "Vorlaxa");
  EXPECT_EQ(right[4], left[6]);
  EXPECT_EQ(right[10], left[12]);
  EXPECT_EQ(right[15], "1");
}

TEST(GameLogStatistics, TheJsonFormOfTheVersion17ServerGivesTheLineItsOnlineCoachWroteLive) {
  const std::string strLog = std::string(TEST_FIXTURE_DIR) + "/gamelog/v17-json/match-v17.rcg.gz";
  std::ifstream in(std::string(TEST_FIXTURE_DIR) + "/gamelog/v17-json/estatisticas.tsv");
  std::string strLive;
  ASSERT_TRUE(std::getline(in, strLive));
  std::string strOut, strErr;
  // With -s l only the left side's line is written, and it must equal what was stored for this
  // match.
  EXPECT_EQ(run({"-s", "l", strLog}, &strOut, &strErr), 0) << strErr;
  EXPECT_EQ(strOut, strLive + "\n");
  EXPECT_EQ(strErr, "");
  GameLogFileStatistics stats = readGameLogFileStatistics(strLog);
  // lines[1] is the right side's line; its first field is the name of the opponent, the left team.
  EXPECT_EQ(splitTabs(stats.lines[1])[0], "Vorlaxa");
  EXPECT_EQ(stats.iCycles, 5999);
}

// The JSON form's array, one record a line, in a file of its own: what may stand where.
TEST(GameLogStatistics, TheJsonFormsArrayIsReadInOrderAndAFaultNamesItsLine) {
  ScratchDir dir;
  const std::string strShow =
      R"({"type":"show","time":1,"ball":{"x":0,"y":0,"vx":0,"vy":0},"players":[]},)";
  const struct {
    std::string strText;
    std::string strError;  // empty: read
  } cases[] = {
      {"ULG6\n[\n" + strShow + "\n]\n\n", ""},
      {"ULG6\n\n[\n" + strShow + "\n", ""},  // cut after a record: read, with a note
      {"ULG6\n[\n" + strShow + "\n]\n" + strShow + "\n",
       "line 5: a line after the records' closing ']'"},
      {"ULG6\n[\n[\n", "line 3: a second '[' inside the records"},
      {"ULG6\n[\n(playmode 1 play_on)\n", "line 3: expected a record beginning with '{'"},
      {"ULG6\n(playmode 1 play_on)\n" + strShow + "\n",
       "line 3: expected a record beginning with '('"},
  };
  for (const auto& c : cases) {
    // Each case overwrites the same file, so nothing carries over from the case before it.
    std::ofstream(dir.file("m.rcg"), std::ios::trunc) << c.strText;
    GameLogFileStatistics stats = readGameLogFileStatistics(dir.file("m.rcg"));
    // File errors are prefixed with the path and ": ".
    EXPECT_EQ(stats.strError, c.strError.empty() ? "" : dir.file("m.rcg") + ": " + c.strError)
        << c.strText;
    if (c.strError.empty()) {
      EXPECT_EQ(stats.iCycles, 1) << c.strText;
    }
  }
}

TEST(GameLogStatistics, TheHalfTimeCycleWithoutShowIsStoppedPlayAtTheCentre) {
  LogFeed feed;
  // fullstate_l 1 and fullstate_r 0 show up as "S" for left and "N" for right in field 1.
  feed.lines({"(server_param (player_size 0.3)(ball_size 0.085)(fullstate_l 1)(fullstate_r 0))",
              "(playmode 1 play_on)", "(team 1 Left Right 0 0)", show(1, -30, 0, 0, 0, 0, 0),
              show(2, -30, 0, 0, 0, 0, 0), show(4, -30, 0, 0, 0, 0, 0)});
  std::vector<std::string> left = splitTabs(feed.stats.linhaResumo('l'));
  ASSERT_EQ(left.size(), 16u);
  // The left side's line starts with the name of its opponent.
  EXPECT_EQ(left[0], "Right");
  EXPECT_EQ(left[1], "S");
  EXPECT_EQ(left[2], "4");  // cycle 3 counted though no show holds it
  EXPECT_EQ(left[3], "3");
  // Cycles 1, 2 and 4 have the ball at x = -30. Only the missing cycle 3 counts as central, so the
  // share is 1 of 4, i.e. 0.25.
  EXPECT_EQ(left[6 + 2], "0.25");  // stopped, in the central zone
  EXPECT_EQ(splitTabs(feed.stats.linhaResumo('r'))[1], "N");
}

TEST(GameLogStatistics, AGapToACycleFarBeyondTheMatchCountsOnlyUpToItsEnd) {
  LogFeed feed;
  feed.lines({"(playmode 1 play_on)", show(1, 0, 0, 0, 0, 30, 30),
              show(kMaxGameLogCycle, 0, 0, 0, 0, 30, 30)});
  // Counting stops at 6000 cycles, although the second show lies far beyond the end of the match.
  EXPECT_EQ(feed.stats.getCyclesCounted(), 6000);
}

TEST(GameLogStatistics, AShowOfACycleNoMatchHoldsIsRefusedWithItsLine) {
  ScratchDir dir;
  // The largest int as a cycle: the gap to the show after it is never computed.
  std::ofstream(dir.file("far.rcg")) << "ULG6\n(playmode 1 play_on)\n"
                                     << show(1, 0, 0, 0, 0, 30, 30) << "\n"
                                     << show(2147483647, 0, 0, 0, 0, 30, 30) << "\n"
                                     << show(2, 0, 0, 0, 0, 30, 30) << "\n";
  EXPECT_EQ(
      readGameLogFileStatistics(dir.file("far.rcg")).strError,
      dir.file("far.rcg") + ": line 4: the cycle 2147483647 is outside a match (0 to 1000000000)");
}

TEST(GameLogStatistics, TimeOverEndsTheMatchUncountedAndStoodCyclesCountOnce) {
  LogFeed feed;
  feed.lines({"(playmode 1 play_on)", show(1, 0, 0, 0, 0, 30, 30), show(2, 0, 0, 0, 0, 30, 30),
              "(playmode 2 goal_l)", "(team 2 A B 1 0)", show(2, 0, 0, 0, 0, 30, 30),
              show(2, 0, 0, 0, 0, 30, 30), "(playmode 3 time_over)", show(3, 0, 0, 0, 0, 30, 30),
              show(4, 0, 0, 0, 0, 30, 30)});
  EXPECT_TRUE(feed.stats.isMatchOver());
  std::vector<std::string> left = splitTabs(feed.stats.linhaResumo('l'));
  // Only cycles 1 and 2 count: the repeated cycle-2 shows under goal_l add nothing, and the shows
  // after time_over are not counted.
  EXPECT_EQ(left[2], "2");
  EXPECT_EQ(left[3], "2");
  EXPECT_EQ(left[13], "1");
  EXPECT_EQ(left[15], "1");
}

TEST(GameLogStatistics, PossessionGoesToTheSideWhoseKickMovedTheBallForEachSideSeparately) {
  LogFeed feed;
  // Cycle 1: right 9 stands at the ball; cycle 2: the ball is away from its path; then it rolls.
  feed.lines({"(playmode 1 play_on)", show(1, 10, 0, 0, 0, -40, 10.5),
              show(2, 12, 0, 2, 0, -40, 30), show(3, 14, 0, 2, 0, -40, 30),
              show(4, 16, 0, 2, 0, -40, 30)});
  std::vector<std::string> left = splitTabs(feed.stats.linhaResumo('l'));
  std::vector<std::string> right = splitTabs(feed.stats.linhaResumo('r'));
  // Four cycles, so each cycle is 0.25. Cycle 1 is neutral, cycles 2 to 4 belong to the right side
  // (3 of 4, i.e. 0.75), and left never has the ball.
  EXPECT_EQ(left[10], "0");     // ours
  EXPECT_EQ(left[11], "0.25");  // neutral in cycle 1
  EXPECT_EQ(left[12], "0.75");  // the opponent's from cycle 2 on
  EXPECT_EQ(right[10], "0.75");
}

TEST(GameLogStatistics, ALogCutInsideALineGivesTheCyclesPresentAndSaysSo) {
  ScratchDir dir;
  std::string strText = fixtureText();
  // Plain, cut in the middle of a show of the second half.
  std::size_t iCut = strText.find("(show 4000 ") + 500;
  std::ofstream(dir.file("cut.rcg")) << strText.substr(0, iCut);
  GameLogFileStatistics stats = readGameLogFileStatistics(dir.file("cut.rcg"));
  ASSERT_TRUE(stats.ok()) << stats.strError;
  EXPECT_EQ(stats.iCycles, 3999);
  EXPECT_EQ(splitTabs(stats.lines[0])[2], "3999");
  EXPECT_NE(stats.strNote.find("inside a record, before the end of the match: statistics of the "
                               "3999 cycles present (up to cycle 3999)"),
            std::string::npos)
      << stats.strNote;

  // Compressed, the stream itself cut short (a server killed while writing).
  std::string strPacked;
  {
    // Read in binary, so that the bytes of the compressed stream are copied without change.
    std::ifstream in(kFixture, std::ios::binary);
    strPacked.assign(std::istreambuf_iterator<char>(in), {});
  }
  // Half of the compressed bytes: the inflated text stops at some point inside the match.
  std::ofstream(dir.file("cut.rcg.gz"), std::ios::binary)
      << strPacked.substr(0, strPacked.size() / 2);
  stats = readGameLogFileStatistics(dir.file("cut.rcg.gz"));
  ASSERT_TRUE(stats.ok()) << stats.strError;
  // Where the cut lands depends on the compression, so only bounds are checked.
  EXPECT_GT(stats.iCycles, 1000);
  EXPECT_LT(stats.iCycles, 5999);
  EXPECT_NE(stats.strNote.find("before the end of the match"), std::string::npos);
}

TEST(GameLogStatistics, AMalformedLineInsideTheLogIsNamedWithItsNumber) {
  ScratchDir dir;
  std::ofstream(dir.file("bad.rcg"))
      << "ULG6\n(playmode 1 play_on)\n"
      << show(1, 0, 0, 0, 0, 9, 9) << "\n(show 2 ((b) 0 0 zero 0))\n(playmode 3 time_over)\n";
  GameLogFileStatistics stats = readGameLogFileStatistics(dir.file("bad.rcg"));
  EXPECT_EQ(stats.strError,
            dir.file("bad.rcg") + ": line 4: expected the ball as \"((b) X Y VX VY)\"");

  std::ofstream(dir.file("old.rcg")) << "ULG4\n";
  EXPECT_EQ(
      readGameLogFileStatistics(dir.file("old.rcg")).strError,
      dir.file("old.rcg") + ": line 1: game log version 4 is not read (versions 5 and 6 are)");
  std::ofstream(dir.file("empty.rcg")) << "";
  EXPECT_EQ(readGameLogFileStatistics(dir.file("empty.rcg")).strError,
            dir.file("empty.rcg") + ": line 0: the file is empty");
  // A file that cannot be opened is named without a line number, using the system's message.
  EXPECT_EQ(readGameLogFileStatistics(dir.file("missing.rcg")).strError,
            "cannot open " + dir.file("missing.rcg") + ": No such file or directory");
}

int run(const std::vector<std::string>& args, std::string* strOut, std::string* strErr) {
  // The program name comes first, as in a real argv; the c_str pointers stay valid because args
  // outlives the call.
  std::vector<const char*> argv = {"match_stats"};
  for (const std::string& strArg : args) argv.push_back(strArg.c_str());
  std::ostringstream out, err;
  int iStatus = runMatchStats(static_cast<int>(argv.size()), argv.data(), out, err);
  *strOut = out.str();
  *strErr = err.str();
  return iStatus;
}

TEST(MatchStatsCommand, WritesTheChosenSidesOfEveryLogAndNamesTheOnesItCannotRead) {
  ScratchDir dir;
  std::string strOut, strErr;
  // Status 0: every log was read.
  EXPECT_EQ(run({"-s", "l", kFixture}, &strOut, &strErr), 0);
  EXPECT_EQ(strOut, fixtureLine());

  // Status 1: a log could not be read. Without -s both sides' lines of the readable log are still
  // written to out.tsv.
  EXPECT_EQ(run({kFixture, dir.file("none.rcg"), "-o", dir.file("out.tsv")}, &strOut, &strErr), 1);
  EXPECT_EQ(strErr,
            "match_stats: cannot open " + dir.file("none.rcg") + ": No such file or directory\n");
  std::ifstream in(dir.file("out.tsv"));
  std::string strFirst, strSecond;
  std::getline(in, strFirst);
  std::getline(in, strSecond);
  EXPECT_EQ(strFirst + "\n", fixtureLine());
  EXPECT_EQ(splitTabs(strSecond)[0], "Vorlaxa");

  // An output naming one of the logs would destroy it before it is read.
  std::filesystem::copy_file(kFixture, dir.file("m.rcg.gz"));
  // The output is refused before anything is written to it, and the log is then checked to be
  // intact.
  EXPECT_EQ(run({"-o", dir.file("m.rcg.gz"), dir.file("m.rcg.gz")}, &strOut, &strErr), 1);
  EXPECT_EQ(strErr,
            "match_stats: " + dir.file("m.rcg.gz") + ": is one of the logs; name another output\n");
  EXPECT_EQ(readGameLogFileStatistics(dir.file("m.rcg.gz")).lines[0], fixtureLine());

  // Status 2 for usage errors: an unknown side, no arguments, --line without --check, --check with
  // two logs, and -o without a file.
  EXPECT_EQ(run({"-s", "x", kFixture}, &strOut, &strErr), 2);
  EXPECT_EQ(run({}, &strOut, &strErr), 2);
  EXPECT_EQ(strErr,
            "usage: match_stats [-s l|r] [-o FILE] LOG...\n"
            "       match_stats --check [-s l|r] [--line STATS_FILE | --line-text LINE] "
            "[--tolerance N] LOG\n");
  EXPECT_EQ(run({"--line", "x.tsv", kFixture}, &strOut, &strErr), 2);
  EXPECT_EQ(run({"--check", kFixture, kFixture}, &strOut, &strErr), 2);
  EXPECT_EQ(run({"-o"}, &strOut, &strErr), 2);
}

}  // namespace

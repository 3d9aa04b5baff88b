// The oracle: the online coach's live statistics line equals match_stats on the game log of
// the same match. On the bundled simulator in synchronous mode the coach's picture of each
// cycle is the step the log records, so the two agree exactly.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "coach/CoachRun.h"
#include "gamelog/GameLogStatistics.h"
#include "sim/SimProcess.h"
#include "support/ScratchDir.h"

namespace {

using support::ChildStatus;

TEST(LiveAndLogOracle, TheOnlineCoachsLineEqualsTheLineOfTheSimulatorsGameLog) {
  support::ScratchDir dir;
  std::filesystem::copy_file(std::string(SOURCE_ROOT) + "/formations.conf",
                             dir.file("formations.conf"));
  std::ofstream(dir.file("client.conf")) << "server_time_out : 3\n";

  // Two halves of 400 cycles, with restarts and the half time. The kick-off waits long enough
  // for the coach's line-up search, which it makes before it turns its eye on: the match's
  // clock must not run before the coach sees it.
  simtest::SimProcess sim({"--synch", "--step", "5", "--half-cycles", "400", "--kickoff-wait",
                           "3000", "--seed", "11", "--game-log", dir.file("match.rcg")});
  ASSERT_FALSE(sim.banner().empty());
  support::ChildProgram coach(
      coachtest::coachCommand({"-h", "127.0.0.1", "-p", std::to_string(sim.olcoachPort()), "-y",
                               "Other", "-c", "client.conf"}),
      coachtest::inFolder(dir.path()));
  ASSERT_EQ(ChildStatus::exited(0), coach.wait(60000)) << coach.err();
  ASSERT_EQ(ChildStatus::exited(0), sim.wait(5000));

  std::vector<std::string> live;
  std::ifstream in(dir.file("estatisticas.tsv"));
  for (std::string strLine; std::getline(in, strLine);) live.push_back(strLine);
  ASSERT_EQ(live.size(), 1u);
  GameLogFileStatistics logged = readGameLogFileStatistics(dir.file("match.rcg"));
  ASSERT_TRUE(logged.ok()) << logged.strError;
  EXPECT_EQ(logged.strNote, "");
  EXPECT_EQ(logged.iCycles, 799);
  EXPECT_EQ(logged.lines[0], live[0] + "\n");
}

}  // namespace

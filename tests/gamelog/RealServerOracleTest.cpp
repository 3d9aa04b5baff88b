// The oracle on the real soccer server: the online coach's live line against match_stats on the
// game log the server wrote of the same match. Runs only when the environment variable
// RCSSSERVER names the server's start script; skipped otherwise.
//
// The one difference allowed: on the real server a set-piece kick, a goalie's catch or a back
// pass changes the play mode while the cycle waits for (done), and the referee's message can
// reach the coach before it takes its picture of that cycle, which is then filed under the new
// mode. So each count (play-on cycles, each zone of play-on and of stopped play, each side's
// possession) may differ by a few cycles (at most kTimingSlack); the opponent, the full-state
// mark, the total of cycles and the goals must be equal.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "coach/CoachRun.h"
#include "gamelog/ChasingTeam.h"
#include "gamelog/GameLogStatistics.h"
#include "gamelog/MatchValidity.h"
#include "support/RealServer.h"
#include "support/ScratchDir.h"
#include "support/TextFiles.h"

namespace {

constexpr int kTimingSlack = 5;

using support::ChildStatus;
using support::realServer;

using support::splitTabs;

// The counts behind a line's shares: J, the six zone counts, the three possession counts.
std::vector<long> counts(const std::vector<std::string>& f) {
  const double T = std::stod(f[2]), J = std::stod(f[3]);
  std::vector<long> out = {std::lround(J)};
  for (int i = 4; i < 10; ++i) out.push_back(std::lround(std::stod(f[i]) * T));
  for (int i = 10; i < 13; ++i) out.push_back(std::lround(std::stod(f[i]) * J));
  return out;
}

TEST(RealServerOracle, TheOnlineCoachsLineMatchesTheServersGameLogUpToThePlayModeTiming) {
  if (realServer() == nullptr)
    GTEST_SKIP() << "RCSSSERVER does not name the soccer server: skipped";
  support::ScratchDir serverDir, dir;
  support::RealServer server(
      serverDir.path(),
      {"server::game_logging=true", "server::game_log_dir=" + dir.path(),
       "server::game_log_fixed=true", "server::game_log_fixed_name=match",
       "server::synch_mode=true", "server::fullstate_l=true", "server::fullstate_r=true",
       "server::auto_mode=true", "server::kick_off_wait=20", "server::half_time=60",
       "server::nr_extra_halfs=0", "server::penalty_shoot_outs=false"});
  ASSERT_TRUE(server.ok()) << "the server did not start";
  const int iPort = server.port();

  scripted::ChasingTeam ours("Vorlaxa"), theirs("Other");
  ASSERT_TRUE(ours.connect(iPort)) << "the server did not take our players";
  std::filesystem::copy_file(std::string(SOURCE_ROOT) + "/formations.conf",
                             dir.file("formations.conf"));
  std::ofstream(dir.file("server.conf"))
      << "coach_port : " << iPort + 1 << "\nolcoach_port : " << iPort + 2 << "\nsynch_mode : 1\n";
  std::ofstream(dir.file("client.conf")) << "server_time_out : 3\n";
  support::ChildProgram coach(
      coachtest::coachCommand({"-h", "127.0.0.1", "-p", std::to_string(iPort + 2), "-s",
                               "server.conf", "-c", "client.conf", "-y", "Other"}),
      coachtest::inFolder(dir.path()));
  ASSERT_TRUE(coach.waitForText("out", "End escalacao", 30000)) << coach.out() << coach.err();
  ASSERT_TRUE(theirs.connect(iPort)) << "the server did not take their players";
  ASSERT_EQ(ChildStatus::exited(0), coach.wait(300000)) << coach.err();
  server.stop(10000);

  std::ifstream in(dir.file("estatisticas.tsv"));
  std::string strLive;
  ASSERT_TRUE(std::getline(in, strLive)) << coach.out() << coach.err();
  GameLogFileStatistics logged = readGameLogFileStatistics(dir.file("match.rcg"));
  ASSERT_TRUE(logged.ok()) << logged.strError;
  EXPECT_EQ(logged.strNote, "");
  const std::vector<std::string> live = splitTabs(strLive), log = splitTabs(logged.lines[0]);
  ASSERT_EQ(live.size(), 16u) << strLive;
  ASSERT_EQ(log.size(), 16u) << logged.lines[0];
  EXPECT_GT(ours.kicks() + theirs.kicks(), 50) << "hardly a match";
  for (int i : {0, 1, 2, 13, 14, 15}) EXPECT_EQ(live[i], log[i]) << "field " << i + 1;
  const std::vector<long> liveCounts = counts(live), logCounts = counts(log);
  for (std::size_t i = 0; i < liveCounts.size(); ++i)
    EXPECT_LE(std::labs(liveCounts[i] - logCounts[i]), kTimingSlack)
        << "count " << i << "\nlive " << strLive << "\nlog  " << logged.lines[0];
  // The same match judged as a season judges it: valid, with the live line, on the same rule.
  const CoachLine liveLine{strLive, ""};
  ValidityRules rules;
  rules.iCountTolerance = kTimingSlack;
  EXPECT_EQ(validityVerdict(judgeMatch(logged, &liveLine, 0, rules)), "valid");
  std::cout << "live " << strLive << "\nlog  " << logged.lines[0];
}

}  // namespace

// A short season on the real soccer server named by RCSSSERVER: the scripted team against
// itself, under A (default player types) and B (the coach's line-up search), each team started
// from its command template, the left one first. Skipped with a line when RCSSSERVER names no
// server or the scripted team is not built.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "SeasonRun.h"
#include "support/ScratchDir.h"

namespace {

using namespace seasontest;
using support::ChildStatus;

TEST(SeasonRealServer, TheScriptedTeamAgainstItselfUnderAAndB) {
  const char* server = std::getenv("RCSSSERVER");
  if (server == nullptr || ::access(server, X_OK) != 0)
    GTEST_SKIP() << "RCSSSERVER does not name the soccer server: skipped";
  const std::string team = (fs::path(COACH_PATH).parent_path() / "scripted_team").string();
  if (::access(team.c_str(), X_OK) != 0) GTEST_SKIP() << team << " is not built: skipped";

  support::ScratchDir dir("season-real");
  const std::string season = dir.file("real"), out = dir.file("out");
  fs::create_directories(season);
  const std::string command =
      "[\"scripted_team\", \"--host\", \"{host}\", \"--port\", \"{port}\", \"--team\", "
      "\"{team}\", \"--side\", \"{side}\"]";
  std::ofstream(season + "/season.toml")
      << "[server]\nprogram = \"{env:RCSSSERVER}\"\n"
      << "args = [\"server::synch_mode=true\", \"server::auto_mode=true\", "
         "\"server::kick_off_wait=50\", \"server::half_time=20\", \"server::nr_extra_halfs=0\", "
         "\"server::penalty_shoot_outs=false\", \"server::fullstate_l=true\", "
         "\"server::fullstate_r=true\", \"player::random_seed={seed}\"]\n"
      << "[team]\nname = \"Scripted\"\ncommand = " << command << "\n"
      << "[A]\ncoach = [\"-f\", \"" SOURCE_ROOT "/formations.conf\", \"-d\", \"1\"]\n"
      << "[B]\ncoach = [\"-f\", \"" SOURCE_ROOT "/formations.conf\"]\n"
      << "[opponent]\nname = \"Opponent\"\ncommand = " << command << "\n"
      << "[pairs]\nmax = 1\ntries = 3\nmatch_timeout = 100\ncheck_tolerance = 15\n"
      << "compress_logs = true\n"
      << kForcedTest;
  support::ChildOptions options;
  options.bErrWithOut = true;
  support::ChildProgram program({seasonProgram(), season, "-o", out, "-j", "4"}, options);
  ASSERT_EQ(ChildStatus::exited(0), program.wait(280000)) << program.out();
  const std::vector<std::string> lines = linesOf(program.out());
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(0u, lines.back().find("verdict: ")) << program.out();

  const std::vector<std::string> validity = linesOf(readFile(out + "/A.tsv.validity"));
  ASSERT_EQ(2u, validity.size());
  for (const char* match : {"A-1", "A-2", "B-1", "B-2"}) {
    const std::string matchDir = out + "/matches/pair-0001/" + match;
    SCOPED_TRACE(matchDir);
    const std::string tryDir = matchDir + "/try-1";
    const std::string commands = readFile(tryDir + "/commands.txt");
    // The team under test on the left in leg 1, on the right in leg 2; the left team first.
    const bool leg1 = match[2] == '1';
    const std::string left = leg1 ? "Scripted" : "Opponent", right = leg1 ? "Opponent" : "Scripted";
    EXPECT_NE(std::string::npos, commands.find("left team: " + team + " --host 127.0.0.1 --port "));
    EXPECT_NE(std::string::npos, commands.find("--team " + left + " --side l\n")) << commands;
    EXPECT_NE(std::string::npos, commands.find("--team " + right + " --side r\n")) << commands;
    EXPECT_LT(commands.find("left team: "), commands.find("right team: "));
    EXPECT_NE(std::string::npos, commands.find("player::random_seed=1 ")) << commands;
    EXPECT_EQ(match[0] == 'A', commands.find(" -d 1") != std::string::npos);
    for (const char* file :
         {"match.rcg.gz", "estatisticas.tsv", "team-l.out", "team-r.out", "server.out", "verdict"})
      EXPECT_TRUE(fs::exists(tryDir + "/" + file)) << file;
  }
}

}  // namespace

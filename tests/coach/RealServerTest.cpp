// The coach against the real soccer server, with idle or passing scripted players. Runs only
// when the environment variable RCSSSERVER names the server's start script; skipped otherwise.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "CoachRun.h"
#include "CoachTestSupport.h"
#include "PassingTeam.h"
#include "coach/CoachProgram.h"
#include "lab/StaticExperimentReader.h"
#include "lab/debug/DebugSample.h"
#include "labreport/ResultsFile.h"
#include "labreport/ScenarioBlock.h"
#include "link/LinkTestSupport.h"
#include "sim/SimProcess.h"
#include "support/DirectPassSeries.h"
#include "support/RealServer.h"
#include "support/TextFiles.h"

namespace {

using coachtest::coachCommand;
using coachtest::inFolder;
using coachtest::ScratchDir;
using support::ChildProgram;
using support::ChildStatus;

using support::RealServer;
using support::realServer;

// Eleven players of a team that connect and then do nothing.
struct IdleTeam {
  std::vector<std::unique_ptr<simtest::UdpPeer>> players;
  bool connect(int iPort, const std::string& strTeam) {
    for (int i = 0; i < 11; ++i) {
      players.push_back(std::make_unique<simtest::UdpPeer>());
      std::string strInit = "(init " + strTeam + " (version 12)" + (i == 0 ? " (goalie))" : ")");
      std::string text;
      for (int attempt = 0; attempt < 50 && text.rfind("(init ", 0) != 0; ++attempt) {
        players.back()->sendTo(iPort, strInit);  // the server may still be starting
        if (!players.back()->receive(text, 200)) text.clear();
      }
      if (text.rfind("(init ", 0) != 0) return false;
    }
    return true;
  }
};

void prepare(const ScratchDir& dir, int iPort, const std::string& strMoreServerParams = "") {
  std::filesystem::copy_file(std::string(SOURCE_ROOT) + "/formations.conf",
                             dir.file("formations.conf"));
  std::ofstream(dir.file("server.conf"))
      << "coach_port : " << iPort + 1 << "\nolcoach_port : " << iPort + 2 << "\n"
      << strMoreServerParams;
  std::ofstream(dir.file("client.conf")) << "server_time_out : 3\n";
}

TEST(RealServer, TheOnlineCoachsSubstitutionsAreHeardAndNoneRefused) {
  if (realServer() == nullptr)
    GTEST_SKIP() << "RCSSSERVER does not name the soccer server: skipped";
  ScratchDir serverDir, dir;
  RealServer server(serverDir.path(), {});
  ASSERT_TRUE(server.ok()) << "the server did not start";
  const int iPort = server.port();
  IdleTeam team;
  ASSERT_TRUE(team.connect(iPort, "Vorlaxa"));
  prepare(dir, iPort);
  ChildProgram coach(
      coachCommand({"-h", "127.0.0.1", "-p", std::to_string(iPort + 2), "-s", "server.conf", "-c",
                    "client.conf", "-y", "Other", "-l", "1", "-o", "coach.log"}),
      inFolder(dir.path()));
  ASSERT_TRUE(coach.waitForText("out", "End escalacao", 20000)) << coach.out() << coach.err();
  ASSERT_TRUE(coach.waitForText("coach.log", "(ok change_player_type 11 ", 5000));
  coach.signal(SIGTERM);
  EXPECT_EQ(ChildStatus::exited(0), coach.wait(10000));
  // At its end the coach said (bye), and the server removed it.
  const std::string strServer = server.stop();
  EXPECT_NE(std::string::npos, strServer.find("An online coach disconnected : (Vorlaxa)"))
      << strServer;
  const std::string strLog = coachtest::readFile(dir.file("coach.log"));
  EXPECT_EQ(10, linktest::countOccurrences(strLog, "(ok change_player_type "));
  EXPECT_EQ(0, linktest::countOccurrences(strLog, "(error"));
  EXPECT_EQ(0, linktest::countOccurrences(strLog, "(warning"));
}

// With its default settings the server refuses a trainer, and an online coach while no player
// of its team is there: each is named with its cure, and an online coach started a moment too
// early retries its init until a player of its team has come.
TEST(RealServer, RefusalsAreNamedWithTheirCuresAndAnEarlyCoachWaitsForItsTeam) {
  if (realServer() == nullptr)
    GTEST_SKIP() << "RCSSSERVER does not name the soccer server: skipped";
  ScratchDir serverDir, dir;
  RealServer server(serverDir.path(), {});
  ASSERT_TRUE(server.ok()) << "the server did not start";
  const int iPort = server.port();
  prepare(dir, iPort);
  auto coachOn = [&](int iCoachPort) {
    return std::make_unique<ChildProgram>(
        coachCommand({"-h", "127.0.0.1", "-p", std::to_string(iCoachPort), "-s", "server.conf",
                      "-c", "client.conf", "-y", "Other"}),
        inFolder(dir.path()));
  };
  const std::string strRetrying =
      "(main) the server has no player of team Vorlaxa yet (error no_such_team): retrying the "
      "init for 5 seconds\n";

  auto trainer = coachOn(iPort + 1);
  EXPECT_EQ(ChildStatus::exited(3), trainer->wait(20000)) << trainer->err();
  EXPECT_NE(std::string::npos,
            trainer->err().find("(main) the server refused the trainer "
                                "(error connected_offline_coach_without_coach_mode): start the "
                                "server with server::coach_w_referee=1 (or in its coach mode, "
                                "server::coach=true)\n"))
      << trainer->err();

  auto alone = coachOn(iPort + 2);
  EXPECT_EQ(ChildStatus::exited(3), alone->wait(20000)) << alone->err();
  const std::string strAlone = alone->err();
  const std::size_t iRetry = strAlone.find(strRetrying);
  EXPECT_NE(std::string::npos, iRetry) << strAlone;
  EXPECT_NE(std::string::npos,
            strAlone.find("(main) the server refused the online coach (error no_such_team): no "
                          "player of team Vorlaxa has connected; start the coach after a player "
                          "of its team connects\n",
                          iRetry))
      << strAlone;

  auto early = coachOn(iPort + 2);
  ASSERT_TRUE(early->waitForText("err", strRetrying, 10000)) << early->err();
  IdleTeam team;
  ASSERT_TRUE(team.connect(iPort, "Vorlaxa"));
  ASSERT_TRUE(early->waitForText("out", "End escalacao", 20000)) << early->out() << early->err();
  early->signal(SIGTERM);
  EXPECT_EQ(ChildStatus::exited(0), early->wait(10000));
  EXPECT_EQ(std::string::npos, early->err().find("refused")) << early->err();
}

TEST(RealServer, TheTrainersCommandsAreAnswered) {
  if (realServer() == nullptr)
    GTEST_SKIP() << "RCSSSERVER does not name the soccer server: skipped";
  ScratchDir serverDir, dir;
  RealServer server(serverDir.path(), {"server::coach_w_referee=1", "server::use_offside=false"});
  ASSERT_TRUE(server.ok()) << "the server did not start";
  const int iPort = server.port();
  IdleTeam ours, theirs;
  ASSERT_TRUE(ours.connect(iPort, "Vorlaxa"));
  ASSERT_TRUE(theirs.connect(iPort, "Other"));
  prepare(dir, iPort);
  ChildProgram coach(
      [iPort] {
        StaticExperimentReader::Instance().RegisterFunction(experimento_debug);
        std::vector<std::string> args = {
            "coach", "-h",          "127.0.0.1", "-p",          std::to_string(iPort + 1),
            "-s",    "server.conf", "-c",        "client.conf", "-y",
            "Other", "-n",          "1",         "-l",          "1",
            "-o",    "coach.log"};
        std::vector<const char*> argv;
        for (const std::string& a : args) argv.push_back(a.c_str());
        return runCoachProgram(static_cast<int>(argv.size()), argv.data());
      },
      inFolder(dir.path()));
  ASSERT_TRUE(coach.waitForText("out", "Experiments ended", 60000)) << coach.out() << coach.err();
  coach.signal(SIGTERM);
  EXPECT_EQ(ChildStatus::exited(0), coach.wait(10000));
  const std::string strLog = coachtest::readFile(dir.file("coach.log"));
  EXPECT_GE(linktest::countOccurrences(strLog, "(ok move)"), 2) << strLog.substr(0, 2000);
  EXPECT_EQ(0, linktest::countOccurrences(strLog, "(error"));
}

// The direct-pass series as trainer, against two scripted teams that pass to the teammate
// nearest the target: ours with a goalkeeper (shirt 1) and the kicker and the receiver, theirs
// with a goalkeeper and the one opponent the series places. The server is started as the
// README shows, by scripts/trainer-server.sh (a trainer taken beside the referee, synchronous
// mode, offside off), with full state for the scripted players. The coach runs `args` besides
// the connection; the test waits for the end of the series.
struct PassSeriesRun {
  ScratchDir serverDir, dir;
  int iPort = -1;
  std::unique_ptr<RealServer> server;
  scripted::PassingTeam ours{"Vorlaxa", {28, 0}}, theirs{"Other", {28, 0}};
  std::unique_ptr<ChildProgram> coach;

  bool start(const std::vector<std::string>& args, std::vector<std::string> serverParams = {}) {
    serverParams.insert(serverParams.end(),
                        {"server::fullstate_l=true", "server::fullstate_r=true"});
    server = std::make_unique<RealServer>(
        serverDir.path(), serverParams,
        std::vector<std::string>{std::string(SOURCE_ROOT) + "/scripts/trainer-server.sh"});
    if (!server->ok()) return false;
    iPort = server->port();
    if (!ours.connect(iPort, 3, true) || !theirs.connect(iPort, 2, true)) return false;
    prepare(dir, iPort, "synch_mode : 1\n");
    std::vector<std::string> all = {"-h", "127.0.0.1",    "-p", std::to_string(iPort + 1),
                                    "-s", "server.conf",  "-c", "client.conf",
                                    "-t", "Vorlaxa",      "-y", "Other",
                                    "-r", "results.data", "-e", "progress"};
    all.insert(all.end(), args.begin(), args.end());
    coach = std::make_unique<ChildProgram>(coachCommand(all), inFolder(dir.path()));
    return true;
  }
};

TEST(RealServer, TheDirectPassSeriesWritesNineValidBlocks) {
  if (realServer() == nullptr)
    GTEST_SKIP() << "RCSSSERVER does not name the soccer server: skipped";
  constexpr int kSamples = 2;
  PassSeriesRun run;
  ASSERT_TRUE(run.start({"-n", std::to_string(kSamples), "-q", "1", "-l", "1", "-o", "coach.log"}));
  ChildProgram& coach = *run.coach;
  ASSERT_TRUE(coach.waitForText("out", "Experiments ended", 60000)) << coach.out() << coach.err();
  coach.signal(SIGTERM);
  EXPECT_EQ(ChildStatus::exited(0), coach.wait(10000)) << coach.err();

  const std::string strResults = coachtest::readFile(coach.file("results.data"));
  support::expectDirectPassSeries(strResults, kSamples, "Other");
  EXPECT_FALSE(HasFailure()) << strResults;
  // A record per block, in order, each with the server's seed and parameters' digest.
  const ResultsFileContents contents = readResultsText(strResults);
  const std::vector<std::string> records =
      coachtest::readLines(coach.file("results.data.provenance.jsonl"));
  ASSERT_EQ(contents.records.size(), records.size());
  for (std::size_t k = 0; k < records.size(); ++k) {
    const nlohmann::json record = nlohmann::json::parse(records[k]);
    EXPECT_EQ(contents.records[k].strTitle, record["experiment"]);
    EXPECT_TRUE(record["random_seed"].is_number_integer()) << records[k];
    EXPECT_EQ(16u, record["server_params_hash"].get<std::string>().size());
  }
  EXPECT_GT(run.ours.kicks(), 9 * kSamples) << "our scripted players hardly kicked";
  const std::string strLog = coachtest::readFile(coach.file("coach.log"));
  EXPECT_EQ(0, linktest::countOccurrences(strLog, "(error")) << strLog.substr(0, 3000);
  EXPECT_EQ(0, linktest::countOccurrences(strLog, "(warning"));
  EXPECT_EQ(coach.err().find("ignored message"), std::string::npos) << coach.err();
}

// The shot scenario against the real server and the scripted teams: every sample to its end,
// one block the results reader reads back as a scenario's, one record per sample, and no move
// or play-mode change the server refused: also for a ball set rolling and a set-piece start.
TEST(RealServer, TheShotScenarioRunsThroughToABlock) {
  if (realServer() == nullptr)
    GTEST_SKIP() << "RCSSSERVER does not name the soccer server: skipped";
  constexpr int kSamples = 3;
  for (const std::string& file :
       {std::string(SOURCE_ROOT) + "/scenarios/shot-on-goal.toml",
        std::string(TEST_FIXTURE_DIR) + "/scenarios/shot-moving-ball.toml"}) {
    SCOPED_TRACE(file);
    PassSeriesRun run;
    ASSERT_TRUE(run.start(
        {"-n", std::to_string(kSamples), "-q", "1", "-l", "1", "-o", "coach.log", "-S", file}));
    ChildProgram& coach = *run.coach;
    ASSERT_TRUE(coach.waitForText("out", "Experiments ended", 90000)) << coach.out() << coach.err();
    coach.signal(SIGTERM);
    EXPECT_EQ(ChildStatus::exited(0), coach.wait(10000)) << coach.err();

    const std::string strResults = coachtest::readFile(coach.file("results.data"));
    const ResultsFileContents contents = readResultsText(strResults);
    ASSERT_TRUE(contents.ok()) << contents.errorText();
    ASSERT_EQ(1u, contents.records.size()) << strResults;
    const std::optional<ScenarioSummary> summary = readScenarioBlock(contents.records[0]);
    ASSERT_TRUE(summary.has_value()) << strResults;
    EXPECT_EQ(kSamples, summary->iSamples);
    double dTotal = 0;
    for (const ScenarioShare& outcome : summary->outcomes) dTotal += outcome.dShare;
    EXPECT_NEAR(1.0, dTotal, 1e-4) << strResults;
    EXPECT_EQ(static_cast<std::size_t>(kSamples),
              coachtest::readLines(coach.file("results.data.samples.jsonl")).size());
    const std::string strLog = coachtest::readFile(coach.file("coach.log"));
    std::string strRefused;  // the log's lines that hold a refusal, with the line before each
    std::istringstream lines(strLog);
    for (std::string line, before; std::getline(lines, line); before = line)
      if (line.find("(error") != std::string::npos) strRefused += before + "\n" + line + "\n";
    EXPECT_EQ("", strRefused);
  }
}

using support::splitTabs;

// A match of two halves of 100 cycles, reaching time over in the middle of the series: the
// trainer, which hears the referee, gets the second half going, ends at time over by itself
// (the server's clock stands there while its views go on), never kicks off again, counts the
// play-on cycles, and leaves the server no client of its own to wait for.
TEST(RealServer, AMatchThatReachesTimeOverEndsTheTrainer) {
  if (realServer() == nullptr)
    GTEST_SKIP() << "RCSSSERVER does not name the soccer server: skipped";
  PassSeriesRun run;
  ASSERT_TRUE(
      run.start({"-n", "1000", "-q", "1", "-l", "1", "-o", "coach.log"},
                {"server::half_time=10", "server::nr_extra_halfs=0", "server::penalty_shoot_outs=0",
                 "server::game_logging=true", "server::game_log_fixed=true",
                 "server::game_log_dir=" + run.serverDir.path(),
                 "server::game_log_fixed_name=match", "server::game_log_compression=0"}));
  ChildProgram& coach = *run.coach;
  ASSERT_EQ(ChildStatus::exited(0), coach.wait(60000)) << "the trainer did not end at time over\n"
                                                       << coach.out();
  EXPECT_EQ(std::string::npos, coach.out().find("Experiments ended"));
  const std::string strLog = coachtest::readFile(coach.file("coach.log"));
  const std::size_t iTimeOver = strLog.find("(hear referee 200 time_over)");
  ASSERT_NE(std::string::npos, iTimeOver) << "the ear is on";
  // The second half began by the trainer's kick-off or by a sample's play-on.
  EXPECT_LE(linktest::countOccurrences(strLog, "(ok start)"), 1);
  EXPECT_EQ(std::string::npos, strLog.find("(ok start)", iTimeOver));
  EXPECT_EQ(std::string::npos, strLog.find("(see_global 201 ")) << "the match went on";
  std::vector<std::string> lines = coachtest::readLines(coach.file("estatisticas.tsv"));
  ASSERT_EQ(1u, lines.size());
  std::vector<std::string> f = splitTabs(lines[0]);
  ASSERT_EQ(16u, f.size()) << lines[0];
  EXPECT_GT(std::stoi(f[3]), 100) << "play-on cycles of 200: " << lines[0];
  // The line's record names the server's seed and the game log it was told to write.
  const std::vector<std::string> records =
      coachtest::readLines(coach.file("estatisticas.tsv.provenance.jsonl"));
  ASSERT_EQ(1u, records.size());
  const nlohmann::json record = nlohmann::json::parse(records[0]);
  EXPECT_EQ(lines[0], record["line"]);
  EXPECT_TRUE(record["random_seed"].is_number_integer()) << records[0];
  EXPECT_TRUE(record["server_version"].is_null()) << "the server does not tell a coach";
  const std::string strGameLog = run.serverDir.path() + "/match.rcg";
  EXPECT_EQ(strGameLog, record["game_log"]);
  // The players go on answering; the server waits for nobody.
  usleep(3000000);
  const std::string strServer = run.server->stop();
  EXPECT_EQ(std::string::npos, strServer.find("missed a cycle")) << strServer;
  EXPECT_TRUE(std::filesystem::exists(strGameLog));
}

// Not a test: a longer series with the laboratory's commentary on, for counting the states the
// pass judge ends its samples in (scripts/pass-end-states.sh), and for errors or warnings in
// the server's answers. Run it by hand with --gtest_also_run_disabled_tests; the coach's output
// lands in real-server-series.out in the working folder. PASS_SERIES_SAMPLES sets the samples
// per placement (20 by default).
TEST(RealServer, DISABLED_LongDirectPassSeriesForCounting) {
  if (realServer() == nullptr)
    GTEST_SKIP() << "RCSSSERVER does not name the soccer server: skipped";
  const char* strSamples = std::getenv("PASS_SERIES_SAMPLES");
  const int iSamples = strSamples != nullptr ? std::atoi(strSamples) : 20;
  ASSERT_GT(iSamples, 0);
  PassSeriesRun run;
  // The whole series within the first half: a sample takes some 20 cycles (dropped ones
  // included), nine placements some 180 cycles per sample asked for; the half gets 400 cycles
  // per sample asked for (half_time counts seconds of 10 cycles).
  ASSERT_TRUE(run.start({"-n", std::to_string(iSamples), "-q", "0", "-l", "1", "-o", "coach.log"},
                        {"server::half_time=" + std::to_string(40 * iSamples)}));
  ChildProgram& coach = *run.coach;
  EXPECT_TRUE(coach.waitForText("out", "Experiments ended", 600000)) << coach.err();
  coach.signal(SIGTERM);
  EXPECT_EQ(ChildStatus::exited(0), coach.wait(10000)) << coach.err();
  std::filesystem::copy_file(coach.file("out"), "real-server-series.out",
                             std::filesystem::copy_options::overwrite_existing);
  std::cout << coachtest::readFile(coach.file("results.data"));
  const std::string strLog = coachtest::readFile(coach.file("coach.log"));
  EXPECT_EQ(0, linktest::countOccurrences(strLog, "(error"));
  EXPECT_EQ(0, linktest::countOccurrences(strLog, "(warning"));
}

}  // namespace

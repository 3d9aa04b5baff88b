// The coach executable against the bundled simulator in synchronous mode, a few seconds each.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "CoachRun.h"
#include "CoachTestSupport.h"
#include "lab/ExperimentRegistration.h"
#include "lab/StaticExperimentReader.h"
#include "lineup/AGTecnico.h"
#include "link/ActHandler.h"
#include "link/Connection.h"
#include "link/LinkTestSupport.h"
#include "link/SenseHandler.h"
#include "runtime/RandomSequence.h"
#include "sim/SimProcess.h"
#include "support/ReceiverWiring.h"
#include "support/TextFiles.h"
#include "worldmodel/Formations.h"

namespace {

using coachtest::coachCommand;
using coachtest::inFolder;
using coachtest::ScratchDir;
using support::ChildProgram;
using support::ChildStatus;

// A scratch folder set up as a user would: the formations file, and a client parameter file
// that shortens the server time-out.
void prepare(const ScratchDir& dir, int iServerTimeOut = 3) {
  std::filesystem::copy_file(std::string(SOURCE_ROOT) + "/formations.conf",
                             dir.file("formations.conf"));
  std::ofstream(dir.file("client.conf")) << "server_time_out : " << iServerTimeOut << "\n";
}

using support::splitTabs;

// The player types the simulator announces, read as a trainer that never turns its eye on
// (so the synchronous simulator never waits for it) and applied to a world model.
struct AnnouncedTypes : support::ReceiverWiring<WorldModel> {
  AnnouncedTypes() : ReceiverWiring(nullptr) {}

  bool read(simtest::SimProcess& sim) {
    simtest::UdpPeer trainer;
    trainer.sendTo(sim.coachPort(), "(init (version 12))");
    std::string text;
    int iTypes = 0;
    for (int i = 0; i < 21 && trainer.receive(text); ++i) {
      if (text.rfind("(player_type", 0) != 0) continue;
      std::vector<char> buf(text.begin(), text.end());
      buf.push_back('\0');
      sense.analyzeMessage(buf.data());
      ++iTypes;
    }
    wm.refreshView();
    return iTypes == 18;
  }
};

// How many random draws the coach's start-up makes before the line-up search: the registry's
// experiment builders draw while they place their samples. Measured in a child process that
// builds the registry as the executable does, from the unseeded state.
int drawsBeforeTheSearch() {
  int fds[2];
  if (pipe(fds) != 0) return -1;
  support::ChildOptions options;
  options.outFile = "/dev/null";
  options.bErrWithOut = true;
  ChildProgram child(
      [&fds] {
        close(fds[0]);
        programRandom().seed(1);  // the state of a process that never seeded
        registerLaboratoryExperiments();
        ServerSettings ss;
        PlayerSettings cs;
        Formations fs((std::string(SOURCE_ROOT) + "/formations.conf").c_str(), FT_INITIAL, 0);
        WorldModel wm(&ss, &cs, &fs);
        wm.setTeamName("Vorlaxa");
        wm.setOpponentTeamName("Other");
        Connection c;
        ActHandler a(&c, &ss);
        StaticExperimentReader::Instance().Configure(&wm, &a, fs);
        int iNext = programRandom().next();
        return write(fds[1], &iNext, sizeof(iNext)) == sizeof(iNext) ? 0 : 1;
      },
      options);
  close(fds[1]);
  int iNext = 0;
  bool bRead = ::read(fds[0], &iNext, sizeof(iNext)) == sizeof(iNext);
  close(fds[0]);
  child.wait(10000);
  if (!bRead) return -1;
  programRandom().seed(1);
  for (int k = 0; k < 1000000; ++k)
    if (programRandom().next() == iNext) return k;
  return -1;
}

std::vector<int> expectedLineup(WorldModel& wm, int iDraws) {
  programRandom().seed(1);
  for (int k = 0; k < iDraws; ++k) programRandom().next();
  AGTecnico ag;
  ag.setWorld(&wm);
  int* types = ag.gerandoEscalacao();
  std::vector<int> lineup(types, types + 10);
  ag.funcaoLibera();
  return lineup;
}

std::vector<std::string> shortMatch(int iHalfCycles) {
  return {"--synch", "--step", "10", "--half-cycles", std::to_string(iHalfCycles), "--kickoff-wait",
          "300",     "--seed", "5"};
}

TEST(CoachEndToEnd, TheOnlineCoachSendsItsLineUpAndWritesTheMatchStatistics) {
  ScratchDir dir;
  prepare(dir);
  std::ofstream(dir.file("estatisticas.tsv")) << "earlier match\n";
  simtest::SimProcess sim(shortMatch(50));
  ASSERT_FALSE(sim.banner().empty()) << "simulator did not start";
  AnnouncedTypes announced;
  ASSERT_TRUE(announced.read(sim));

  ChildProgram coach(coachCommand({"-h", "127.0.0.1", "-p", std::to_string(sim.olcoachPort()), "-y",
                                   "Other", "-c", "client.conf", "-l", "1", "-o", "coach.log"}),
                     inFolder(dir.path()));
  ASSERT_EQ(ChildStatus::exited(0), coach.wait(30000)) << coach.err();
  EXPECT_EQ(ChildStatus::exited(0), sim.wait(5000));

  // Ten substitutions, shirts 2 to 11 in order, each accepted by the simulator.
  const int iDraws = drawsBeforeTheSearch();
  ASSERT_GE(iDraws, 0);
  const std::vector<int> expected = expectedLineup(announced.wm, iDraws);
  std::string strExpectedReports;
  std::string strLog = coachtest::readFile(dir.file("coach.log"));
  for (int iPlayer = 2; iPlayer <= 11; ++iPlayer) {
    std::string pair = std::to_string(iPlayer) + " " +
                       std::to_string(expected[static_cast<std::size_t>(iPlayer - 2)]);
    strExpectedReports += "coachmsg: changed player " + std::to_string(iPlayer) + " to type " +
                          std::to_string(expected[static_cast<std::size_t>(iPlayer - 2)]) + "\n";
    EXPECT_NE(std::string::npos, strLog.find("(ok change_player_type " + pair + ")")) << pair;
  }
  std::string strReports;
  for (const std::string& line : coachtest::readLines(dir.file("err")))
    if (line.rfind("coachmsg: ", 0) == 0) strReports += line + "\n";
  EXPECT_EQ(strExpectedReports, strReports) << "after " << iDraws << " draws";
  EXPECT_EQ(10, linktest::countOccurrences(strLog, "(ok change_player_type "));

  // One statistics line after what the file held, with shares that add up.
  std::vector<std::string> lines = coachtest::readLines(dir.file("estatisticas.tsv"));
  ASSERT_EQ(2u, lines.size());
  EXPECT_EQ("earlier match", lines[0]);
  std::vector<std::string> f = splitTabs(lines[1]);
  ASSERT_EQ(16u, f.size()) << lines[1];
  EXPECT_EQ("Other", f[0]);
  double dZones = 0, dPossession = 0;
  for (int i = 4; i < 10; ++i) dZones += std::stod(f[static_cast<std::size_t>(i)]);
  for (int i = 10; i < 13; ++i) dPossession += std::stod(f[static_cast<std::size_t>(i)]);
  EXPECT_NEAR(1.0, dZones, 1e-4);
  EXPECT_NEAR(1.0, dPossession, 1e-4);
  EXPECT_GT(std::stoi(f[3]), 0) << "play-on cycles";
  EXPECT_NE(std::string::npos, coach.out().find("Shutting down coach\n" + lines[1] + "\n"));
  EXPECT_FALSE(std::ifstream(dir.file(".experiment_temp")).good()) << "no experiment, no progress";
}

// -d 1, the baseline of a season: the server's default type stays on every shirt. The coach
// neither searches nor sends a change, and the match is counted as always.
TEST(CoachEndToEnd, WithDefaultTypesTheCoachChangesNoPlayerAndStillCountsTheMatch) {
  ScratchDir dir;
  prepare(dir);
  simtest::SimProcess sim(shortMatch(50));
  ASSERT_FALSE(sim.banner().empty()) << "simulator did not start";
  ChildProgram coach(
      coachCommand({"-h", "127.0.0.1", "-p", std::to_string(sim.olcoachPort()), "-y", "Other", "-c",
                    "client.conf", "-l", "1", "-o", "coach.log", "-d", "1"}),
      inFolder(dir.path()));
  ASSERT_EQ(ChildStatus::exited(0), coach.wait(30000)) << coach.err();
  EXPECT_EQ(ChildStatus::exited(0), sim.wait(5000));
  const std::string strLog = coachtest::readFile(dir.file("coach.log"));
  EXPECT_NE(std::string::npos, strLog.find("see_global")) << "the log shows the match";
  EXPECT_EQ(std::string::npos, strLog.find("change_player_type")) << strLog.substr(0, 2000);
  EXPECT_EQ(std::string::npos, coach.err().find("coachmsg: changed player")) << coach.err();
  EXPECT_EQ(std::string::npos, coach.out().find("Begin escalacao"));
  std::vector<std::string> lines = coachtest::readLines(dir.file("estatisticas.tsv"));
  ASSERT_EQ(1u, lines.size());
  EXPECT_EQ(16u, splitTabs(lines[0]).size()) << lines[0];
}

TEST(CoachEndToEnd, ASignalEndsTheRunAsTheEndOfTheMatchWould) {
  ScratchDir dir;
  prepare(dir);
  std::ofstream(dir.file(".experiment_temp")) << "3\n";
  simtest::SimProcess sim(shortMatch(3000));
  ASSERT_FALSE(sim.banner().empty());
  ChildProgram coach(coachCommand({"-h", "127.0.0.1", "-p", std::to_string(sim.olcoachPort()), "-y",
                                   "Other", "-c", "client.conf"}),
                     inFolder(dir.path()));
  ASSERT_TRUE(coach.waitForText("out", "End escalacao", 20000)) << coach.out() << coach.err();
  // A trainer sharing the folder records its progress meanwhile: the online coach, which ran
  // no experiment, must not roll it back to what it read at its start.
  std::ofstream(dir.file(".experiment_temp")) << "ABCD\n";
  coach.signal(SIGTERM);
  EXPECT_EQ(ChildStatus::exited(0), coach.wait(10000));
  EXPECT_NE(std::string::npos, coach.out().find("Shutting down coach\n"));
  std::vector<std::string> lines = coachtest::readLines(dir.file("estatisticas.tsv"));
  ASSERT_EQ(1u, lines.size());
  EXPECT_EQ(16u, splitTabs(lines[0]).size());
  EXPECT_EQ("ABCD\n", coachtest::readFile(dir.file(".experiment_temp")));
}

TEST(CoachEndToEnd, WithoutAServerTheCoachSaysSoAndLeavesItsFilesAlone) {
  ScratchDir dir;
  prepare(dir, 1);
  std::ofstream(dir.file(".experiment_temp")) << "3\n";
  const int iPort = support::freePort(support::PortKind::kUdp);  // nothing listens there
  ChildProgram coach(
      coachCommand({"-h", "127.0.0.1", "-p", std::to_string(iPort), "-c", "client.conf"}),
      inFolder(dir.path()));
  EXPECT_EQ(ChildStatus::exited(1), coach.wait(20000));
  EXPECT_NE(
      std::string::npos,
      coach.err().find("no answer from the server at 127.0.0.1:" + std::to_string(iPort) + "\n"))
      << coach.err();
  EXPECT_EQ("3\n", coachtest::readFile(dir.file(".experiment_temp")));
  EXPECT_FALSE(std::filesystem::exists(dir.file("estatisticas.tsv")));
}

TEST(CoachEndToEnd, TheConsoleKeepsTheCoachAliveUntilItsQuitOrTheEndOfItsInput) {
  for (bool bQuit : {true, false}) {
    SCOPED_TRACE(bQuit ? "quit" : "end of input");
    ScratchDir dir;
    prepare(dir);
    simtest::SimProcess sim(shortMatch(3000));
    ASSERT_FALSE(sim.banner().empty());
    std::ofstream(dir.file("server.conf")) << "coach_port : " << sim.coachPort() << "\n";
    ChildProgram coach(
        coachCommand({"-h", "127.0.0.1", "-p", std::to_string(sim.coachPort()), "-s", "server.conf",
                      "-m", "1", "-c", "client.conf", "-l", "1", "-o", "coach.log"}),
        inFolder(dir.path()));
    coach.writeStdin("(eye off)\n");
    ASSERT_TRUE(coach.waitForText("out", "send: (eye off)", 10000)) << coach.out();
    EXPECT_EQ(ChildStatus::running(), coach.wait(500)) << "the console is still reading";
    if (bQuit)
      coach.writeStdin("q\n");
    else
      coach.closeStdin();
    EXPECT_EQ(ChildStatus::exited(0), coach.wait(10000)) << coach.err();
    EXPECT_FALSE(std::filesystem::exists(dir.file("estatisticas.tsv")));
    // The trainer's console line reached the simulator, which answered it.
    EXPECT_NE(std::string::npos, coachtest::readFile(dir.file("coach.log")).find("(ok eye off)"));
  }
}

// The console (start modes 1 to 8) waits on the standard input; the first SIGINT or SIGTERM
// ends it in order, as a run ends, with status 0.
TEST(CoachEndToEnd, TheFirstSignalEndsTheConsoleInOrder) {
  for (int iSignal : {SIGINT, SIGTERM}) {
    SCOPED_TRACE(iSignal == SIGINT ? "SIGINT" : "SIGTERM");
    ScratchDir dir;
    prepare(dir);
    simtest::SimProcess sim(shortMatch(3000));
    ASSERT_FALSE(sim.banner().empty());
    std::ofstream(dir.file("server.conf")) << "coach_port : " << sim.coachPort() << "\n";
    ChildProgram coach(coachCommand({"-h", "127.0.0.1", "-p", std::to_string(sim.coachPort()), "-s",
                                     "server.conf", "-m", "1", "-c", "client.conf"}),
                       inFolder(dir.path()));
    coach.writeStdin("(eye off)\n");
    ASSERT_TRUE(coach.waitForText("out", "send: (eye off)", 10000)) << coach.out();
    coach.signal(iSignal);
    EXPECT_EQ(ChildStatus::exited(0), coach.wait(5000)) << "the console still waits\n"
                                                        << coach.err();
    EXPECT_FALSE(std::filesystem::exists(dir.file("estatisticas.tsv")));
  }
}

// An online coach of "Vorlaxa" that turns its eye on and answers every (think) for a while:
// the number of global views it got, that is of simulator steps. False when the simulator
// refused it.
bool observeSteps(simtest::SimProcess& sim, int iMs, int* piSteps) {
  simtest::UdpPeer observer;
  observer.sendTo(sim.olcoachPort(), "(init Vorlaxa (version 12))");
  std::string text;
  if (!observer.receive(text) || text != "(init l ok)") return false;
  observer.reply("(eye on)");
  *piSteps = 0;
  auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(iMs);
  while (std::chrono::steady_clock::now() < end && observer.receive(text, 100)) {
    if (text == "(think)") observer.reply("(done)");
    if (text.rfind("(see_global ", 0) == 0) ++*piSteps;
  }
  return true;
}

// A coach that ends leaves the server: an online coach's place is free again, and the
// synchronous simulator no longer waits for the (done) of either.
TEST(CoachEndToEnd, ACoachThatEndsLeavesTheServer) {
  for (bool bTrainer : {false, true}) {
    SCOPED_TRACE(bTrainer ? "trainer" : "online coach");
    ScratchDir dir;
    prepare(dir);
    simtest::SimProcess sim(shortMatch(3000));
    ASSERT_FALSE(sim.banner().empty());
    std::ofstream(dir.file("server.conf")) << "coach_port : " << sim.coachPort() << "\n";
    const int iPort = bTrainer ? sim.coachPort() : sim.olcoachPort();
    ChildProgram coach(coachCommand({"-h", "127.0.0.1", "-p", std::to_string(iPort), "-s",
                                     "server.conf", "-y", "Other", "-c", "client.conf", "-q", "1"}),
                       inFolder(dir.path()));
    // Its eye on (a second after the start), some cycles answered, then its end.
    ASSERT_TRUE(coach.waitForText("out", "Creating basic coach", 20000))
        << coach.out() << coach.err();
    usleep(1500000);
    coach.signal(SIGTERM);
    ASSERT_EQ(ChildStatus::exited(0), coach.wait(10000)) << coach.err();
    // One step waiting for a coach that is gone would take 1.25 s.
    int iSteps = 0;
    ASSERT_TRUE(observeSteps(sim, 1500, &iSteps)) << "the online coach's place is still taken";
    EXPECT_GT(iSteps, 20) << "the simulator waits for the coach that ended";
  }
}

}  // namespace

// A trainer running a short series of debug experiments against the bundled simulator. The
// coach's program function runs in a child process whose registry holds the experiments the
// test registers there (the executable's own registry holds the direct-pass series).

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "CoachProcess.h"
#include "CoachTestSupport.h"
#include "coach/CoachProgram.h"
#include "lab/DebugSample.h"
#include "lab/StaticExperimentReader.h"
#include "link/LinkTestSupport.h"
#include "sim/SimProcess.h"

namespace {

using coachtest::CoachProcess;
using coachtest::ScratchDir;

constexpr int kExperiments = 3;
const std::string kTitle = "Debug Normal Case";

// The formations file, the simulator's ports as the server parameters (the coach is the trainer
// when it connects to coach_port) and a short server time-out.
void prepare(const ScratchDir& dir, const simtest::SimProcess& sim) {
  std::filesystem::copy_file(std::string(SOURCE_ROOT) + "/formations.conf",
                             dir.file("formations.conf"));
  std::ofstream(dir.file("server.conf"))
      << "coach_port : " << sim.coachPort() << "\nolcoach_port : " << sim.olcoachPort() << "\n";
  std::ofstream(dir.file("client.conf")) << "server_time_out : 2\n";
}

// The trainer's run: three debug experiments registered, then the program with these options.
std::function<int()> trainer(const simtest::SimProcess& sim, std::vector<std::string> extra) {
  return [&sim, extra] {
    for (int i = 0; i < kExperiments; ++i)
      StaticExperimentReader::Instance().RegisterFunction(experimento_debug);
    std::vector<std::string> args = {
        "coach",       "-h",    "127.0.0.1", "-p",          std::to_string(sim.coachPort()),
        "-y",          "Other", "-s",        "server.conf", "-c",
        "client.conf", "-n",    "2"};
    args.insert(args.end(), extra.begin(), extra.end());
    std::vector<const char*> argv;
    for (const std::string& strArg : args) argv.push_back(strArg.c_str());
    return runCoachProgram(static_cast<int>(argv.size()), argv.data());
  };
}

// A match long enough for the series; the trainer needs no kick-off.
std::vector<std::string> longMatch() {
  return {"--synch", "--step", "10", "--half-cycles", "3000", "--kickoff-wait", "1", "--seed", "3"};
}

int blocks(const std::string& strResults) {
  return linktest::countOccurrences(strResults, kTitle + "\n");
}

TEST(TrainerEndToEnd, ASeriesWritesItsResultBlocksAndItsProgress) {
  ScratchDir dir;
  simtest::SimProcess sim(longMatch());
  ASSERT_FALSE(sim.banner().empty());
  prepare(dir, sim);
  std::ofstream(dir.file("experiment_results.data")) << "an earlier block\n\n";
  CoachProcess coach(dir.path(), trainer(sim, {}));
  ASSERT_TRUE(coach.waitForText("out", "Experiments ended", 60000)) << coach.out() << coach.err();
  coach.signal(SIGTERM);
  ASSERT_EQ(0, coach.wait(10000)) << coach.err();

  const std::string strOut = coach.out();
  EXPECT_NE(std::string::npos, strOut.find("Experiment Loader retrieved 3 experiments"));
  EXPECT_EQ(kExperiments, linktest::countOccurrences(strOut, "Experiment " + kTitle + " ended\n"));
  const std::string strResults = coachtest::readFile(dir.file("experiment_results.data"));
  EXPECT_EQ(0u, strResults.find("an earlier block\n\n")) << "results are appended by default";
  EXPECT_EQ(kExperiments, blocks(strResults)) << strResults;
  // -n reached every experiment: two samples each.
  EXPECT_EQ(kExperiments, linktest::countOccurrences(strResults, "valid samples 2\n"))
      << strResults;
  EXPECT_EQ("0\n", coachtest::readFile(dir.file(".experiment_temp")));
}

TEST(TrainerEndToEnd, AStoppedSeriesResumesAtTheSavedExperiment) {
  ScratchDir dir;
  std::ofstream(dir.file("experiment_results.data")) << "an old file\n";
  std::string strSaved;
  std::string strFirstRun;
  {
    simtest::SimProcess sim(longMatch());
    ASSERT_FALSE(sim.banner().empty());
    prepare(dir, sim);
    CoachProcess coach(dir.path(), trainer(sim, {"-w", "1"}));
    ASSERT_TRUE(coach.waitForText("experiment_results.data", kTitle + "\n", 60000)) << coach.out();
    coach.signal(SIGINT);
    ASSERT_EQ(0, coach.wait(10000)) << coach.err();
    strSaved = coachtest::readFile(dir.file(".experiment_temp"));
    strFirstRun = coachtest::readFile(dir.file("experiment_results.data"));
  }
  // The progress names the finished experiments: the first one or two of the series.
  ASSERT_TRUE(strSaved == "A\n" || strSaved == "AB\n") << strSaved;
  const int iSaved = static_cast<int>(strSaved.size()) - 1;
  EXPECT_EQ(iSaved, blocks(strFirstRun));
  EXPECT_EQ(std::string::npos, strFirstRun.find("an old file")) << "-w 1 starts a new file";

  simtest::SimProcess sim(longMatch());
  ASSERT_FALSE(sim.banner().empty());
  std::filesystem::remove(dir.file("formations.conf"));
  prepare(dir, sim);
  CoachProcess coach(dir.path(), trainer(sim, {"-w", "1"}));
  ASSERT_TRUE(coach.waitForText("out", "Experiments ended", 60000)) << coach.out() << coach.err();
  coach.signal(SIGTERM);
  ASSERT_EQ(0, coach.wait(10000)) << coach.err();
  EXPECT_NE(
      std::string::npos,
      coach.out().find("The laboratory will continue after the finished experiments " + strSaved));
  EXPECT_EQ(kExperiments - iSaved,
            linktest::countOccurrences(coach.out(), "Experiment " + kTitle + " ended\n"));
  const std::string strResults = coachtest::readFile(dir.file("experiment_results.data"));
  EXPECT_EQ(0u, strResults.find(strFirstRun)) << "a resumed series appends";
  EXPECT_EQ(kExperiments, blocks(strResults));
  EXPECT_EQ("0\n", coachtest::readFile(dir.file(".experiment_temp")));
}

}  // namespace

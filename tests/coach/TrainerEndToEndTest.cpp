// A trainer running a short series of debug experiments against the bundled simulator. The
// coach's program function runs in a child process whose registry holds the experiments the
// test registers there (the executable's own registry holds the direct-pass series).

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "CoachRun.h"
#include "CoachTestSupport.h"
#include "coach/CoachProgram.h"
#include "lab/SimpleExperiment.h"
#include "lab/StaticExperimentReader.h"
#include "lab/debug/DebugSample.h"
#include "labreport/ResultsFile.h"
#include "link/LinkTestSupport.h"
#include "sim/SimProcess.h"
#include "support/TextFiles.h"

namespace {

using coachtest::coachCommand;
using coachtest::inFolder;
using coachtest::ScratchDir;
using support::ChildProgram;
using support::ChildStatus;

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

// A debug experiment that runs two samples by its own count.
void debugOfTwoSamples(StaticExperimentReader& reader, WorldModel* wm, ActHandler* act,
                       Formations&) {
  auto experiment = std::make_unique<SimpleExperiment<DebugSample>>();
  experiment->setNrSamples(2);
  experiment->setPrototype(DebugSample());
  experiment->setName(kTitle);
  experiment->setWorldModel(wm);
  experiment->setActHandler(act);
  reader.Add(experiment);
}

// The trainer's run: three experiments built by `builder` registered, then the program with
// these options (-n 2 unless `bSampleOption` is false).
std::function<int()> trainer(const simtest::SimProcess& sim, std::vector<std::string> extra,
                             bool bSampleOption = true,
                             ExperimentBuilder builder = experimento_debug) {
  return [&sim, extra, bSampleOption, builder] {
    for (int i = 0; i < kExperiments; ++i)
      StaticExperimentReader::Instance().RegisterFunction(builder);
    std::vector<std::string> args = {
        "coach",      "-h",    "127.0.0.1", "-p",          std::to_string(sim.coachPort()),
        "-y",         "Other", "-s",        "server.conf", "-c",
        "client.conf"};
    if (bSampleOption) args.insert(args.end(), {"-n", "2"});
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
  const std::string strEarlier = "an earlier block\n\n";
  std::ofstream(dir.file("experiment_results.data")) << strEarlier;
  ChildProgram coach(trainer(sim, {}), inFolder(dir.path()));
  ASSERT_TRUE(coach.waitForText("out", "Experiments ended", 60000)) << coach.out() << coach.err();
  coach.signal(SIGTERM);
  ASSERT_EQ(ChildStatus::exited(0), coach.wait(10000)) << coach.err();

  const std::string strOut = coach.out();
  EXPECT_NE(std::string::npos, strOut.find("Experiment Loader retrieved 3 experiments"));
  EXPECT_EQ(kExperiments, linktest::countOccurrences(strOut, "Experiment " + kTitle + " ended\n"));
  const std::string strResults = coachtest::readFile(dir.file("experiment_results.data"));
  EXPECT_EQ(0u, strResults.find(strEarlier)) << "results are appended by default";
  EXPECT_EQ(kExperiments, blocks(strResults)) << strResults;
  // -n reached every experiment: two samples each.
  EXPECT_EQ(kExperiments, linktest::countOccurrences(strResults, "valid samples 2\n"))
      << strResults;
  EXPECT_EQ("0\n", coachtest::readFile(dir.file(".experiment_temp")));

  // One record per block this run wrote, in the blocks' order, with the simulator's seed.
  const ResultsFileContents contents = readResultsText(strResults.substr(strEarlier.size()));
  ASSERT_TRUE(contents.ok()) << contents.errorText();
  const std::vector<std::string> records =
      coachtest::readLines(dir.file("experiment_results.data.provenance.jsonl"));
  ASSERT_EQ(contents.records.size(), records.size());
  for (std::size_t k = 0; k < records.size(); ++k) {
    const nlohmann::json record = nlohmann::json::parse(records[k]);
    EXPECT_EQ("results", record["kind"]);
    EXPECT_EQ(contents.records[k].strTitle, record["experiment"]);
    EXPECT_EQ(3, record["random_seed"]);
    EXPECT_EQ(16u, record["server_params_hash"].get<std::string>().size());
    EXPECT_EQ("-p", record["command_line"][3]);
  }
}

// Without -n every experiment runs the samples it was built with.
TEST(TrainerEndToEnd, WithoutTheSampleOptionEachExperimentKeepsItsOwnCount) {
  ScratchDir dir;
  simtest::SimProcess sim(longMatch());
  ASSERT_FALSE(sim.banner().empty());
  prepare(dir, sim);
  ChildProgram coach(trainer(sim, {}, false, debugOfTwoSamples), inFolder(dir.path()));
  ASSERT_TRUE(coach.waitForText("out", "Experiments ended", 60000)) << coach.out() << coach.err();
  ASSERT_EQ(ChildStatus::exited(0), coach.wait(10000)) << coach.err();
  const std::string strResults = coachtest::readFile(dir.file("experiment_results.data"));
  EXPECT_EQ(kExperiments, linktest::countOccurrences(strResults, "valid samples 2\n"))
      << strResults;
}

using support::splitTabs;

// A match that reaches time over in the middle of the series: the trainer, which hears the
// referee, gets the second half going (the simulator waits in before_kick_off for its kick-off
// or its laboratory's play-on), ends at time over without waiting for the server's silence,
// and its statistics count the play-on cycles.
TEST(TrainerEndToEnd, AMatchThatReachesTimeOverEndsTheTrainer) {
  ScratchDir dir;
  simtest::SimProcess sim(
      {"--synch", "--step", "10", "--half-cycles", "150", "--kickoff-wait", "0", "--seed", "3"});
  ASSERT_FALSE(sim.banner().empty());
  prepare(dir, sim);
  std::ofstream(dir.file("client.conf")) << "server_time_out : 60\n";  // only time over ends it
  ChildProgram coach(trainer(sim, {"-n", "1000", "-l", "1", "-o", "coach.log"}, false),
                     inFolder(dir.path()));
  ASSERT_EQ(ChildStatus::exited(0), coach.wait(30000)) << "the trainer did not end at time over\n"
                                                       << coach.out();
  EXPECT_EQ(ChildStatus::exited(0), sim.wait(5000));

  const std::string strOut = coach.out();
  EXPECT_EQ(std::string::npos, strOut.find("Experiments ended")) << "the series outlasts the match";
  EXPECT_NE(std::string::npos, strOut.find("Shutting down coach\n"));
  const std::string strLog = coachtest::readFile(dir.file("coach.log"));
  EXPECT_NE(std::string::npos, strLog.find("(hear referee 300 time_over)")) << "the ear is on";
  // The second half began by the trainer's kick-off or by a sample's play-on.
  EXPECT_LE(linktest::countOccurrences(strLog, "(ok start)"), 1);
  std::vector<std::string> lines = coachtest::readLines(dir.file("estatisticas.tsv"));
  ASSERT_EQ(1u, lines.size());
  std::vector<std::string> f = splitTabs(lines[0]);
  ASSERT_EQ(16u, f.size()) << lines[0];
  EXPECT_GT(std::stoi(f[3]), 200) << "play-on cycles of 300: " << lines[0];
  EXPECT_LE(std::stoi(f[2]), 300) << lines[0];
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
    ChildProgram coach(trainer(sim, {"-w", "1"}), inFolder(dir.path()));
    ASSERT_TRUE(coach.waitForText("experiment_results.data", kTitle + "\n", 60000)) << coach.out();
    coach.signal(SIGINT);
    ASSERT_EQ(ChildStatus::exited(0), coach.wait(10000)) << coach.err();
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
  ChildProgram coach(trainer(sim, {"-w", "1"}), inFolder(dir.path()));
  ASSERT_TRUE(coach.waitForText("out", "Experiments ended", 60000)) << coach.out() << coach.err();
  coach.signal(SIGTERM);
  ASSERT_EQ(ChildStatus::exited(0), coach.wait(10000)) << coach.err();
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

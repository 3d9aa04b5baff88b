// Trainer scenarios run by the built coach against the bundled simulator: each shipped example
// to a whole block that the results reader reads back and lab_report draws, its outcomes
// happening across seeds; a malformed file that runs and writes nothing; the series' listing.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "CoachRun.h"
#include "CoachTestSupport.h"
#include "labreport/LabReportCommand.h"
#include "labreport/ResultsFile.h"
#include "labreport/ScenarioBlock.h"
#include "sim/SimProcess.h"

namespace {

using coachtest::coachCommand;
using coachtest::inFolder;
using coachtest::readFile;
using coachtest::readLines;
using coachtest::ScratchDir;
using support::ChildProgram;
using support::ChildStatus;

constexpr int kRunTimeoutMs = 90000;

std::string example(const std::string& name) {
  return std::string(SOURCE_ROOT) + "/scenarios/" + name + ".toml";
}

// The trainer's options against `sim` in `dir`, with these scenario files and more options.
std::vector<std::string> trainerArgs(const ScratchDir& dir, const simtest::SimProcess& sim,
                                     const std::vector<std::string>& extra) {
  std::ofstream(dir.file("server.conf"))
      << "coach_port : " << sim.coachPort() << "\nolcoach_port : " << sim.olcoachPort()
      << "\nsynch_mode : 1\n";
  std::vector<std::string> args = {"-h", "127.0.0.1",
                                   "-p", std::to_string(sim.coachPort()),
                                   "-s", dir.file("server.conf"),
                                   "-t", "Vorlaxa",
                                   "-y", "Other",
                                   "-f", std::string(SOURCE_ROOT) + "/formations.conf",
                                   "-q", "1",
                                   "-w", "1",
                                   "-r", "results.data",
                                   "-e", "progress"};
  args.insert(args.end(), extra.begin(), extra.end());
  return coachCommand(args);
}

std::vector<std::string> simArgs(int iSeed) {
  return {"--synch",        "--step", "10",     "--half-cycles",      "1000000",
          "--kickoff-wait", "0",      "--seed", std::to_string(iSeed)};
}

struct ExampleCase {
  const char* name;
  std::vector<std::string> mustHappen;  // outcomes that happen across the seeds
};

void PrintTo(const ExampleCase& c, std::ostream* os) {
  *os << c.name;
}

class ScenarioExampleTest : public ::testing::TestWithParam<ExampleCase> {};

// Each example, on three seeds of the simulator: a whole block (every sample, shares that add
// up to one, the interval rows), one record per sample, a picture; and across the seeds, the
// outcomes the simulator's players make possible do happen.
TEST_P(ScenarioExampleTest, RunsToAWholeBlockAndItsOutcomesHappen) {
  const int kSamples = 30;
  std::set<std::string> happened;
  for (int iSeed : {11, 12, 13}) {
    SCOPED_TRACE("seed " + std::to_string(iSeed));
    ScratchDir dir("scenario-e2e");
    simtest::SimProcess sim(simArgs(iSeed));
    ASSERT_FALSE(sim.banner().empty()) << "fieldsim did not start";
    const ChildStatus status = ChildProgram::run(
        trainerArgs(dir, sim, {"-n", std::to_string(kSamples), "-S", example(GetParam().name)}),
        inFolder(dir.path()), kRunTimeoutMs);
    ASSERT_EQ(ChildStatus::exited(0), status)
        << readFile(dir.file("out")).substr(0, 3000) << readFile(dir.file("err"));
    EXPECT_EQ(ChildStatus::exited(0), sim.wait(5000)) << "the simulator did not end with it";

    const ResultsFileContents contents = readResultsText(readFile(dir.file("results.data")));
    ASSERT_TRUE(contents.ok()) << contents.errorText();
    ASSERT_EQ(1u, contents.records.size());
    const std::optional<ScenarioSummary> summary = readScenarioBlock(contents.records[0]);
    ASSERT_TRUE(summary.has_value());
    EXPECT_EQ(GetParam().name, summary->strName);
    EXPECT_EQ(kSamples, summary->iSamples);
    double dTotal = 0;
    for (const ScenarioShare& outcome : summary->outcomes) {
      dTotal += outcome.dShare;
      ASSERT_TRUE(outcome.interval.has_value()) << outcome.strLabel;
      EXPECT_LE(outcome.interval->dLow, outcome.dShare);
      EXPECT_GE(outcome.interval->dHigh, outcome.dShare);
      if (outcome.dShare > 0) happened.insert(outcome.strLabel);
    }
    EXPECT_NEAR(1.0, dTotal, 1e-4);
    ASSERT_TRUE(summary->success.has_value());

    // One record per sample, numbered 1 to n, each with an outcome the block counts.
    const std::vector<std::string> records = readLines(dir.file("results.data.samples.jsonl"));
    ASSERT_EQ(static_cast<std::size_t>(kSamples), records.size());
    std::map<std::string, int> counted;
    for (std::size_t k = 0; k < records.size(); ++k) {
      const nlohmann::json record = nlohmann::json::parse(records[k]);
      EXPECT_EQ(GetParam().name, record["scenario"]);
      EXPECT_EQ(static_cast<int>(k) + 1, record["sample"]);
      ++counted[record["outcome"].get<std::string>()];
    }
    for (const ScenarioShare& outcome : summary->outcomes)
      EXPECT_NEAR(outcome.dShare, counted[outcome.strLabel] / double(kSamples), 1e-4);

    // lab_report draws it.
    const std::string svg = dir.file("series.svg");
    const std::string results = dir.file("results.data");
    const char* const argv[] = {"lab_report", results.c_str(), svg.c_str()};
    std::ostringstream out, err;
    ASSERT_EQ(0, runLabReport(3, argv, out, err)) << err.str();
    const std::string picture = readFile(svg);
    EXPECT_NE(std::string::npos, picture.find("Scenario: " + std::string(GetParam().name)));
    for (const ScenarioShare& outcome : summary->outcomes)
      EXPECT_NE(std::string::npos, picture.find(">" + outcome.strLabel + "<")) << outcome.strLabel;
  }
  for (const std::string& label : GetParam().mustHappen)
    EXPECT_EQ(1u, happened.count(label)) << label << " never happened";
}

INSTANTIATE_TEST_SUITE_P(Examples, ScenarioExampleTest,
                         ::testing::Values(ExampleCase{"shot-on-goal", {"goal", "saved", "missed"}},
                                           ExampleCase{"one-on-one", {"goal", "won-by-defender"}},
                                           ExampleCase{"through-pass",
                                                       {"received", "intercepted"}}),
                         [](const ::testing::TestParamInfo<ExampleCase>& info) {
                           std::string name = info.param.name;
                           for (char& c : name)
                             if (c == '-') c = '_';
                           return name;
                         });

// The direct-pass placement D (one opponent on the pass line at three quarters of it) written
// as a scenario (tests/fixtures/scenarios/direct-pass-d.toml), each run on the same simulator
// seed. The judge's correct share and the scenario's "received" share measure nearly the same
// thing, with different definitions: the judge drops the scenes whose kick was no pass (the
// samples that "could not complete") and counts a reception only within the predicted time and
// slow enough, while the scenario counts every sample and any reception within 40 cycles. So
// the two shares are not equal sample by sample; what they must do is agree within their
// sampling error: their 95% Wilson intervals overlap.
TEST(ScenarioAgreementTest, ReceivedShareAgreesWithTheDirectPassJudge) {
  const int kSamples = 80;
  const int kSeed = 31;
  struct Run {
    double dShare = -1;
    ShareInterval interval;
  };
  auto run = [&](const std::vector<std::string>& extra, Run* pRun) {
    ScratchDir dir("scenario-agree");
    simtest::SimProcess sim(simArgs(kSeed));
    ASSERT_FALSE(sim.banner().empty()) << "fieldsim did not start";
    std::vector<std::string> options = {"-n", std::to_string(kSamples)};
    options.insert(options.end(), extra.begin(), extra.end());
    ASSERT_EQ(ChildStatus::exited(0), ChildProgram::run(trainerArgs(dir, sim, options),
                                                        inFolder(dir.path()), kRunTimeoutMs))
        << readFile(dir.file("out")).substr(0, 3000);
    const ResultsFileContents contents = readResultsText(readFile(dir.file("results.data")));
    ASSERT_TRUE(contents.ok() && contents.records.size() == 1u) << contents.errorText();
    const ExperimentRecord& record = contents.records[0];
    if (const std::optional<ScenarioSummary> summary = readScenarioBlock(record)) {
      for (const ScenarioShare& outcome : summary->outcomes)
        if (outcome.strLabel == "received") *pRun = {outcome.dShare, *outcome.interval};
    } else {
      const KeyStatistics* pass = record.find("Passe");
      ASSERT_NE(nullptr, pass);
      *pRun = {pass->dAverage, *wilsonInterval(pass->dAverage, record.iValidSamples)};
    }
  };
  Run judge, scenario;
  run({"-x", "D"}, &judge);
  run({"-S", std::string(TEST_FIXTURE_DIR) + "/scenarios/direct-pass-d.toml"}, &scenario);
  ASSERT_GE(judge.dShare, 0);
  ASSERT_GE(scenario.dShare, 0);
  EXPECT_LE(scenario.interval.dLow, judge.interval.dHigh)
      << "received " << scenario.dShare << ", correct " << judge.dShare;
  EXPECT_LE(judge.interval.dLow, scenario.interval.dHigh)
      << "received " << scenario.dShare << ", correct " << judge.dShare;
}

// Bad input runs nothing: no results file, no records, no progress file, exit status 2, and a
// line that names the file, the line and the reason. No simulator is needed: the coach stops
// before it says anything to a server.
TEST(ScenarioCommandLineTest, AMalformedScenarioRunsNothingAndWritesNothing) {
  struct Case {
    const char* what;
    std::vector<std::string> files;  // written into the folder: name, then text
    std::vector<std::string> extra;
    const char* message;
  };
  const std::string good = readFile(example("shot-on-goal"));
  const std::vector<Case> cases = {
      {"unknown key",
       {"bad.toml", "name = \"x\"\nsamples = 1\nsampels = 2\n"},
       {"-S", "bad.toml"},
       "(main) Scenario file bad.toml:3: unknown key \"sampels\" in the scenario\n"},
      {"parse error",
       {"bad.toml", "name = \"x\nsamples = 1\n"},
       {"-S", "bad.toml"},
       "(main) Scenario file bad.toml:1:"},
      {"a bad one after a good one",
       {"good.toml", good, "bad.toml", "name = \"y\"\n"},
       {"-S", "good.toml", "-S", "bad.toml"},
       "(main) Scenario file bad.toml:1: the scenario has no samples"},
      {"two of one name",
       {"a.toml", good, "b.toml", good},
       {"-S", "a.toml", "-S", "b.toml"},
       "(main) Scenario file b.toml: a second scenario named \"shot-on-goal\""},
      {"no such file",
       {},
       {"-S", "missing.toml"},
       "(main) Scenario file missing.toml: cannot be read\n"},
      {"unknown scenario in -x",
       {"good.toml", good},
       {"-S", "good.toml", "-x", "A,one-on-one"},
       "(main) Argument of option -x names experiments the series does not have: one-on-one "
       "(its experiments are ABCDEFGHI,shot-on-goal)\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchDir dir("scenario-bad");
    for (std::size_t k = 0; k + 1 < c.files.size(); k += 2)
      std::ofstream(dir.file(c.files[k])) << c.files[k + 1];
    std::vector<std::string> args = {
        "-p", "1",        "-r", "results.data",
        "-e", "progress", "-f", std::string(SOURCE_ROOT) + "/formations.conf"};
    args.insert(args.end(), c.extra.begin(), c.extra.end());
    EXPECT_EQ(ChildStatus::exited(2),
              ChildProgram::run(coachCommand(args), inFolder(dir.path()), 20000));
    EXPECT_NE(std::string::npos, readFile(dir.file("err")).find(c.message))
        << readFile(dir.file("err"));
    for (const char* written : {"results.data", "results.data.samples.jsonl", "progress"})
      EXPECT_FALSE(std::filesystem::exists(dir.file(written))) << written;
  }
}

// -L 1: the experiments a run would run, one a line, key first; then the coach exits.
TEST(ScenarioCommandLineTest, ListsTheExperimentsOfTheRunKeyFirst) {
  struct Case {
    std::vector<std::string> extra;
    std::vector<std::string> keys;
  };
  const std::vector<Case> cases = {
      {{}, {"A", "B", "C", "D", "E", "F", "G", "H", "I"}},
      {{"-S", example("one-on-one"), "-S", example("shot-on-goal")},
       {"one-on-one", "shot-on-goal"}},
      {{"-S", example("shot-on-goal"), "-x", "shot-on-goal,IC"}, {"C", "I", "shot-on-goal"}},
  };
  for (const Case& c : cases) {
    ScratchDir dir("scenario-list");
    std::vector<std::string> args = {
        "-p", "1", "-y", "Other", "-L", "1", "-f", std::string(SOURCE_ROOT) + "/formations.conf"};
    args.insert(args.end(), c.extra.begin(), c.extra.end());
    ASSERT_EQ(ChildStatus::exited(0),
              ChildProgram::run(coachCommand(args), inFolder(dir.path()), 20000));
    std::vector<std::string> keys;
    for (const std::string& line : readLines(dir.file("out"))) {
      const std::string::size_type tab = line.find('\t');
      if (tab == std::string::npos) continue;
      keys.push_back(line.substr(0, tab));
      const std::string name = line.substr(tab + 1);
      if (keys.back().size() == 1)
        EXPECT_EQ("PD medio com 1 advers\xC3\xA1rio do Other na POS: " + keys.back(), name);
      else
        EXPECT_EQ("Scenario: " + keys.back(), name);
    }
    EXPECT_EQ(c.keys, keys);
    EXPECT_EQ("", readFile(dir.file("err")));
  }
}

}  // namespace

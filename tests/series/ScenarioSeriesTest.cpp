// Series with trainer scenarios: interrupted and resumed in one folder, split into pairs by the
// series script beside direct-pass experiments; whatever the runs, every block and every
// sample record is there once. And the scripts run what the coach lists, not a list of their
// own.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "sim/SimProcess.h"
#include "support/ChildProgram.h"
#include "support/ScratchDir.h"
#include "support/TextFiles.h"

namespace {

using support::ChildOptions;
using support::ChildProgram;
using support::ChildStatus;
using support::readFile;
using support::ScratchDir;
using support::splitLines;

const std::string kShot = SOURCE_ROOT "/scenarios/shot-on-goal.toml";
const std::string kPass = SOURCE_ROOT "/scenarios/through-pass.toml";

// The titles of a results file's blocks, in file order.
std::vector<std::string> titles(const std::string& text) {
  std::vector<std::string> found;
  bool bInBlock = false;
  for (const std::string& line : splitLines(text)) {
    if (line.empty()) {
      bInBlock = false;
    } else if (!bInBlock) {
      found.push_back(line.substr(0, line.find('\t')));
      bInBlock = line.find('\t') == std::string::npos;  // a given-up line is a block alone
    }
  }
  return found;
}

// How many records each scenario has in a samples file, and whether each numbers its samples
// 1, 2, ... once.
std::map<std::string, int> recordsPerScenario(const std::string& text, bool* pNumbered) {
  std::map<std::string, int> counts;
  *pNumbered = true;
  for (const std::string& line : splitLines(text)) {
    const std::string::size_type at = line.find("\"scenario\":\"");
    if (at == std::string::npos) continue;
    const std::string name = line.substr(at + 12, line.find('"', at + 12) - at - 12);
    const int iNext = ++counts[name];
    *pNumbered =
        *pNumbered && line.find("\"sample\":" + std::to_string(iNext) + ",") != std::string::npos;
  }
  return counts;
}

// The "experiment" of each line of a provenance records file, in file order ("" for a line that
// is no JSON object naming one).
std::vector<std::string> recordedExperiments(const std::string& text) {
  std::vector<std::string> found;
  for (const std::string& line : splitLines(text)) {
    const nlohmann::json record = nlohmann::json::parse(line, nullptr, false);
    const bool bNamed =
        record.is_object() && record.contains("experiment") && record.at("experiment").is_string();
    found.push_back(bNamed ? record.at("experiment").get<std::string>() : "");
  }
  return found;
}

ChildOptions inFolder(const std::string& dir) {
  ChildOptions options;
  options.dir = dir;
  options.outFile = dir + "/out";
  options.bErrWithOut = true;
  return options;
}

std::vector<std::string> trainer(const ScratchDir& dir, const simtest::SimProcess& sim,
                                 const std::vector<std::string>& extra) {
  std::ofstream(dir.file("server.conf"))
      << "coach_port : " << sim.coachPort() << "\nolcoach_port : " << sim.olcoachPort()
      << "\nsynch_mode : 1\n";
  std::vector<std::string> args = {COACH_PATH,
                                   "-h",
                                   "127.0.0.1",
                                   "-p",
                                   std::to_string(sim.coachPort()),
                                   "-s",
                                   "server.conf",
                                   "-t",
                                   "Vorlaxa",
                                   "-y",
                                   "Other",
                                   "-f",
                                   SOURCE_ROOT "/formations.conf",
                                   "-r",
                                   "results.data",
                                   "-e",
                                   "progress"};
  args.insert(args.end(), extra.begin(), extra.end());
  return args;
}

std::vector<std::string> simArgs() {
  return {"--synch", "--step", "10", "--half-cycles", "1000000", "--kickoff-wait",
          "0",       "--seed", "21"};
}

// Two scenarios in one folder: the first run is stopped once the first scenario ended (the
// second one is under way), the second run resumes. Each block is there once, and each
// scenario's records once: the stopped scenario's samples were never recorded.
TEST(ScenarioSeriesTest, InterruptedAndResumedNothingIsLostOrDoubled) {
  ScratchDir dir("scenario-series");
  const std::vector<std::string> scenarios = {"-n", "6", "-S", kShot, "-S", kPass};
  {
    simtest::SimProcess sim(simArgs());
    ASSERT_FALSE(sim.banner().empty()) << "fieldsim did not start";
    ChildProgram coach(trainer(dir, sim, scenarios), inFolder(dir.path()));
    ASSERT_TRUE(
        coach.waitForOutput("INFO: Starting sample number 2 of 6 from experiment "
                            "'Scenario: through-pass'",
                            60000))
        << readFile(dir.file("out"));
    coach.signal(SIGTERM);
    ASSERT_EQ(ChildStatus::exited(0), coach.wait(20000)) << readFile(dir.file("out"));
  }
  EXPECT_EQ("shot-on-goal\n", readFile(dir.file("progress")));
  EXPECT_EQ(std::vector<std::string>{"Scenario: shot-on-goal"},
            titles(readFile(dir.file("results.data"))));
  {
    simtest::SimProcess sim(simArgs());
    ASSERT_FALSE(sim.banner().empty()) << "fieldsim did not start";
    ASSERT_EQ(ChildStatus::exited(0),
              ChildProgram::run(trainer(dir, sim, scenarios), inFolder(dir.path()), 60000))
        << readFile(dir.file("out"));
  }
  const std::string out = readFile(dir.file("out"));
  EXPECT_NE(std::string::npos, out.find("INFO: Experiment Scenario: shot-on-goal (shot-on-goal) is "
                                        "finished already, skipped"))
      << out;
  EXPECT_EQ("0\n", readFile(dir.file("progress")));  // the run's series is done
  EXPECT_EQ((std::vector<std::string>{"Scenario: shot-on-goal", "Scenario: through-pass"}),
            titles(readFile(dir.file("results.data"))));
  bool bNumbered = false;
  const auto records =
      recordsPerScenario(readFile(dir.file("results.data.samples.jsonl")), &bNumbered);
  EXPECT_EQ((std::map<std::string, int>{{"shot-on-goal", 6}, {"through-pass", 6}}), records);
  EXPECT_TRUE(bNumbered);
}

std::string buildFolder() {
  return std::filesystem::path(COACH_PATH).parent_path().string();
}

bool haveParallel() {
  return ChildProgram::runShell("command -v parallel") == ChildStatus::exited(0) &&
         buildFolder() == std::filesystem::path(LAB_REPORT_PATH).parent_path().string();
}

// The series script splits a series of a direct-pass experiment and two scenarios into pairs;
// a pair whose scenario block was cut short runs again alone; the merge holds every block once
// in series order, every block's provenance record (its pair's own) in the same order, and
// every scenario's sample records once. A pair's lost provenance record is reported.
TEST(ScenarioSeriesTest, TheSeriesScriptRunsScenariosBesideLetters) {
  if (!haveParallel()) GTEST_SKIP() << "GNU parallel is not installed: skipped";
  ScratchDir dir("scenario-parallel");
  const std::vector<std::string> script = {"/bin/bash", SOURCE_ROOT "/scripts/parallel-series.sh",
                                           "-n",        "3",
                                           "-j",        "3",
                                           "-x",        "through-pass,E,shot-on-goal",
                                           "-S",        kShot,
                                           "-S",        kPass,
                                           "-o",        dir.file("series"),
                                           "-b",        buildFolder()};
  ASSERT_EQ(ChildStatus::exited(0), ChildProgram::run(script, inFolder(dir.path()), 120000))
      << readFile(dir.file("out"));
  const std::vector<std::string> expected = {"PD medio com 1 advers\xC3\xA1rio do Other na POS: E",
                                             "Scenario: shot-on-goal", "Scenario: through-pass"};
  EXPECT_EQ(expected, titles(readFile(dir.file("series/experiment_results.data"))));
  const std::string provenance = dir.file("series/experiment_results.data.provenance.jsonl");
  ASSERT_EQ(expected, recordedExperiments(readFile(provenance)));
  const std::vector<std::string> keys = {"E", "shot-on-goal", "through-pass"};
  for (size_t k = 0; k < keys.size(); ++k)
    EXPECT_EQ(readFile(dir.file("series/" + keys[k] + "/results.data.provenance.jsonl")),
              splitLines(readFile(provenance))[k] + "\n")
        << keys[k];

  // The through-pass pair interrupted: its block cut short, its records gone; E's provenance
  // record lost.
  std::filesystem::remove(dir.file("series/E/results.data.provenance.jsonl"));
  const std::string cut = dir.file("series/through-pass/results.data");
  const std::string text = readFile(cut);
  std::ofstream(cut, std::ios::trunc) << text.substr(0, 60);
  std::filesystem::remove(cut + ".samples.jsonl");
  ASSERT_EQ(ChildStatus::exited(0), ChildProgram::run(script, inFolder(dir.path()), 120000))
      << readFile(dir.file("out"));
  const std::string again = readFile(dir.file("out"));
  EXPECT_NE(std::string::npos, again.find("running through-pass:")) << again;
  EXPECT_NE(std::string::npos, again.find("no provenance record for the block \"" + expected[0]))
      << again;
  EXPECT_EQ(expected, titles(readFile(dir.file("series/experiment_results.data"))));
  EXPECT_EQ(std::vector<std::string>(expected.begin() + 1, expected.end()),
            recordedExperiments(readFile(provenance)));
  EXPECT_EQ(readFile(dir.file("series/through-pass/results.data.provenance.jsonl")),
            splitLines(readFile(provenance)).back() + "\n");
  bool bNumbered = false;
  const auto records = recordsPerScenario(
      readFile(dir.file("series/experiment_results.data.samples.jsonl")), &bNumbered);
  EXPECT_EQ((std::map<std::string, int>{{"shot-on-goal", 3}, {"through-pass", 3}}), records);
  EXPECT_TRUE(bNumbered);
  EXPECT_NE(std::string::npos,
            readFile(dir.file("series/series.svg")).find("Scenario: through-pass"));
}

// The scripts run the experiments the coach lists: with a coach whose series has a tenth
// experiment, J runs as a pair and its block is merged; nothing of A to I is assumed.
TEST(ScenarioSeriesTest, TheSeriesScriptRunsWhatTheCoachListsAJToo) {
  if (!haveParallel()) GTEST_SKIP() << "GNU parallel is not installed: skipped";
  ScratchDir dir("series-listed");
  const std::string build = dir.file("build");
  std::filesystem::create_directory(build);
  for (const char* program : {"fieldsim", "lab_report"})
    std::filesystem::create_symlink(buildFolder() + "/" + program, build + "/" + program);
  // A coach whose series is A and J: it lists them, and as a trainer writes the block of its -x.
  const std::string fake = build + "/coach";
  std::ofstream(fake) << "#!/bin/bash\n"
                         "key='' results=''\n"
                         "while [ $# -gt 1 ]; do\n"
                         "  case $1 in -L) list=1 ;; -x) key=$2 ;; -r) results=$2 ;; esac\n"
                         "  shift 2\n"
                         "done\n"
                         "if [ -n \"${list:-}\" ]; then\n"
                         "  for k in A J; do [ -z \"$key\" ] || [[ $key == *$k* ]] && "
                         "printf '%s\\tTen na POS: %s\\n' $k $k; done\n"
                         "  exit 0\n"
                         "fi\n"
                         "printf 'Ten na POS: %s\\nvalid samples 1\\nkey\\tmax\\tmin\\tavg\\n"
                         "\"Passe\"\\t 1\\t1\\t1\\n\\n' \"$key\" > \"$results\"\n";
  ::chmod(fake.c_str(), 0755);
  const std::vector<std::string> script = {"/bin/bash", SOURCE_ROOT "/scripts/parallel-series.sh",
                                           "-n",        "1",
                                           "-j",        "2",
                                           "-o",        dir.file("series"),
                                           "-b",        build};
  ASSERT_EQ(ChildStatus::exited(0), ChildProgram::run(script, inFolder(dir.path()), 60000))
      << readFile(dir.file("out"));
  EXPECT_EQ((std::vector<std::string>{"Ten na POS: A", "Ten na POS: J"}),
            titles(readFile(dir.file("series/experiment_results.data"))));
}

}  // namespace

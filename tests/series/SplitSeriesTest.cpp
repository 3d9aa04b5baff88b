// A series split into independent runs (coach -x against a simulator of its own) gives what the
// whole series gives, and its result blocks merge back in series order
// (scripts/merge-results.sh, used by scripts/parallel-series.sh).

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "sim/SimProcess.h"
#include "support/ChildProgram.h"
#include "support/ScratchDir.h"

namespace {

using support::ChildOptions;
using support::ChildProgram;
using support::ChildStatus;
using support::readFile;
using support::ScratchDir;
using support::writeFile;

// The options of a run in `dir` with its standard output and error together in `outFile`.
ChildOptions outputInto(const std::string& dir, const std::string& outFile) {
  ChildOptions options;
  options.dir = dir;
  options.outFile = outFile;
  options.bErrWithOut = true;
  return options;
}

// Runs args to its end within timeoutMs, as runs in `dir`, its output into `outFile`.
ChildStatus runProgram(const std::vector<std::string>& args, const std::string& dir,
                       const std::string& outFile, int timeoutMs) {
  return ChildProgram::run(args, outputInto(dir, outFile), timeoutMs);
}

// One trainer against a simulator of its own, as one pair of a split series. The trainer logs
// what it sends (level 2; the level-1 line of every pass writes the sends of the pass before),
// so that the opponent's placements can be read back.
class Pair {
 public:
  Pair(const ScratchDir& folder, const std::string& name, const std::vector<std::string>& extra)
      : mSim({"--synch", "--step", "10", "--half-cycles", "100000", "--kickoff-wait", "0", "--seed",
              "5"}),
        mResults(folder.file(name + ".data")),
        mOutput(folder.file(name + ".out")) {
    const std::string server = folder.file(name + ".conf");
    writeFile(server, "coach_port : " + std::to_string(mSim.coachPort()) + "\nolcoach_port : " +
                          std::to_string(mSim.olcoachPort()) + "\nsynch_mode : 1\n");
    std::vector<std::string> args = {COACH_PATH,
                                     "-h",
                                     "127.0.0.1",
                                     "-p",
                                     std::to_string(mSim.coachPort()),
                                     "-s",
                                     server,
                                     "-t",
                                     "Vorlaxa",
                                     "-y",
                                     "Other",
                                     "-f",
                                     SOURCE_ROOT "/formations.conf",
                                     "-n",
                                     "1",
                                     "-q",
                                     "1",
                                     "-w",
                                     "1",
                                     "-l",
                                     "1..2",
                                     "-r",
                                     mResults,
                                     "-e",
                                     folder.file(name + ".progress")};
    args.insert(args.end(), extra.begin(), extra.end());
    mCoach = std::make_unique<ChildProgram>(args, outputInto(folder.file(""), mOutput));
  }
  // How the trainer ended; the simulator must end with it (the trainer ends the match).
  ChildStatus wait(ChildStatus* pSimStatus) {
    const ChildStatus status = mCoach->wait(60000);
    *pSimStatus = mSim.wait(5000);
    return status;
  }
  const std::string& results() const { return mResults; }
  std::string output() const { return readFile(mOutput); }

 private:
  simtest::SimProcess mSim;
  std::string mResults;
  std::string mOutput;
  std::unique_ptr<ChildProgram> mCoach;
};

// The blocks of a results file: title, and the "Modelo" row as written.
std::vector<std::pair<std::string, std::string>> blocks(const std::string& text) {
  std::vector<std::pair<std::string, std::string>> found;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (line.empty()) continue;
    std::string title = line, modelo;
    while (std::getline(in, line) && !line.empty())
      if (line.rfind("\"Modelo\"", 0) == 0) modelo = line;
    found.emplace_back(title, modelo);
  }
  return found;
}

// The sides of the pass line on which each experiment put its opponent, by letter: the signs of
// y of the opponent moves to an off-line placement (0.5 to 4.5 m off the line between the two
// spots; the players cleared from the pass are put at least 5 m off it). Moves belong to the
// experiment whose end is announced next.
std::map<char, std::set<int>> sides(const std::string& output) {
  std::map<char, std::set<int>> found;
  std::set<int> current;
  std::istringstream in(output);
  const std::string move = "(move (player Other ";
  const std::string ended = " ended";
  for (std::string line; std::getline(in, line);) {
    std::size_t at = line.find(move);
    if (at != std::string::npos) {
      std::istringstream fields(line.substr(at + move.size()));
      std::string shirt;
      double x = 0, y = 0;
      fields >> shirt >> x >> y;
      if (x > 14 && x < 33 && std::fabs(y) > 0.5 && std::fabs(y) < 4.5)
        current.insert(y > 0 ? 1 : -1);
    } else if (line.rfind("Experiment ", 0) == 0 && line.size() > ended.size() &&
               line.compare(line.size() - ended.size(), ended.size(), ended) == 0) {
      found[line[line.size() - ended.size() - 1]] = current;
      current.clear();
    }
  }
  return found;
}

const std::string kTitle = "PD medio com 1 adversário do Other na POS: ";

// Three experiments, each alone against a simulator of its own, against the whole series: the
// same placements (model values and sides), and the merged blocks in the series' order.
TEST(SplitSeriesTest, SplitRunsGiveTheWholeSeriesPlacementsAndMergeInItsOrder) {
  ScratchDir folder{"series-test"};
  Pair whole(folder, "whole", {});
  const std::string letters = "HCE";  // off the pass line: the side shows
  std::vector<std::unique_ptr<Pair>> split;
  for (char letter : letters)
    split.push_back(std::make_unique<Pair>(folder, std::string(1, letter),
                                           std::vector<std::string>{"-x", std::string(1, letter)}));
  ChildStatus sim = ChildStatus::running();
  ASSERT_EQ(ChildStatus::exited(0), whole.wait(&sim)) << whole.output().substr(0, 2000);
  EXPECT_EQ(ChildStatus::exited(0), sim) << "the simulator did not end with the trainer";
  for (auto& pair : split) {
    ASSERT_EQ(ChildStatus::exited(0), pair->wait(&sim)) << pair->output().substr(0, 2000);
    EXPECT_EQ(ChildStatus::exited(0), sim) << "the simulator did not end with the trainer";
  }

  const auto wholeBlocks = blocks(readFile(whole.results()));
  ASSERT_EQ(9u, wholeBlocks.size()) << readFile(whole.results());
  const auto wholeSides = sides(whole.output());

  // The merge takes the split results in any order and writes them in the series' order.
  const std::string merged = folder.file("merged.data");
  std::vector<std::string> merge = {"/bin/bash", SOURCE_ROOT "/scripts/merge-results.sh", merged};
  for (auto& pair : split) merge.push_back(pair->results());
  ASSERT_EQ(ChildStatus::exited(0),
            runProgram(merge, folder.file(""), folder.file("merge.out"), 10000))
      << readFile(folder.file("merge.out"));
  const auto mergedBlocks = blocks(readFile(merged));

  std::vector<std::pair<std::string, std::string>> expected;
  for (const auto& block : wholeBlocks)
    if (letters.find(block.first.back()) != std::string::npos) expected.push_back(block);
  EXPECT_EQ(expected, mergedBlocks);  // titles in series order, the same model values

  for (size_t k = 0; k < letters.size(); ++k) {
    const char letter = letters[k];
    SCOPED_TRACE(letter);
    const auto own = sides(split[k]->output());
    ASSERT_EQ(1u, own.size());
    ASSERT_EQ(1u, own.count(letter));
    EXPECT_EQ(1u, own.at(letter).size()) << "one side per experiment";
    EXPECT_EQ(wholeSides.at(letter), own.at(letter));
    EXPECT_NE(std::string::npos,
              split[k]->output().find("INFO: Running experiments " + std::string(1, letter) +
                                      " of the series ABCDEFGHI\n"));
  }
}

// The merge step alone, on hand-made blocks.
class MergeResultsTest : public ::testing::Test {
 protected:
  static std::string block(char letter, const std::string& modelo) {
    return kTitle + letter + "\nvalid samples 4\nkey\tmax\tmin\tavg\n\"Modelo\"\t " + modelo +
           "\t" + modelo + "\t" + modelo + "\n\"Passe\"\t 1\t0\t0.5\n\n";
  }
  // Runs the merge of `inputs` (written as files 0, 1, ...) into "out"; how it ended.
  ChildStatus merge(const std::vector<std::string>& inputs) {
    std::vector<std::string> args = {"/bin/bash", SOURCE_ROOT "/scripts/merge-results.sh",
                                     folder.file("out")};
    for (size_t k = 0; k < inputs.size(); ++k) {
      writeFile(folder.file(std::to_string(k)), inputs[k]);
      args.push_back(folder.file(std::to_string(k)));
    }
    return runProgram(args, folder.file(""), folder.file("merge.err"), 10000);
  }
  std::string err() const { return readFile(folder.file("merge.err")); }

  ScratchDir folder{"series-test"};
};

TEST_F(MergeResultsTest, WritesTheBlocksUnchangedInSeriesOrder) {
  const std::string givenUp = kTitle + "F\tWARN: Error ratio of 0.5 for experiment " + kTitle +
                              "F exceeds threshold of 0.4 aborting this experiment\n";
  ASSERT_EQ(ChildStatus::exited(0), merge({block('I', "0.79"), "\n" + block('B', "0.25"), givenUp,
                                           block('A', "0.16") + block('E', "0.28")}))
      << err();
  EXPECT_EQ(
      block('A', "0.16") + block('B', "0.25") + block('E', "0.28") + givenUp + block('I', "0.79"),
      readFile(folder.file("out")));
}

// Scenario blocks are named by their titles: after the lettered blocks, in the order of the
// files given; their sample records are joined in the same order; one scenario twice is refused.
TEST_F(MergeResultsTest, ScenarioBlocksFollowInTheOrderGivenWithTheirRecords) {
  auto scenario = [](const std::string& name) {
    return "Scenario: " + name +
           "\nvalid samples 2\nkey\tmax\tmin\tavg\n\"success\"\t 1\t0\t0.5\n\n";
  };
  writeFile(folder.file("0.samples.jsonl"), "{\"scenario\":\"zeta\",\"sample\":1}\n");
  writeFile(folder.file("2.samples.jsonl"), "{\"scenario\":\"alpha\",\"sample\":1}\n");
  ASSERT_EQ(ChildStatus::exited(0),
            merge({scenario("zeta"), block('B', "0.25"), scenario("alpha")}))
      << err();
  EXPECT_EQ(block('B', "0.25") + scenario("zeta") + scenario("alpha"),
            readFile(folder.file("out")));
  EXPECT_EQ("{\"scenario\":\"zeta\",\"sample\":1}\n{\"scenario\":\"alpha\",\"sample\":1}\n",
            readFile(folder.file("out.samples.jsonl")));
  EXPECT_EQ(ChildStatus::exited(1), merge({scenario("zeta"), scenario("zeta")}));
  EXPECT_NE(std::string::npos, err().find("a second block for \"Scenario: zeta\"")) << err();
}

// Every merged block brings the provenance record of its own file that names it (written by any
// JSON writer: escapes and blanks are read as JSON) and every scenario block its own sample
// records, in the merged order. A block without a record is named on the error stream and the
// merge completes without one; records of other blocks stay out; the earlier merge's records go.
TEST_F(MergeResultsTest, MergedBlocksBringTheirOwnRecordsInTheMergedOrder) {
  auto record = [](const std::string& experiment, const std::string& run) {
    return "{\"kind\":\"results\",\"experiment\":\"" + experiment + "\",\"host\":\"" + run +
           "\"}\n";
  };
  const std::string zeta =
      "Scenario: zeta\nvalid samples 2\nkey\tmax\tmin\tavg\n\"s\"\t 1\t0\t0.5\n\n";
  const std::string eRecord =  // the title's "á" escaped, blanks between the members
      "{ \"kind\": \"results\", \"experiment\": \"PD medio com 1 advers\\u00e1rio do Other na POS: "
      "E\", \"host\": \"e\" }\n";
  writeFile(folder.file("0.provenance.jsonl"), record("Scenario: zeta", "z") + eRecord);
  writeFile(folder.file("0.samples.jsonl"),
            "{\"scenario\":\"zeta\",\"sample\":1}\n{\"scenario\":\"eta\",\"sample\":1}\n"
            "{\"scenario\":\"zeta\",\"sample\":2}\n");
  writeFile(folder.file("1.provenance.jsonl"),  // none for B; D and zeta are not this file's
            record(kTitle + "D", "d") + record(kTitle + "C", "c") + record("Scenario: zeta", "x"));
  writeFile(folder.file("out.provenance.jsonl"), record(kTitle + "A", "an earlier merge"));
  ASSERT_EQ(ChildStatus::exited(0),
            merge({block('E', "0.28") + zeta, block('B', "0.25") + block('C', "0.2"),
                   block('A', "0.16")}))
      << err();
  EXPECT_EQ(block('A', "0.16") + block('B', "0.25") + block('C', "0.2") + block('E', "0.28") + zeta,
            readFile(folder.file("out")));
  EXPECT_EQ(record(kTitle + "C", "c") + eRecord + record("Scenario: zeta", "z"),
            readFile(folder.file("out.provenance.jsonl")));
  EXPECT_EQ("{\"scenario\":\"zeta\",\"sample\":1}\n{\"scenario\":\"zeta\",\"sample\":2}\n",
            readFile(folder.file("out.samples.jsonl")));
  for (const std::string& missing :
       {folder.file("2") + ": no provenance record for the block \"" + kTitle + "A\"",
        folder.file("1") + ": no provenance record for the block \"" + kTitle + "B\""})
    EXPECT_NE(std::string::npos, err().find(missing)) << err();
  EXPECT_EQ(std::string::npos, err().find("POS: C")) << err();
}

TEST_F(MergeResultsTest, RefusesWhatAnInterruptedOrRepeatedRunLeft) {
  const std::string full = block('A', "0.16");
  struct Case {
    std::vector<std::string> inputs;
    std::string message;
  };
  const std::vector<Case> cases = {
      {{full, full.substr(0, full.size() - 1)}, "is cut short"},     // no empty line at its end
      {{full.substr(0, 60), block('B', "0.2")}, "no sample count"},  // cut in its count
      {{kTitle + "C\nvalid samples 4\n\n"}, "no header"},
      {{full, block('A', "0.2")}, "a second block for A"},
      {{full + full}, "a second block for A"},
  };
  // The inputs have their records: a refused merge leaves the earlier merge's records too.
  for (const char* input : {"0", "1"})
    writeFile(folder.file(input) + ".provenance.jsonl",
              "{\"kind\":\"results\",\"experiment\":\"" + kTitle + "A\"}\n");
  const std::vector<std::string> outputs = {"out", "out.provenance.jsonl", "out.samples.jsonl"};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    for (const std::string& output : outputs) writeFile(folder.file(output), "an earlier merge\n");
    EXPECT_EQ(ChildStatus::exited(1), merge(c.inputs));
    EXPECT_NE(std::string::npos, err().find(c.message)) << err();
    for (const std::string& output : outputs)
      EXPECT_EQ("an earlier merge\n", readFile(folder.file(output))) << output;
  }
}

// The script's check of a pair's block merges the pair's file into a scratch file of its own:
// that file and the records merged beside it go again, whether the block is whole or not.
TEST(ParallelSeriesScriptTest, TheBlockCheckLeavesNoScratchFilesBehind) {
  ScratchDir folder{"series-test"};
  const std::string scratch = folder.file("tmp");
  std::filesystem::create_directory(scratch);
  const std::string results = folder.file("results.data");
  const std::string block =
      "Scenario: zeta\nvalid samples 1\nkey\tmax\tmin\tavg\n\"s\"\t 1\t1\t1\n\n";
  writeFile(results + ".provenance.jsonl",
            "{\"kind\":\"results\",\"experiment\":\"Scenario: zeta\"}\n");
  writeFile(results + ".samples.jsonl", "{\"scenario\":\"zeta\",\"sample\":1}\n");
  ChildOptions options = outputInto(folder.file(""), folder.file("check.out"));
  options.env["TMPDIR"] = scratch;
  for (const auto& [text, status] : {std::pair{block, 0}, std::pair{block.substr(0, 40), 1}}) {
    SCOPED_TRACE(text);
    writeFile(results, text);
    EXPECT_EQ(ChildStatus::exited(status),
              ChildProgram::run({"/bin/bash", SOURCE_ROOT "/scripts/parallel-series.sh",
                                 "--has-block", results, "zeta"},
                                options, 10000))
        << readFile(folder.file("check.out"));
    EXPECT_TRUE(std::filesystem::is_empty(scratch));
  }
}

// The series script: GNU parallel runs the missing pairs, a rerun redoes only the experiments
// whose block is missing, and the merged results and the chart are written.
TEST(ParallelSeriesScriptTest, RunsTheMissingPairsAndMergesTheirBlocks) {
  if (ChildProgram::runShell("command -v parallel") != ChildStatus::exited(0))
    GTEST_SKIP() << "GNU parallel is not installed: skipped";
  ScratchDir folder{"series-test"};
  const std::string build = std::filesystem::path(COACH_PATH).parent_path().string();
  const std::string lab_report = std::filesystem::path(LAB_REPORT_PATH).parent_path().string();
  if (build != lab_report) GTEST_SKIP() << "coach and lab_report are built in different folders";
  const std::vector<std::string> script = {"/bin/bash", SOURCE_ROOT "/scripts/parallel-series.sh",
                                           "-n",        "1",
                                           "-j",        "2",
                                           "-x",        "EA",
                                           "-o",        folder.file("out"),
                                           "-b",        build};
  ASSERT_EQ(ChildStatus::exited(0),
            runProgram(script, folder.file(""), folder.file("first.out"), 90000))
      << readFile(folder.file("first.out"));
  const std::string first = readFile(folder.file("out/experiment_results.data"));
  ASSERT_EQ(2u, blocks(first).size()) << first;
  EXPECT_EQ(kTitle + "A", blocks(first)[0].first);
  EXPECT_EQ(kTitle + "E", blocks(first)[1].first);
  EXPECT_NE(std::string::npos, readFile(folder.file("out/series.svg")).find("<svg"));

  // E's block cut short, as by an interrupted pair: only E runs again.
  const std::string eResults = folder.file("out/E/results.data");
  writeFile(eResults, readFile(eResults).substr(0, 70));
  ASSERT_EQ(ChildStatus::exited(0),
            runProgram(script, folder.file(""), folder.file("second.out"), 90000))
      << readFile(folder.file("second.out"));
  const std::string second = readFile(folder.file("second.out"));
  EXPECT_NE(std::string::npos, second.find("running E:")) << second;
  EXPECT_EQ(std::string::npos, second.find("A: done")) << second;
  EXPECT_EQ(2u, blocks(readFile(folder.file("out/experiment_results.data"))).size());
}

}  // namespace

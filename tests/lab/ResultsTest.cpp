/*
 * Checks the laboratory's result types and the file policy that writes them: key and value chains
 * in a sample, summaries of one key's data, results gathered over several samples, and the text
 * blocks LabFileOutputPolicy produces. Results are built by adding samples to an ExperimentResult.
 * They are then formatted with FormatBlock, or written with Print, which also adds provenance
 * records through a ProvenanceLog. The file tests use a scratch folder to fix when the first block
 * truncates and what a failed write reports.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "LabTestSupport.h"
#include "lab/ExperimentResult.h"
#include "lab/LabFileOutputPolicy.h"
#include "runtime/ProvenanceLog.h"

using labtest::OutputCapture;
using labtest::readFile;
using labtest::writeFile;
using support::ScratchDir;

namespace {

// Walks the result's key and data pairs and copies the data under `key`; an absent key gives an
// empty vector, so comparing with a non-empty expectation fails cleanly.
std::vector<double> valuesOf(const ExperimentResult& r, const std::string& key) {
  for (const auto& [k, data] : r)
    if (k == key) return std::vector<double>(data.begin(), data.end());
  return {};
}

// Adds each sample in turn with +=, so the order of `samples` becomes the order of each key's
// values.
ExperimentResult resultOf(const std::string& title, const std::vector<SampleResult>& samples) {
  ExperimentResult r;
  r.Title(title);
  for (const SampleResult& s : samples) r += s;
  return r;
}

TEST(SampleResultTest, AKeyKeepsItsFirstValueInAChain) {
  SampleResult s;
  // The later ("Passe", 0) is ignored, so Passe keeps 1; Modelo comes out first although Passe was
  // added first.
  s("Passe", 1)("Modelo", 0.25)("Passe", 0);
  std::vector<std::pair<std::string, double>> pairs(s.begin(), s.end());
  std::vector<std::pair<std::string, double>> expected{{"Modelo", 0.25}, {"Passe", 1}};
  EXPECT_EQ(expected, pairs);
}

TEST(ExperimentDataTest, EmptyListGivesZeros) {
  ExperimentData d;
  // An empty ExperimentData reports zero for max, min and average instead of failing on the
  // missing values.
  EXPECT_EQ(0, d.max());
  EXPECT_EQ(0, d.min());
  EXPECT_EQ(0, d.average());
}

TEST(ExperimentResultTest, SamplesGatherPerKeyInOrder) {
  SampleResult a, b, c;
  a("x", 1)("only", 7);
  b("x", 2);
  c("x", 4);
  // Key "only" appears in just the first sample, so a key need not be in every sample; the sample
  // count stays 3 whatever each key holds.
  ExperimentResult r = resultOf("T", {a, b, c});
  EXPECT_EQ(3, r.getNumSamples());
  EXPECT_EQ((std::vector<double>{1, 2, 4}), valuesOf(r, "x"));
  EXPECT_EQ((std::vector<double>{7}), valuesOf(r, "only"));
}

TEST(ExperimentResultTest, TestsTrueOnlyWithAKeyOrAnError) {
  ExperimentResult r;
  r.Title("named but empty");
  // A title alone leaves the result false; an error or any key makes it true, and clear() removes
  // the keys and sets the count back to zero.
  EXPECT_FALSE(r);
  r.setError("given up");
  EXPECT_TRUE(r);
  ExperimentResult withKey;
  withKey += SampleResult()("k", 1);
  EXPECT_TRUE(withKey);
  withKey.clear();
  EXPECT_FALSE(withKey);
  EXPECT_EQ(0, withKey.getNumSamples());
}

TEST(LabFileOutputPolicyTest, BlockLayout) {
  SampleResult a, b, c;
  a("Passe", 1)("Modelo", 0.634);
  b("Passe", 2)("Modelo", 0.634);
  c("Passe", 4)("Modelo", 0.634);
  // Passe averages (1 + 2 + 4) / 3 = 2.33333, printed to six significant digits. Each key line is
  // the quoted key, a tab and a space before max, then min and avg separated by tabs. The block
  // ends with an empty line.
  EXPECT_EQ(
      "PD A\n"
      "valid samples 3\n"
      "key\tmax\tmin\tavg\n"
      "\"Modelo\"\t 0.634\t0.634\t0.634\n"
      "\"Passe\"\t 4\t1\t2.33333\n"
      "\n",
      LabFileOutputPolicy::FormatBlock(resultOf("PD A", {a, b, c})));
}

TEST(LabFileOutputPolicyTest, KeysWithTabsAndQuotesAreWrittenUnchangedInsideTheQuotes) {
  SampleResult s;
  s("a\tb", 0.00137931)("say \"hi\"", 1);
  // Keys are not escaped: the tab in "a\tb" and the inner quotes appear as given between the outer
  // quotes.
  EXPECT_EQ(
      "T\nvalid samples 1\nkey\tmax\tmin\tavg\n"
      "\"a\tb\"\t 0.00137931\t0.00137931\t0.00137931\n"
      "\"say \"hi\"\"\t 1\t1\t1\n\n",
      LabFileOutputPolicy::FormatBlock(resultOf("T", {s})));
}

TEST(LabFileOutputPolicyTest, AnErrorIsOneLineEvenWithKeys) {
  ExperimentResult r = resultOf("PD B", {SampleResult()("Passe", 1)});
  r.setError("WARN: gave up");
  // With an error set, the block is title, tab and error on a single line; keys and sample count
  // are left out.
  EXPECT_EQ("PD B\tWARN: gave up\n", LabFileOutputPolicy::FormatBlock(r));
}

// One mode of the file test: whether the first block truncates, the whole file expected
// afterwards, and the experiment named by each provenance record.
struct CreateFileCase {
  bool bCreateFile;
  const char* strExpected;                  // after "old\n" and two blocks
  std::vector<std::string> recordSubjects;  // the records' experiments, in order
};

// The experiment named by each record of the file beside `file`.
std::vector<std::string> recordedExperiments(const std::string& file) {
  // Parses each provenance line as JSON; a record without an experiment field shows as "?".
  std::vector<std::string> subjects;
  for (const std::string& line : support::readLines(provenancePath(file)))
    subjects.push_back(nlohmann::json::parse(line).value("experiment", "?"));
  return subjects;
}

class LabFileOutputPolicyFileTest : public ::testing::TestWithParam<CreateFileCase> {};

// The records follow the blocks: appended after the old file's records, or started anew with it.
TEST_P(LabFileOutputPolicyFileTest, FirstBlockTruncatesOnlyWithCreateFile) {
  // The file and its provenance log are seeded with one old line and one old record, so each mode
  // shows whether the first Print keeps them. Both results carry only errors, so each block is one
  // line.
  ScratchDir folder;
  std::string file = folder.file("results.data");
  writeFile(file, "old\n");
  writeFile(provenancePath(file), "{\"kind\":\"results\",\"experiment\":\"old\"}\n");
  std::ostringstream err;
  // Complaints from the log go to `err`, which must stay empty.
  ProvenanceLog provenance(RunFacts{"v", {"coach"}, "host", "start"}, nullptr, err);
  LabFileOutputPolicy policy;
  policy.Provenance(&provenance);
  policy.Filename(file);
  policy.CreateFile(GetParam().bCreateFile);
  ExperimentResult one;
  one.Title("one");
  one.setError("e1");
  ExperimentResult two;
  two.Title("two");
  two.setError("e2");
  EXPECT_TRUE(policy.Print(one));
  EXPECT_TRUE(policy.Print(two));
  EXPECT_EQ(GetParam().strExpected, readFile(file));
  EXPECT_EQ(GetParam().recordSubjects, recordedExperiments(file));
  EXPECT_EQ("", err.str());
}

// With CreateFile true, the old line and the old record are both dropped; with false, both stay.
// The second block is appended in either mode.
INSTANTIATE_TEST_SUITE_P(
    Modes, LabFileOutputPolicyFileTest,
    ::testing::Values(CreateFileCase{true, "one\te1\ntwo\te2\n", {"one", "two"}},
                      CreateFileCase{false, "old\none\te1\ntwo\te2\n", {"old", "one", "two"}}));

// A block that did not reach its file has no record.
TEST(LabFileOutputPolicyTest, ABlockNotWrittenGetsNoRecord) {
  // Opening /dev/full succeeds but writes fail, so Print returns false, reports on stderr and
  // leaves no provenance file.
  testing::internal::CaptureStderr();
  ProvenanceLog provenance(RunFacts{"v", {"coach"}, "host", "start"}, nullptr);
  LabFileOutputPolicy policy;
  policy.Provenance(&provenance);
  policy.Filename("/dev/full");
  policy.CreateFile(false);
  EXPECT_FALSE(policy.Print(resultOf("PD D", {SampleResult()("Passe", 1)})));
  const std::string text = testing::internal::GetCapturedStderr();
  EXPECT_NE(std::string::npos, text.find("Cannot write results file")) << text;
  EXPECT_FALSE(std::filesystem::exists(provenancePath("/dev/full")));
}

// A new policy truncates on its first block and has not yet created its file.
TEST(LabFileOutputPolicyTest, DefaultStartsANewFile) {
  LabFileOutputPolicy policy;
  EXPECT_TRUE(policy.CreateFile());
  EXPECT_FALSE(policy.HasCreated());
}

// The failure is one stderr line that starts with the method tag and names the file in double
// quotes and the experiment in single quotes. HasCreated is already true after the failed attempt.
TEST(LabFileOutputPolicyTest, UnopenableFileIsReportedWithFileAndExperiment) {
  LabFileOutputPolicy policy;
  policy.Filename("/nonexistent-folder/results.data");
  ExperimentResult r = resultOf("PD C", {SampleResult()("Passe", 1)});
  OutputCapture err(stderr);
  EXPECT_FALSE(policy.Print(r));
  std::string text = err.text();
  EXPECT_EQ(1, linktest::countOccurrences(text, "\n")) << text;
  EXPECT_EQ(0u, text.find("(LabFileOutputPolicy::Print) ")) << text;
  EXPECT_NE(std::string::npos, text.find("\"/nonexistent-folder/results.data\"")) << text;
  EXPECT_NE(std::string::npos, text.find("'PD C'")) << text;
  EXPECT_TRUE(policy.HasCreated());
}

}  // namespace

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <set>
#include <sstream>
#include <string>

#include "LabTestSupport.h"
#include "lab/ProgressFile.h"

using labtest::exists;
using labtest::OutputCapture;
using labtest::readFile;
using labtest::writeFile;
using support::ScratchDir;

namespace {

// The letters of the finished positions among the first n, in series order.
std::string finishedLetters(const SeriesProgress& progress, int n = 12) {
  std::string letters;
  for (int k = 0; k < n; ++k)
    if (progress.isFinished(k)) letters += static_cast<char>('A' + k);
  return letters;
}

struct RetrieveCase {
  const char* strContent;  // nullptr: no file
  const char* strFinished;
  const char* strOutput;  // %F stands for the quoted file name
};

class RetrieveProgressTest : public ::testing::TestWithParam<RetrieveCase> {};

TEST_P(RetrieveProgressTest, ReadsAndReports) {
  ScratchDir folder;
  std::string file = folder.file(".experiment_temp");
  if (GetParam().strContent != nullptr) writeFile(file, GetParam().strContent);
  OutputCapture out(stdout);
  SeriesProgress progress = retrieve_experiment_progress(file);
  std::string text = out.text();
  std::string expected = GetParam().strOutput;
  std::string::size_type at = expected.find("%F");
  if (at != std::string::npos) expected.replace(at, 2, "\"" + file + "\"");
  EXPECT_EQ(GetParam().strFinished, finishedLetters(progress));
  EXPECT_EQ(expected, text);
}

// The older files hold a count of the experiments finished from the first on; the newer ones
// the letters of the finished experiments.
INSTANTIATE_TEST_SUITE_P(
    Files, RetrieveProgressTest,
    ::testing::Values(
        RetrieveCase{nullptr, "", "INFO: Temporary laboratory file not found %F\n"},
        RetrieveCase{"4\n", "ABCD", "The laboratory will continue at experiment 4\n"},
        RetrieveCase{"  12  \n", "ABCDEFGHIJKL", "The laboratory will continue at experiment 12\n"},
        RetrieveCase{"7abc\n", "ABCDEFG", "The laboratory will continue at experiment 7\n"},
        RetrieveCase{"0\n", "", "The laboratory will continue at experiment 0\n"},
        RetrieveCase{"", "", ""}, RetrieveCase{" \n\n", "", ""},
        RetrieveCase{"abc\n", "",
                     "No experiments given, starting, if enabled, from first position\n"},
        RetrieveCase{"99999999999999\n", "ABCDEFGHIJKL",
                     "The laboratory will continue at experiment 2147483647\n"},
        RetrieveCase{"-3\n", "",
                     "WARN: Laboratory progress -3 in %F is negative, starting from the first "
                     "experiment\n"},
        RetrieveCase{"BD\n", "BD",
                     "The laboratory will continue after the finished experiments BD\n"},
        RetrieveCase{"  GAC \n", "ACG",
                     "The laboratory will continue after the finished experiments GAC\n"},
        RetrieveCase{"B1\n", "",
                     "No experiments given, starting, if enabled, from first position\n"},
        RetrieveCase{"Bc\n", "",
                     "No experiments given, starting, if enabled, from first position\n"}));

SeriesProgress letters(const std::string& strLetters) {
  SeriesProgress progress;
  EXPECT_TRUE(SeriesProgress::fromLetters(strLetters, &progress)) << strLetters;
  return progress;
}

struct ResolveCase {
  SeriesProgress saved;
  int nExperiments;
  const char* strFinished;
  const char* strOutput;
};

class ResolveProgressTest : public ::testing::TestWithParam<ResolveCase> {};

TEST_P(ResolveProgressTest, FinishesWhatIsThereAndReportsTheRest) {
  std::ostringstream out;
  std::set<int> finished = resolveSavedProgress(GetParam().saved, GetParam().nExperiments, out);
  std::string strFinished;
  for (int iPosition : finished) strFinished += static_cast<char>('A' + iPosition);
  EXPECT_EQ(GetParam().strFinished, strFinished);
  EXPECT_EQ(GetParam().strOutput, out.str());
}

INSTANTIATE_TEST_SUITE_P(
    Values, ResolveProgressTest,
    ::testing::Values(
        ResolveCase{SeriesProgress(0), 9, "", ""}, ResolveCase{SeriesProgress(3), 9, "ABC", ""},
        ResolveCase{SeriesProgress(9), 9, "ABCDEFGHI", ""},
        ResolveCase{SeriesProgress(0), 0, "", ""}, ResolveCase{SeriesProgress(-2), 9, "", ""},
        ResolveCase{letters("BH"), 9, "BH", ""},
        ResolveCase{SeriesProgress(12), 9, "ABCDEFGHI",
                    "WARN: Laboratory progress 12 is beyond the 9 experiments of the series, "
                    "skipping them all\n"},
        ResolveCase{letters("BJL"), 9, "B",
                    "WARN: Laboratory progress names experiments the series of 9 does not "
                    "have: JL\n"}));

struct TextCase {
  SeriesProgress progress;
  int nExperiments;
  const char* strText;
};

class ProgressTextTest : public ::testing::TestWithParam<TextCase> {};

// What the file says: the finished letters in series order; 0 when none or every one is
// finished, so that a finished series starts afresh.
TEST_P(ProgressTextTest, NamesTheFinishedExperimentsInSeriesOrder) {
  EXPECT_EQ(GetParam().strText, GetParam().progress.text(GetParam().nExperiments));
}

SeriesProgress firstAnd(int nFirst, int iPosition) {
  SeriesProgress progress(nFirst);
  progress.setFinished(iPosition);
  return progress;
}

INSTANTIATE_TEST_SUITE_P(
    Values, ProgressTextTest,
    ::testing::Values(TextCase{SeriesProgress(), 9, "0"}, TextCase{letters("DB"), 9, "BD"},
                      TextCase{firstAnd(3, 4), 9, "ABCE"}, TextCase{firstAnd(3, 1), 9, "ABC"},
                      TextCase{SeriesProgress(9), 9, "0"}, TextCase{SeriesProgress(12), 9, "0"},
                      TextCase{firstAnd(8, 8), 9, "0"}, TextCase{SeriesProgress(), 0, "0"}));

ino_t inodeOf(const std::string& filename) {
  struct stat st;
  return stat(filename.c_str(), &st) == 0 ? st.st_ino : 0;
}

TEST(WriteProgressFileTest, WritesTheNumberAndALineEnd) {
  ScratchDir folder;
  std::string file = folder.file("progress");
  EXPECT_TRUE(writeProgressFile(file, "5"));
  EXPECT_EQ("5\n", readFile(file));
  EXPECT_TRUE(writeProgressFile(file, "ACE"));
  EXPECT_EQ("ACE\n", readFile(file));
  EXPECT_FALSE(exists(file + ".tmp"));
}

// The old file is never written in place: a second name for it still holds the old content
// whole, and the progress name now leads to another file, renamed over it in one step.
TEST(WriteProgressFileTest, ReplacesTheOldFileWithoutTouchingIt) {
  ScratchDir folder;
  std::string file = folder.file("progress");
  std::string oldName = folder.file("old-progress");
  writeFile(file, "3\n");
  ASSERT_EQ(0, link(file.c_str(), oldName.c_str()));
  ino_t oldInode = inodeOf(file);
  EXPECT_TRUE(writeProgressFile(file, "ABD"));
  EXPECT_EQ("ABD\n", readFile(file));
  EXPECT_EQ("3\n", readFile(oldName));
  EXPECT_NE(oldInode, inodeOf(file));
  EXPECT_FALSE(exists(file + ".tmp"));
}

TEST(WriteProgressFileTest, FailureLeavesTheOldFileWhole) {
  ScratchDir folder;
  std::string file = folder.file("progress");
  writeFile(file, "3\n");
  ASSERT_EQ(0, mkdir((file + ".tmp").c_str(), 0755));  // the temporary name is taken
  EXPECT_FALSE(writeProgressFile(file, "4"));
  EXPECT_EQ("3\n", readFile(file));
  EXPECT_FALSE(writeProgressFile(folder.file("missing-folder/progress"), "4"));
}

TEST(WriteProgressFileTest, ReadBackGivesTheWrittenProgress) {
  ScratchDir folder;
  std::string file = folder.file("progress");
  ASSERT_TRUE(writeProgressFile(file, firstAnd(2, 5).text(9)));
  OutputCapture out(stdout);
  SeriesProgress read = retrieve_experiment_progress(file);
  out.text();
  EXPECT_EQ("ABF", finishedLetters(read));
}

}  // namespace

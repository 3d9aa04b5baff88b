#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <sstream>
#include <string>

#include "LabTestSupport.h"
#include "lab/ProgressFile.h"

using labtest::exists;
using labtest::OutputCapture;
using labtest::readFile;
using labtest::TempFolder;
using labtest::writeFile;

namespace {

struct RetrieveCase {
  const char* strContent;  // nullptr: no file
  int iExpected;
  const char* strOutput;  // %F stands for the quoted file name
};

class RetrieveProgressTest : public ::testing::TestWithParam<RetrieveCase> {};

TEST_P(RetrieveProgressTest, ReadsAndReports) {
  TempFolder folder;
  std::string file = folder.path(".experiment_temp");
  if (GetParam().strContent != nullptr) writeFile(file, GetParam().strContent);
  OutputCapture out(stdout);
  int iProgress = retrieve_experiment_progress(file);
  std::string text = out.text();
  std::string expected = GetParam().strOutput;
  std::string::size_type at = expected.find("%F");
  if (at != std::string::npos) expected.replace(at, 2, "\"" + file + "\"");
  EXPECT_EQ(GetParam().iExpected, iProgress);
  EXPECT_EQ(expected, text);
}

INSTANTIATE_TEST_SUITE_P(
    Files, RetrieveProgressTest,
    ::testing::Values(
        RetrieveCase{nullptr, 0, "INFO: Temporary laboratory file not found %F\n"},
        RetrieveCase{"4\n", 4, "The laboratory will continue at experiment 4\n"},
        RetrieveCase{"  12  \n", 12, "The laboratory will continue at experiment 12\n"},
        RetrieveCase{"7abc\n", 7, "The laboratory will continue at experiment 7\n"},
        RetrieveCase{"0\n", 0, "The laboratory will continue at experiment 0\n"},
        RetrieveCase{"", 0, ""}, RetrieveCase{" \n\n", 0, ""},
        RetrieveCase{"abc\n", 0,
                     "No experiments given, starting, if enabled, from first position\n"},
        RetrieveCase{"99999999999999\n", INT_MAX,
                     "The laboratory will continue at experiment 2147483647\n"},
        RetrieveCase{"-3\n", 0,
                     "WARN: Laboratory progress -3 in %F is negative, starting from the first "
                     "experiment\n"}));

struct ResolveCase {
  int iSaved;
  int nExperiments;
  int iExpected;
  const char* strOutput;
};

class ResolveProgressTest : public ::testing::TestWithParam<ResolveCase> {};

TEST_P(ResolveProgressTest, SkipsWhatIsThereAndReportsTheRest) {
  std::ostringstream out;
  EXPECT_EQ(GetParam().iExpected,
            resolveSavedProgress(GetParam().iSaved, GetParam().nExperiments, out));
  EXPECT_EQ(GetParam().strOutput, out.str());
}

INSTANTIATE_TEST_SUITE_P(
    Values, ResolveProgressTest,
    ::testing::Values(
        ResolveCase{0, 9, 0, ""}, ResolveCase{3, 9, 3, ""}, ResolveCase{9, 9, 9, ""},
        ResolveCase{0, 0, 0, ""},
        ResolveCase{12, 9, 9,
                    "WARN: Laboratory progress 12 is beyond the 9 experiments of the series, "
                    "skipping them all\n"},
        ResolveCase{-2, 9, 0,
                    "WARN: Laboratory progress -2 is negative, starting from the first "
                    "experiment\n"}));

ino_t inodeOf(const std::string& filename) {
  struct stat st;
  return stat(filename.c_str(), &st) == 0 ? st.st_ino : 0;
}

TEST(WriteProgressFileTest, WritesTheNumberAndALineEnd) {
  TempFolder folder;
  std::string file = folder.path("progress");
  EXPECT_TRUE(writeProgressFile(file, 5));
  EXPECT_EQ("5\n", readFile(file));
  EXPECT_FALSE(exists(file + ".tmp"));
}

// The old file is never written in place: a second name for it still holds the old content
// whole, and the progress name now leads to another file, renamed over it in one step.
TEST(WriteProgressFileTest, ReplacesTheOldFileWithoutTouchingIt) {
  TempFolder folder;
  std::string file = folder.path("progress");
  std::string oldName = folder.path("old-progress");
  writeFile(file, "3\n");
  ASSERT_EQ(0, link(file.c_str(), oldName.c_str()));
  ino_t oldInode = inodeOf(file);
  EXPECT_TRUE(writeProgressFile(file, 14));
  EXPECT_EQ("14\n", readFile(file));
  EXPECT_EQ("3\n", readFile(oldName));
  EXPECT_NE(oldInode, inodeOf(file));
  EXPECT_FALSE(exists(file + ".tmp"));
}

TEST(WriteProgressFileTest, FailureLeavesTheOldFileWhole) {
  TempFolder folder;
  std::string file = folder.path("progress");
  writeFile(file, "3\n");
  ASSERT_EQ(0, mkdir((file + ".tmp").c_str(), 0755));  // the temporary name is taken
  EXPECT_FALSE(writeProgressFile(file, 4));
  EXPECT_EQ("3\n", readFile(file));
  EXPECT_FALSE(writeProgressFile(folder.path("missing-folder/progress"), 4));
}

TEST(WriteProgressFileTest, ReadBackGivesTheWrittenValue) {
  TempFolder folder;
  std::string file = folder.path("progress");
  ASSERT_TRUE(writeProgressFile(file, 7));
  OutputCapture out(stdout);
  int iRead = retrieve_experiment_progress(file);
  out.text();
  EXPECT_EQ(7, iRead);
}

}  // namespace

/*
 * Tests how laboratory progress is read from a file, reconciled with the current series, turned
 * back into text and written to disk. retrieve_experiment_progress turns file content into a
 * SeriesProgress and prints what it found. resolveSavedProgress maps that progress onto a series,
 * given either as a count of positions or as its keys, and reports entries outside it. text and
 * startAnewWhenComplete decide what gets stored next, and writeProgressFile stores it through a
 * temporary name and a rename. The last test chains text, writeProgressFile and
 * retrieve_experiment_progress to check the round trip.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <set>
#include <sstream>
#include <string>

#include "LabTestSupport.h"
#include "lab/ProgressFile.h"
#include "lab/SeriesKeys.h"

using labtest::exists;
using labtest::OutputCapture;
using labtest::readFile;
using labtest::writeFile;
using support::ScratchDir;

namespace {

// The letters of the finished positions among the first n, in series order.
std::string finishedLetters(const SeriesProgress& progress, int n = 12) {
  std::string letters;
  // Scanning positions in order sorts the result, so a file reading GAC yields ACG. Positions from
  // n on are never reported, which caps a huge count at twelve letters.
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
  // The file sits inside a scratch folder. When strContent is null nothing is written, so the file
  // is absent.
  std::string file = folder.file(".experiment_temp");
  if (GetParam().strContent != nullptr) writeFile(file, GetParam().strContent);
  // Captures what retrieve_experiment_progress prints to stdout, for comparison with the case's
  // expected message.
  OutputCapture out(stdout);
  SeriesProgress progress = retrieve_experiment_progress(file);
  std::string text = out.text();
  std::string expected = GetParam().strOutput;
  std::string::size_type at = expected.find("%F");
  // Only the first %F is replaced, with the file name wrapped in double quotes.
  if (at != std::string::npos) expected.replace(at, 2, "\"" + file + "\"");
  // A count is read from its leading digits after blanks, so 7abc finishes the first seven. A
  // count too large for int is reported as 2147483647. An empty or blank file finishes nothing and
  // prints nothing. Words such as A,Shot, B1 and Bc get the same no-experiments message as #abc.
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
        RetrieveCase{"#abc\n", "",
                     "No experiments given, starting, if enabled, from first position\n"},
        RetrieveCase{"AD,shot-on-goal\n", "AD",
                     "The laboratory will continue after the finished experiments "
                     "AD,shot-on-goal\n"},
        RetrieveCase{"A,Shot\n", "",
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
  // When fromLetters refuses the word, the current test fails, but an empty progress is still
  // returned.
  EXPECT_TRUE(SeriesProgress::fromLetters(strLetters, &progress)) << strLetters;
  return progress;
}

struct ResolveCase {
  SeriesProgress saved;
  // Length of the series that the saved progress is resolved against.
  int nExperiments;
  const char* strFinished;
  const char* strOutput;
};

class ResolveProgressTest : public ::testing::TestWithParam<ResolveCase> {};

TEST_P(ResolveProgressTest, FinishesWhatIsThereAndReportsTheRest) {
  std::ostringstream out;
  // The set holds zero-based positions. They are turned into letters, with A as position 0. A
  // count past the series finishes all of it with a warning: 12 against 9 gives A to I. A negative
  // count finishes nothing and says nothing. Letters past the series are dropped and listed, so
  // BJL against 9 keeps B and reports JL.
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
  // The expected strings merge a count with an extra position: firstAnd(3, 4) gives ABCE, while
  // firstAnd(3, 1) stays ABC. firstAnd(8, 8) against 9 finishes all nine and therefore prints 0.
  EXPECT_EQ(GetParam().strText, GetParam().progress.text(GetParam().nExperiments));
}

// Finishes the first nFirst positions plus iPosition, which may already lie among them.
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

SeriesProgress keys(const std::string& strWord) {
  SeriesProgress progress;
  // Like letters, but parses comma-separated keys, so both letters and scenario names are
  // accepted.
  EXPECT_TRUE(SeriesProgress::fromKeys(strWord, &progress)) << strWord;
  return progress;
}

std::vector<std::string> keysOf(const std::string& strSelection) {
  // Splits a selection word into its ordered keys, used here as the series' key list.
  return selectionKeys(strSelection);
}

// A series with scenarios: the letters of the registered series, then the scenarios' names,
// which name them whatever their order on the command line.
TEST(SeriesKeysProgressTest, NamesLettersAndScenariosInSeriesOrder) {
  struct Case {
    const char* strSaved;   // a word as the file holds it; nullptr: nothing finished
    const char* strSeries;  // the series' keys
    const char* strResolved;
    const char* strWarning;
    const char* strText;  // after resolving
  };
  const Case cases[] = {
      {nullptr, "ABC,shot,pass", "", "", "0"},
      {"A,shot", "ABC,shot,pass", "A,shot", "", "A,shot"},
      {"shot,A", "AB,pass,shot", "A,shot", "", "A,shot"},  // the series' order, not the file's
      {"pass", "pass,shot", "pass", "", "pass"},
      {"AB,pass,shot", "AB,shot,pass", "AB,shot,pass", "", "0"},  // all: a new series
      {"AD,gone", "ABC,shot", "A",
       "INFO: Laboratory progress names experiments the series of 4 does not have, kept for the "
       "runs that have them: D,gone\n",
       "A"},
      {"3", "AB,shot", "AB",
       "WARN: Laboratory progress 3 is beyond the 2 experiments of the series, skipping them "
       "all\n",
       "AB"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.strSaved ? c.strSaved : "(none)") + " in " + c.strSeries);
    SeriesProgress saved;
    // A word that fromKeys refuses is taken as an old-style count, so 3 becomes SeriesProgress(3).
    // A null word leaves nothing finished.
    if (c.strSaved != nullptr && !SeriesProgress::fromKeys(c.strSaved, &saved))
      saved = SeriesProgress(std::atoi(c.strSaved));
    std::ostringstream out;
    // The finished keys come back as an unordered set. The loop below rebuilds them in series
    // order, so the file's order never reaches the result.
    const std::set<std::string> finished = resolveSavedProgress(saved, keysOf(c.strSeries), out);
    SeriesProgress resolved;
    std::vector<std::string> inOrder;
    for (const std::string& key : keysOf(c.strSeries))
      if (finished.count(key) > 0) {
        inOrder.push_back(key);
        resolved.setFinished(key);
      }
    // In the last case the count 3 is compared only with the letters A and B, not with shot. Both
    // letters are finished, the warning counts 2 experiments, and shot stays open, so the text is
    // AB rather than 0. Unknown keys give an INFO line, not a WARN.
    EXPECT_EQ(c.strResolved, joinKeys(inOrder));
    EXPECT_EQ(c.strWarning, out.str());
    EXPECT_EQ(c.strText, resolved.text(keysOf(c.strSeries)));
  }
  SeriesProgress refused;
  // A capitalised scenario, a slash, empty keys and plain numbers are all refused. The same target
  // is reused for every attempt.
  for (const char* word : {"A,Shot", "ab/c", ",", "A,,", "0", "-3"})
    EXPECT_FALSE(SeriesProgress::fromKeys(word, &refused)) << word;
}

// A progress naming the whole series finished would leave every run with nothing to do: the
// series starts anew, as a progress of 0 does, and says so once.
TEST(StartAnewTest, ACompleteSeriesStartsAnewAndSaysSo) {
  struct Case {
    SeriesProgress saved;
    const char* strSeries;
    bool bAnew;
  };
  const Case cases[] = {
      {SeriesProgress(9), "ABCDEFGHI", true},
      {SeriesProgress(12), "ABCDEFGHI", true},
      {SeriesProgress(8), "ABCDEFGHI", false},
      {keys("ABC"), "ABC", true},
      {keys("ABC"), "ABCD", false},
      {keys("AB,shot"), "AB,shot", true},
      {keys("A,shot"), "AB,shot", false},
      {SeriesProgress(9), "ABCDEFGHI,shot", false},
      {SeriesProgress(), "ABC", false},
      {SeriesProgress(9), "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.strSeries);
    std::ostringstream out;
    const SeriesProgress result =
        startAnewWhenComplete(c.saved, keysOf(c.strSeries), "/tmp/run/progress", out);
    if (c.bAnew) {
      EXPECT_TRUE(result.empty());
      EXPECT_EQ(
          "INFO: The laboratory progress in \"/tmp/run/progress\" names every experiment of the "
          "series finished: the series starts anew\n",
          out.str());
    } else {
      // Rendering both against a wider key list checks that the progress returns unchanged,
      // including positions beyond the tested series.
      EXPECT_EQ(c.saved.text(keysOf("ABCDEFGHI,shot,pass")),
                result.text(keysOf("ABCDEFGHI,shot,pass")));
      EXPECT_EQ("", out.str());
    }
  }
}

ino_t inodeOf(const std::string& filename) {
  struct stat st;
  // Returns 0 when stat fails, so a missing file reports inode 0.
  return stat(filename.c_str(), &st) == 0 ? st.st_ino : 0;
}

TEST(WriteProgressFileTest, WritesTheNumberAndALineEnd) {
  ScratchDir folder;
  std::string file = folder.file("progress");
  // Each write stores the text followed by a newline and leaves no .tmp file beside it.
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
  // The hard link gives the old file a second name, so any write in place would show through
  // oldName.
  ASSERT_EQ(0, link(file.c_str(), oldName.c_str()));
  ino_t oldInode = inodeOf(file);
  EXPECT_TRUE(writeProgressFile(file, "ABD"));
  EXPECT_EQ("ABD\n", readFile(file));
  EXPECT_EQ("3\n", readFile(oldName));
  // A different inode means the name now leads to a new file that was renamed over the old one.
  EXPECT_NE(oldInode, inodeOf(file));
  EXPECT_FALSE(exists(file + ".tmp"));
}

TEST(WriteProgressFileTest, FailureLeavesTheOldFileWhole) {
  ScratchDir folder;
  std::string file = folder.file("progress");
  writeFile(file, "3\n");
  // A directory at the .tmp name stops the temporary file from being created, so the write fails
  // before the old file can change.
  ASSERT_EQ(0, mkdir((file + ".tmp").c_str(), 0755));  // the temporary name is taken
  EXPECT_FALSE(writeProgressFile(file, "4"));
  EXPECT_EQ("3\n", readFile(file));
  // A path inside a folder that does not exist also fails.
  EXPECT_FALSE(writeProgressFile(folder.file("missing-folder/progress"), "4"));
}

TEST(WriteProgressFileTest, ReadBackGivesTheWrittenProgress) {
  ScratchDir folder;
  std::string file = folder.file("progress");
  // firstAnd(2, 5).text(9) is ABF: positions 0 and 1 plus position 5.
  ASSERT_TRUE(writeProgressFile(file, firstAnd(2, 5).text(9)));
  OutputCapture out(stdout);
  SeriesProgress read = retrieve_experiment_progress(file);
  // Drains the captured message without checking it; only the finished letters matter here.
  out.text();
  EXPECT_EQ("ABF", finishedLetters(read));
}

}  // namespace

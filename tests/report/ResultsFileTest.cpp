/*
 * Checks readResultsText, which turns the text of a results file into ExperimentRecord blocks or
 * into one error that names a line. A block is a title line, "valid samples N", a tab-separated
 * header, one row per quoted key with a blank before the maximum, and an empty line; a single line
 * of title, tab and reason stands for an experiment that was given up. The tests cover the fixture
 * series in file order, the ends a file may lack, the number forms accepted, keys and titles
 * holding tabs, and a table of malformed texts. Every failure must give the line, what was
 * expected there, and no records.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "labreport/ResultsFile.h"
#include "report/ReportTestSupport.h"

namespace {

const std::string TITLE_A = "PD medio com 1 advers\xC3\xA1rio do Other na POS: A";

// One block as the trainer writes it.
std::string block(const std::string& strTitle, int iSamples, const std::string& strModel,
                  const std::string& strPassMean) {
  // The model figure fills all three columns, the pass row has max 1 and min 0, and each key is
  // followed by a tab and a blank before the maximum. The closing empty line lets blocks be
  // concatenated.
  return strTitle + "\nvalid samples " + std::to_string(iSamples) +
         "\nkey\tmax\tmin\tavg\n\"Modelo\"\t " + strModel + "\t" + strModel + "\t" + strModel +
         "\n\"Passe\"\t 1\t0\t" + strPassMean + "\n\n";
}

// The fixture series ------------------------------------------------------------------------

TEST(ResultsFileRead, FixtureSeriesGivesNineBlocksAndTheGivenUpLineInFileOrder) {
  // Nine positioned blocks and one given-up line give ten records.
  ResultsFileContents contents = readResultsText(readFile(seriesFixturePath()));
  ASSERT_TRUE(contents.ok()) << contents.errorText();
  ASSERT_EQ(contents.records.size(), 10u);

  // D appears twice, once given up and once as a block, because records keep file order.
  const char* const expectedEndings[] = {"A", "B", "C", "D", "D", "E", "F", "G", "H", "I"};
  for (std::size_t i = 0; i < contents.records.size(); ++i) {
    const std::string& strTitle = contents.records[i].strTitle;
    EXPECT_EQ(strTitle.substr(strTitle.size() - 1), expectedEndings[i]) << strTitle;
  }

  const ExperimentRecord& givenUp = contents.records[3];
  EXPECT_TRUE(givenUp.isGivenUp());
  EXPECT_EQ(givenUp.strTitle, "PD medio com 1 advers\xC3\xA1rio do Rival na POS: D");
  // Checks only that the reason starts with the expected text.
  EXPECT_EQ(givenUp.strGivenUpReason.rfind("WARN: Error ratio of 1.5 for experiment", 0), 0u);
  EXPECT_TRUE(givenUp.keys.empty());
  EXPECT_EQ(givenUp.iTitleLine, 19);

  const ExperimentRecord& first = contents.records[0];
  EXPECT_EQ(first.strTitle, TITLE_A);
  EXPECT_FALSE(first.isGivenUp());
  EXPECT_EQ(first.iValidSamples, 1000);
  EXPECT_EQ(first.iTitleLine, 1);
  ASSERT_EQ(first.keys.size(), 2u);
  EXPECT_EQ(first.keys[0].strKey, "Modelo");
  EXPECT_EQ(first.keys[1].strKey, "Passe");

  const ExperimentRecord& f = contents.records[6];
  EXPECT_EQ(f.iValidSamples, 250);
  // The given-up line is one line, so the next D block starts at 20, E at 26 and F at 32.
  EXPECT_EQ(f.iTitleLine, 32);  // after the given-up line, which has no empty line after it
  ASSERT_NE(f.find("Passe"), nullptr);
  EXPECT_DOUBLE_EQ(f.find("Passe")->dMax, 1.0);
  EXPECT_DOUBLE_EQ(f.find("Passe")->dMin, 0.0);
  EXPECT_DOUBLE_EQ(f.find("Passe")->dAverage, 0.84);
  EXPECT_DOUBLE_EQ(f.find("Modelo")->dAverage, 0.781338);

  const ExperimentRecord& g = contents.records[7];
  EXPECT_DOUBLE_EQ(g.find("Modelo")->dMax, 0.00137931);
  // find returns nullptr for a key the block does not hold.
  EXPECT_EQ(g.find("Nothing"), nullptr);
}

TEST(ResultsFileRead, TheLastBlockMayLackItsEmptyLineAndItsLineEnd) {
  // The three variants end in "0.634\n\n", "0.634\n" and "0.634". All must read as the same single
  // block.
  const std::string strWhole = block(TITLE_A, 1000, "0.5", "0.634");
  const std::string variants[] = {strWhole, strWhole.substr(0, strWhole.size() - 1),
                                  strWhole.substr(0, strWhole.size() - 2)};
  for (const std::string& strText : variants) {
    ResultsFileContents contents = readResultsText(strText);
    ASSERT_TRUE(contents.ok()) << contents.errorText();
    ASSERT_EQ(contents.records.size(), 1u);
    ASSERT_EQ(contents.records[0].keys.size(), 2u);
    EXPECT_DOUBLE_EQ(contents.records[0].find("Passe")->dAverage, 0.634);
  }
}

TEST(ResultsFileRead, GivenUpLineAsTheLastLineWithOrWithoutItsLineEnd) {
  // A given-up line at the very end is read both with and without its line end.
  for (const std::string strEnd : {"\n", ""}) {
    ResultsFileContents contents =
        readResultsText(block(TITLE_A, 10, "1", "1") + "Later\tWARN: aborting" + strEnd);
    ASSERT_TRUE(contents.ok()) << contents.errorText();
    ASSERT_EQ(contents.records.size(), 2u);
    EXPECT_EQ(contents.records[1].strTitle, "Later");
    EXPECT_EQ(contents.records[1].strGivenUpReason, "WARN: aborting");
  }
}

// Empty text is a valid file with no experiment, not an error.
TEST(ResultsFileRead, EmptyFileHoldsNoExperiment) {
  ResultsFileContents contents = readResultsText("");
  EXPECT_TRUE(contents.ok());
  EXPECT_TRUE(contents.records.empty());
}

// The accepted exponents have a sign and two digits, as the default stream format writes them; the
// malformed table shows that "1e5" is refused.
TEST(ResultsFileRead, NumbersInEveryFormTheDefaultStreamFormatWrites) {
  const std::string strText =
      "T\nvalid samples 3\nkey\tmax\tmin\tavg\n"
      "\"a\"\t 1\t0\t0.634\n"
      "\"b\"\t 1e-05\t-0.5\t0.00137931\n"
      "\"c\"\t 1.5e+06\t-2e-07\t123457\n";
  ResultsFileContents contents = readResultsText(strText);
  ASSERT_TRUE(contents.ok()) << contents.errorText();
  const ExperimentRecord& record = contents.records[0];
  EXPECT_DOUBLE_EQ(record.find("b")->dMax, 1e-05);
  EXPECT_DOUBLE_EQ(record.find("b")->dMin, -0.5);
  EXPECT_DOUBLE_EQ(record.find("c")->dMax, 1.5e+06);
  EXPECT_DOUBLE_EQ(record.find("c")->dMin, -2e-07);
  EXPECT_DOUBLE_EQ(record.find("c")->dAverage, 123457);
}

// Inner quotes and a tab stay in the key, and the numbers are still taken from the fields after
// it.
TEST(ResultsFileRead, KeysHoldingTabsAndQuotesAreTakenWhole) {
  const std::string strText =
      "T\nvalid samples 1\nkey\tmax\tmin\tavg\n\"say \"hi\"\tthere\"\t 2\t1\t1.5\n\n";
  ResultsFileContents contents = readResultsText(strText);
  ASSERT_TRUE(contents.ok()) << contents.errorText();
  ASSERT_EQ(contents.records[0].keys.size(), 1u);
  EXPECT_EQ(contents.records[0].keys[0].strKey, "say \"hi\"\tthere");
  EXPECT_DOUBLE_EQ(contents.records[0].keys[0].dAverage, 1.5);
}

// Title, tab and more text would look like a given-up line, but because a count line follows, the
// line is taken as a block title.
TEST(ResultsFileRead, ATitleHoldingATabIsABlockTitleWhenACountFollows) {
  ResultsFileContents contents = readResultsText(block("with\ttab", 5, "0", "0"));
  ASSERT_TRUE(contents.ok()) << contents.errorText();
  EXPECT_FALSE(contents.records[0].isGivenUp());
  EXPECT_EQ(contents.records[0].strTitle, "with\ttab");
}

// Malformed files -----------------------------------------------------------------------------

struct MalformedCase {
  const char* pszName;
  std::string strText;
  // 1-based line the error must name.
  int iLine;
  const char* pszExpected;  // a part of the message
};

// Each case must fail, name its line in iErrorLine and as the "line N: " prefix of errorText, hold
// the expected words in strError, and leave records empty even when earlier blocks were read well.
TEST(ResultsFileRead, MalformedFilesNameTheLineAndWhatWasExpected) {
  const std::string strGood = block(TITLE_A, 1000, "0.5", "0.634");
  const std::string strHead = "T\nvalid samples 4\nkey\tmax\tmin\tavg\n";
  const MalformedCase cases[] = {
      {"title alone", "T\n", 2,
       "expected \"valid samples N\" after the title, found the end of the file"},
      {"title alone without its line end", "T", 1,
       "expected \"valid samples N\" after the title, found the end"},
      {"header missing without a line end", "T\nvalid samples 4", 2,
       "expected the header \"key<TAB>max<TAB>min<TAB>avg\", found the end"},
      {"count missing", "T\nkey\tmax\tmin\tavg\n", 2,
       "expected \"valid samples N\" after the title, found \"key\\tmax"},
      {"count not a number", "T\nvalid samples many\n", 2,
       "expected \"valid samples N\" with N a whole number"},
      {"negative count", "T\nvalid samples -3\n", 2, "with N a whole number"},
      {"count too large", "T\nvalid samples 99999999999\n", 2, "with N a whole number"},
      {"count with trailing text", "T\nvalid samples 4 x\n", 2, "with N a whole number"},
      {"header missing at the end", "T\nvalid samples 4\n", 3,
       "expected the header \"key<TAB>max<TAB>min<TAB>avg\", found the end"},
      {"header with blanks", "T\nvalid samples 4\nkey max min avg\n", 3, "expected the header"},
      {"key unquoted", strHead + "Passe\t 1\t0\t0.5\n", 4, "expected the key in double quotes"},
      {"key half quoted", strHead + "\"Passe\t 1\t0\t0.5\n", 4,
       "expected the key in double quotes"},
      {"too few fields", strHead + "\"Passe\"\t 1\t0\n", 4, "expected a row"},
      {"no tabs at all", strHead + "\"Passe\" 1 0 0.5\n", 4,
       "expected a row \"KEY\"<TAB> MAX<TAB>MIN<TAB>AVG"},
      {"space before max missing", strHead + "\"Passe\"\t1\t0\t0.5\n", 4,
       "expected a space before the maximum"},
      {"max not a number", strHead + "\"Passe\"\t x\t0\t0.5\n", 4,
       "expected a number as the maximum, found \"x\""},
      {"min empty", strHead + "\"Passe\"\t 1\t\t0.5\n", 4,
       "expected a number as the minimum, found \"\""},
      {"mean with a comma", strHead + "\"Passe\"\t 1\t0\t0,5\n", 4,
       "expected a number as the mean"},
      {"mean with trailing blank", strHead + "\"Passe\"\t 1\t0\t0.5 \n", 4,
       "expected a number as the mean"},
      {"mean nan", strHead + "\"Passe\"\t 1\t0\tnan\n", 4, "expected a number as the mean"},
      {"mean inf", strHead + "\"Passe\"\t 1\t0\tinf\n", 4, "expected a number as the mean"},
      {"mean out of range", strHead + "\"Passe\"\t 1\t0\t1e999\n", 4,
       "expected a number as the mean"},
      {"mean hexadecimal", strHead + "\"Passe\"\t 1\t0\t0x1p-1\n", 4,
       "expected a number as the mean"},
      {"mean without digits after the point", strHead + "\"Passe\"\t 1\t0\t1.\n", 4,
       "expected a number as the mean"},
      {"exponent without sign", strHead + "\"Passe\"\t 1e5\t0\t1\n", 4,
       "expected a number as the maximum"},
      {"key twice", strHead + "\"Passe\"\t 1\t0\t1\n\"Passe\"\t 1\t0\t1\n", 5,
       "key \"Passe\" appears twice"},
      {"two empty lines", strGood + "\n" + strGood, 7,
       "expected an experiment title, found an empty line"},
      {"empty line first", "\n" + strGood, 1, "expected an experiment title, found an empty line"},
      {"second block broken", strGood + "Next\nvalid samples 1\nkey\tmax\tmin\n", 9,
       "expected the header"},
      {"given-up line without a reason", "Title\t\n", 1,
       "expected the reason the experiment was given up"},
      {"given-up line without a title", "\tWARN: x\n", 1,
       "expected an experiment title before the tab"},
      {"block without title and count", "key\tmax\tmin\tavg\n\"Passe\"\t 1\t0\t1\n", 1,
       "expected an experiment title, found \"key\\tmax"},
      {"key row where a title belongs", strGood + "\"Passe\"\t 1\t0\t1\n", 7,
       "expected an experiment title, found \"\\\"Passe"},
      {"empty line between blocks missing",
       strHead + "\"Passe\"\t 1\t0\t1\nNext\nvalid samples 1\n", 5,
       "or the empty line ending the block"},
      {"windows line ends", "T\r\nvalid samples 4\r\n", 1, "unexpected carriage return"},
  };
  // The loop only checks each case; no case depends on an earlier one.
  for (const MalformedCase& c : cases) {
    ResultsFileContents contents = readResultsText(c.strText);
    EXPECT_FALSE(contents.ok()) << c.pszName;
    EXPECT_EQ(contents.iErrorLine, c.iLine) << c.pszName << ": " << contents.errorText();
    EXPECT_NE(contents.strError.find(c.pszExpected), std::string::npos)
        << c.pszName << ": " << contents.errorText();
    EXPECT_EQ(contents.errorText().rfind("line " + std::to_string(c.iLine) + ": ", 0), 0u)
        << c.pszName;
    EXPECT_TRUE(contents.records.empty()) << c.pszName;
  }
}

// A 500-character line where the count belongs must be clipped in the message, which stays under
// 200 characters and shows "..." before the closing quote.
TEST(ResultsFileRead, LongLinesAreClippedInTheMessage) {
  const std::string strLong(500, 'x');
  ResultsFileContents contents = readResultsText("T\n" + strLong + "\n");
  ASSERT_FALSE(contents.ok());
  EXPECT_LT(contents.strError.size(), 200u);
  EXPECT_NE(contents.strError.find("...\""), std::string::npos);
}

}  // namespace

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "matchreport/SeasonReport.h"
#include "support/ScratchDir.h"
#include "support/TextFiles.h"
#include "support/XmlCheck.h"

namespace {

// A statistics line for a match against `opp` ending gf : ga.
std::string line(const std::string& opp, int gf, int ga, double own = 0.5, double neutral = 0.1) {
  std::ostringstream os;
  // Fields 11 to 13 are own, neutral and the remainder, so they sum to 1, and field 16 is gf - ga,
  // so a line from here passes every check the bad cases break.
  os << opp << "\tS\t5999\t5842\t0.2\t0.5\t0.2\t0.04\t0.03\t0.03\t" << own << "\t" << neutral
     << "\t" << 1 - own - neutral << "\t" << gf << "\t" << ga << "\t" << gf - ga << "\n";
  return os.str();
}

struct BadLine {
  std::string strText;
  std::string strError;
};

class StatisticsFileBadLines : public ::testing::TestWithParam<BadLine> {};

TEST_P(StatisticsFileBadLines, AreRefusedNamingFileAndLine) {
  // A rejected file must also hold no matches, not the good first line read before the failure.
  StatisticsFile file = readStatisticsText(line("A", 1, 0) + GetParam().strText, "s.tsv");
  EXPECT_FALSE(file.ok());
  EXPECT_EQ(file.strError, "s.tsv: line 2: " + GetParam().strError);
  EXPECT_TRUE(file.matches.empty());
}

// Each case breaks exactly one field; "nan" in field 12 shows a non-number is refused as a share,
// and an empty line still counts as one field.
INSTANTIATE_TEST_SUITE_P(
    Lines, StatisticsFileBadLines,
    ::testing::Values(BadLine{"A\tS\t5999\n", "expected sixteen tab-separated fields, found 3"},
                      BadLine{"x\n", "expected sixteen tab-separated fields, found 1"},
                      BadLine{"\n", "expected sixteen tab-separated fields, found 1"},
                      BadLine{
                          "A\tX\t5999\t5842\t0.2\t0.5\t0.2\t0\t0\t0.1\t0.5\t0.1\t0.4\t1\t0\t1\n",
                          "field 2: expected S or N"},
                      BadLine{"A\tS\t0\t0\t0.2\t0.5\t0.2\t0\t0\t0.1\t0.5\t0.1\t0.4\t1\t0\t1\n",
                              "field 3: expected a positive number of cycles"},
                      BadLine{"A\tS\t10\t11\t0.2\t0.5\t0.2\t0\t0\t0.1\t0.5\t0.1\t0.4\t1\t0\t1\n",
                              "field 4: expected the play-on cycles, at most field 3"},
                      BadLine{"A\tS\t10\t9\t0.2\t1.5\t0.2\t0\t0\t0.1\t0.5\t0.1\t0.4\t1\t0\t1\n",
                              "field 6: expected a share from 0 to 1"},
                      BadLine{"A\tS\t10\t9\t0.2\t0.5\t0.2\t0\t0\t0.1\t0.5\tnan\t0.4\t1\t0\t1\n",
                              "field 12: expected a share from 0 to 1"},
                      BadLine{"A\tS\t10\t9\t0.2\t0.5\t0.2\t0\t0\t0.1\t0.5\t0.1\t0.4\t1\t0\t0\n",
                              "field 16: expected the goal difference, field 14 minus field 15"},
                      BadLine{"\tS\t10\t9\t0.2\t0.5\t0.2\t0\t0\t0.1\t0.5\t0.1\t0.4\t1\t0\t1\n",
                              "field 1: the opponent's name is empty"}));

TEST(StatisticsFile, AnEmptyFileIsAnErrorAndALastLineWithoutLineEndIsRead) {
  EXPECT_EQ(readStatisticsText("", "e.tsv").strError, "e.tsv: the file holds no match");
  std::string strText = line("A", 1, 0) + line("B", 0, 0);
  // Dropping the final newline checks that the last line is still read without a line end.
  strText.pop_back();
  StatisticsFile file = readStatisticsText(strText, "s.tsv");
  ASSERT_TRUE(file.ok()) << file.strError;
  ASSERT_EQ(file.matches.size(), 2u);
  EXPECT_EQ(file.matches[1].strOpponent, "B");
  // 0.24 is field 5 (0.2) plus field 8 (0.04) of the first line.
  EXPECT_DOUBLE_EQ(file.matches[0].zones[0], 0.24);  // play-on and stopped play together
}

TEST(SeasonSummary, CountsResultsPerOpponentWithWilsonAndMeanIntervals) {
  StatisticsFile file = readStatisticsText(
      line("A", 2, 1, 0.6) + line("B", 0, 3) + line("A", 0, 1, 0.4) + line("A", 1, 1, 0.5),
      "s.tsv");
  ASSERT_TRUE(file.ok());
  std::vector<OpponentSummary> rows = summariseSeason(file.matches);
  ASSERT_EQ(rows.size(), 2u);
  const OpponentSummary& a = rows[0];
  EXPECT_EQ(a.strOpponent, "A");
  EXPECT_EQ(a.iMatches, 3);
  EXPECT_EQ(a.iWins, 1);
  EXPECT_EQ(a.iDraws, 1);
  EXPECT_EQ(a.iLosses, 1);
  ASSERT_TRUE(a.wins.has_value());
  // A won 1 of its 3 matches, so the row's win interval is the Wilson interval of 1/3 over 3.
  EXPECT_DOUBLE_EQ(a.wins->dLow, wilsonInterval(1.0 / 3, 3)->dLow);
  // Goal differences +1, -1, 0: mean 0, standard deviation 1, half width 1.96 / sqrt(3).
  EXPECT_NEAR(a.goalDifference.dMean, 0, 1e-12);
  ASSERT_TRUE(a.goalDifference.interval.has_value());
  EXPECT_NEAR(a.goalDifference.interval->dHigh, Z_95 / std::sqrt(3.0), 1e-9);
  EXPECT_NEAR(a.possession[0].dMean, 0.5, 1e-12);
  // Own shares 0.6, 0.4 and 0.5 give mean 0.5 and sample standard deviation 0.1, so the half width
  // is Z_95 * 0.1 / sqrt(3).
  EXPECT_NEAR(a.possession[0].interval->dHigh, 0.5 + Z_95 * 0.1 / std::sqrt(3.0), 1e-9);
  // One match: shares without an interval of the mean.
  EXPECT_EQ(rows[1].iLosses, 1);
  // With a single match there is no sample spread, so no interval of the mean is given.
  EXPECT_FALSE(rows[1].goalDifference.interval.has_value());
}

TEST(MatchReportCommand, WritesTheTableAndAPictureABrowserReads) {
  support::ScratchDir dir("matchreport");
  const std::string strDir = dir.path();
  // An opponent name full of XML special characters checks that the picture escapes it, as
  // asserted below.
  std::ofstream(strDir + "/s.tsv")
      << line("A<&>\"team\"", 2, 1) << line("A<&>\"team\"", 0, 0) << line("Other", 1, 2);
  std::string strIn = strDir + "/s.tsv", strSvg = strDir + "/out.svg";
  const char* argv[] = {"match_report", strIn.c_str(), strSvg.c_str()};
  std::ostringstream out, err;
  ASSERT_EQ(runMatchReport(3, argv, out, err), 0) << err.str();
  // 0 wins of 1 match: the Wilson upper end is 1.96^2 / (1 + 1.96^2) = 0.793.
  EXPECT_NE(out.str().find("Other: 1 match\n  wins        0  0.0% [0.0, 79.3]\n"),
            std::string::npos)
      << out.str();
  // A's goal differences are +1 and 0: mean 0.5, standard deviation 0.7071, half width 1.96 *
  // 0.7071 / sqrt(2) = 0.98.
  EXPECT_NE(out.str().find("  goal difference per match  +0.50 [-0.48, +1.48]\n"),
            std::string::npos)
      << out.str();
  const std::string strPicture = support::readFile(strSvg);
  EXPECT_EQ(support::xmlFault(strPicture, "svg"), "");
  EXPECT_NE(strPicture.find("A&lt;&amp;&gt;&quot;team&quot;: 2 matches"), std::string::npos);

  std::ofstream(strDir + "/empty.tsv") << "";
  std::string strEmpty = strDir + "/empty.tsv";
  const char* argvEmpty[] = {"match_report", strEmpty.c_str(), strSvg.c_str()};
  std::ostringstream out2, err2;
  EXPECT_EQ(runMatchReport(3, argvEmpty, out2, err2), 1);
  EXPECT_EQ(err2.str(), "match_report: " + strEmpty + ": the file holds no match\n");
  // Naming the input as the output is refused, and the re-read below shows the statistics file
  // still holds its 3 matches.
  const char* argvSame[] = {"match_report", strIn.c_str(), strIn.c_str()};
  std::ostringstream out3, err3;
  EXPECT_EQ(runMatchReport(3, argvSame, out3, err3), 1);
  EXPECT_EQ(err3.str(),
            "match_report: " + strIn + ": is the statistics file itself; name another output\n");
  EXPECT_EQ(readStatisticsText(support::readFile(strIn), strIn).matches.size(), 3u);
  // The picture is replaced whole: a folder it cannot be written in is named, and the run fails.
  const std::string strNowhere = strDir + "/none/out.svg";
  const char* argvNowhere[] = {"match_report", strIn.c_str(), strNowhere.c_str()};
  std::ostringstream out4, err4;
  EXPECT_EQ(runMatchReport(3, argvNowhere, out4, err4), 1);
  EXPECT_EQ(err4.str(), "match_report: " + strNowhere +
                            ": cannot write beside it: No such file or directory\n");
  const char* argvShort[] = {"match_report", strIn.c_str()};
  // Too few arguments return 2, not the 1 of a failed run.
  EXPECT_EQ(runMatchReport(2, argvShort, out2, err2), 2);
  std::filesystem::remove_all(strDir);
}

}  // namespace

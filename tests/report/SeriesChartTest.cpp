/*
 * Checks summariseSeries, which turns records into SeriesRow values with position letter, share,
 * Wilson interval and model, and seriesChartSvg, which draws those records as SVG text. Records
 * come from the fixture file or are built by passBlock. Every picture goes through xmlFault, and
 * through xmllint in a child shell when that tool is installed. The rows are checked for their
 * order and for which values are present; the SVG is checked for the figures it prints, for the
 * escaping of text from the file, and for odd or empty input.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "labreport/ResultsFile.h"
#include "labreport/SeriesChart.h"
#include "labreport/SeriesSummary.h"
#include "report/ReportTestSupport.h"
#include "support/ChildProgram.h"

namespace {

// EXPECT rather than ASSERT because this helper returns a value; on a read error the test goes on
// with whatever records were read.
std::vector<ExperimentRecord> fixtureRecords() {
  ResultsFileContents contents = readResultsText(readFile(seriesFixturePath()));
  EXPECT_TRUE(contents.ok()) << contents.errorText();
  return contents.records;
}

// Builds a block like the trainer's: the model in all three columns, then the pass key with max 1,
// min 0 and the share as its mean.
ExperimentRecord passBlock(const std::string& strTitle, int iSamples, double dModel,
                           double dShare) {
  ExperimentRecord record;
  record.strTitle = strTitle;
  record.iValidSamples = iSamples;
  record.keys.push_back({"Modelo", dModel, dModel, dModel});
  record.keys.push_back({"Passe", 1, 0, dShare});
  return record;
}

bool contains(const std::string& strText, const std::string& strPart) {
  return strText.find(strPart) != std::string::npos;
}

// Runs xmllint over the picture when the machine has it; the tiny checker runs always.
void expectWellFormed(const std::string& strSvg, const std::string& strName) {
  EXPECT_EQ(xmlFault(strSvg), "") << strName;
  using support::ChildProgram;
  using support::ChildStatus;
  // `command -v` exits non-zero when xmllint is not on the path, and the check is then skipped.
  if (ChildProgram::runShell("command -v xmllint") != ChildStatus::exited(0)) return;
  support::ScratchDir folder("svg_check");
  ASSERT_FALSE(folder.path().empty());
  // The file is written inside the scratch folder, and its path is quoted in single quotes for the
  // shell; xmllint's complaints are captured and shown if it fails.
  const std::string strPath = folder.write(strName + ".svg", strSvg);
  std::string strComplaints;
  EXPECT_EQ(ChildProgram::runShell("xmllint --noout '" + strPath + "'", &strComplaints),
            ChildStatus::exited(0))
      << strName << "\n"
      << strComplaints;
}

// The picture's rows ---------------------------------------------------------------------------

TEST(SeriesSummary, PositionsInLetterOrderThenOthersInFileOrder) {
  // positionLetter finds A, C and A in three titles; "Debug" and "Other" have no letter.
  std::vector<ExperimentRecord> records = {
      passBlock("Debug", 3, 0.5, 0.5),        passBlock("x na POS: C", 10, 0.1, 0.2),
      passBlock("y na POS: A", 10, 0.1, 0.2), passBlock("Other", 3, 0.5, 0.5),
      passBlock("z na POS: A", 10, 0.1, 0.2),
  };
  std::vector<SeriesRow> rows = summariseSeries(records);
  // Both A blocks keep their file order (y before z), then C follows, then the blocks without a
  // letter in file order.
  const char* const expected[] = {"y na POS: A", "z na POS: A", "x na POS: C", "Debug", "Other"};
  ASSERT_EQ(rows.size(), 5u);
  for (std::size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(rows[i].record->strTitle, expected[i]);
  EXPECT_EQ(rows[0].cPosition, 'A');
  EXPECT_EQ(rows[3].cPosition, 0);
}

TEST(SeriesSummary, ShareIntervalAndModelComeFromTheirKeys) {
  std::vector<ExperimentRecord> records = fixtureRecords();
  std::vector<SeriesRow> rows = summariseSeries(records);
  ASSERT_EQ(rows.size(), 10u);
  const SeriesRow& f = rows[6];  // A B C D(given up) D E F
  EXPECT_EQ(f.cPosition, 'F');
  ASSERT_TRUE(f.share && f.interval && f.model);
  EXPECT_DOUBLE_EQ(*f.share, 0.84);
  EXPECT_DOUBLE_EQ(*f.model, 0.781338);
  EXPECT_NEAR(f.interval->dLow, 0.78946, 1e-5);  // 0.84 of 250 samples
  EXPECT_NEAR(f.interval->dHigh, 0.88025, 1e-5);

  const SeriesRow& givenUp = rows[3];
  EXPECT_TRUE(givenUp.record->isGivenUp());
  // A given-up block has no keys, so the row has no share, interval or model.
  EXPECT_FALSE(givenUp.share || givenUp.interval || givenUp.model);
}

TEST(SeriesSummary, BlocksWithoutThePassKeyOrSamplesHaveNoShareOrInterval) {
  ExperimentRecord debug;
  debug.strTitle = "Debug";
  debug.iValidSamples = 4;
  debug.keys.push_back({"Ciclos", 9, 1, 4.5});
  // Zero samples still give a share and a model from the keys, but wilsonInterval gives no
  // interval for n 0.
  ExperimentRecord empty = passBlock("e na POS: B", 0, 0.3, 0);
  std::vector<ExperimentRecord> records = {debug, empty};
  std::vector<SeriesRow> rows = summariseSeries(records);
  const SeriesRow& noSamples = rows[0];  // the positioned block sorts first
  ASSERT_TRUE(noSamples.share.has_value());
  EXPECT_TRUE(noSamples.model.has_value());
  EXPECT_FALSE(noSamples.interval.has_value());
  const SeriesRow& otherKind = rows[1];
  EXPECT_FALSE(otherKind.share.has_value());
  EXPECT_FALSE(otherKind.model.has_value());
  EXPECT_FALSE(otherKind.interval.has_value());
}

// The SVG --------------------------------------------------------------------------------------

TEST(SeriesChart, FixtureSeriesIsWellFormedAndShowsTheFiguresOfTheFile) {
  const std::vector<ExperimentRecord> records = fixtureRecords();
  const std::string strSvg = seriesChartSvg(records, "series.data");
  expectWellFormed(strSvg, "fixture");

  // Shares, models and sample counts as the file writes them, and the intervals.
  const char* const figures[] = {
      "share 0.041 [0.030, 0.055] &#183; model 0 &#183; n = 1000",
      "share 0.318 [0.290, 0.348] &#183; model 0.286624 &#183; n = 1000",
      "share 0.702 ",
      "model 0.637931",
      "share 0.12 ",
      "share 0.555 ",
      "model 0.470149",
      "share 0.84 [0.789, 0.880] &#183; model 0.781338 &#183; n = 250",
      "share 0.009 ",
      "model 0.00137931",
      "share 0.634 [0.604, 0.663] &#183; model 0.523077 &#183; n = 1000",
      "share 1 [0.996, 1.000] &#183; model 0.881356 &#183; n = 1000",
  };
  for (const char* figure : figures) EXPECT_TRUE(contains(strSvg, figure)) << figure;

  EXPECT_TRUE(contains(strSvg, "given up: WARN: Error ratio of 1.5 for experiment"));
  EXPECT_TRUE(contains(strSvg, "PD medio com 1 advers\xC3\xA1rio do Other na POS: E"));
  EXPECT_TRUE(contains(strSvg, "series.data"));
  EXPECT_TRUE(contains(strSvg, "drawn at random per"));
  // Every position's letter stands on the pitch sketch with its share.
  for (const char* label : {">A 0.041<", ">E 0.555<", ">F 0.84<", ">I 1<"})
    EXPECT_TRUE(contains(strSvg, label)) << label;
}

TEST(SeriesChart, TextFromTheFileCannotBreakTheMarkup) {
  // The titles hold markup characters, a lone Latin-1 byte 0xE1 that is not valid UTF-8, a control
  // byte and the CDATA end "]]>". Each must come out as text that xmlFault and xmllint accept.
  std::vector<ExperimentRecord> records = {
      passBlock("<script>&\"x\" na POS: A", 10, 0.5, 0.5),
      passBlock("advers\xE1rio (Latin-1) \x01 ]]> na POS: B", 10, 0.5, 0.5),
  };
  ExperimentRecord givenUp;
  givenUp.strTitle = "</svg>";
  givenUp.strGivenUpReason = "WARN: <b>&amp;</b>";
  records.push_back(givenUp);
  ExperimentRecord strangeKey;
  strangeKey.strTitle = "keys";
  strangeKey.keys.push_back({"<k\"&>", 1, 1, 1});
  records.push_back(strangeKey);

  const std::string strSvg = seriesChartSvg(records, "odd <name> & \"more\".data");
  expectWellFormed(strSvg, "hostile");
  EXPECT_TRUE(contains(strSvg, "&lt;script&gt;&amp;&quot;x&quot; na POS: A"));
  // The lone byte must appear as a character reference.
  EXPECT_TRUE(contains(strSvg, "advers&#xE1;rio"));
  // Text that already holds "&amp;" is escaped again, so the reason reads back as written in the
  // file.
  EXPECT_TRUE(contains(strSvg, "given up: WARN: &lt;b&gt;&amp;amp;&lt;/b&gt;"));
  EXPECT_TRUE(contains(strSvg, "&lt;k&quot;&amp;&gt; 1"));
  EXPECT_TRUE(contains(strSvg, "odd &lt;name&gt; &amp; &quot;more&quot;.data"));
  // No raw tag from the file may reach the markup.
  EXPECT_FALSE(contains(strSvg, "<script>"));
}

TEST(SeriesChart, EmptySeriesAndOddValuesStillDraw) {
  // With no records the picture still draws and says so.
  expectWellFormed(seriesChartSvg({}, "empty.data"), "empty");
  EXPECT_TRUE(contains(seriesChartSvg({}, "empty.data"), "The file holds no experiment."));

  // A share outside [0, 1] and no samples: shown as read, without an interval.
  std::vector<ExperimentRecord> records = {passBlock("q na POS: C", 0, 2.5, 1.5)};
  const std::string strSvg = seriesChartSvg(records, "odd.data");
  expectWellFormed(strSvg, "odd");
  EXPECT_TRUE(contains(strSvg, "share 1.5 [no interval] &#183; model 2.5 &#183; n = 0"));
}

}  // namespace

// A trainer scenario's block read back from the results file and drawn beside direct-pass
// blocks, which draw as they did.

#include <gtest/gtest.h>

#include <string>

#include "labreport/ResultsFile.h"
#include "labreport/ScenarioBlock.h"
#include "labreport/SeriesChart.h"
#include "report/ReportTestSupport.h"

namespace {

// A block as the scenario experiment writes it (keys in byte order), 10 samples.
const char* const kScenarioBlock =
    "Scenario: shot-on-goal\n"
    "valid samples 10\n"
    "key\tmax\tmin\tavg\n"
    "\"cycles\"\t 60\t4\t21.5\n"
    "\"outcome goal\"\t 1\t0\t0.3\n"
    "\"outcome goal high\"\t 0.603222\t0.603222\t0.603222\n"
    "\"outcome goal low\"\t 0.107789\t0.107789\t0.107789\n"
    "\"outcome saved\"\t 1\t0\t0.7\n"
    "\"success\"\t 1\t0\t0.3\n"
    "\"success high\"\t 0.603222\t0.603222\t0.603222\n"
    "\"success low\"\t 0.107789\t0.107789\t0.107789\n"
    "\n";

const char* const kPassBlock =
    "PD medio com 1 advers\xC3\xA1rio do Other na POS: C\n"
    "valid samples 100\n"
    "key\tmax\tmin\tavg\n"
    "\"Modelo\"\t 0.5\t0.5\t0.5\n"
    "\"Passe\"\t 1\t0\t0.61\n"
    "\n";

TEST(ScenarioBlock, ReadsSharesIntervalsAndCycles) {
  const ResultsFileContents contents = readResultsText(kScenarioBlock);
  ASSERT_TRUE(contents.ok()) << contents.errorText();
  const std::optional<ScenarioSummary> summary = readScenarioBlock(contents.records[0]);
  ASSERT_TRUE(summary.has_value());
  EXPECT_EQ("shot-on-goal", summary->strName);
  EXPECT_EQ(10, summary->iSamples);
  ASSERT_EQ(2u, summary->outcomes.size());
  EXPECT_EQ("goal", summary->outcomes[0].strLabel);
  EXPECT_DOUBLE_EQ(0.3, summary->outcomes[0].dShare);
  EXPECT_DOUBLE_EQ(0.107789, summary->outcomes[0].interval->dLow);  // the block's own bounds
  EXPECT_EQ("saved", summary->outcomes[1].strLabel);
  // Without bounds in the block, the interval comes from the share and the sample count.
  EXPECT_EQ(wilsonInterval(0.7, 10)->dHigh, summary->outcomes[1].interval->dHigh);
  EXPECT_DOUBLE_EQ(0.3, summary->success->dShare);
  EXPECT_DOUBLE_EQ(21.5, *summary->meanCycles);

  const ResultsFileContents pass = readResultsText(kPassBlock);
  ASSERT_TRUE(pass.ok());
  EXPECT_FALSE(readScenarioBlock(pass.records[0]).has_value());
  ExperimentRecord givenUp;
  givenUp.strTitle = "Scenario: x";
  givenUp.strGivenUpReason = "WARN: given up";
  EXPECT_FALSE(readScenarioBlock(givenUp).has_value());
}

TEST(ScenarioBlock, DrawsEachOutcomeAndLeavesDirectPassRowsAsTheyWere) {
  const ResultsFileContents passOnly = readResultsText(kPassBlock);
  const ResultsFileContents mixed = readResultsText(std::string(kScenarioBlock) + kPassBlock);
  const ResultsFileContents scenarios = readResultsText(kScenarioBlock);
  ASSERT_TRUE(mixed.ok() && passOnly.ok() && scenarios.ok());
  const std::string strPassOnly = seriesChartSvg(passOnly.records, "r.data");
  const std::string strMixed = seriesChartSvg(mixed.records, "r.data");
  const std::string strScenarios = seriesChartSvg(scenarios.records, "r.data");
  for (const std::string* svg : {&strMixed, &strScenarios}) {
    EXPECT_EQ("", xmlFault(*svg));
    for (const char* part :
         {">goal<", ">saved<", "share 0.3 [0.108, 0.603] &#183; n = 10 &#183; mean cycles 21.5",
          "share 0.7 [0.397, 0.892]"})
      EXPECT_NE(std::string::npos, svg->find(part)) << part;
  }
  // The pass row draws as alone, the scenario sorted after it; the pitch sketch stays.
  const std::string strPassRow = "share 0.61 [0.512, 0.700] &#183; model 0.5 &#183; n = 100";
  EXPECT_NE(std::string::npos, strPassOnly.find(strPassRow));
  EXPECT_NE(std::string::npos, strMixed.find(strPassRow));
  EXPECT_LT(strMixed.find(strPassRow), strMixed.find(">goal<"));
  EXPECT_NE(std::string::npos, strMixed.find("Direct-pass series"));
  EXPECT_NE(std::string::npos, strMixed.find("drawn at random per"));
  // A file of scenarios alone says so and draws no pass sketch.
  EXPECT_NE(std::string::npos, strScenarios.find("Trainer scenarios"));
  EXPECT_EQ(std::string::npos, strScenarios.find("drawn at random per"));
}

}  // namespace

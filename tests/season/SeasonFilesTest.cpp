// The season's two statistics files from its pairs: pair order, one line per match in each
// file and sidecar, and a match without a valid try marked invalid with its reason.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "season/SeasonFiles.h"

namespace {

const std::string kWin =
    "Other\tN\t5999\t5508\t0.1\t0.6\t0.2\t0\t0.05\t0.05\t0.4\t0.2\t0.4\t2\t1\t1";
const std::string kLoss =
    "Other\tN\t5999\t5508\t0.1\t0.6\t0.2\t0\t0.05\t0.05\t0.4\t0.2\t0.4\t0\t3\t-3";

MatchOutcome valid(const std::string& line, const char* record = nullptr) {
  MatchOutcome m;
  m.status = MatchStatus::kValid;
  m.strLine = line;
  if (record != nullptr) m.provenance = record;
  return m;
}

MatchOutcome failed(const std::string& line, const std::string& reason) {
  MatchOutcome m;
  m.status = MatchStatus::kFailed;
  m.strLine = line;
  m.strReason = reason;
  return m;
}

TEST(SeasonFiles, PairsInOrderAndEveryMatchOneLine) {
  const std::vector<PairOutcome> pairs = {
      {valid(kWin, "{\"a\":1}"), valid(kLoss, "{\"a\":2}"), valid(kLoss, "{\"b\":1}"),
       valid(kWin, "{\"b\":2}")},
      {failed("", "failed after 3 tries, the last: log cut short"),
       valid(kWin,
             "{\"kind\":\"statistics\",\"coach_version\":\"v1\",\"server_version\":null,"
             "\"server_params_hash\":\"d7ad\",\"player_types_hash\":\"ade2\",\"seed\":3}"),
       failed("half a line", "failed after 3 tries, the last: the coach exited with 1"),
       valid(kLoss)},
  };
  const ConfigurationTexts a = configurationTexts(pairs, 'A', "Other");
  EXPECT_EQ(kWin + "\n" + kLoss + "\n" + "Other\tN\t1\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\n" +
                kWin + "\n",
            a.strStatistics);
  EXPECT_EQ("valid\nvalid\ninvalid\tfailed after 3 tries, the last: log cut short\nvalid\n",
            a.strValidity);
  EXPECT_TRUE(a.bAnyProvenance);
  EXPECT_EQ(0u,
            a.strProvenance.find("{\"a\":1,\"server_params_hash\":\"\",\"player_types_hash\":\"\","
                                 "\"server_version\":\"\",\"coach_version\":\"\"}\n"));
  EXPECT_NE(std::string::npos, a.strProvenance.find("no provenance record: failed after 3 tries"));
  EXPECT_EQ(4, std::count(a.strProvenance.begin(), a.strProvenance.end(), '\n'));
  // A record the coach wrote keeps its fields and their order; an unknown version is a text.
  EXPECT_NE(std::string::npos,
            a.strProvenance.find(
                "\n{\"kind\":\"statistics\",\"coach_version\":\"v1\",\"server_version\":\"\","
                "\"server_params_hash\":\"d7ad\",\"player_types_hash\":\"ade2\",\"seed\":3}\n"))
      << a.strProvenance;

  const ConfigurationTexts b = configurationTexts(pairs, 'B', "Other");
  EXPECT_EQ(kLoss + "\n" + kWin + "\n" + "Other\tN\t1\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\n" +
                kLoss + "\n",
            b.strStatistics);
  EXPECT_EQ(
      "valid\nvalid\ninvalid\tfailed after 3 tries, the last: the coach exited with 1\nvalid\n",
      b.strValidity);

  // A valid verdict beside a line that is no statistics line is not counted.
  const ConfigurationTexts odd =
      configurationTexts({{valid("garbage"), valid(kWin), valid(kWin), valid(kWin)}}, 'A', "Other");
  EXPECT_EQ("invalid\tno statistics line\nvalid\n", odd.strValidity);
  EXPECT_FALSE(odd.bAnyProvenance);
}

}  // namespace

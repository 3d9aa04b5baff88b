/*
 * Turns one results record into a scenario summary. Only records titled with the scenario prefix
 * that were not given up are accepted. Their keys are sorted by name into outcome shares, the
 * success share and the mean cycle count.
 */
#include "labreport/ScenarioBlock.h"

const char* const SCENARIO_TITLE_PREFIX = "Scenario: ";

namespace {

const std::string OUTCOME_PREFIX = "outcome ";

bool endsWith(const std::string& text, const std::string& tail) {
  return text.size() >= tail.size() &&
         text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

ScenarioShare shareOf(const ExperimentRecord& record, const KeyStatistics& key,
                      const std::string& strLabel) {
  ScenarioShare share;
  share.strLabel = strLabel;
  share.dShare = key.dAverage;
  const KeyStatistics* low = record.find(key.strKey + " low");
  const KeyStatistics* high = record.find(key.strKey + " high");
  // Both bound rows are needed. If either is missing, the interval comes from wilsonInterval on
  // the mean and the block's valid sample count.
  if (low != nullptr && high != nullptr)
    share.interval = ShareInterval{low->dAverage, high->dAverage};
  else
    share.interval = wilsonInterval(key.dAverage, record.iValidSamples);
  return share;
}

}  // namespace

std::optional<ScenarioSummary> readScenarioBlock(const ExperimentRecord& record) {
  const std::string prefix = SCENARIO_TITLE_PREFIX;
  if (record.isGivenUp() || record.strTitle.compare(0, prefix.size(), prefix) != 0)
    return std::nullopt;
  ScenarioSummary summary;
  // Example: the title "Scenario: Corner" gives the name Corner.
  summary.strName = record.strTitle.substr(prefix.size());
  summary.iSamples = record.iValidSamples;
  for (const KeyStatistics& key : record.keys) {
    // Any key ending in " low" or " high" is treated as a bound, including one such as "outcome
    // low". Keys matching none of the forms below are ignored.
    if (endsWith(key.strKey, " low") || endsWith(key.strKey, " high")) continue;
    if (key.strKey.compare(0, OUTCOME_PREFIX.size(), OUTCOME_PREFIX) == 0)
      summary.outcomes.push_back(shareOf(record, key, key.strKey.substr(OUTCOME_PREFIX.size())));
    else if (key.strKey == "success")
      summary.success = shareOf(record, key, "success");
    else if (key.strKey == "cycles")
      summary.meanCycles = key.dAverage;
  }
  return summary;
}

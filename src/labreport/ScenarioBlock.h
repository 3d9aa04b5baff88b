#pragma once

#include <optional>
#include <string>
#include <vector>

#include "labreport/ResultsFile.h"
#include "labreport/WilsonInterval.h"

// A trainer scenario's block of the results file, read from its record. The block is one as
// every experiment writes (ResultsFile.h), titled "Scenario: NAME", with the rows
//   "outcome LABEL"                  1 for the samples that ended with LABEL, 0 for the others
//   "outcome LABEL low" / "... high" the bounds of that share's 95% Wilson interval (one value)
//   "success", "success low", "success high"   the same for the success labels together
//   "cycles"                         the observation cycle each sample ended in
extern const char* const SCENARIO_TITLE_PREFIX;  // "Scenario: "

struct ScenarioShare {
  std::string strLabel;  // the outcome's label, or "success"
  double dShare = 0;
  std::optional<ShareInterval> interval;  // as the block holds it, else from the share and n
};

struct ScenarioSummary {
  std::string strName;
  int iSamples = 0;
  std::vector<ScenarioShare> outcomes;  // in the block's (key) order
  std::optional<ScenarioShare> success;
  std::optional<double> meanCycles;
};

// The summary of a scenario's block; none for another block or one given up.
std::optional<ScenarioSummary> readScenarioBlock(const ExperimentRecord& record);

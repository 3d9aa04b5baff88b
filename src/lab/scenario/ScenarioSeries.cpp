/*
 * Reads every scenario file before touching the registry, and stops at the first file that fails
 * to read or reuses a name. Experiments are registered in a second pass, so a fault leaves the
 * registry as it was.
 */
#include "lab/scenario/ScenarioSeries.h"

#include <set>

#include "lab/StaticExperimentReader.h"
#include "lab/scenario/ScenarioExperiment.h"
#include "lab/scenario/ScenarioReader.h"

namespace scenario {

bool addScenarioExperiments(const std::vector<std::string>& files, StaticExperimentReader& registry,
                            WorldModel* wm, ActHandler* act, const std::string& strResultsFile,
                            const std::shared_ptr<bool>& freshRecords, std::ostream& err) {
  std::vector<Scenario> scenarios;
  std::set<std::string> names;
  for (const std::string& file : files) {
    ScenarioReadResult read = readScenarioFile(file);
    if (!read.ok()) {
      err << "(main) Scenario file " << read.errorText(file) << std::endl;
      return false;
    }
    // insert reports false for a name already seen, so the earlier file keeps the name and the
    // later one is reported.
    if (!names.insert(read.scenario->name).second) {
      err << "(main) Scenario file " << file << ": a second scenario named \""
          << read.scenario->name << "\" (scenario names must differ)" << std::endl;
      return false;
    }
    scenarios.push_back(std::move(*read.scenario));
  }
  // Runs only after every file has passed both checks.
  for (const Scenario& s : scenarios)
    registry.AddNamed(makeScenarioExperiment(s, wm, act, strResultsFile, freshRecords), s.name);
  return true;
}

}  // namespace scenario

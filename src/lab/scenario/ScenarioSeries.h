#pragma once

#include <memory>
#include <ostream>
#include <string>
#include <vector>

class ActHandler;
class StaticExperimentReader;
class WorldModel;

namespace scenario {

// Reads every scenario file (in the order given) and, only when all of them are sound and
// their names are distinct, adds one experiment per scenario to the registry, after what it
// already holds, each under its scenario's name (its series key). A fault is written to `err`
// in one line naming the file, the line and the reason ("(main) Scenario file F:L: what"), and
// the registry is left as it was. Returns whether the scenarios were added.
// freshRecords, shared by the experiments, says at their end whether the run started its results
// file anew (ScenarioExperiment).
bool addScenarioExperiments(const std::vector<std::string>& files, StaticExperimentReader& registry,
                            WorldModel* wm, ActHandler* act, const std::string& strResultsFile,
                            const std::shared_ptr<bool>& freshRecords, std::ostream& err);

}  // namespace scenario

#pragma once

#include <memory>
#include <string>

#include "lab/SimpleExperiment.h"
#include "lab/scenario/Scenario.h"
#include "lab/scenario/ScenarioSample.h"

class ActHandler;
class WorldModel;

namespace scenario {

// The title of a scenario's results block and its experiment's name: "Scenario: NAME".
std::string scenarioTitle(const std::string& strName);

// The file the per-sample records of a results file go to: RESULTS.samples.jsonl.
std::string samplesFileOf(const std::string& strResultsFile);

// The experiment of one scenario: its samples run by the laboratory's run loop (ScenarioSample).
// When the last sample is done, the result gains, for every outcome label and for "success",
// the bounds of the share's 95% Wilson interval as rows of one value each ("outcome LABEL low",
// "outcome LABEL high", "success low", "success high"), and the samples' records replace the
// scenario's earlier records in the samples file (written whole to a temporary file and renamed
// over it), so a scenario run again after an interruption is recorded once. With a fresh flag
// that is true when the records are written (the run started its results file anew), the
// earlier records of every scenario go, and the flag, shared by the run's scenarios, is cleared.
class ScenarioExperiment : public SimpleExperiment<ScenarioSample> {
 public:
  ScenarioExperiment(std::shared_ptr<ScenarioRun> run, std::string strSamplesFile,
                     std::shared_ptr<bool> freshRecords = nullptr);
  ~ScenarioExperiment() override = default;

  ExperimentResult Run() override;

  const ScenarioRun& run() const { return *mRun; }

 private:
  void writeRecords() const;

  std::shared_ptr<ScenarioRun> mRun;
  std::string mSamplesFile;
  std::shared_ptr<bool> mFreshRecords;
};

// The experiment of a scenario, over the world model and the command sender, recording its
// samples beside strResultsFile. Its random sequence is seeded with one draw of the program's
// sequence, made now: the experiments are built in series order at start-up, so a scenario
// draws the same positions whether the run holds the whole series or only it.
std::unique_ptr<ScenarioExperiment> makeScenarioExperiment(
    const Scenario& s, WorldModel* wm, ActHandler* act, const std::string& strResultsFile,
    std::shared_ptr<bool> freshRecords = nullptr);

}  // namespace scenario

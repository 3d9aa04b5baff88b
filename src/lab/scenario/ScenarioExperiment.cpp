/*
 * Runs one scenario as a SimpleExperiment whose samples are copies of a ScenarioSample prototype
 * sharing one ScenarioRun, which holds the scenario, the seed and the records the samples collect.
 * Run lets the base class run every sample, then adds Wilson interval rows for each outcome label
 * and for "success". It then calls writeRecords, which rewrites the samples file and keeps other
 * scenarios' lines unless the shared fresh flag is set. makeScenarioExperiment builds the
 * experiment, attaches the world model and the command sender, and seeds it from the program's
 * random sequence.
 */
#include "lab/scenario/ScenarioExperiment.h"

#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "lab/ProgressFile.h"
#include "labreport/WilsonInterval.h"

namespace scenario {

namespace {

// Whether a line of the samples file is a record of the scenario named strName.
bool isRecordOf(const std::string& line, const std::string& strName) {
  // Parsing is done without exceptions, so a line that is not a JSON object counts as some other
  // scenario's line and is kept rather than stopping the rewrite.
  const nlohmann::json record = nlohmann::json::parse(line, nullptr, false);
  if (record.is_discarded() || !record.is_object()) return false;
  const auto it = record.find("scenario");
  return it != record.end() && it->is_string() && it->get<std::string>() == strName;
}

void addInterval(ExperimentResult& r, const std::string& key, int nSamples) {
  // When no row has this key, the share stays 0 and the interval is computed as if no sample had
  // that outcome.
  double dShare = 0;
  for (const auto& [name, data] : r)
    if (name == key) dShare = data.average();
  const std::optional<ShareInterval> interval = wilsonInterval(dShare, nSamples);
  // When wilsonInterval gives no interval, no rows are added for this key.
  if (!interval) return;
  r.addStatistic(key + " low", interval->dLow);
  r.addStatistic(key + " high", interval->dHigh);
}

}  // namespace

std::string scenarioTitle(const std::string& strName) {
  return "Scenario: " + strName;
}

std::string samplesFileOf(const std::string& strResultsFile) {
  return strResultsFile + ".samples.jsonl";
}

ScenarioExperiment::ScenarioExperiment(std::shared_ptr<ScenarioRun> run, std::string strSamplesFile,
                                       std::shared_ptr<bool> freshRecords)
    : mRun(std::move(run)),
      mSamplesFile(std::move(strSamplesFile)),
      mFreshRecords(std::move(freshRecords)) {
  setName(scenarioTitle(mRun->scenario.name));
  setNrSamples(mRun->scenario.samples);
  setPrototype(ScenarioSample(mRun));
}

ExperimentResult ScenarioExperiment::Run() {
  ExperimentResult r = SimpleExperiment<ScenarioSample>::Run();
  // A result that tests false goes back as it is, with no rows added and no records written.
  if (!r) return r;
  if (!r.hasError()) {
    // A result with an error gets no interval rows, but its records are still written below.
    for (const std::string& label : mRun->scenario.labels())
      addInterval(r, "outcome " + label, r.getNumSamples());
    addInterval(r, "success", r.getNumSamples());
  }
  writeRecords();
  return r;
}

void ScenarioExperiment::writeRecords() const {
  std::string text;
  const bool bFresh = mFreshRecords != nullptr && *mFreshRecords;
  std::ifstream in(mSamplesFile);
  // While the fresh flag is set, the old file is not read, so every scenario's earlier records are
  // dropped. Otherwise, blank lines and this scenario's old records are dropped and the other
  // lines are kept in their order.
  for (std::string line; !bFresh && std::getline(in, line);)
    if (!line.empty() && !isRecordOf(line, mRun->scenario.name)) text += line + "\n";
  // The flag is cleared after the first write of the run, so the scenarios that follow keep the
  // records written before them.
  if (bFresh) *mFreshRecords = false;
  for (const std::string& record : mRun->records) text += record + "\n";
  if (!text.empty()) text.pop_back();  // the replacing write adds the last line end
  if (!writeProgressFile(mSamplesFile, text))
    std::cerr << "(ScenarioExperiment) Could not write the sample records of "
              << mRun->scenario.name << " to \"" << mSamplesFile << "\"" << std::endl;
}

std::unique_ptr<ScenarioExperiment> makeScenarioExperiment(const Scenario& s, WorldModel* wm,
                                                           ActHandler* act,
                                                           const std::string& strResultsFile,
                                                           std::shared_ptr<bool> freshRecords) {
  // The seed is drawn here, when the experiment is built, and not when it runs, so the order of
  // construction fixes each scenario's seed.
  const unsigned seed = static_cast<unsigned>(programRandom().next());
  auto experiment =
      std::make_unique<ScenarioExperiment>(std::make_shared<ScenarioRun>(s, seed),
                                           samplesFileOf(strResultsFile), std::move(freshRecords));
  experiment->setWorldModel(wm);
  experiment->setActHandler(act);
  return experiment;
}

}  // namespace scenario

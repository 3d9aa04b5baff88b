#pragma once

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "lab/ExperimentReader.h"
#include "lab/LabCheck.h"
#include "lab/SeriesKeys.h"

class ActHandler;
class Formations;
class WorldModel;
class StaticExperimentReader;

// An experiment-building function: builds any number of experiments over the world model and
// the command sender and hands them to the registry with Add.
using ExperimentBuilder = void (*)(StaticExperimentReader& reader, WorldModel* wm, ActHandler* act,
                                   Formations& formations);

// The process-wide registry of experiments. At start-up, on the main thread before any other
// thread runs: the building functions are registered (registerLaboratoryExperiments), Configure
// builds the experiments, and the coach's Load drains them, one Read at a time, into its
// laboratory manager. No locking.
class StaticExperimentReader : public ExperimentReader {
 public:
  // The registry of the process, created on first use and kept until the process ends.
  static StaticExperimentReader& Instance();

  // An empty registry of its own (the process uses Instance(); tests build their own).
  StaticExperimentReader() = default;
  // Destroys every experiment not read.
  ~StaticExperimentReader() override = default;
  StaticExperimentReader(const StaticExperimentReader&) = delete;
  StaticExperimentReader& operator=(const StaticExperimentReader&) = delete;

  // Appends a building function; it is not called now.
  void RegisterFunction(ExperimentBuilder f) { mFunctions.push_back(f); }
  // The registered functions in registration order.
  const std::vector<ExperimentBuilder>& Functions() const { return mFunctions; }

  // Calls every registered function in registration order, then prints how many experiments
  // the registry holds. An exception of a building function propagates.
  void Configure(WorldModel* wm, ActHandler* act, Formations& formations);

  // Takes ownership of a concrete experiment (the caller's pointer is emptied) and queues it
  // under the next letter of the registered series (the first one added is "A"). A null
  // pointer is a programming error.
  template <class ExperimentT>
  void Add(std::unique_ptr<ExperimentT>& experiment) {
    LAB_REQUIRE(experiment != nullptr, "StaticExperimentReader::Add");
    mExp.push_back({std::unique_ptr<IExperiment>(experiment.release()),
                    std::string(1, seriesLetter(mLettered++))});
  }
  // The same under a key of its own (a scenario's name), which takes no letter.
  template <class ExperimentT>
  void AddNamed(std::unique_ptr<ExperimentT> experiment, const std::string& strKey) {
    LAB_REQUIRE(experiment != nullptr, "StaticExperimentReader::AddNamed");
    mExp.push_back({std::unique_ptr<IExperiment>(experiment.release()), strKey});
  }
  template <class ExperimentT>
  void Add(std::unique_ptr<ExperimentT>&& experiment) {
    Add(experiment);
  }

  // The front experiment, removed; reading an empty registry is a programming error.
  std::unique_ptr<IExperiment> Read() override;
  // The keys of the experiments not read yet, front first.
  std::vector<std::string> Keys() const {
    std::vector<std::string> keys;
    for (const SeriesExperiment& entry : mExp) keys.push_back(entry.key);
    return keys;
  }
  // The front experiment with its key.
  SeriesExperiment ReadKeyed() override;
  explicit operator bool() const override { return !mExp.empty(); }

 private:
  static StaticExperimentReader* mInstance;

  std::vector<ExperimentBuilder> mFunctions;
  std::deque<SeriesExperiment> mExp;
  int mLettered = 0;
};

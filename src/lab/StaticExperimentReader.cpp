/*
 * Holds the process-wide registry, runs the building functions that fill it, and hands out its
 * experiments front first.
 */
#include "lab/StaticExperimentReader.h"

#include <iostream>

StaticExperimentReader* StaticExperimentReader::mInstance = nullptr;

StaticExperimentReader& StaticExperimentReader::Instance() {
  // Never destroyed: experiments may still be read while the process shuts down.
  if (mInstance == nullptr) mInstance = new StaticExperimentReader();
  return *mInstance;
}

void StaticExperimentReader::Configure(WorldModel* wm, ActHandler* act, Formations& formations) {
  // Each builder gets this registry and calls Add on it, so experiments join mExp in builder order
  // and their letters follow that order.
  for (ExperimentBuilder f : mFunctions) f(*this, wm, act, formations);
  std::cout << "Experiment Loader retrieved " << mExp.size() << " experiments " << std::endl;
}

std::unique_ptr<IExperiment> StaticExperimentReader::Read() {
  LAB_REQUIRE(!mExp.empty(), "StaticExperimentReader::Read");
  return ReadKeyed().experiment;
}

SeriesExperiment StaticExperimentReader::ReadKeyed() {
  LAB_REQUIRE(!mExp.empty(), "StaticExperimentReader::Read");
  SeriesExperiment front = std::move(mExp.front());
  mExp.pop_front();
  return front;
}

#pragma once

#include <string>

#include "lab/ExperimentResult.h"

// What every experiment offers the laboratory manager. An experiment is always destroyed
// through this interface.
class IExperiment {
 public:
  virtual ~IExperiment() = default;
  // Advances the experiment by one cycle: an empty result while it runs, the final result
  // (all samples done, or given up with an error) when it has ended.
  virtual ExperimentResult Run() = 0;
  virtual int getNrSamples() const = 0;
  virtual void setNrSamples(int n) = 0;
  // Used in messages and as the title of the result.
  virtual std::string getName() const = 0;
};

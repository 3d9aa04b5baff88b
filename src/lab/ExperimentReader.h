#pragma once

#include <memory>

#include "lab/IExperiment.h"

// A source of experiments.
class ExperimentReader {
 public:
  virtual ~ExperimentReader() = default;
  // Removes the next experiment from the source; the caller owns it.
  virtual std::unique_ptr<IExperiment> Read() = 0;
  // True while the source still holds experiments.
  virtual explicit operator bool() const = 0;
};

#pragma once

#include <memory>
#include <string>

#include "lab/IExperiment.h"

// An experiment with the key that names it in its series (SeriesKeys.h): its letter, or a
// scenario's name. An empty key: the reader does not know it, and the one who loads the
// experiment gives it the letter of its place in the loading order.
struct SeriesExperiment {
  std::unique_ptr<IExperiment> experiment;
  std::string key;
};

// A source of experiments.
class ExperimentReader {
 public:
  virtual ~ExperimentReader() = default;
  // Removes the next experiment from the source; the caller owns it.
  virtual std::unique_ptr<IExperiment> Read() = 0;
  // The same, with the experiment's series key; a reader that keeps no keys hands it on
  // without one.
  virtual SeriesExperiment ReadKeyed() { return {Read(), std::string()}; }
  // True while the source still holds experiments.
  virtual explicit operator bool() const = 0;
};

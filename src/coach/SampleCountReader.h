#pragma once

#include <memory>

#include "lab/ExperimentReader.h"
#include "lab/IExperiment.h"

// Hands on the experiments of another reader, each set to run a given number of samples, so
// that the command line's sample count reaches every experiment that is loaded.
class SampleCountReader : public ExperimentReader {
 public:
  SampleCountReader(ExperimentReader& source, int iNrSamples)
      : mSource(source), mNrSamples(iNrSamples) {}

  std::unique_ptr<IExperiment> Read() override {
    std::unique_ptr<IExperiment> experiment = mSource.Read();
    if (experiment) experiment->setNrSamples(mNrSamples);
    return experiment;
  }
  explicit operator bool() const override { return static_cast<bool>(mSource); }

 private:
  ExperimentReader& mSource;
  int mNrSamples;
};

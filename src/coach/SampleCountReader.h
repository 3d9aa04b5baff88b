#pragma once

#include <memory>
#include <optional>

#include "lab/ExperimentReader.h"
#include "lab/IExperiment.h"

// Hands on the experiments of another reader, with their keys. With a sample count (the command
// line's -n), each is set to run that many samples; without one, each keeps the count it was built
// with.
class SampleCountReader : public ExperimentReader {
 public:
  SampleCountReader(ExperimentReader& source, std::optional<int> iNrSamples)
      : mSource(source), mNrSamples(iNrSamples) {}

  std::unique_ptr<IExperiment> Read() override {
    std::unique_ptr<IExperiment> experiment = mSource.Read();
    if (experiment && mNrSamples) experiment->setNrSamples(*mNrSamples);
    return experiment;
  }
  SeriesExperiment ReadKeyed() override {
    SeriesExperiment entry = mSource.ReadKeyed();
    if (entry.experiment && mNrSamples) entry.experiment->setNrSamples(*mNrSamples);
    return entry;
  }
  explicit operator bool() const override { return static_cast<bool>(mSource); }

 private:
  ExperimentReader& mSource;
  std::optional<int> mNrSamples;
};

#pragma once

#include <string>
#include <vector>

#include "lab/ProgressFile.h"

// What the entry point hands the coach about the laboratory: the progress file, what of the
// series is finished already (as the progress file said), the results file, and, for a run of
// a part of the series (-x), the keys of the whole series in series order (empty: the run
// holds the whole series). The keys of the run's own experiments travel with them.
class LabInformation {
 public:
  const std::string& ProgressFilename() const { return mProgressFilename; }
  void ProgressFilename(const std::string& s) { mProgressFilename = s; }
  const SeriesProgress& progress() const { return mProgress; }
  void progress(const SeriesProgress& p) { mProgress = p; }
  const std::string& OutputFilename() const { return mOutputFilename; }
  void OutputFilename(const std::string& s) { mOutputFilename = s; }
  const std::vector<std::string>& SeriesKeys() const { return mSeriesKeys; }
  void SeriesKeys(const std::vector<std::string>& keys) { mSeriesKeys = keys; }

 private:
  std::string mProgressFilename;
  SeriesProgress mProgress;
  std::string mOutputFilename;
  std::vector<std::string> mSeriesKeys;
};

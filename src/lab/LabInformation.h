#pragma once

#include <string>
#include <vector>

#include "lab/ProgressFile.h"

// What the entry point hands the coach about the laboratory: the progress file, what of the
// series is finished already (as the progress file said), the results file, and, for a run of
// a part of the series (-x), the series positions of its experiments and the series' length
// (empty and 0: the run holds the whole series).
class LabInformation {
 public:
  const std::string& ProgressFilename() const { return mProgressFilename; }
  void ProgressFilename(const std::string& s) { mProgressFilename = s; }
  const SeriesProgress& progress() const { return mProgress; }
  void progress(const SeriesProgress& p) { mProgress = p; }
  const std::string& OutputFilename() const { return mOutputFilename; }
  void OutputFilename(const std::string& s) { mOutputFilename = s; }
  const std::vector<int>& SeriesPositions() const { return mSeriesPositions; }
  int SeriesLength() const { return mSeriesLength; }
  void SeriesPart(const std::vector<int>& positions, int iSeriesLength) {
    mSeriesPositions = positions;
    mSeriesLength = iSeriesLength;
  }

 private:
  std::string mProgressFilename;
  SeriesProgress mProgress;
  std::string mOutputFilename;
  std::vector<int> mSeriesPositions;
  int mSeriesLength = 0;
};

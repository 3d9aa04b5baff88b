#pragma once

#include <string>

// What the entry point hands the coach about the laboratory: the progress file, the number of
// experiments of the series already finished, and the results file.
class LabInformation {
 public:
  const std::string& ProgressFilename() const { return mProgressFilename; }
  void ProgressFilename(const std::string& s) { mProgressFilename = s; }
  int progress() const { return mProgress; }
  void progress(int i) { mProgress = i; }
  const std::string& OutputFilename() const { return mOutputFilename; }
  void OutputFilename(const std::string& s) { mOutputFilename = s; }

 private:
  std::string mProgressFilename;
  int mProgress = 0;
  std::string mOutputFilename;
};

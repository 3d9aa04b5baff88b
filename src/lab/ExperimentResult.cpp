/*
 * Collects each sample's named values, gathers them per key across samples, and reduces each key's
 * list to its largest, smallest and mean value.
 */
#include "lab/ExperimentResult.h"

#include <algorithm>
#include <numeric>

SampleResult& SampleResult::operator()(const std::string& key, double value) {
  mDoubleMap.emplace(key, value);  // an existing key keeps its value
  return *this;
}

SampleResult& SampleResult::operator()(const std::string& key, int value) {
  return (*this)(key, static_cast<double>(value));
}

double ExperimentData::max() const {
  return mValues.empty() ? 0 : *std::max_element(mValues.begin(), mValues.end());
}

double ExperimentData::min() const {
  return mValues.empty() ? 0 : *std::min_element(mValues.begin(), mValues.end());
}

double ExperimentData::average() const {
  if (mValues.empty()) return 0;
  // The 0.0 start keeps the sum in double: values 1, 2 and 4 sum to 7.0 and divide by 3, giving
  // about 2.33.
  return std::accumulate(mValues.begin(), mValues.end(), 0.0) / mValues.size();
}

ExperimentResult& ExperimentResult::operator+=(const SampleResult& s) {
  for (const auto& [key, value] : s) mResults[key].push_back(value);
  ++mNumSamples;
  return *this;
}

void ExperimentResult::clear() {
  mResults.clear();
  mNumSamples = 0;
}

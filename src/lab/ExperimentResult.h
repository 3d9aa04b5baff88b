#pragma once

#include <map>
#include <string>
#include <vector>

// The named numbers one completed sample reports. A key keeps the first value given to it, so
// the pairs of a sample can be added as one chain: r("Passe", 1)("Modelo", 0.5).
class SampleResult {
 public:
  using Map = std::map<std::string, double>;

  SampleResult& operator()(const std::string& key, double value);
  SampleResult& operator()(const std::string& key, int value);

  Map::const_iterator begin() const { return mDoubleMap.begin(); }
  Map::const_iterator end() const { return mDoubleMap.end(); }

 private:
  Map mDoubleMap;  // keys in byte order
};

// Every value of one key, in the order the samples reported them.
class ExperimentData {
 public:
  void push_back(double d) { mValues.push_back(d); }
  // 0 for an empty list.
  double max() const;
  double min() const;
  // sum / count; 0 for an empty list.
  double average() const;

  std::vector<double>::const_iterator begin() const { return mValues.begin(); }
  std::vector<double>::const_iterator end() const { return mValues.end(); }
  void clear() { mValues.clear(); }

 private:
  std::vector<double> mValues;
};

// An experiment's result: the values of all its completed samples per key, or the reason it
// was given up. It tests true once there is something to write (an error or a key), which is
// how the laboratory manager tells a finished experiment from a running one.
class ExperimentResult {
 public:
  using Map = std::map<std::string, ExperimentData>;

  // Appends every value of the sample to its key's list and counts the sample.
  ExperimentResult& operator+=(const SampleResult& s);

  // A row computed over the whole experiment (an interval bound, say): one value under its
  // own key, which counts no sample. A key already present keeps its values and gets this one.
  void addStatistic(const std::string& key, double value) { mResults[key].push_back(value); }

  const std::string& Title() const { return mTitle; }
  void Title(const std::string& title) { mTitle = title; }

  void setError(const std::string& error) { mErrorMessage = error; }
  const std::string& getError() const { return mErrorMessage; }
  bool hasError() const { return !mErrorMessage.empty(); }

  int getNumSamples() const { return mNumSamples; }

  Map::const_iterator begin() const { return mResults.begin(); }
  Map::const_iterator end() const { return mResults.end(); }
  bool empty() const { return mResults.empty(); }
  // Drops every key and the sample count; title and error stay.
  void clear();

  explicit operator bool() const { return hasError() || !empty(); }

 private:
  std::string mTitle;
  std::string mErrorMessage;
  Map mResults;  // keys in byte order
  int mNumSamples = 0;
};

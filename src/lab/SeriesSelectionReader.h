#pragma once

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "lab/ExperimentReader.h"
#include "lab/SeriesKeys.h"

// Hands on only the chosen experiments of a series, each with its key. The source's keys are
// taken as they come (an experiment without one takes the letter of its position), so a letter
// or a scenario's name travels with its experiment from the registry on. An experiment is
// handed on when its key is among the chosen ones, in the source's order whatever the order
// (or repetition) of the chosen keys. The others are read from the source and destroyed at
// once, so they never reach the run. The source has built the whole series before, so every
// draw its building functions make is as in a whole run, and an experiment run alone gets the
// same placement as in the series.
class SeriesSelectionReader : public ExperimentReader {
 public:
  // Reads the whole source now; strSelection as selectionKeys reads it ("ACE",
  // "AC,shot-on-goal").
  SeriesSelectionReader(ExperimentReader& source, const std::string& strSelection);
  SeriesSelectionReader(ExperimentReader& source, const std::vector<std::string>& chosenKeys);

  // The chosen letters that name no experiment of the source, in the order given.
  const std::string& UnknownLetters() const { return mUnknownLetters; }
  // Every chosen key that names no experiment of the source (letters and names), in order.
  const std::vector<std::string>& UnknownKeys() const { return mUnknownKeys; }
  // The letters of the whole series, "A" up to the last one ("ABCDEFGHI" for nine).
  std::string SeriesLetters() const;
  // The keys of the whole series, in series order.
  const std::vector<std::string>& SeriesKeys() const { return mSeriesKeys; }
  int SeriesLength() const { return static_cast<int>(mSeriesKeys.size()); }
  // The series positions and keys of the chosen experiments, in the order Read hands them on.
  const std::vector<int>& ChosenPositions() const { return mPositions; }
  std::vector<std::string> ChosenKeys() const;

  std::unique_ptr<IExperiment> Read() override;
  SeriesExperiment ReadKeyed() override;
  explicit operator bool() const override { return !mChosen.empty(); }

 private:
  std::deque<SeriesExperiment> mChosen;
  std::vector<int> mPositions;
  std::vector<std::string> mSeriesKeys;
  std::vector<std::string> mUnknownKeys;
  std::string mUnknownLetters;
};

#pragma once

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "lab/ExperimentReader.h"

// The letter of the experiment at `iPosition` (0 first) of a series: 'A' + iPosition.
char seriesLetter(int iPosition);

// Hands on only the chosen experiments of a series. The experiment at position k of the source
// carries the letter seriesLetter(k); it is handed on when its letter is among the chosen ones,
// in the source's order whatever the order (or repetition) of the letters. The others are read
// from the source and destroyed at once, so they never reach the run. The source has built the
// whole series before, so every draw its building functions make is as in a whole run, and an
// experiment run alone gets the same placement as in the series.
class SeriesSelectionReader : public ExperimentReader {
 public:
  // Reads the whole source now.
  SeriesSelectionReader(ExperimentReader& source, const std::string& strLetters);

  // The chosen letters that name no experiment of the source, in the order given.
  const std::string& UnknownLetters() const { return mUnknownLetters; }
  // The letters of the whole series, "A" up to the last one ("ABCDEFGHI" for nine).
  std::string SeriesLetters() const;
  int SeriesLength() const { return mSeriesLength; }
  // The series positions of the chosen experiments, in the order Read hands them on.
  const std::vector<int>& ChosenPositions() const { return mPositions; }

  std::unique_ptr<IExperiment> Read() override;
  explicit operator bool() const override { return !mChosen.empty(); }

 private:
  std::deque<std::unique_ptr<IExperiment>> mChosen;
  std::vector<int> mPositions;
  std::string mUnknownLetters;
  int mSeriesLength = 0;
};

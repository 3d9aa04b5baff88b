#pragma once

#include <iosfwd>
#include <set>
#include <string>
#include <vector>

// The laboratory's progress file: which experiments of the series are finished, so that an
// interrupted series resumes where it stopped, whatever part of the series (-x) each run ran.
//
// Written as one word and a line end: the keys of the finished experiments in series order
// (SeriesKeys.h: "ABD", the first, second and fourth experiments, the letter of the experiment at
// position k being 'A' + k; scenarios by name, after a comma: "ABD,shot-on-goal"), or "0" when
// none is, and again "0" once every experiment of the series is, so that the next run starts a
// new series. Read in that form and in the older ones: letters alone, and a count of the
// experiments finished from the first on ("3" is "ABC"), which whole-series runs wrote.

// What a progress file says is finished, by series position (0 first).
class SeriesProgress {
 public:
  // Nothing finished.
  SeriesProgress() = default;
  // The first nFirst experiments finished (the older form; nothing for nFirst <= 0). A count
  // converts, as the older form reads.
  SeriesProgress(int nFirst) : mFirst(nFirst > 0 ? nFirst : 0) {}  // NOLINT(runtime/explicit)

  // The progress the letters name; false (and nothing finished) unless the text is made of
  // capital letters only.
  static bool fromLetters(const std::string& strLetters, SeriesProgress* pProgress);
  // The progress a written word names: letters, names and comma-separated lists of either
  // ("ABD,shot-on-goal"); false (and nothing finished) for anything else, a count among them.
  static bool fromKeys(const std::string& strWord, SeriesProgress* pProgress);

  bool isFinished(int iPosition) const;
  void setFinished(int iPosition);
  // The same by key: a letter key by its position, a name by itself.
  bool isFinished(const std::string& strKey) const;
  void setFinished(const std::string& strKey);
  bool empty() const { return mFirst == 0 && mPositions.empty() && mNames.empty(); }
  // The count of the older form (0 when the progress was given by letters).
  int firstCount() const { return mFirst; }
  // The finished positions from iFrom on, which no series of iFrom experiments has.
  std::set<int> positionsFrom(int iFrom) const;

  // The file's word for a series of nExperiments: the finished letters, or "0" when none or
  // every one of them is finished.
  std::string text(int nExperiments) const;
  // The same for a series of these keys, in series order.
  std::string text(const std::vector<std::string>& seriesKeys) const;
  // The finished names (keys that are not letters).
  const std::set<std::string>& names() const { return mNames; }
  // Every finished key outside `keys` (letters A to Z, then names), in that order. An older count
  // is taken as outside only when `keys` hold no letter (it counts the lettered series).
  std::vector<std::string> keysOutside(const std::vector<std::string>& keys) const;
  // The same progress without the keys of `keys`.
  SeriesProgress without(const std::vector<std::string>& keys) const;

 private:
  int mFirst = 0;
  std::set<int> mPositions;
  std::set<std::string> mNames;
};

// Reads the progress file at start-up and reports on the standard output what it found. A
// missing file, an empty one or one that does not start with a number or letters give nothing
// finished; so does a negative number, with a line saying so.
SeriesProgress retrieve_experiment_progress(const std::string& filename);

// The finished positions of a series of nExperiments that `saved` names. A count beyond the
// series, or letters the series does not have, are reported in one line on `out` (a count
// beyond the series finishes all of it; unknown letters are left out).
std::set<int> resolveSavedProgress(const SeriesProgress& saved, int nExperiments,
                                   std::ostream& out);
// The same for a series of these keys: the finished keys, with one line on `out` for a count
// beyond the series' letters and one for keys (letters or names) the series does not have,
// which the manager keeps in the file for the runs that have them.
std::set<std::string> resolveSavedProgress(const SeriesProgress& saved,
                                           const std::vector<std::string>& seriesKeys,
                                           std::ostream& out);

// A saved progress that names every experiment of the series finished (an older count of the
// whole series or more, or every key) would leave every later run with nothing to do: the
// series starts anew, as a progress of 0 does, and says so in one line on `out` (naming the
// progress file). Returns the progress to run with: `saved` without the series' keys then (what
// it names outside the series stays, for the runs of other series in the same folder), `saved`
// otherwise. A part of
// the series (-x) whose experiments are all finished while others are not keeps the progress,
// so that no finished experiment of the series is run twice.
SeriesProgress startAnewWhenComplete(const SeriesProgress& saved,
                                     const std::vector<std::string>& seriesKeys,
                                     const std::string& strProgressFile, std::ostream& out);

// Replaces the progress file with `text` and a line end: written to a temporary file in the
// same folder, forced to the disk and renamed over the old file, so a reader (or a kill) sees
// either the old content or the new one, never a part. False, with the old file untouched,
// when any step fails.
bool writeProgressFile(const std::string& filename, const std::string& text);

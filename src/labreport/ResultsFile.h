#pragma once

#include <string>
#include <vector>

// The laboratory's results file, read back: one record per experiment block, in file order.
//
// A block as the trainer writes it:
//   TITLE
//   valid samples N
//   key<TAB>max<TAB>min<TAB>avg
//   "KEY"<TAB> MAX<TAB>MIN<TAB>AVG        (one row per key)
//   (an empty line)
// A given-up experiment is the single line TITLE<TAB>REASON, with no empty line after it.

// One row of a block: the statistics of one key over the experiment's samples.
struct KeyStatistics {
  std::string strKey;
  double dMax = 0;
  double dMin = 0;
  double dAverage = 0;
};

struct ExperimentRecord {
  std::string strTitle;
  std::string strGivenUpReason;  // empty unless the experiment was given up
  int iValidSamples = 0;
  std::vector<KeyStatistics> keys;  // in file order
  int iTitleLine = 0;               // line number of the title, counted from 1

  bool isGivenUp() const { return !strGivenUpReason.empty(); }
  // The row of a key, or null when the block has no such key.
  const KeyStatistics* find(const std::string& strKey) const;
};

// The outcome of reading: the records, or the first fault with its line number.
struct ResultsFileContents {
  std::vector<ExperimentRecord> records;
  int iErrorLine = 0;    // 0 when the text was read whole
  std::string strError;  // what was expected there, e.g. "expected \"valid samples N\", ..."

  bool ok() const { return iErrorLine == 0; }
  // "line 7: expected ..." (empty when ok).
  std::string errorText() const;
};

// Reads the whole text of a results file. Strict about the writer's format; the one slack is
// that the last block may lack its closing empty line (and the last line its line end).
ResultsFileContents readResultsText(const std::string& strText);

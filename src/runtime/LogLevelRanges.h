#pragma once

#include <map>
#include <ostream>

// The enabled log levels, kept as disjoint ranges so that a wide range given on the command line
// (-l 1..2000000000) costs one entry, not one per level.
class LogLevelRanges {
 public:
  // Enables every level from iMin to iMax; nothing when iMin > iMax.
  void add(int iMin, int iMax);
  bool contains(int iLevel) const;
  // Every enabled level in increasing order, each followed by a blank.
  void writeEach(std::ostream& os) const;

 private:
  // First level of a range -> last level of it; ranges neither overlap nor touch.
  std::map<int, int> mRanges;
};

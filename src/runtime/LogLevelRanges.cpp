#include "runtime/LogLevelRanges.h"

#include <algorithm>

void LogLevelRanges::add(int iMin, int iMax) {
  if (iMin > iMax) return;
  long long lo = iMin;
  long long hi = iMax;
  // Absorb a range that starts before lo and reaches lo (or the level just below it).
  auto it = mRanges.upper_bound(iMin);
  if (it != mRanges.begin()) {
    auto before = std::prev(it);
    if (static_cast<long long>(before->second) + 1 >= lo) {
      lo = before->first;
      hi = std::max<long long>(hi, before->second);
      it = mRanges.erase(before);
    }
  }
  // Absorb every range that starts inside [lo, hi + 1].
  while (it != mRanges.end() && static_cast<long long>(it->first) <= hi + 1) {
    hi = std::max<long long>(hi, it->second);
    it = mRanges.erase(it);
  }
  mRanges.emplace(static_cast<int>(lo), static_cast<int>(hi));
}

bool LogLevelRanges::contains(int iLevel) const {
  auto it = mRanges.upper_bound(iLevel);
  if (it == mRanges.begin()) return false;
  return iLevel <= std::prev(it)->second;
}

void LogLevelRanges::writeEach(std::ostream& os) const {
  for (const auto& range : mRanges) {
    for (long long l = range.first; l <= range.second; ++l) os << l << " ";
  }
}

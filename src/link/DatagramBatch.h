#pragma once

#include <cstddef>

#include "link/DatagramSize.h"

// Texts waiting to leave as datagrams, in the order they were added: each stored with its
// terminating zero, which travels with it. The room is fixed (no allocation while a cycle's
// commands are gathered); a text that no longer fits is refused and the caller sends what is
// held first.
class DatagramBatch {
 public:
  static constexpr int kMaxDatagrams = 32;
  static constexpr std::size_t kRoom = kMaxDatagramSize;

  // False, and nothing stored, when the text (with its zero) does not fit beside what is held.
  bool add(const char* text);
  void clear();
  bool empty() const { return mCount == 0; }
  int size() const { return mCount; }
  // The i-th text (0 <= i < size()) and its length with the terminating zero.
  const char* text(int i) const { return mBytes + mStart[i]; }
  std::size_t length(int i) const { return mLength[i]; }

 private:
  char mBytes[kRoom];
  std::size_t mStart[kMaxDatagrams];
  std::size_t mLength[kMaxDatagrams];
  std::size_t mUsed = 0;
  int mCount = 0;
};

/*
 * Packs texts end to end into one fixed buffer, recording each text's start and its length with
 * the zero.
 */
#include "link/DatagramBatch.h"

#include <cstring>

bool DatagramBatch::add(const char* text) {
  const std::size_t len = std::strlen(text) + 1;
  // Comparing with the room left, rather than adding to mUsed, cannot overflow.
  if (mCount == kMaxDatagrams || len > kRoom - mUsed) return false;
  std::memcpy(mBytes + mUsed, text, len);
  mStart[mCount] = mUsed;
  mLength[mCount] = len;
  mUsed += len;
  ++mCount;
  return true;
}

void DatagramBatch::clear() {
  mUsed = 0;
  mCount = 0;
}

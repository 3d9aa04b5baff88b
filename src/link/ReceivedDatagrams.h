#pragma once

#include <memory>

#include "link/DatagramSize.h"

// The datagrams one receive took from the socket, in arrival order: each a zero-terminated text
// of at most kMaxDatagramSize bytes, in a buffer one byte larger, so that a datagram that
// exceeds the limit (cut to it) can be told from one that fills it. The buffers are allocated
// once, at construction.
class ReceivedDatagrams {
 public:
  static constexpr int kMaxDatagrams = 16;
  static constexpr int kBufferSize = kMaxDatagramSize + 1;

  ReceivedDatagrams() : mBuffers(new char[kMaxDatagrams * kBufferSize]) { clear(); }

  int size() const { return mCount; }
  char* text(int i) { return buffer(mSlots[i]); }

  // For Connection: the buffer of a slot; a slot kept as the next text; no text.
  char* buffer(int iSlot) { return mBuffers.get() + iSlot * kBufferSize; }
  void keep(int iSlot) { mSlots[mCount++] = iSlot; }
  void clear() { mCount = 0; }

 private:
  std::unique_ptr<char[]> mBuffers;
  int mSlots[kMaxDatagrams];
  int mCount = 0;
};

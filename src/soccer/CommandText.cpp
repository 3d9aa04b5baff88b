/*
 * Writes text and numbers into a caller's fixed buffer. Every append goes through append, which
 * copies what fits, cuts the rest, clears mWhole and leaves the buffer terminated.
 */
#include "soccer/CommandText.h"

#include <charconv>
#include <cstring>

CommandText::CommandText(char* buffer, std::size_t iSize) : mBuffer(buffer), mSize(iSize) {
  mBuffer[0] = '\0';
}

void CommandText::append(const char* str, std::size_t iLength) {
  // Room left, one byte kept for the terminator: with size 8 and length 5, appending "abcd" copies
  // "ab", reaches length 7 and marks the text cut.
  const std::size_t iRoom = mSize - 1 - mLength;
  if (iLength > iRoom) {
    iLength = iRoom;
    mWhole = false;
  }
  std::memcpy(mBuffer + mLength, str, iLength);
  mLength += iLength;
  mBuffer[mLength] = '\0';
}

CommandText& CommandText::text(const char* str) {
  append(str, std::strlen(str));
  return *this;
}

CommandText& CommandText::integer(int i) {
  char digits[16];
  const std::to_chars_result r = std::to_chars(digits, digits + sizeof(digits), i);
  append(digits, static_cast<std::size_t>(r.ptr - digits));
  return *this;
}

CommandText& CommandText::fixed(double d) {
  // The largest double in fixed notation takes 309 digits before the point.
  char digits[330];
  const std::to_chars_result r =
      std::to_chars(digits, digits + sizeof(digits), d, std::chars_format::fixed, 6);
  append(digits, static_cast<std::size_t>(r.ptr - digits));
  return *this;
}

#pragma once

#include <cstddef>

// Builds a command text in a caller's buffer without printf, for the commands built every
// cycle. Each append writes what snprintf would write for the same conversion ("%s", "%d",
// "%f"): the numbers through std::to_chars, which gives the same digits as printf in the C
// locale. A text longer than the buffer is cut, as snprintf cuts it, and the buffer always
// holds a terminated text.
class CommandText {
 public:
  // iSize >= 1: the buffer's size, terminating zero included.
  CommandText(char* buffer, std::size_t iSize);

  CommandText& text(const char* str);
  CommandText& integer(int i);
  // Fixed notation with six decimals, as "%f".
  CommandText& fixed(double d);

  // Whether everything appended fitted.
  bool whole() const { return mWhole; }
  std::size_t length() const { return mLength; }

 private:
  void append(const char* str, std::size_t iLength);

  char* mBuffer;
  std::size_t mSize;
  std::size_t mLength = 0;
  bool mWhole = true;
};

#pragma once

#include <cstddef>
#include <cstring>

// Copies at most iSize - 1 characters of strSource (null: none) into strDest and terminates it:
// a text kept in a fixed buffer, cut to fit and never read beyond the buffer's end.
inline void copyBounded(char* strDest, std::size_t iSize, const char* strSource) {
  std::size_t iLength = strSource != nullptr ? strnlen(strSource, iSize - 1) : 0;
  if (iLength > 0) std::memcpy(strDest, strSource, iLength);
  strDest[iLength] = '\0';
}

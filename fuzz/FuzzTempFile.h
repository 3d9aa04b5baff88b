#pragma once
// For targets whose input is a file: the fuzz input is written whole to one scratch file of
// this process, which the reader under test then opens by name.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

namespace fuzzsupport {

inline const std::string& scratchFile(const char* strSuffix) {
  static const std::string path =
      "/tmp/coach-fuzz-" + std::to_string(getpid()) + std::string(strSuffix);
  return path;
}

// False when the file cannot be written (the input is then skipped).
inline bool writeScratchFile(const std::string& path, const std::uint8_t* data, std::size_t size) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) return false;
  bool bWritten = size == 0 || std::fwrite(data, 1, size, f) == size;  // data may be null then
  return std::fclose(f) == 0 && bWritten;
}

}  // namespace fuzzsupport

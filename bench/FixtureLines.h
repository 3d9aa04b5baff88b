#pragma once
// Recorded server texts for the benchmarks, read from tests/fixtures.
#include <fstream>
#include <string>

// The first line of the fixture file that begins with `head`; empty when there is none.
inline std::string firstFixtureLine(const char* strFile, const std::string& strHead) {
  std::ifstream in(std::string(BENCH_FIXTURE_DIR) + "/" + strFile);
  for (std::string strLine; std::getline(in, strLine);) {
    if (strLine.compare(0, strHead.size(), strHead) == 0) return strLine;
  }
  return std::string();
}

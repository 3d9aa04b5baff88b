#pragma once
// Recorded server texts in tests/fixtures (TEST_FIXTURE_DIR), for the tests and the benchmarks.
#include <fstream>
#include <string>
#include <vector>

// The lines of a recorded server transcript in tests/fixtures that begin with `head`.
inline std::vector<std::string> transcriptLines(const std::string& file, const std::string& head) {
  std::ifstream in(std::string(TEST_FIXTURE_DIR) + "/" + file);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);)
    if (line.compare(0, head.size(), head) == 0) lines.push_back(line);
  return lines;
}

// The first line of the transcript that begins with `head`; empty when there is none.
inline std::string firstTranscriptLine(const std::string& file, const std::string& head) {
  std::ifstream in(std::string(TEST_FIXTURE_DIR) + "/" + file);
  for (std::string line; std::getline(in, line);)
    if (line.compare(0, head.size(), head) == 0) return line;
  return std::string();
}

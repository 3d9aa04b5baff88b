#pragma once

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

#pragma once
// Whole files and lines as the tests read and write them: the text of a file (empty when it
// cannot be read, so a missing file fails the comparison that follows instead of the test's
// set-up), a file written whole, the lines of a file or a text, and the tab-separated fields of
// one line (an empty field between two tabs is kept, as the statistics and results readers keep
// it).

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace support {

inline std::string readFile(const std::string& strPath) {
  std::ifstream in(strPath, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

inline void writeFile(const std::string& strPath, const std::string& strText) {
  std::ofstream(strPath, std::ios::binary) << strText;
}

inline std::vector<std::string> splitLines(const std::string& strText) {
  std::vector<std::string> lines;
  std::istringstream in(strText);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

inline std::vector<std::string> readLines(const std::string& strPath) {
  return splitLines(readFile(strPath));
}

// The fields of the text's first line (what follows its first line end is not read).
inline std::vector<std::string> splitTabs(const std::string& strLine) {
  std::vector<std::string> fields;
  std::istringstream in(strLine.substr(0, strLine.find('\n')));
  for (std::string field; std::getline(in, field, '\t');) fields.push_back(field);
  return fields;
}

}  // namespace support

#pragma once
// Helpers shared by the simulator's tests: transcript lines and message pieces.
#include <cctype>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace simtest {

inline std::vector<std::string> fixtureLines(const std::string& name) {
  std::ifstream in(std::string(TEST_FIXTURE_DIR) + "/" + name);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

inline std::vector<std::string> linesStartingWith(const std::vector<std::string>& lines,
                                                  const std::string& prefix) {
  std::vector<std::string> out;
  for (const auto& l : lines)
    if (l.rfind(prefix, 0) == 0) out.push_back(l);
  return out;
}

// The (key value) pairs of a parameter message, in order.
inline std::vector<std::pair<std::string, std::string>> paramPairs(const std::string& msg) {
  std::vector<std::pair<std::string, std::string>> out;
  std::size_t pos = msg.find(' ');  // after the head
  while ((pos = msg.find('(', pos)) != std::string::npos) {
    std::size_t blank = msg.find(' ', pos);
    std::size_t close = msg.find(')', blank);
    if (blank == std::string::npos || close == std::string::npos) break;
    out.emplace_back(msg.substr(pos + 1, blank - pos - 1),
                     msg.substr(blank + 1, close - blank - 1));
    pos = close;
  }
  return out;
}

// The message with every number replaced by '#', so that forms can be compared.
inline std::string shape(const std::string& msg) {
  std::string out;
  for (std::size_t i = 0; i < msg.size();) {
    char c = msg[i];
    bool startsNumber = (c >= '0' && c <= '9') ||
                        (c == '-' && i + 1 < msg.size() && msg[i + 1] >= '0' && msg[i + 1] <= '9');
    bool afterWordChar =
        i > 0 && (std::isalnum(static_cast<unsigned char>(msg[i - 1])) || msg[i - 1] == '_');
    if (startsNumber && !afterWordChar) {
      ++i;
      while (i < msg.size() && ((msg[i] >= '0' && msg[i] <= '9') || msg[i] == '.')) ++i;
      out += '#';
    } else {
      out += c;
      ++i;
    }
  }
  return out;
}

}  // namespace simtest

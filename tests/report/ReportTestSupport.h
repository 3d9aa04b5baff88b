#pragma once

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

inline std::string readWholeFile(const std::string& strPath) {
  std::ifstream in(strPath, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

inline std::string seriesFixturePath() {
  return std::string(TEST_FIXTURE_DIR) + "/results/direct_pass_series.data";
}

// A fresh folder of its own under the test's temporary folder.
inline std::string freshFolder(const std::string& strName) {
  std::string strTemplate = testing::TempDir() + strName + "_XXXXXX";
  std::vector<char> buffer(strTemplate.begin(), strTemplate.end());
  buffer.push_back('\0');
  const char* pszDir = mkdtemp(buffer.data());
  return pszDir == nullptr ? std::string() : std::string(pszDir);
}

// Checks that a text is well-formed XML as far as the SVG writer can go wrong: one root,
// balanced and properly nested tags, quoted attribute values without '<', every '&' starting
// a known entity or a character reference, no control characters. Returns "" or the fault.
inline std::string xmlFault(const std::string& strXml) {
  std::vector<std::string> open;
  int roots = 0;
  auto entityAt = [&](std::size_t i) {
    std::size_t end = strXml.find(';', i);
    if (end == std::string::npos) return false;
    std::string name = strXml.substr(i + 1, end - i - 1);
    if (name == "amp" || name == "lt" || name == "gt" || name == "quot" || name == "apos")
      return true;
    if (name.size() < 2 || name[0] != '#') return false;
    bool hex = name[1] == 'x';
    std::string digits = name.substr(hex ? 2 : 1);
    if (digits.empty()) return false;
    for (char c : digits)
      if (!(hex ? std::isxdigit(static_cast<unsigned char>(c))
                : std::isdigit(static_cast<unsigned char>(c))))
        return false;
    return true;
  };
  for (std::size_t i = 0; i < strXml.size();) {
    unsigned char c = static_cast<unsigned char>(strXml[i]);
    if (c < 0x20 && c != '\t' && c != '\n' && c != '\r')
      return "control character at " + std::to_string(i);
    if (c == '&') {
      if (!entityAt(i)) return "bare & at " + std::to_string(i);
      ++i;
      continue;
    }
    if (c == '>') return "bare > at " + std::to_string(i);
    if (c != '<') {
      ++i;
      continue;
    }
    if (strXml.compare(i, 5, "<?xml") == 0) {
      std::size_t end = strXml.find("?>", i);
      if (i != 0 || end == std::string::npos) return "misplaced declaration";
      i = end + 2;
      continue;
    }
    std::size_t end = i + 1;
    char quote = 0;
    for (; end < strXml.size(); ++end) {
      char d = strXml[end];
      if (quote != 0) {
        if (d == quote)
          quote = 0;
        else if (d == '<')
          return "< inside an attribute value at " + std::to_string(end);
        else if (d == '&' && !entityAt(end))
          return "bare & in an attribute at " + std::to_string(end);
      } else if (d == '"' || d == '\'') {
        quote = d;
      } else if (d == '>' || d == '<') {
        break;
      }
    }
    if (end >= strXml.size() || strXml[end] != '>') return "unclosed tag at " + std::to_string(i);
    std::string tag = strXml.substr(i + 1, end - i - 1);
    bool closing = !tag.empty() && tag[0] == '/';
    bool empty = !tag.empty() && tag.back() == '/';
    std::size_t nameStart = closing ? 1 : 0;
    std::size_t nameEnd = tag.find_first_of(" \t\n/", nameStart);
    std::string name = tag.substr(
        nameStart, nameEnd == std::string::npos ? std::string::npos : nameEnd - nameStart);
    if (name.empty()) return "tag without a name at " + std::to_string(i);
    if (closing) {
      if (open.empty() || open.back() != name) return "</" + name + "> does not close the open tag";
      open.pop_back();
    } else {
      if (open.empty() && ++roots > 1) return "more than one root element";
      if (!empty) open.push_back(name);
    }
    i = end + 1;
  }
  if (!open.empty()) return "<" + open.back() + "> is never closed";
  if (roots != 1) return "no root element";
  return "";
}

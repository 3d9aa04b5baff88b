#pragma once
// A small well-formedness check for the SVG pictures the reports write: enough XML to tell that
// a browser will read the picture, with no parser library in the tests.

#include <cctype>
#include <string>
#include <vector>

namespace support {

// Checks that a text is well-formed XML as far as the SVG writer can go wrong: one root,
// balanced and properly nested tags, quoted attribute values without '<', every '&' starting
// a known entity or a character reference, no control characters. Returns "" or the fault.
// The attributes of a start tag (the text after its name): each name="value" or name='value'.
inline std::string attributeFault(const std::string& strAttributes) {
  std::size_t p = 0;
  while (true) {
    while (p < strAttributes.size() && std::isspace(static_cast<unsigned char>(strAttributes[p])))
      ++p;
    if (p >= strAttributes.size()) return "";
    std::size_t eq = strAttributes.find('=', p);
    if (eq == std::string::npos || eq == p) return "an attribute without a value";
    char quote = eq + 1 < strAttributes.size() ? strAttributes[eq + 1] : '\0';
    if (quote != '"' && quote != '\'') return "an unquoted attribute";
    std::size_t close = strAttributes.find(quote, eq + 2);
    if (close == std::string::npos) return "an unclosed attribute";
    p = close + 1;
  }
}

// strRoot, when given, is the name the one root element must have.
inline std::string xmlFault(const std::string& strXml, const std::string& strRoot = "") {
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
    if (!closing && nameEnd != std::string::npos) {
      std::string fault =
          attributeFault(tag.substr(nameEnd, tag.size() - nameEnd - (empty ? 1 : 0)));
      if (!fault.empty()) return fault + " in <" + name + "> at " + std::to_string(i);
    }
    if (closing) {
      if (open.empty() || open.back() != name) return "</" + name + "> does not close the open tag";
      open.pop_back();
    } else {
      if (open.empty() && ++roots > 1) return "more than one root element";
      if (open.empty() && !strRoot.empty() && name != strRoot) return "the root is <" + name + ">";
      if (!empty) open.push_back(name);
    }
    i = end + 1;
  }
  if (!open.empty()) return "<" + open.back() + "> is never closed";
  if (roots != 1) return "no root element";
  return "";
}

}  // namespace support

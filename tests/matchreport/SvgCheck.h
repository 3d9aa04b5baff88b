#pragma once
// The tests' check that a picture is well-formed XML, shared by the season report's and the
// comparison's tests.
#include <cctype>
#include <string>
#include <vector>

// Whether `text` is well-formed XML with an <svg> root: every tag closed in order, attributes
// quoted, entities known. Enough to tell that a browser will read the picture.
inline bool isWellFormedSvg(const std::string& text, std::string* why) {
  std::vector<std::string> open;
  bool bRoot = false;
  std::size_t i = 0;
  auto fault = [&](const std::string& s) {
    *why = s + " at " + std::to_string(i);
    return false;
  };
  auto entity = [&](std::size_t at) {
    for (const char* e : {"&amp;", "&lt;", "&gt;", "&quot;", "&apos;"})
      if (text.compare(at, std::string(e).size(), e) == 0) return true;
    return false;
  };
  while (i < text.size()) {
    char c = text[i];
    if (c == '&') {
      if (!entity(i)) return fault("unknown entity");
      ++i;
    } else if (c == '<') {
      std::size_t end = text.find('>', i);
      if (end == std::string::npos) return fault("unclosed tag");
      std::string tag = text.substr(i + 1, end - i - 1);
      if (tag.front() == '?') {
        if (tag.back() != '?') return fault("bad declaration");
      } else if (tag.front() == '/') {
        if (open.empty() || open.back() != tag.substr(1)) return fault("mismatched </" + tag);
        open.pop_back();
      } else {
        bool bEmpty = tag.back() == '/';
        if (bEmpty) tag.pop_back();
        std::string name = tag.substr(0, tag.find_first_of(" \n"));
        if (open.empty()) {
          if (bRoot || name != "svg") return fault("root is not one <svg>");
          bRoot = true;
        }
        // Attributes: name="value" with no '<' or raw '&' inside.
        std::size_t p = name.size();
        while (p < tag.size()) {
          while (p < tag.size() && std::isspace(static_cast<unsigned char>(tag[p]))) ++p;
          if (p >= tag.size()) break;
          std::size_t eq = tag.find('=', p);
          if (eq == std::string::npos || eq + 1 >= tag.size() || tag[eq + 1] != '"')
            return fault("unquoted attribute in <" + name);
          std::size_t close = tag.find('"', eq + 2);
          if (close == std::string::npos) return fault("unclosed attribute");
          for (std::size_t k = eq + 2; k < close; ++k)
            if (tag[k] == '<' || (tag[k] == '&' && !entity(i + 1 + k)))
              return fault("raw markup in an attribute");
          p = close + 1;
        }
        if (!bEmpty) open.push_back(name);
      }
      i = end + 1;
    } else {
      if (c == '>') return fault("raw '>'");
      ++i;
    }
  }
  if (!open.empty()) return fault("unclosed <" + open.back() + ">");
  return bRoot || fault("no root");
}

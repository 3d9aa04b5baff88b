/*
 * Splits a server parameter message into its head and its name-value texts, and reduces a
 * name-ordered set of pairs to a 16-digit hexadecimal FNV-1a digest. readParameterMessage scans
 * left to right with one index and hands each value's extent to valueEnd. digest hashes
 * canonicalText of a Pairs map, so the order in which pairs arrived does not change the result.
 */
#include "runtime/ParameterDigest.h"

#include <cctype>
#include <cstdio>

namespace parameterdigest {

namespace {

bool isBlank(char c) {
  return std::isspace(static_cast<unsigned char>(c)) != 0;
}

std::string_view trimmed(std::string_view s) {
  while (!s.empty() && isBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && isBlank(s.back())) s.remove_suffix(1);
  return s;
}

// The end of a value beginning at i: the index of the pair's closing parenthesis, or npos.
std::size_t valueEnd(std::string_view text, std::size_t i) {
  // An unbalanced quote leaves bQuoted set until the end of the text, so the result is npos and
  // that pair is not read.
  bool bQuoted = false;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '"') bQuoted = !bQuoted;
    if (bQuoted) continue;
    if (c == ')') return i;
    if (c == '(') return std::string_view::npos;  // a nested list: not a parameter pair
  }
  return std::string_view::npos;
}

}  // namespace

ParameterMessage readParameterMessage(std::string_view text) {
  ParameterMessage message;
  std::size_t i = 0;
  while (i < text.size() && isBlank(text[i])) ++i;
  if (i >= text.size() || text[i] != '(') return message;
  ++i;
  const std::size_t iHead = i;
  while (i < text.size() && !isBlank(text[i]) && text[i] != '(' && text[i] != ')') ++i;
  message.head = std::string(text.substr(iHead, i - iHead));
  for (;;) {
    while (i < text.size() && isBlank(text[i])) ++i;
    if (i >= text.size()) return message;  // the closing parenthesis is missing
    if (text[i] == ')') {
      message.bWhole = true;
      return message;
    }
    if (text[i] != '(') return message;
    ++i;
    while (i < text.size() && isBlank(text[i])) ++i;
    const std::size_t iName = i;
    while (i < text.size() && !isBlank(text[i]) && text[i] != '(' && text[i] != ')') ++i;
    // A pair with no name, such as "()", ends the reading with bWhole left false.
    if (i == iName) return message;
    std::string name(text.substr(iName, i - iName));
    const std::size_t iEnd = valueEnd(text, i);
    if (iEnd == std::string_view::npos) return message;
    // The value is everything between the name and its closing parenthesis, trimmed: in (a  "x)y"
    // ) it is "x)y" with its quotes. Repeated names are all kept, in the order received.
    message.pairs.emplace_back(std::move(name), std::string(trimmed(text.substr(i, iEnd - i))));
    i = iEnd + 1;
  }
}

std::uint64_t fnv1a64(std::string_view text) {
  std::uint64_t h = 0xcbf29ce484222325ULL;
  for (char c : text) {
    h ^= static_cast<unsigned char>(c);
    h *= 0x100000001b3ULL;
  }
  return h;
}

std::string canonicalText(const Pairs& pairs) {
  std::string text;
  for (const auto& [name, value] : pairs) {
    text += name;
    // The zero bytes keep boundaries apart: ("ab","c") gives ab\0c\0 while ("a","bc") gives
    // a\0bc\0, so the two sets hash differently.
    text += '\0';
    text += value;
    text += '\0';
  }
  return text;
}

std::string digest(const Pairs& pairs) {
  char hex[17];
  std::snprintf(hex, sizeof(hex), "%016llx",
                static_cast<unsigned long long>(fnv1a64(canonicalText(pairs))));
  return hex;
}

}  // namespace parameterdigest

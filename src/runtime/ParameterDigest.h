#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The server's parameter messages as name-value texts, and a short stable digest of a set of
// them, so that two runs can tell whether they ran under the same parameters.
//
// A parameter message is "(head (name value)(name value)...)": the server_param and
// player_param messages and one player_type per heterogeneous type. Values are kept as the
// server wrote them (a quoted text keeps its quotes), so the digest depends on nothing but the
// text received.
namespace parameterdigest {

using Pairs = std::map<std::string, std::string>;  // name -> value text, names in byte order

// One parameter message read: its head and its pairs in the order received.
struct ParameterMessage {
  std::string head;
  std::vector<std::pair<std::string, std::string>> pairs;
  bool bWhole = false;  // the text was well formed to its last parenthesis
};

// Reads "(head (name value)...)". A value runs to the pair's closing parenthesis, with
// parentheses inside a double-quoted text taken as text; blanks around it are dropped. The
// pairs read before a malformed part are kept (bWhole false). Pure.
ParameterMessage readParameterMessage(std::string_view text);

// FNV-1a, 64 bits, of the bytes of text.
std::uint64_t fnv1a64(std::string_view text);

// The canonical text of a set: for each pair in name order, the name, a zero byte, the value
// text, a zero byte. Equal sets give equal texts whatever order they were received in.
std::string canonicalText(const Pairs& pairs);

// FNV-1a 64 of the canonical text, as 16 lower-case hexadecimal digits.
std::string digest(const Pairs& pairs);

}  // namespace parameterdigest

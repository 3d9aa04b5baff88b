#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Text from a results file made safe as XML character data or attribute value: & < > " '
// become entities; bytes that do not form UTF-8 are taken as Latin-1 characters (older files
// may hold the experiment names in that encoding); control characters, which XML cannot
// carry, become U+FFFD.
std::string xmlText(std::string_view text);

// The same, cut after at most maxChars characters, an ellipsis marking the cut.
std::string xmlTextClipped(std::string_view text, std::size_t maxChars);

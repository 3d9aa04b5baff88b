/*
 * Reads a word in a single pass that splits literal text from brace placeholders and stops at the
 * first fault. templateFault runs that pass with callbacks that do nothing. expandWord runs the
 * same pass but appends each piece and each placeholder's value. A word must pass templateFault
 * before expandWord, because expansion drops the fault and keeps only the text built before it.
 */
#include "season/CommandTemplate.h"

namespace {

constexpr std::string_view kEnvPrefix = "env:";

// Letters, digits and underscores, not starting with a digit: HOME_2 passes, 2X and A-B do not.
bool isEnvName(std::string_view name) {
  if (name.empty()) return false;
  for (char c : name) {
    const bool ok =
        (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
    if (!ok) return false;
  }
  return !(name[0] >= '0' && name[0] <= '9');
}

// The placeholder's index, PH_MAX when the name is none of them.
PlaceholderT placeholderOf(std::string_view name) {
  for (int p = 0; p < PH_MAX; ++p)
    if (kPlaceholderNames[p] == name) return static_cast<PlaceholderT>(p);
  return PH_MAX;
}

// Walks a word: calls `text` for each literal piece and `slot` for each placeholder name;
// stops with the fault's description at the first fault.
template <typename Text, typename Slot>
std::string walk(std::string_view word, Text text, Slot slot) {
  std::size_t i = 0;
  while (i < word.size()) {
    const char c = word[i];
    // Doubled braces are tested before a lone '}', so "a{{b" yields "a", "{", "b".
    if ((c == '{' || c == '}') && i + 1 < word.size() && word[i + 1] == c) {
      text(std::string_view(&word[i], 1));
      i += 2;
      continue;
    }
    if (c == '}') return "a '}' without its '{' (write }} for a brace)";
    if (c != '{') {
      // A literal run goes up to the next brace of either kind.
      const std::size_t next = word.find_first_of("{}", i);
      const std::size_t end = next == std::string_view::npos ? word.size() : next;
      text(word.substr(i, end - i));
      i = end;
      continue;
    }
    // The name ends at the first '}', so "{a{b}" gives the name "a{b", which is unknown.
    const std::size_t close = word.find('}', i + 1);
    if (close == std::string_view::npos) return "a '{' without its '}' (write {{ for a brace)";
    const std::string_view name = word.substr(i + 1, close - i - 1);
    // "env:" followed by an invalid name falls through to the placeholder names and is reported
    // unknown, as with {env:} or {env:1X}.
    const bool isEnv = name.substr(0, kEnvPrefix.size()) == kEnvPrefix &&
                       isEnvName(name.substr(kEnvPrefix.size()));
    if (!isEnv && placeholderOf(name) == PH_MAX)
      return "unknown placeholder {" + std::string(name) + "}";
    slot(name);
    i = close + 1;
  }
  // Empty means no fault.
  return "";
}

}  // namespace

std::string templateFault(std::string_view word) {
  return walk(
      word, [](std::string_view) {}, [](std::string_view) {});
}

std::string expandWord(std::string_view word, const PlaceholderValues& values,
                       const EnvironmentLookup& environment) {
  std::string out;
  // The fault text walk returns is dropped here; the output simply stops where the fault was.
  walk(
      word, [&out](std::string_view piece) { out += piece; },
      [&](std::string_view name) {
        // An unset variable adds nothing, so "x{env:NONE}y" becomes "xy".
        if (name.substr(0, kEnvPrefix.size()) == kEnvPrefix) {
          const char* value = environment(std::string(name.substr(kEnvPrefix.size())));
          if (value != nullptr) out += value;
        } else {
          // walk has already rejected unknown names, so placeholderOf cannot return PH_MAX here.
          out += values[placeholderOf(name)];
        }
      });
  return out;
}

// Gives one word out for each word in, in order; a word that expands to nothing stays as an empty
// argument, so "--port={port}" with port 6000 gives "--port=6000".
std::vector<std::string> expandWords(const std::vector<std::string>& words,
                                     const PlaceholderValues& values,
                                     const EnvironmentLookup& environment) {
  std::vector<std::string> out;
  out.reserve(words.size());
  for (const std::string& word : words) out.push_back(expandWord(word, values, environment));
  return out;
}

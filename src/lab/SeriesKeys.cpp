/*
 * Converts between series positions, single-letter keys and the comma-separated text used by
 * selections and progress files.
 */
#include "lab/SeriesKeys.h"

namespace {

bool allCapitals(const std::string& text) {
  if (text.empty()) return false;
  for (char c : text)
    if (c < 'A' || c > 'Z') return false;
  return true;
}

}  // namespace

char seriesLetter(int iPosition) {
  return static_cast<char>('A' + iPosition);
}

int letterPosition(const std::string& strKey) {
  return strKey.size() == 1 && allCapitals(strKey) ? strKey[0] - 'A' : -1;
}

std::vector<std::string> selectionKeys(const std::string& strSelection) {
  std::vector<std::string> keys;
  std::string::size_type start = 0;
  // The <= lets the item after the last comma be read. "AC,shot-on-goal" gives A, C and
  // shot-on-goal; "" gives one empty item, which is dropped.
  while (start <= strSelection.size()) {
    std::string::size_type comma = strSelection.find(',', start);
    if (comma == std::string::npos) comma = strSelection.size();
    const std::string item = strSelection.substr(start, comma - start);
    if (allCapitals(item)) {
      for (char letter : item) keys.push_back(std::string(1, letter));
    } else if (!item.empty()) {
      keys.push_back(item);
    }
    start = comma + 1;
  }
  return keys;
}

std::string joinKeys(const std::vector<std::string>& keys) {
  std::string text;
  bool bLastWasLetter = false;
  for (const std::string& key : keys) {
    const bool bLetter = letterPosition(key) >= 0;
    // A comma goes before each key unless that key and the one before are both letters:
    // ["A","B","shot","C"] gives "AB,shot,C".
    if (!text.empty() && !(bLetter && bLastWasLetter)) text += ',';
    text += key;
    bLastWasLetter = bLetter;
  }
  return text;
}

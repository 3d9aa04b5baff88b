/*
 * Converts between a MatchKey and its text and builds each pair's and match's folder, all with the
 * same four-digit padding. parseKey accepts a text only when keyText gives it back exactly, so
 * each key has one spelling.
 */
#include "season/MatchPlan.h"

#include <cstdio>

namespace {

// Pads to at least four digits; wider numbers keep every digit, so 12345 gives "12345".
std::string fourDigits(int value) {
  char text[16];
  std::snprintf(text, sizeof text, "%04d", value);
  return text;
}

}  // namespace

std::string keyText(const MatchKey& key) {
  return std::string(1, key.cConfiguration) + "-" + fourDigits(key.iPair) + "-" +
         std::to_string(key.iLeg);
}

std::optional<MatchKey> parseKey(std::string_view text) {
  // 8 characters is "A-" plus four digits plus "-1"; 10 allows six digits, hence pairs up to
  // 999999.
  if (text.size() < 8 || text.size() > 10) return std::nullopt;
  if ((text[0] != 'A' && text[0] != 'B') || text[1] != '-') return std::nullopt;
  const std::size_t dash = text.size() - 2;
  if (text[dash] != '-' || (text[dash + 1] != '1' && text[dash + 1] != '2')) return std::nullopt;
  int pair = 0;
  for (std::size_t i = 2; i < dash; ++i) {
    if (text[i] < '0' || text[i] > '9') return std::nullopt;
    pair = pair * 10 + (text[i] - '0');
  }
  // "A-0000-1" fails here on pair < 1; "A-00007-1" passes but fails the round trip below, since
  // keyText spells it "A-0007-1".
  if (dash - 2 < 4 || pair < 1) return std::nullopt;
  MatchKey key{text[0], pair, text[dash + 1] - '0'};
  if (keyText(key) != text) return std::nullopt;  // one spelling per key
  return key;
}

std::vector<MatchKey> matchesOfPair(int iPair) {
  return {{'A', iPair, 1}, {'A', iPair, 2}, {'B', iPair, 1}, {'B', iPair, 2}};
}

// Pair 1 plays the first seed; pair 7 plays lFirstSeed + 6.
long seedOfPair(long lFirstSeed, int iPair) {
  return lFirstSeed + iPair - 1;
}

std::string pairFolder(const std::string& strOut, int iPair) {
  return strOut + "/matches/pair-" + fourDigits(iPair);
}

std::string matchFolder(const std::string& strOut, const MatchKey& key) {
  return pairFolder(strOut, key.iPair) + "/" + key.cConfiguration + "-" + std::to_string(key.iLeg);
}

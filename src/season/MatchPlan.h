#pragma once
// Which matches a season plays and where each one lives. Pair k (from 1) is two matches of
// configuration A and two of B, all four on seed `seed + k - 1`: in leg 1 the team under test
// plays on the left, in leg 2 on the right. A match is named by a key, "A-0007-2" (A's pair 7,
// leg 2), and lives in OUT/matches/pair-0007/A-2/, one folder per try (try-1, try-2, ...).

#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct MatchKey {
  char cConfiguration = 'A';  // 'A' or 'B'
  int iPair = 1;              // from 1
  int iLeg = 1;               // 1: the team under test on the left; 2: on the right
  bool operator==(const MatchKey& other) const {
    return cConfiguration == other.cConfiguration && iPair == other.iPair && iLeg == other.iLeg;
  }
};

// "A-0007-2".
std::string keyText(const MatchKey& key);
// The key a text names, or nothing when it names none (pairs up to 999999).
std::optional<MatchKey> parseKey(std::string_view text);

// The four matches of pair k, in the order they are played, B-1, B-2.
std::vector<MatchKey> matchesOfPair(int iPair);

// The side letter of the team under test in a leg: 'l' or 'r'.
inline char sideOfLeg(int iLeg) {
  return iLeg == 1 ? 'l' : 'r';
}

long seedOfPair(long lFirstSeed, int iPair);

// OUT/matches/pair-0007 and OUT/matches/pair-0007/A-2.
std::string pairFolder(const std::string& strOut, int iPair);
std::string matchFolder(const std::string& strOut, const MatchKey& key);

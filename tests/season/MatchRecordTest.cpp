// Match keys and folders, and the verdicts on disk that say what a match is: valid from its
// one valid try, failed after its tries, pending while a try is missing or cut short.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "season/MatchPlan.h"
#include "season/MatchRecord.h"
#include "support/ScratchDir.h"

namespace {

namespace fs = std::filesystem;

// keyText pads the pair number to at least four digits: 7 gives A-0007-2, while 123456 keeps all
// six.
TEST(MatchPlan, KeysNameEachMatchOnce) {
  EXPECT_EQ("A-0007-2", keyText({'A', 7, 2}));
  EXPECT_EQ("B-123456-1", keyText({'B', 123456, 1}));
  // These keys round-trip around 9999 and 10000, where the padding stops adding zeros.
  for (const MatchKey& key : {MatchKey{'A', 1, 1}, MatchKey{'B', 9999, 2}, MatchKey{'B', 10000, 1}})
    EXPECT_EQ(key, parseKey(keyText(key)).value_or(MatchKey{'A', 0, 0})) << keyText(key);
  // parseKey takes only what keyText writes: configuration A or B, leg 1 or 2, a pair from 1, no
  // extra zeros (A-00007-1), no lowercase, no other separator and no trailing space.
  for (const char* text : {"", "A-0007", "C-0007-1", "A-0007-3", "A-007-1", "A-00007-1", "A-0000-1",
                           "A-00a7-1", "A_0007_1", "A-0007-1 ", "a-0007-1"})
    EXPECT_FALSE(parseKey(text).has_value()) << text;

  // A pair's four matches come in order: both legs of A, then both legs of B.
  const std::vector<MatchKey> pair = matchesOfPair(3);
  ASSERT_EQ(4u, pair.size());
  EXPECT_EQ("A-0003-1 A-0003-2 B-0003-1 B-0003-2", keyText(pair[0]) + " " + keyText(pair[1]) + " " +
                                                       keyText(pair[2]) + " " + keyText(pair[3]));
  EXPECT_EQ('l', sideOfLeg(1));
  EXPECT_EQ('r', sideOfLeg(2));
  // Here base seed 1000 and pair 3 give 1002. The call takes no key, so every match of a pair gets
  // the same seed.
  EXPECT_EQ(1002, seedOfPair(1000, 3));
  // The pair folder keeps the padded number, while the match folder keeps only configuration and
  // leg: B-2.
  EXPECT_EQ("/o/matches/pair-0003/B-2", matchFolder("/o", {'B', 3, 2}));
}

// A verdict is one line ending in a newline: valid, or invalid followed by a tab and a nonempty
// reason. Any other text reads as nothing.
TEST(MatchRecord, VerdictTexts) {
  struct Case {
    std::string text;
    bool read;
    bool valid;
    std::string reason;
  };
  const std::vector<Case> cases = {
      {"valid\n", true, true, ""},
      {"invalid\tlog cut short at cycle 2410\n", true, false, "log cut short at cycle 2410"},
      {"valid", false, false, ""},  // cut short before its line end
      {"", false, false, ""},
      {"invalid\t\n", false, false, ""},
      {"invalid\n", false, false, ""},
      {"valid\nvalid\n", false, false, ""},
      {"VALID\n", false, false, ""},
  };
  for (const Case& c : cases) {
    const std::optional<TryVerdict> verdict = parseVerdictText(c.text);
    ASSERT_EQ(c.read, verdict.has_value()) << c.text;
    if (!verdict) continue;
    EXPECT_EQ(c.valid, verdict->bValid);
    EXPECT_EQ(c.reason, verdict->strReason);
    // Writing back a verdict that was read gives the same text.
    EXPECT_EQ(c.text, verdictFileText(*verdict));
  }
  // A reason never breaks the one line.
  EXPECT_EQ("invalid\ta b c\n", verdictFileText({false, "a\tb\nc"}));
}

TEST(MatchRecord, AMatchsStateFollowsItsTries) {
  support::ScratchDir dir("season-record");
  const std::string match = dir.file("A-1");
  // A null verdict leaves the try folder without a verdict, as a try cut short leaves it.
  auto addTry = [&](int n, const char* verdict) {
    fs::create_directories(tryFolder(match, n));
    std::string error;
    if (verdict != nullptr) {
      const std::optional<TryVerdict> v = parseVerdictText(verdict);
      ASSERT_TRUE(writeVerdict(tryFolder(match, n), *v, &error)) << error;
    }
  };
  MatchState none = readMatchState(match, 3);
  EXPECT_EQ(MatchStatus::kPending, none.status);
  EXPECT_EQ(1, none.iNextTry);

  addTry(1, "invalid\tthe server ended by signal 9\n");
  addTry(2, nullptr);  // cut short: no verdict
  // The cut try counts as unfinished, not invalid. The next try is 3 because folder 2 is already
  // taken.
  MatchState cut = readMatchState(match, 3);
  EXPECT_EQ(MatchStatus::kPending, cut.status);
  EXPECT_EQ(1, cut.iInvalidTries);
  EXPECT_EQ((std::vector<std::string>{tryFolder(match, 2)}), cut.unfinished);
  EXPECT_EQ(3, cut.iNextTry);
  // writeVerdict leaves no verdict.part file behind.
  EXPECT_FALSE(fs::exists(tryFolder(match, 1) + "/verdict.part"));

  addTry(3, "valid\n");
  MatchState valid = readMatchState(match, 3);
  EXPECT_EQ(MatchStatus::kValid, valid.status);
  EXPECT_EQ(tryFolder(match, 3), valid.strValidTry);

  // Tries judged invalid up to the bound: the match has failed.
  const std::string other = dir.file("B-1");
  for (int n = 1; n <= 2; ++n) {
    fs::create_directories(tryFolder(other, n));
    std::string error;
    ASSERT_TRUE(writeVerdict(tryFolder(other, n), {false, "reason " + std::to_string(n)}, &error));
  }
  // The bound decides. Two invalid tries under a bound of 3 leave the match pending; under a bound
  // of 2 it has failed, with the last try's reason.
  EXPECT_EQ(MatchStatus::kPending, readMatchState(other, 3).status);
  const MatchState failed = readMatchState(other, 2);
  EXPECT_EQ(MatchStatus::kFailed, failed.status);
  EXPECT_EQ("reason 2", failed.strLastReason);
}

}  // namespace

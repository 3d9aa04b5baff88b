// The parameter messages read as name-value texts, their digest, and what the received
// parameters say about the match, on literal texts and on the recorded real-server sessions.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "runtime/ParameterDigest.h"
#include "runtime/ReceivedParameters.h"
#include "support/TranscriptLines.h"

namespace {

using parameterdigest::digest;
using parameterdigest::Pairs;
using parameterdigest::readParameterMessage;

TEST(ParameterDigest, Fnv1a64GivesThePublishedValues) {
  struct Case {
    const char* text;
    std::uint64_t expected;
  };
  const Case cases[] = {
      {"", 0xcbf29ce484222325ULL},
      {"a", 0xaf63dc4c8601ec8cULL},
      {"foobar", 0x85944171f73967e8ULL},
  };
  // fnv1a64 hashes the bytes of the text. The empty text leaves the starting value unchanged, so
  // its result is that value itself.
  for (const Case& c : cases) EXPECT_EQ(c.expected, parameterdigest::fnv1a64(c.text)) << c.text;
}

TEST(ParameterDigest, TheCanonicalTextIsNamesInByteOrderWithZeroBytesBetween) {
  // canonicalText sorts the pairs by name in byte order, so "B" comes before "a" and "b". It
  // writes each name and value followed by a zero byte, values as given with their quotes. B's
  // empty value yields two zero bytes in a row.
  const Pairs pairs = {{"b", "2"}, {"a", "\"x y\""}, {"B", ""}};
  // The length 15 is passed because the literal holds zero bytes, and "\0002" is a zero byte
  // followed by '2'.
  EXPECT_EQ(std::string("B\0\0a\0\"x y\"\0b\0002\0", 15), parameterdigest::canonicalText(pairs));
  EXPECT_EQ("cbf29ce484222325", digest({})) << "the empty set is FNV-1a's offset basis";
  // A pair boundary cannot be moved without changing the digest.
  EXPECT_NE(digest({{"ab", "c"}}), digest({{"a", "bc"}}));
}

TEST(ParameterDigest, MessagesAreReadIntoTheirPairs) {
  struct Case {
    const char* text;
    const char* head;
    std::vector<std::pair<std::string, std::string>> pairs;
    bool bWhole;
  };
  // Pairs are read in order, and blanks around names and values are dropped. Quoted values keep
  // their quotes and may hold brackets. bWhole turns false where reading stops early, at a cut
  // message, a nested value, stray text, or a text with no bracket, and the pairs read before that
  // point are kept.
  const Case cases[] = {
      {"(server_param (ball_size 0.085)(coach_port 6001))",
       "server_param",
       {{"ball_size", "0.085"}, {"coach_port", "6001"}},
       true},
      {"(server_param ( ball_size   0.085 ) (team_l_start \"\"))",
       "server_param",
       {{"ball_size", "0.085"}, {"team_l_start", "\"\""}},
       true},
      {"(p (dir \"/tmp/a (b)\")(n 1))", "p", {{"dir", "\"/tmp/a (b)\""}, {"n", "1"}}, true},
      {"(player_type (id 3)(player_decay 0.4", "player_type", {{"id", "3"}}, false},
      {"(p (a 1)(b (nested 2))(c 3))", "p", {{"a", "1"}}, false},
      {"(p (a 1) junk)", "p", {{"a", "1"}}, false},
      {"no message", "", {}, false},
  };
  for (const Case& c : cases) {
    parameterdigest::ParameterMessage message = readParameterMessage(c.text);
    EXPECT_EQ(c.head, message.head) << c.text;
    EXPECT_EQ(c.pairs, message.pairs) << c.text;
    EXPECT_EQ(c.bWhole, message.bWhole) << c.text;
  }
}

TEST(ParameterDigest, TheRecordedServerParametersAreReadWhole) {
  for (const char* head : {"(server_param", "(player_param", "(player_type"}) {
    const std::string text = firstTranscriptLine("trainer.txt", head);
    // The assertion stops this head's checks when no recorded line came back for it.
    ASSERT_FALSE(text.empty()) << head;
    parameterdigest::ParameterMessage message = readParameterMessage(text);
    EXPECT_TRUE(message.bWhole) << head;
    // Every opening bracket except the head's opens one pair, so a whole reading has one pair per
    // bracket after the first.
    EXPECT_EQ(static_cast<std::size_t>(std::count(text.begin(), text.end(), '(') - 1),
              message.pairs.size())
        << head;
  }
}

// The parameter messages of a recorded session, in the order the server sent them.
std::vector<std::string> recordedParameterMessages(const char* file) {
  std::vector<std::string> messages;
  // Lines are gathered head by head, server_param first, then player_param and player_type,
  // keeping the file's order within each head.
  for (const char* head : {"(server_param", "(player_param", "(player_type"})
    for (const std::string& line : transcriptLines(file, head)) messages.push_back(line);
  return messages;
}

ServerFacts factsOf(const std::vector<std::string>& messages) {
  ReceivedPairs received;
  // Every message is noted in turn into one ReceivedPairs, and the facts are drawn from all of
  // them at the end.
  for (const std::string& message : messages) received.noteMessage(message);
  return serverFactsOf(received);
}

// The first text replaced in the message of that head.
std::vector<std::string> edited(std::vector<std::string> messages, const std::string& head,
                                const std::string& from, const std::string& to) {
  for (std::string& message : messages) {
    // rfind from position 0 can only match at the start, so this tests that the message begins
    // with the head.
    if (message.rfind(head, 0) != 0) continue;
    std::size_t i = message.find(from);
    if (i == std::string::npos) continue;
    // Only the first occurrence in the first matching message is replaced. If no message matches,
    // the messages come back unchanged.
    message.replace(i, from.size(), to);
    break;
  }
  return messages;
}

TEST(ReceivedParameters, TheRecordedSessionsTellTheSeedAndNoVersionOrLog) {
  for (const char* file : {"trainer.txt", "online-coach.txt"}) {
    const ServerFacts facts = factsOf(recordedParameterMessages(file));
    EXPECT_EQ(1797298957LL, facts.randomSeed) << file;
    EXPECT_FALSE(facts.serverVersion) << file;
    EXPECT_FALSE(facts.gameLog) << file << ": game_logging 0";
    ASSERT_TRUE(facts.serverParamsHash) << file;
    ASSERT_TRUE(facts.playerTypesHash) << file;
    // The server digest is written as 16 characters, the same form digest gives for the empty set.
    EXPECT_EQ(16u, facts.serverParamsHash->size());
  }
  // Both sessions came from servers started alike.
  EXPECT_EQ(factsOf(recordedParameterMessages("trainer.txt")).serverParamsHash,
            factsOf(recordedParameterMessages("online-coach.txt")).serverParamsHash);
}

TEST(ReceivedParameters, TheOrderOfTheMessagesDoesNotMatter) {
  const std::vector<std::string> recorded = recordedParameterMessages("trainer.txt");
  // Reversing puts player_type lines before server_param and reverses their order among
  // themselves. The digests and the seed must still come out the same.
  std::vector<std::string> reversed(recorded.rbegin(), recorded.rend());
  const ServerFacts a = factsOf(recorded);
  const ServerFacts b = factsOf(reversed);
  EXPECT_EQ(a.serverParamsHash, b.serverParamsHash);
  EXPECT_EQ(a.playerTypesHash, b.playerTypesHash);
  EXPECT_EQ(a.randomSeed, b.randomSeed);
}

TEST(ReceivedParameters, EachDigestFollowsItsOwnParametersOnly) {
  struct Case {
    const char* head;
    const char* from;
    const char* to;
    bool bServerChanges;
    bool bTypesChange;
  };
  const Case cases[] = {
      {"(server_param", "(ball_decay 0.94)", "(ball_decay 0.95)", true, false},
      {"(server_param", "(half_time 300)", "(half_time 301)", true, false},
      {"(player_param", "(pt_max 1)", "(pt_max 2)", true, false},
      {"(player_type", "(player_decay 0.4)", "(player_decay 0.41)", false, true},
      // Where the server listens and writes its logs, and its seed, are no match conditions.
      {"(server_param", "(port 6000)", "(port 47000)", false, false},
      {"(server_param", "(coach_port 6001)", "(coach_port 47001)", false, false},
      {"(server_param", "(olcoach_port 6002)", "(olcoach_port 47002)", false, false},
      {"(server_param", "(game_log_dir \"/tmp/rcss/run\")", "(game_log_dir \"/x\")", false, false},
      {"(server_param", "(text_log_dir \"/tmp/rcss/run\")", "(text_log_dir \"/x\")", false, false},
      {"(player_param", "(random_seed 1797298957)", "(random_seed 5)", false, false},
  };
  const std::vector<std::string> recorded = recordedParameterMessages("trainer.txt");
  const ServerFacts base = factsOf(recorded);
  for (const Case& c : cases) {
    const std::vector<std::string> changed = edited(recorded, c.head, c.from, c.to);
    // Without this assertion, a case text missing from the recording would leave the messages
    // unchanged and pass trivially for the rows that expect no change.
    ASSERT_NE(recorded, changed) << c.from << " is not in the recording";
    const ServerFacts facts = factsOf(changed);
    // Each edit must move exactly the digests its flags name. pt_max from player_param counts in
    // the server digest, player_decay counts only in the types digest, and ports, log directories
    // and the seed count in neither.
    EXPECT_EQ(c.bServerChanges, facts.serverParamsHash != base.serverParamsHash) << c.to;
    EXPECT_EQ(c.bTypesChange, facts.playerTypesHash != base.playerTypesHash) << c.to;
  }
}

TEST(ReceivedParameters, TheLeftOutNamesAreFoundAndOthersNot) {
  // Only whole names are left out: "ports" is not "port", and game_logging counts while
  // game_log_dir does not.
  for (const char* name : {"coach_port", "game_log_dir", "port", "random_seed", "version"})
    EXPECT_TRUE(isLeftOutOfDigest(name)) << name;
  for (const char* name : {"ball_decay", "game_logging", "ports", "", "synch_mode"})
    EXPECT_FALSE(isLeftOutOfDigest(name)) << name;
}

TEST(ReceivedParameters, TheGameLogIsKnownOnlyWhenItsNameIsFixed) {
  struct Case {
    const char* pairs;
    std::optional<std::string> expected;
  };
  // A path is known only when logging is on, the name is fixed and a directory came. The
  // directory, with or without a trailing '/', is joined to the fixed name plus ".rcg".
  // Compression 6 adds ".gz" while 0 does not, and without game_log_dir nothing is known.
  const Case cases[] = {
      {"(game_logging 1)(game_log_fixed 1)(game_log_dir \"/tmp/logs\")"
       "(game_log_fixed_name \"match\")(game_log_compression 0)",
       "/tmp/logs/match.rcg"},
      {"(game_logging 1)(game_log_fixed 1)(game_log_dir \"./\")"
       "(game_log_fixed_name \"match\")(game_log_compression 6)",
       "./match.rcg.gz"},
      {"(game_logging 1)(game_log_fixed 0)(game_log_dir \"/tmp/logs\")"
       "(game_log_fixed_name \"match\")",
       std::nullopt},
      {"(game_logging 0)(game_log_fixed 1)(game_log_dir \"/tmp/logs\")"
       "(game_log_fixed_name \"match\")",
       std::nullopt},
      {"(game_logging 1)(game_log_fixed 1)(game_log_fixed_name \"match\")", std::nullopt},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.expected, factsOf({std::string("(server_param ") + c.pairs + ")"}).gameLog)
        << c.pairs;
}

// A peer that sends message after message never makes the kept pairs grow: a message replaces
// the earlier one of its head (and type id), and only type ids 0 to 255 are kept.
TEST(ReceivedParameters, WhatIsKeptIsOneMessagePerHeadAndType) {
  // A later server_param replaces the earlier one whole, so the first message's (other 1) leaves
  // no trace in the digest.
  EXPECT_EQ(factsOf({"(server_param (ball_decay 0.9))"}).serverParamsHash,
            factsOf({"(server_param (ball_decay 0.5)(other 1))", "(server_param (ball_decay 0.9))"})
                .serverParamsHash);
  EXPECT_EQ(factsOf({"(player_type (id 3)(kick_rand 0.1))"}).playerTypesHash,
            factsOf({"(player_type (id 3)(x 1))", "(player_type (id 3)(kick_rand 0.1))"})
                .playerTypesHash);
  // Ids from 0 to 255 are kept, including one written with a leading zero. Negative, too large,
  // fractional, non-numeric, quoted or overflowing ids leave the type out.
  for (const char* id : {"0", "255", "017"})
    EXPECT_TRUE(
        factsOf({std::string("(player_type (id ") + id + ")(kick_rand 0.1))"}).playerTypesHash)
        << id;
  for (const char* id : {"-1", "256", "3.5", "abc", "\"3\"", "99999999999999999999"})
    EXPECT_FALSE(
        factsOf({std::string("(player_type (id ") + id + ")(kick_rand 0.1))"}).playerTypesHash)
        << id;
}

TEST(ReceivedParameters, WhatNeverCameIsUnknown) {
  // A see_global message holds no parameters, and a player_type without its id is dropped, so
  // nothing is known.
  const ServerFacts none = factsOf({"(see_global 0 ((b) 0 0))", "(player_type (player_decay 1))"});
  EXPECT_FALSE(none.serverParamsHash);
  EXPECT_FALSE(none.playerTypesHash) << "a type without its id is left out";
  EXPECT_FALSE(none.randomSeed);
  EXPECT_FALSE(none.serverVersion);
  EXPECT_FALSE(none.gameLog);

  const ServerFacts told =
      factsOf({"(server_param (version \"19.0.0\")(random_seed 12))", "(player_param (pt_max 1))"});
  EXPECT_EQ(std::optional<std::string>("19.0.0"), told.serverVersion);
  EXPECT_EQ(12LL, told.randomSeed) << "server_param's seed when player_param has none";
  EXPECT_FALSE(factsOf({"(player_param (random_seed abc))"}).randomSeed);
}

}  // namespace

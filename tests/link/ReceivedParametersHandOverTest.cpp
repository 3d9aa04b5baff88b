// The parameter messages as the receiver notes them for the provenance records: they travel on
// the world model's hand-over with the server parameters, so the reading side holds them from
// its first refresh after the message and not before. Run under ThreadSanitizer, the thread
// suite shows that noting on the reception thread and reading after each refresh share nothing
// unguarded.

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "LinkTestSupport.h"
#include "runtime/ReceivedParameters.h"
#include "support/TranscriptLines.h"

using linktest::CoachWorld;
using linktest::OutputCapture;

namespace {

// The receiver handles the text as the reception thread does; the reader does not refresh.
bool receive(CoachWorld& world, const std::string& strMsg) {
  std::vector<char> buf(strMsg.begin(), strMsg.end());
  buf.push_back('\0');
  return world.sense.analyzeMessage(buf.data());
}

// What the same messages give when noted on one thread, without a world model.
ServerFacts notedAlone(const std::vector<std::string>& messages) {
  ReceivedPairs pairs;
  for (const std::string& message : messages) pairs.noteMessage(message);
  return serverFactsOf(pairs);
}

void expectSameFacts(const ServerFacts& expected, const ServerFacts& actual,
                     const std::string& strWhat) {
  EXPECT_EQ(expected.serverParamsHash, actual.serverParamsHash) << strWhat;
  EXPECT_EQ(expected.playerTypesHash, actual.playerTypesHash) << strWhat;
  EXPECT_EQ(expected.randomSeed, actual.randomSeed) << strWhat;
  EXPECT_EQ(expected.serverVersion, actual.serverVersion) << strWhat;
  EXPECT_EQ(expected.gameLog, actual.gameLog) << strWhat;
}

// The parameter messages of the recorded online coach's session, in the order the server sent
// them.
std::vector<std::string> recordedParameterMessages() {
  std::vector<std::string> messages;
  for (const char* head : {"(server_param", "(player_param", "(player_type"})
    for (const std::string& line : transcriptLines("online-coach.txt", head))
      messages.push_back(line);
  return messages;
}

TEST(ReceivedParametersHandOver, EachParameterMessageReachesTheReaderAtTheRefreshAndNotBefore) {
  const char* messages[] = {
      "(server_param (ball_decay 0.94)(version \"19.0.0\"))",
      "(player_param (pt_max 1)(random_seed 7))",
      "(player_type (id 3)(player_speed_max 1.1)(stamina_inc_max 45))",
      "(player_type (id 0)(player_speed_max 1.05)(stamina_inc_max 45))",
  };
  CoachWorld world(nullptr);
  OutputCapture err(stderr);  // the short server_param lacks most keys, which the reader says
  std::vector<std::string> received;
  for (const char* strMsg : messages) {
    const ServerFacts before = serverFactsOf(world.wm.getReceivedPairs());
    ASSERT_TRUE(receive(world, strMsg));
    expectSameFacts(before, serverFactsOf(world.wm.getReceivedPairs()),
                    std::string("before the refresh: ") + strMsg);
    received.push_back(strMsg);
    world.wm.refreshView();
    expectSameFacts(notedAlone(received), serverFactsOf(world.wm.getReceivedPairs()),
                    std::string("after the refresh: ") + strMsg);
  }
  const ServerFacts facts = serverFactsOf(world.wm.getReceivedPairs());
  EXPECT_EQ(std::optional<std::string>("19.0.0"), facts.serverVersion);
  EXPECT_EQ(7LL, facts.randomSeed);
  EXPECT_TRUE(facts.playerTypesHash);
  // Other messages are no parameters: the pairs stay as they were.
  ASSERT_TRUE(receive(world, "(see_global 0 ((b) 0 0 0 0))"));
  world.wm.refreshView();
  expectSameFacts(facts, serverFactsOf(world.wm.getReceivedPairs()), "after a global view");
}

// The reception thread handles the recorded parameter messages again and again while the
// coach's thread refreshes and reads what a record would: each read holds whole messages, and
// the end equals the messages noted on one thread.
TEST(ReceivedParametersThread, NotingOnTheReceptionThreadAndReadingAfterEachRefreshAgree) {
  const std::vector<std::string> recorded = recordedParameterMessages();
  ASSERT_FALSE(recorded.empty());
  CoachWorld world(nullptr);
  std::thread reception([&] {
    for (int pass = 0; pass < 20; ++pass)
      for (const std::string& message : recorded) receive(world, message);
  });
  for (int read = 0; read < 200; ++read) {
    world.wm.refreshView();
    const ServerFacts facts = serverFactsOf(world.wm.getReceivedPairs());
    if (facts.serverParamsHash) {
      EXPECT_EQ(16u, facts.serverParamsHash->size());
    }
  }
  reception.join();
  world.wm.refreshView();
  const ServerFacts once = notedAlone(recorded);
  expectSameFacts(once, serverFactsOf(world.wm.getReceivedPairs()), "the recorded session");
  EXPECT_EQ(1797298957LL, once.randomSeed);
}

}  // namespace

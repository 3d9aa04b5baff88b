#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <string>
#include <vector>

#include "LinkTestSupport.h"
#include "link/ActHandler.h"

using linktest::OutputCapture;
using linktest::UdpPeer;
using linktest::withZero;

namespace {

// A command sender of an online coach over a real socket to a scripted server on loopback.
// (A player's command queue and its alarm: tests/player/PlayerCommandQueueTest.cpp.)
class ActHandlerTest : public ::testing::Test {
 protected:
  ActHandlerTest() {
    ss.setSimulatorStep(1);  // the waits of sendMessage stay short
    connection.connect("127.0.0.1", server.port());
  }

  std::string nextSent() { return server.receive(nullptr, false); }

  UdpPeer server;
  ServerSettings ss;
  Connection connection;
  ActHandler act{&connection, &ss};
};

TEST_F(ActHandlerTest, DirectTextIsSentWithItsTerminatingZero) {
  EXPECT_TRUE(act.sendMessageDirect("(eye on)"));
  EXPECT_EQ(withZero("(eye on)"), nextSent());
}

TEST_F(ActHandlerTest, TextWithPercentSignsIsSentAndLoggedUnchanged) {
  linktest::LogCapture log(2);
  EXPECT_TRUE(act.sendMessageDirect("(say \"%s%n%d\")"));
  EXPECT_TRUE(act.sendMessage("(say \"100%\")"));
  Log.logSignal();
  EXPECT_EQ(withZero("(say \"%s%n%d\")"), nextSent());
  EXPECT_EQ(withZero("(say \"100%\")"), nextSent());
  EXPECT_NE(std::string::npos, log.text().find("directly: (say \"%s%n%d\")")) << log.text();
  EXPECT_NE(std::string::npos, log.text().find("and wait: (say \"100%\")")) << log.text();
}

// The hook a player's command queue installs runs before the pauses, once per waiting send;
// without one a waiting send only sends.
TEST_F(ActHandlerTest, WaitingSendRunsItsHookFirst) {
  EXPECT_TRUE(act.sendMessage("(ear off)"));
  EXPECT_EQ(withZero("(ear off)"), nextSent());
  int iCalls = 0;
  act.setWaitingSendHook([&] {
    ++iCalls;
    EXPECT_FALSE(server.hasPending()) << "the hook runs before the send";
  });
  EXPECT_TRUE(act.sendMessage("(init Vorlaxa (version 12))"));
  EXPECT_EQ(1, iCalls);
  EXPECT_EQ(withZero("(init Vorlaxa (version 12))"), nextSent());
  act.sendMessageDirect("(eye on)");
  EXPECT_EQ(1, iCalls) << "a direct send runs no hook";
  EXPECT_EQ(withZero("(eye on)"), nextSent());
}

TEST_F(ActHandlerTest, WaitingSendPausesOneStepBeforeAndOneStepAfter) {
  // Lower bounds on the waits only; a step of 300 ms read as seconds or left out shows plainly.
  using Clock = std::chrono::steady_clock;
  ss.setSimulatorStep(300);
  auto start = Clock::now();
  std::future<bool> sent =
      std::async(std::launch::async, [this] { return act.sendMessage("(ear on)"); });
  EXPECT_EQ(withZero("(ear on)"), server.receive());
  auto arrived = Clock::now();
  EXPECT_TRUE(sent.get());
  auto returned = Clock::now();
  EXPECT_GE(arrived - start, std::chrono::milliseconds(250)) << "no pause before the send";
  EXPECT_GE(returned - arrived, std::chrono::milliseconds(150)) << "no pause after the send";
}

struct DirectCommandCase {
  SoccerCommand soc;
  bool bResult;
  const char* strSent;  // nullptr: nothing may be sent
};

class ActHandlerDirectCommandTest : public ActHandlerTest,
                                    public ::testing::WithParamInterface<DirectCommandCase> {};

const DirectCommandCase kDirectCommands[] = {
    {SoccerCommand(CMD_CHANGEPLAYER, 2, 5), true, "(change_player_type 2 5)"},
    {SoccerCommand(CMD_CHANGEPLAYER, 11, 17), true, "(change_player_type 11 17)"},
    {SoccerCommand(CMD_CHANGEPLAYER, 2, 18), false, nullptr},
    {SoccerCommand(CMD_CHANGEPLAYER, 12, 3), false, nullptr},
    {SoccerCommand(CMD_ILLEGAL), false, nullptr},
    {SoccerCommand(CMD_TURN, 500), false, nullptr},
};

TEST_P(ActHandlerDirectCommandTest, SentOnlyWhenTheCommandHasAText) {
  const DirectCommandCase& c = GetParam();
  bool bResult;
  {
    OutputCapture err(stderr);  // refused commands are reported there
    bResult = act.sendCommandDirect(c.soc);
  }
  EXPECT_EQ(c.bResult, bResult);
  if (c.strSent != nullptr) {
    EXPECT_EQ(withZero(c.strSent), nextSent());
  }
  EXPECT_FALSE(server.hasPending());
}

INSTANTIATE_TEST_SUITE_P(Commands, ActHandlerDirectCommandTest,
                         ::testing::ValuesIn(kDirectCommands));

// What a pass of the coach's loop sends leaves when its batch ends, each text a datagram of
// its own, in the order sent; nothing of it leaves before.
TEST_F(ActHandlerTest, BatchSendsItsTextsInOrderWhenTheOutermostBatchEnds) {
  {
    ActHandler::SendBatch outer(act);
    EXPECT_TRUE(act.sendMessageDirect("(move (ball) 10.500000 0.000000 [0 [0.0 0.0]])"));
    {
      ActHandler::SendBatch inner(act);
      EXPECT_TRUE(act.sendMessageDirect("(change_mode play_on)"));
    }
    EXPECT_FALSE(server.hasPending());
    EXPECT_TRUE(act.sendMessageDirect("(done)"));
    EXPECT_FALSE(server.hasPending());
  }
  EXPECT_EQ(withZero("(move (ball) 10.500000 0.000000 [0 [0.0 0.0]])"), nextSent());
  EXPECT_EQ(withZero("(change_mode play_on)"), nextSent());
  EXPECT_EQ(withZero("(done)"), nextSent());
  EXPECT_FALSE(server.hasPending());
  // After the batch, texts leave at once again.
  act.sendMessageDirect("(eye on)");
  EXPECT_EQ(withZero("(eye on)"), nextSent());
}

// More than a batch holds, a text longer than its whole room, and a waiting send in the
// middle: every text still arrives, once, in the order sent.
TEST_F(ActHandlerTest, BatchKeepsTheOrderWhenFullOrInterrupted) {
  std::vector<std::string> sent;
  {
    ActHandler::SendBatch batch(act);
    for (int i = 0; i < DatagramBatch::kMaxDatagrams + 5; ++i)
      sent.push_back("(move (ball) " + std::to_string(i) + " 0)");
    sent.push_back("(say \"" + std::string(DatagramBatch::kRoom, 'x') + "\")");
    sent.push_back("(change_mode play_on)");
    for (const std::string& text : sent) act.sendMessageDirect(text.c_str());
    sent.push_back("(ear on)");
    act.sendMessage("(ear on)");
    sent.push_back("(done)");
    act.sendMessageDirect("(done)");
  }
  for (const std::string& text : sent) EXPECT_EQ(withZero(text), nextSent());
  EXPECT_FALSE(server.hasPending());
}

}  // namespace

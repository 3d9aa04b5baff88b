// A player's per-cycle command queue and its alarm over a real socket to a scripted server on
// loopback: one message a cycle, the bookkeeping of what was sent, and the waiting send of the
// program's sender emptying the queue.
#include <gtest/gtest.h>

#include <csignal>
#include <sstream>
#include <string>

#include "link/ActHandler.h"
#include "link/Connection.h"
#include "link/LinkTestSupport.h"
#include "player/PlayerCommandQueue.h"
#include "player/PlayerWorldModel.h"
#include "worldmodel/WorldUpdate.h"

using linktest::OutputCapture;
using linktest::UdpPeer;
using linktest::withZero;

namespace {

class PlayerCommandQueueTest : public ::testing::Test {
 protected:
  PlayerCommandQueueTest() {
    ss.setSimulatorStep(1);  // the waits of sendMessage stay short
    connection.connect("127.0.0.1", server.port());
  }

  // Before an init the clock runs on global views: a view of `iCycle` makes it the current time.
  void advanceTo(int iCycle) {
    worldupdate::setTimeLastSeeGlobalMessage(wm.handOver(), Time(iCycle, 0));
    wm.handOver().refreshView();
  }

  std::string nextSent() { return server.receive(nullptr, false); }

  UdpPeer server;
  ServerSettings ss;
  PlayerSettings ps;
  PlayerWorldModel wm{&ss, &ps, nullptr};
  Connection connection;
  ActHandler act{&connection, &ss};
  PlayerCommandQueue queue{&connection, &act, &wm, &ss};
};

TEST_F(PlayerCommandQueueTest, IsTheAlarmsQueueWhileItLives) {
  EXPECT_EQ(&queue, ALARM_QUEUE);
  {
    PlayerCommandQueue other(&connection, nullptr, &wm, &ss);
    EXPECT_EQ(&other, ALARM_QUEUE);
  }
  EXPECT_EQ(nullptr, ALARM_QUEUE);
  ALARM_QUEUE = &queue;
}

TEST_F(PlayerCommandQueueTest, WaitingSendEmptiesTheQueue) {
  queue.putCommandInQueue(SoccerCommand(CMD_DASH, 50));
  queue.putCommandInQueue(SoccerCommand(CMD_TURNNECK, 20));
  ASSERT_FALSE(queue.isQueueEmpty());
  EXPECT_TRUE(act.sendMessage("(init Vorlaxa (version 12))"));
  EXPECT_TRUE(queue.isQueueEmpty());
  EXPECT_EQ(withZero("(init Vorlaxa (version 12))"), nextSent());
}

TEST_F(PlayerCommandQueueTest, QueueKeepsOnePrimaryAndOneSecondaryPerKind) {
  EXPECT_FALSE(queue.putCommandInQueue(SoccerCommand(CMD_ILLEGAL)));
  EXPECT_TRUE(queue.isQueueEmpty());
  EXPECT_TRUE(queue.putCommandInQueue(SoccerCommand(CMD_DASH, 50)));
  EXPECT_TRUE(queue.putCommandInQueue(SoccerCommand(CMD_KICK, 80, 10)));
  EXPECT_EQ(CMD_KICK, queue.getPrimaryCommand().commandType);
  EXPECT_TRUE(queue.putCommandInQueue(SoccerCommand(CMD_TURNNECK, 30)));
  EXPECT_TRUE(queue.putCommandInQueue(SoccerCommand(CMD_ATTENTIONTO, 1, 4)));
  EXPECT_TRUE(queue.putCommandInQueue(SoccerCommand(CMD_TURNNECK, 45)));

  advanceTo(10);
  EXPECT_TRUE(queue.sendCommands());
  EXPECT_EQ(withZero("(kick 80 10)(turn_neck 45)(attentionto our 4)"), nextSent());
  EXPECT_EQ(CMD_ILLEGAL, queue.getPrimaryCommand().commandType);
  EXPECT_TRUE(queue.isQueueEmpty());
}

TEST_F(PlayerCommandQueueTest, RepeatedPrimaryIsSentOncePerCycleUntilItsCountIsUsedUp) {
  SoccerCommand dash(CMD_DASH, 60);
  dash.iTimes = 3;
  queue.putCommandInQueue(dash);
  for (int iCycle = 10; iCycle < 13; ++iCycle) {
    SCOPED_TRACE(iCycle);
    advanceTo(iCycle);
    EXPECT_TRUE(queue.sendCommands());
    EXPECT_EQ(withZero("(dash 60)"), nextSent());
    // A second send in the same cycle sends nothing.
    EXPECT_FALSE(queue.sendCommands());
    EXPECT_FALSE(server.hasPending());
  }
  advanceTo(13);
  EXPECT_TRUE(queue.isQueueEmpty());
  EXPECT_FALSE(queue.sendCommands());
  EXPECT_FALSE(server.hasPending());
}

TEST_F(PlayerCommandQueueTest, PendingSayTextGoesWithTheQueueAndIsCleared) {
  wm.setCommunicationString("a1b2");
  queue.putCommandInQueue(SoccerCommand(CMD_TURN, 30));
  advanceTo(20);
  EXPECT_TRUE(queue.sendCommands());
  EXPECT_EQ(withZero("(turn 30)(say \"a1b2\")"), nextSent());
  EXPECT_STREQ("", wm.getCommunicationString());
}

TEST_F(PlayerCommandQueueTest, RefusedPrimaryIsReportedAndTheRestIsSent) {
  queue.putCommandInQueue(SoccerCommand(CMD_TURN, 500));
  queue.putCommandInQueue(SoccerCommand(CMD_TURNNECK, 10));
  advanceTo(30);
  std::string strErr;
  {
    OutputCapture err(stderr);
    EXPECT_TRUE(queue.sendCommands());
    strErr = err.text();
  }
  EXPECT_NE(std::string::npos,
            strErr.find("Acthandler::failed to create primary command string 2 "))
      << strErr;
  EXPECT_EQ(withZero("(turn_neck 10)"), nextSent());
}

// The commands sent reach the world model's bookkeeping: stamped with the cycle they left in,
// they are the ones the next body message must show performed.
TEST_F(PlayerCommandQueueTest, SentCommandsAreStampedInTheWorldModel) {
  queue.putCommandInQueue(SoccerCommand(CMD_DASH, 50));
  advanceTo(40);
  EXPECT_TRUE(queue.sendCommands());
  EXPECT_EQ(withZero("(dash 50)"), nextSent());
  std::ostringstream shown, stamp;
  wm.showQueuedCommands(shown);
  stamp << "command dash time " << Time(40, 0) << " times 1 power 50 ";
  EXPECT_NE(std::string::npos, shown.str().find(stamp.str())) << shown.str();
}

// The alarm sends the queue through the process-wide queue, and does nothing without one:
// the queued command stays queued and nothing reaches the server.
TEST_F(PlayerCommandQueueTest, AlarmHandlerWithoutQueueDoesNothing) {
  queue.putCommandInQueue(SoccerCommand(CMD_DASH, 50));
  advanceTo(40);
  ALARM_QUEUE = nullptr;
  sigalarmHandler(SIGALRM);
  ALARM_QUEUE = &queue;
  EXPECT_FALSE(queue.isQueueEmpty());
  EXPECT_FALSE(server.hasPending());

  sigalarmHandler(SIGALRM);
  EXPECT_TRUE(queue.isQueueEmpty());
  EXPECT_EQ(withZero("(dash 50)"), nextSent());
}

}  // namespace

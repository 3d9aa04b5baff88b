#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "LinkTestSupport.h"
#include "link/ActHandler.h"

using linktest::OutputCapture;
using linktest::UdpPeer;
using linktest::withZero;

namespace {

// An online coach against a scripted server on loopback: the server listens on its init port,
// answers from a port of its own, and an intruder on another loopback address sends too. The
// reception thread runs the reception loop beside the test's thread, which reads the world
// model as the coach's main loop does.
class ReceptionLoopThreadTest : public ::testing::Test {
 protected:
  ReceptionLoopThreadTest() {
    ss.setSimulatorStep(1);
    wm.setTeamName("Vorlaxa");
    connection.connect("127.0.0.1", initPort.port());
    // The loop sees a stop request within this time even if the waking datagram is lost.
    connection.setReceiveTimeout(5000);
  }

  ~ReceptionLoopThreadTest() override { stopReception(); }

  void startReception() { reception = std::thread(SenseHandler::sense_callback, &sense); }

  // Ends the loop: the request is seen after the next datagram, which the server sends.
  void stopReception() {
    if (!reception.joinable()) return;
    sense.stop();
    server.sendText(iClientPort, "(wake)");
    reception.join();
  }

  // The init goes to the well-known port; the reply comes from the server's own port.
  void handshake(const std::string& strReply) {
    act.sendMessage("(init Vorlaxa (version 12))");
    EXPECT_EQ(withZero("(init Vorlaxa (version 12))"), initPort.receive(&iClientPort));
    ASSERT_NE(0, iClientPort);
    server.sendText(iClientPort, strReply);
  }

  UdpPeer initPort;
  UdpPeer server;
  ServerSettings ss;
  PlayerSettings ps;
  WorldModel wm{&ss, &ps, nullptr};
  Connection connection;
  ActHandler act{&connection, &ss};
  SenseHandler sense{&connection, &wm, &ss};
  std::thread reception;
  int iClientPort = 0;
};

TEST_F(ReceptionLoopThreadTest, FollowsTheServersPortAndIgnoresAnotherAddress) {
  UdpPeer intruder("127.0.0.2");
  if (!intruder.isBound()) GTEST_SKIP() << "no second loopback address";
  startReception();
  handshake("(init l ok)");
  server.sendText(iClientPort, "(see_global 1 ((b) 1 2 0 0))");
  ASSERT_TRUE(wm.waitForNewInformation());
  EXPECT_EQ(SIDE_LEFT, wm.getSide());

  // The intruder's messages are neither handled nor followed.
  intruder.sendText(iClientPort, "(see_global 99 ((b) 40 40 0 0))");
  intruder.sendText(iClientPort, "(hear 99 referee goal_r_1)");
  server.sendText(iClientPort, "(see_global 2 ((b) 3 4 0 0))");
  ASSERT_TRUE(wm.waitForNewInformation());
  EXPECT_EQ(Time(2, 0), wm.getCurrentTime());
  EXPECT_EQ(VecPosition(3, 4), wm.getGlobalPosition(OBJECT_BALL));
  EXPECT_EQ(0, wm.getGolsOponente());

  // Every later send goes to the port the server answered from.
  act.sendMessageDirect("(eye on)");
  act.sendCommandDirect(SoccerCommand(CMD_CHANGEPLAYER, 2, 5));
  act.sendMessage("(done)");
  EXPECT_EQ(withZero("(eye on)"), server.receive());
  EXPECT_EQ(withZero("(change_player_type 2 5)"), server.receive());
  EXPECT_EQ(withZero("(done)"), server.receive());
  EXPECT_FALSE(initPort.hasPending());
  EXPECT_FALSE(intruder.hasPending());
}

TEST_F(ReceptionLoopThreadTest, ParameterMessagesReachTheReader) {
  startReception();
  handshake("(init r ok)");
  server.sendText(iClientPort, linktest::coachLine("(server_param "));
  server.sendText(iClientPort, linktest::coachLine("(player_param "));
  for (const std::string& strType : linktest::transcriptLines("online-coach.txt", "(player_type "))
    server.sendText(iClientPort, strType);
  server.sendText(iClientPort, "(change_player_type 4 9)");
  server.sendText(iClientPort, linktest::coachLine("(see_global 192"));
  ASSERT_TRUE(wm.waitForNewInformation());

  EXPECT_EQ(SIDE_RIGHT, wm.getSide());
  EXPECT_DOUBLE_EQ(8000, ss.getStaminaMax());
  EXPECT_EQ(1, ss.getPtMax());
  EXPECT_DOUBLE_EQ(0.305514, wm.getInfoHeteroPlayer(3).dPlayerDecay);
  EXPECT_EQ(9, wm.getHeteroPlayerType(OBJECT_TEAMMATE_4));
  // The view is stored as the server gives it, whatever the own side.
  EXPECT_EQ(VecPosition(33, -37), wm.getGlobalPosition(OBJECT_OPPONENT_11));
}

TEST_F(ReceptionLoopThreadTest, LongDatagramIsCutAtItsLastCompleteElementWithOneErrorLine) {
  // A global view of more than 8192 bytes whose 8192nd byte falls into the x of opponent 6:
  // read as it was cut, opponent 6 would stand at x 12.3.
  const std::string strCutElement = " ((p \"Other\" 6) 12.345678 -20.5 0 0 0 0)";
  const std::size_t iInNumber = std::string(" ((p \"Other\" 6) 12.3").size();
  std::string strView = "(see_global 3 ((b) 7 8 0 0) ((p \"Other\" 5) 1 2 0 0 0 0)";
  while (strView.size() + 16 + iInNumber < 8192) strView += " ((g l) -52.5 0)";
  strView += std::string(8192 - iInNumber - strView.size(), ' ') + strCutElement;
  strView += " ((p \"Other\" 7) 3 3 0 0 0 0))";
  // A view of exactly the largest size the server sends.
  std::string strFull = "(see_global 4 ((b) 9 9 0 0)";
  while (strFull.size() < 8191 - 20) strFull += " ((g r) 52.5 0)";
  strFull += std::string(8191 - 1 - strFull.size(), ' ') + ")";
  ASSERT_EQ(8191u, strFull.size());

  std::string strErr;
  {
    OutputCapture err(stderr);
    startReception();
    handshake("(init l ok)");
    server.sendText(iClientPort, strView);
    ASSERT_TRUE(wm.waitForNewInformation());
    EXPECT_EQ(Time(3, 0), wm.getCurrentTime());
    EXPECT_EQ(VecPosition(7, 8), wm.getGlobalPosition(OBJECT_BALL));
    EXPECT_EQ(VecPosition(1, 2), wm.getGlobalPosition(OBJECT_OPPONENT_5));
    EXPECT_NE(Time(3, 0), wm.getTimeGlobalPosition(OBJECT_OPPONENT_6));
    EXPECT_NE(Time(3, 0), wm.getTimeGlobalPosition(OBJECT_OPPONENT_7));

    server.sendText(iClientPort, strFull);
    ASSERT_TRUE(wm.waitForNewInformation());
    EXPECT_EQ(VecPosition(9, 9), wm.getGlobalPosition(OBJECT_BALL));
    stopReception();
    strErr = err.text();
  }
  EXPECT_EQ(1, linktest::countOccurrences(strErr, "(SenseHandler::handleMessagesFromServer)"))
      << strErr;
}

TEST_F(ReceptionLoopThreadTest, EmptyDatagramsAreSkipped) {
  startReception();
  handshake("(init l ok)");
  server.sendText(iClientPort, "");
  server.sendText(iClientPort, "(see_global 6 ((b) 5 5 0 0))");
  ASSERT_TRUE(wm.waitForNewInformation());
  EXPECT_EQ(Time(6, 0), wm.getCurrentTime());
}

}  // namespace

namespace {

// Shutting the receiving side ends a reception loop blocked in its receive, with no datagram
// from the server needed; the socket stays open until the loop has ended.
TEST_F(ReceptionLoopThreadTest, AShutReceiveEndsTheLoopWithoutAnyDatagram) {
  startReception();
  sense.stop();
  connection.shutdownReceive();
  reception.join();
  EXPECT_TRUE(connection.isConnected());
  EXPECT_TRUE(act.sendMessageDirect("(bye)"));  // sending still works
  EXPECT_EQ(withZero("(bye)"), initPort.receive());
}

}  // namespace

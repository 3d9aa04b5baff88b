#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <sstream>
#include <string>
#include <thread>

#include "LinkTestSupport.h"
#include "link/Connection.h"
#include "link/ReceivedDatagrams.h"

namespace {

using linktest::UdpPeer;
using linktest::withZero;

// A client connected to a server socket on 127.0.0.1, and the port the client sends from.
class ConnectionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(server.isBound());
    ASSERT_TRUE(serverForClient.isBound());
    // A datagram that never comes fails the test at once instead of hanging the suite.
    ASSERT_TRUE(connection.setReceiveTimeout(kReceiveTimeoutMs));
  }

  static constexpr int kReceiveTimeoutMs = 5000;

  // Connects to the server's well-known port and sends the first message there.
  void connectAndAnnounce(const char* strHost) {
    ASSERT_TRUE(connection.connect(strHost, server.port()));
    ASSERT_TRUE(connection.sendMessage("(init Vorlaxa (version 12))"));
    EXPECT_EQ(withZero("(init Vorlaxa (version 12))"), server.receive(&iClientPort));
  }

  UdpPeer server{"127.0.0.1"};           // the well-known port
  UdpPeer serverForClient{"127.0.0.1"};  // the port the server answers from
  Connection connection;
  int iClientPort = 0;
  char msg[64];
};

TEST_F(ConnectionTest, FollowsThePortOfTheServersFirstReply) {
  for (const char* strHost : {"127.0.0.1", "localhost"}) {
    SCOPED_TRACE(strHost);
    connectAndAnnounce(strHost);
    serverForClient.sendTo(iClientPort, withZero("(init l ok)"));
    ASSERT_EQ(1, connection.receiveMessage(msg, sizeof(msg)));
    EXPECT_STREQ("(init l ok)", msg);

    ASSERT_TRUE(connection.sendMessage("(eye on)"));
    EXPECT_EQ(withZero("(eye on)"), serverForClient.receive());
    EXPECT_FALSE(server.hasPending());
  }
}

// Only the server's host address may speak to the client: a datagram from another address is
// neither returned nor followed, whether it comes before or after the server's reply.
TEST_F(ConnectionTest, DropsDatagramsFromAnotherAddress) {
  UdpPeer intruder("127.0.0.2");
  if (!intruder.isBound()) GTEST_SKIP() << "no second loopback address";
  connectAndAnnounce("127.0.0.1");

  intruder.sendTo(iClientPort, withZero("(init l ok)"));
  serverForClient.sendTo(iClientPort, withZero("(init r ok)"));
  ASSERT_EQ(1, connection.receiveMessage(msg, sizeof(msg)));
  EXPECT_STREQ("(init r ok)", msg);

  intruder.sendTo(iClientPort, withZero("(hear 10 referee goal_l_1)"));
  serverForClient.sendTo(iClientPort, withZero("(see_global 0)"));
  ASSERT_EQ(1, connection.receiveMessage(msg, sizeof(msg)));
  EXPECT_STREQ("(see_global 0)", msg);

  ASSERT_TRUE(connection.sendMessage("(done)"));
  EXPECT_EQ(withZero("(done)"), serverForClient.receive());
  EXPECT_FALSE(intruder.hasPending());
  EXPECT_FALSE(server.hasPending());
}

// Once the server has answered, another port on its host is not the server: a process there
// can neither speak for it nor take the coach's commands. A new connect starts afresh.
TEST_F(ConnectionTest, AfterTheServersReplyOnlyItsPortIsHeard) {
  UdpPeer neighbour("127.0.0.1");
  connectAndAnnounce("127.0.0.1");
  serverForClient.sendTo(iClientPort, withZero("(init l ok)"));
  ASSERT_EQ(1, connection.receiveMessage(msg, sizeof(msg)));

  neighbour.sendTo(iClientPort, withZero("(hear 10 referee time_over)"));
  server.sendTo(iClientPort, withZero("(think)"));  // the well-known port is no reply port
  serverForClient.sendTo(iClientPort, withZero("(see_global 1)"));
  ASSERT_EQ(1, connection.receiveMessage(msg, sizeof(msg)));
  EXPECT_STREQ("(see_global 1)", msg);

  ASSERT_TRUE(connection.sendMessage("(done)"));
  EXPECT_EQ(withZero("(done)"), serverForClient.receive());
  EXPECT_FALSE(neighbour.hasPending());
  EXPECT_FALSE(server.hasPending());

  // A new connection follows whichever port of the server's host answers first.
  connectAndAnnounce("127.0.0.1");
  neighbour.sendTo(iClientPort, withZero("(init r ok)"));
  ASSERT_EQ(1, connection.receiveMessage(msg, sizeof(msg)));
  EXPECT_STREQ("(init r ok)", msg);
  ASSERT_TRUE(connection.sendMessage("(eye on)"));
  EXPECT_EQ(withZero("(eye on)"), neighbour.receive());
}

TEST_F(ConnectionTest, ReceivesUpToOneByteLessThanTheBuffer) {
  struct Case {
    size_t bytes;
    size_t kept;
    int iResult;
  };
  const int iMaxSize = 16;
  const std::vector<Case> cases = {
      {15, 15, 1}, {16, 15, 1}, {40, 15, 1}, {1, 1, 1}, {0, 0, 0},
  };
  connectAndAnnounce("127.0.0.1");
  for (const Case& c : cases) {
    serverForClient.sendTo(iClientPort, std::string(c.bytes, 'x'));
    memset(msg, '#', sizeof(msg));
    EXPECT_EQ(c.iResult, connection.receiveMessage(msg, iMaxSize)) << c.bytes << " bytes";
    EXPECT_EQ(std::string(c.kept, 'x'), std::string(msg)) << c.bytes << " bytes";
    EXPECT_EQ('#', msg[iMaxSize]) << "wrote past the buffer";
  }
}

TEST_F(ConnectionTest, SendsTheTextWithItsTerminatingZero) {
  connectAndAnnounce("127.0.0.1");
  ASSERT_TRUE(connection.sendMessage("(done)"));
  std::string strDatagram = server.receive();
  ASSERT_EQ(7u, strDatagram.size());
  EXPECT_EQ('\0', strDatagram[6]);
}

TEST_F(ConnectionTest, ClosedConnectionSendsNothing) {
  std::ostringstream shown;
  connection.show(shown);
  EXPECT_FALSE(connection.isConnected());
  EXPECT_FALSE(connection.sendMessage("(done)"));

  connectAndAnnounce("127.0.0.1");
  EXPECT_TRUE(connection.isConnected());
  connection.show(shown);
  connection.disconnect();
  EXPECT_FALSE(connection.isConnected());
  EXPECT_FALSE(connection.sendMessage("(done)"));
  connection.show(shown);
  EXPECT_EQ("Not connected\nConnected\nNot connected\n", shown.str());
  EXPECT_FALSE(server.hasPending());
}

// The reception thread follows the server's port while another thread sends: every message
// reaches the server, on one port or the other.
class ConnectionThreadTest : public ConnectionTest {};

TEST_F(ConnectionThreadTest, SendWhileReceiving) {
  connectAndAnnounce("127.0.0.1");
  const int iMessages = 50;
  for (int i = 0; i < iMessages; ++i) serverForClient.sendTo(iClientPort, withZero("(think)"));
  std::thread reception([this] {
    char buf[64];
    for (int i = 0; i < iMessages; ++i) EXPECT_EQ(1, connection.receiveMessage(buf, sizeof(buf)));
  });
  for (int i = 0; i < iMessages; ++i) EXPECT_TRUE(connection.sendMessage("(done)"));
  reception.join();

  int iArrived = 0;
  for (UdpPeer* peer : {&server, &serverForClient}) {
    while (peer->receive(nullptr, false) == withZero("(done)")) ++iArrived;
  }
  EXPECT_EQ(iMessages, iArrived);
}

TEST(ConnectionSetUp, UnknownHostIsReported) {
  Connection connection;
  testing::internal::CaptureStderr();
  EXPECT_FALSE(connection.connect("no-such-host.invalid", 6002));
  EXPECT_EQ("(Connection::connect) Cannot find host no-such-host.invalid\n",
            testing::internal::GetCapturedStderr());
  EXPECT_FALSE(connection.isConnected());
}

TEST(ConnectionSetUp, ConstructorConnectsWithTheGivenMessageSize) {
  UdpPeer server("127.0.0.1");
  Connection connection("127.0.0.1", server.port(), 4096);
  EXPECT_TRUE(connection.isConnected());
  EXPECT_EQ(4096, connection.getMaxMessageSize());
  EXPECT_EQ(2048, Connection().getMaxMessageSize());
}

}  // namespace

// The receive time-out: a receive with nothing to read returns 0 after waiting at least the
// time-out (a generous lower bound; no upper bound is asserted), and a datagram that arrives in
// time is returned as usual.
TEST(ConnectionReceiveTimeout, EmptyReceiveReturnsZeroAfterWaiting) {
  UdpPeer server("127.0.0.1");
  Connection connection("127.0.0.1", server.port(), 4096);
  ASSERT_TRUE(connection.setReceiveTimeout(200));
  char msg[64];
  auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(0, connection.receiveMessage(msg, sizeof(msg)));
  EXPECT_STREQ("", msg);
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(150));

  ASSERT_TRUE(connection.sendMessage("(init Vorlaxa (version 12))"));
  int iClientPort = 0;
  server.receive(&iClientPort);
  server.sendTo(iClientPort, withZero("(init l ok)"));
  EXPECT_EQ(1, connection.receiveMessage(msg, sizeof(msg)));
  EXPECT_STREQ("(init l ok)", msg);
}

namespace {

// One receive takes every datagram waiting: the server's in arrival order, a foreign one
// dropped in between, an empty one kept empty, an over-long one cut to the limit; after the
// receiving side is shut, -1.
TEST_F(ConnectionTest, OneReceiveTakesEveryWaitingDatagramOfTheServerInOrder) {
  UdpPeer intruder("127.0.0.2");
  connectAndAnnounce("127.0.0.1");
  serverForClient.sendTo(iClientPort, withZero("(init l ok)"));
  ASSERT_EQ(1, connection.receiveMessage(msg, sizeof(msg)));

  const std::string longView = "(see_global 1 " + std::string(kMaxDatagramSize + 100, 'x');
  serverForClient.sendTo(iClientPort, withZero("(ok move)"));
  if (intruder.isBound()) intruder.sendTo(iClientPort, withZero("(hear 10 referee goal_l_1)"));
  serverForClient.sendTo(iClientPort, "");
  serverForClient.sendTo(iClientPort, longView);
  serverForClient.sendTo(iClientPort, withZero("(think)"));
  // Loopback delivers at once; a short pause only makes sure all of it is queued.
  std::this_thread::sleep_for(std::chrono::milliseconds(20));

  ReceivedDatagrams inbox;
  ASSERT_EQ(4, connection.receiveMessages(inbox));
  EXPECT_STREQ("(ok move)", inbox.text(0));
  EXPECT_STREQ("", inbox.text(1));
  EXPECT_EQ(std::string(inbox.text(2)), longView.substr(0, kMaxDatagramSize));
  EXPECT_STREQ("(think)", inbox.text(3));

  connection.shutdownReceive();
  EXPECT_EQ(-1, connection.receiveMessages(inbox));
}

}  // namespace

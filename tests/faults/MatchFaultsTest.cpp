// The online coach following a synchronous match through a relay that stands where the server
// should be: garbage from the server's address must not stop it, and datagrams from any other
// address must not reach its picture of the match.

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "TrainerSeries.h"
#include "UdpRelay.h"

namespace {

using coachtest::coachCommand;
using coachtest::inFolder;
using faulttest::LoopbackSocket;
using faulttest::readFile;
using faulttest::readLines;
using faulttest::UdpRelay;
using faulttest::withZero;
using support::ChildProgram;
using support::ChildStatus;
using support::ScratchDir;

constexpr int kHalfCycles = 50;

// Datagrams no server sends: empty, cut short, unterminated, out of range, oversized, binary.
std::vector<std::string> garbage() {
  std::string oversized = "(see_global 10 ";
  while (oversized.size() < 10000) oversized += "((p \"Other\" 99) 1e308 -1e308 nan nan 1 1) ";
  std::string binary;
  for (int i = 0; i < 600; ++i) binary.push_back(static_cast<char>((i * 37) % 256));
  return {
      "",
      withZero(""),
      withZero("("),
      withZero("(see_global"),
      withZero("(see_global 10 ((b) 1.5"),
      "(see_global 10 ((b) 0 0",  // no terminating zero
      withZero("(hear"),
      withZero("(hear 10 referee"),
      withZero("(hear 10 referee no_such_word)"),
      withZero("(change_player_type 99 99)"),
      withZero("(change_player_type -3)"),
      withZero("(change_player_type"),
      withZero("(player_type (id 99) (player_speed_max"),
      withZero("(server_param ("),
      withZero("(ok check_ball"),
      withZero(std::string(5000, '(')),
      withZero(oversized + ")"),
      binary,
  };
}

// From elsewhere: each would change the coach's picture of the match if it were taken in.
std::vector<std::string> foreign(int iCycle) {
  const std::string t = std::to_string(iCycle);
  return {withZero("(hear " + t + " referee time_over)"),
          withZero("(hear " + t + " referee goal_r_1)"),
          withZero("(see_global " + t + " ((b) 50 30 0 0))"), withZero("(init r ok)"),
          withZero("(think)")};
}

// The cycle of a global view; -1 for any other message.
int seeGlobalCycle(const std::string& strText) {
  const std::string head = "(see_global ";
  if (strText.compare(0, head.size(), head) != 0) return -1;
  return std::atoi(strText.c_str() + head.size());
}

struct MatchOutcome {
  ChildStatus coachStatus = ChildStatus::running();
  ChildStatus simStatus = ChildStatus::running();
  std::string statistics;  // the line the coach appended
  std::string log;
  std::string err;
  int iForeignSent = 0;
};

// One short match of the online coach through the relay, which adds a burst of garbage after
// the global views of cycles 10 and 60 and, when bForeign, has a second loopback address send
// its datagrams after those of cycles 20 and 70, and so has another port of the server's host;
// all before the cycle's (think).
MatchOutcome playMatch(bool bForeign) {
  ScratchDir dir{"faulttest"};
  simtest::SimProcess sim({"--synch", "--step", "10", "--half-cycles", std::to_string(kHalfCycles),
                           "--kickoff-wait", "300", "--seed", "5"});
  EXPECT_FALSE(sim.banner().empty()) << "fieldsim did not start";
  // Another host, and another process on the server's own host.
  LoopbackSocket otherHost("127.0.0.2");
  LoopbackSocket otherProcess("127.0.0.1");
  std::atomic<int> iForeignSent{0};
  UdpRelay relay(sim.olcoachPort(), [&](const std::string& strText, const LoopbackSocket& toClient,
                                        const sockaddr_in& client) {
    const int iCycle = seeGlobalCycle(strText);
    if (iCycle == 10 || iCycle == 60)
      for (const std::string& datagram : garbage()) toClient.sendTo(client, datagram);
    if (bForeign && (iCycle == 20 || iCycle == 70))
      for (const std::string& datagram : foreign(iCycle))
        for (const LoopbackSocket* sender : {&otherHost, &otherProcess}) {
          sender->sendTo(client, datagram);
          ++iForeignSent;
        }
  });
  EXPECT_TRUE(relay.isRunning());

  std::ofstream(dir.file("client.conf")) << "server_time_out : 2\n";
  std::ofstream(dir.file("server.conf"))
      << "coach_port : " << sim.coachPort() << "\nsynch_mode : 1\n";
  ChildProgram coach(coachCommand({"-h", "127.0.0.1", "-p", std::to_string(relay.port()), "-s",
                                   "server.conf", "-c", "client.conf", "-y", "Other", "-f",
                                   SOURCE_ROOT "/formations.conf", "-l", "1", "-o", "coach.log"}),
                     inFolder(dir.path()));
  MatchOutcome outcome;
  outcome.coachStatus = coach.wait(60000);
  outcome.simStatus = sim.wait(5000);
  std::vector<std::string> lines = readLines(dir.file("estatisticas.tsv"));
  if (lines.size() == 1) outcome.statistics = lines[0];
  outcome.log = readFile(dir.file("coach.log"));
  outcome.err = coach.err();
  outcome.iForeignSent = iForeignSent;
  return outcome;
}

int countOccurrences(const std::string& text, const std::string& what) {
  int n = 0;
  for (std::string::size_type at = text.find(what); at != std::string::npos;
       at = text.find(what, at + 1))
    ++n;
  return n;
}

std::vector<std::string> fields(const std::string& line) {
  std::vector<std::string> out;
  std::string::size_type start = 0;
  for (std::string::size_type tab; (tab = line.find('\t', start)) != std::string::npos;
       start = tab + 1)
    out.push_back(line.substr(start, tab - start));
  out.push_back(line.substr(start));
  return out;
}

TEST(MatchFaults, GarbageFromTheServerDoesNotStopTheCoachAndOtherSendersAreNotHeard) {
  {
    LoopbackSocket probe("127.0.0.2");
    if (!probe.isBound()) GTEST_SKIP() << "no second loopback address to send from";
  }
  const MatchOutcome plain = playMatch(false);
  const MatchOutcome intruded = playMatch(true);

  for (const MatchOutcome* outcome : {&plain, &intruded}) {
    SCOPED_TRACE(outcome == &plain ? "garbage" : "garbage and foreign senders");
    EXPECT_EQ(ChildStatus::exited(0), outcome->coachStatus) << outcome->err;
    EXPECT_EQ(ChildStatus::exited(0), outcome->simStatus)
        << "the simulator missed the coach's (done)";
    // The match was followed to its end: every cycle of both halves counted but the last, whose
    // view comes with time over and ends the coach's run.
    std::vector<std::string> f = fields(outcome->statistics);
    ASSERT_EQ(16u, f.size()) << outcome->statistics;
    EXPECT_EQ(std::to_string(2 * kHalfCycles - 1), f[2]) << outcome->statistics;
  }
  // Nothing from elsewhere was taken in: the same match, counted the same way, and every one of
  // those datagrams dropped on arrival.
  EXPECT_EQ(plain.statistics, intruded.statistics);
  EXPECT_EQ(20, intruded.iForeignSent);
  EXPECT_EQ(intruded.iForeignSent / 2,
            countOccurrences(intruded.log,
                             "(Connection::receiveMessage) dropped a datagram from 127.0.0.2:"));
  EXPECT_EQ(intruded.iForeignSent / 2,
            countOccurrences(intruded.log,
                             "(Connection::receiveMessage) dropped a datagram from 127.0.0.1:"));
  EXPECT_EQ(0, countOccurrences(plain.log, "dropped a datagram"));
}

}  // namespace

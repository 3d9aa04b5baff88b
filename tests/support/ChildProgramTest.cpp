// The tests' own runner and free ports: how a child's end is told, what its destruction leaves
// behind, and the retry of a server that lost its ports.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "support/ChildProgram.h"
#include "support/FreePorts.h"
#include "support/ScratchDir.h"

namespace {

using support::ChildOptions;
using support::ChildProgram;
using support::ChildStatus;
using support::PortKind;

ChildStatus shell(const std::string& strCommand, int iTimeoutMs = 10000) {
  return ChildProgram::runShell(strCommand, nullptr, iTimeoutMs);
}

TEST(ChildProgram, TellsAnExitFromASignalAndFromATimeOut) {
  struct Case {
    std::string strCommand;
    ChildStatus expected;
    std::string strText;
  };
  const std::vector<Case> cases = {
      {"exit 0", ChildStatus::exited(0), "exited with 0"},
      {"exit 3", ChildStatus::exited(3), "exited with 3"},
      // A status that looks like 128 + a signal is still an exit.
      {"exit 137", ChildStatus::exited(137), "exited with 137"},
      {"kill -KILL $$", ChildStatus::killedBy(SIGKILL), "ended by signal 9 (Killed)"},
      {"kill -TERM $$", ChildStatus::killedBy(SIGTERM), "ended by signal 15 (Terminated)"},
      {"sleep 5", ChildStatus::running(), "still running"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.strCommand);
    const ChildStatus status = shell(c.strCommand, 500);
    EXPECT_EQ(c.expected, status);
    EXPECT_EQ(c.strText, status.text());
  }
  EXPECT_NE(ChildStatus::exited(SIGKILL), ChildStatus::killedBy(SIGKILL));
  EXPECT_EQ(-1, ChildStatus::killedBy(SIGKILL).exitCode());
  EXPECT_EQ(0, ChildStatus::exited(9).signal());
}

TEST(ChildProgram, RunsInItsFolderWithTheEnvironmentAddedAndItsStreamsApart) {
  support::ScratchDir dir("childtest");
  ChildOptions options;
  options.dir = dir.path();
  options.env = {{"CHILD_TEST_WORD", "vorlaxa"}, {"HOME", "/nowhere"}};
  options.bStdinPipe = true;
  ChildProgram child({"/bin/sh", "-c",
                      "read line; pwd; echo \"$CHILD_TEST_WORD $HOME $PATH $line\"; echo oops >&2"},
                     options);
  child.writeStdin("from the test\n");
  child.closeStdin();
  ASSERT_EQ(ChildStatus::exited(0), child.wait(10000));
  const std::string strPath = getenv("PATH") != nullptr ? getenv("PATH") : "";
  EXPECT_EQ(dir.path() + "\nvorlaxa /nowhere " + strPath + " from the test\n", child.out());
  EXPECT_EQ("oops\n", child.err());
  EXPECT_EQ(dir.path() + "/out", child.file("out"));
}

TEST(ChildProgram, AFunctionRunsInAForkedCopyAndExitsWithItsValue) {
  int iInParent = 1;
  support::ChildOptions options;
  ChildProgram child(
      [&iInParent] {
        iInParent = 2;  // the copy's own
        std::printf("in the child\n");
        return 7;
      },
      options);
  EXPECT_EQ(ChildStatus::exited(7), child.wait(10000));
  EXPECT_EQ(1, iInParent);
  EXPECT_EQ("in the child\n", child.out());
}

// Whether the process runs (a zombie left for a parent that does not reap it does not).
bool isAlive(pid_t pid) {
  const std::string strStat = support::readFile("/proc/" + std::to_string(pid) + "/stat");
  const std::size_t iEnd = strStat.rfind(')');
  return iEnd != std::string::npos && iEnd + 2 < strStat.size() && strStat[iEnd + 2] != 'Z';
}

TEST(ChildProgram, ItsDestructionKillsTheWholeGroupEvenAfterTheChildEnded) {
  support::ScratchDir dir("childtest");
  pid_t grandchild = -1;
  {
    ChildOptions options;
    options.dir = dir.path();
    // The shell leaves a sleeping process of its group behind and ends.
    ChildProgram child({"/bin/sh", "-c", "sleep 60 & echo $! > pid; exit 0"}, options);
    ASSERT_EQ(ChildStatus::exited(0), child.wait(10000));
    ASSERT_TRUE(child.waitForText("pid", "\n", 5000));
    grandchild = std::stoi(support::readFile(dir.file("pid")));
    EXPECT_TRUE(isAlive(grandchild));
  }
  // Killed; its parent gone, init reaps it.
  for (int i = 0; i < 500 && isAlive(grandchild); ++i) ::usleep(10000);
  EXPECT_FALSE(isAlive(grandchild));
}

TEST(ChildProgram, StopSignalsThenKillsWhatDoesNotEnd) {
  ChildProgram polite({"/bin/sleep", "60"}, ChildOptions{});
  EXPECT_EQ(ChildStatus::running(), polite.wait(50));
  EXPECT_EQ(ChildStatus::killedBy(SIGTERM), polite.stop(SIGTERM, 5000));
  ChildProgram stubborn({"/bin/sh", "-c", "trap '' TERM; echo ready; sleep 60"}, ChildOptions{});
  ASSERT_TRUE(stubborn.waitForOutput("ready", 5000));
  EXPECT_EQ(ChildStatus::killedBy(SIGKILL), stubborn.stop(SIGTERM, 200));
}

TEST(FreePorts, HandsOutPortsThatCanBeBoundTogether) {
  for (PortKind kind : {PortKind::kUdp, PortKind::kTcp}) {
    const int iFirst = support::freePorts(kind, 3);
    ASSERT_GT(iFirst, 0);
    std::vector<int> held;
    for (int k = 0; k < 3; ++k) held.push_back(support::bindLoopback(kind, iFirst + k));
    for (int fd : held) EXPECT_GE(fd, 0);
    EXPECT_TRUE(support::isPortTaken(kind, iFirst + 1));
    for (int fd : held)
      if (fd >= 0) ::close(fd);
    EXPECT_FALSE(support::isPortTaken(kind, iFirst + 1));
  }
}

// Not a test: the stand-in server of the test below, run as a program of its own (this binary
// again): binds the UDP port STAND_IN_PORT names and waits, or ends with 1.
TEST(FreePortsStandIn, DISABLED_ServerOnThePortOfTheEnvironment) {
  const char* strPort = std::getenv("STAND_IN_PORT");
  if (strPort == nullptr) GTEST_SKIP() << "run by the test below";
  if (support::bindLoopback(PortKind::kUdp, std::atoi(strPort)) < 0) std::_Exit(1);
  ::sleep(60);
}

// A server whose port another process took between the finding and its bind ends; the retry
// starts it again on a fresh port.
TEST(FreePorts, AServerThatLostItsPortIsStartedAgainOnAFreshOne) {
  const int iTaken = support::freePort(PortKind::kUdp);
  const int fdThief = support::bindLoopback(PortKind::kUdp, iTaken);
  ASSERT_GE(fdThief, 0);
  ::fcntl(fdThief, F_SETFD, FD_CLOEXEC);  // the thief is not the server
  std::vector<int> tried;
  std::unique_ptr<ChildProgram> server;
  const bool bListening = support::startOnFreePorts(3, [&] {
    const int iPort = tried.empty() ? iTaken : support::freePort(PortKind::kUdp);
    tried.push_back(iPort);
    ChildOptions options;
    options.env = {{"STAND_IN_PORT", std::to_string(iPort)}};
    server = std::make_unique<ChildProgram>(
        std::vector<std::string>{
            "/proc/self/exe", "--gtest_also_run_disabled_tests",
            "--gtest_filter=FreePortsStandIn.DISABLED_ServerOnThePortOfTheEnvironment"},
        options);
    return support::waitUntilBound(*server, PortKind::kUdp, {iPort}, 10000);
  });
  ::close(fdThief);
  ASSERT_TRUE(bListening) << server->out();
  ASSERT_EQ(2u, tried.size());
  EXPECT_TRUE(support::holdsPorts(server->pid(), PortKind::kUdp, {tried[1]}));
  EXPECT_FALSE(support::holdsPorts(::getpid(), PortKind::kUdp, {tried[1]}));
}

}  // namespace

// The console thread sends while the coach's thread refreshes the world model, which copies the
// server parameters into the program's set. The console's sender reads a copy of its own, so
// nothing is shared between the two threads but the connection (run under ThreadSanitizer).

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <string>
#include <thread>

#include "CoachTestSupport.h"
#include "coach/BasicCoach.h"
#include "link/ActHandler.h"
#include "link/LinkTestSupport.h"

namespace {

TEST(ConsoleThread, SendsWhileTheCoachsThreadTakesNewServerParameters) {
  coachtest::ScratchDir dir;
  linktest::UdpPeer server;
  coachtest::CoachWorld world;
  world.ss.setSimulatorStep(1);
  world.ps.setServerTimeOut(5);
  Connection connection;
  connection.connect("127.0.0.1", server.port());
  ActHandler act(&connection, &world.ss);
  LabInformation labInfo;
  labInfo.ProgressFilename(dir.file("progress"));
  BasicCoach coach(&act, &world.wm, &world.ss, 12.0, false, labInfo);
  EXPECT_EQ(linktest::withZero("(init Vorlaxa (version 12.000000))"), server.receive());

  // As the program wires the console: a sender over a copy of the parameters.
  ServerSettings ssConsole;
  ssConsole.copyValuesFrom(world.ss);
  ActHandler consoleAct(&connection, &ssConsole);
  coach.setConsoleSender(&consoleAct);

  constexpr int kLines = 40, kViews = 300;
  std::string strInput;
  for (int i = 0; i < kLines; ++i) strInput += "(ear on)\n";
  strInput += "q\n";
  int fds[2];
  ASSERT_EQ(0, pipe(fds));
  ASSERT_EQ(static_cast<ssize_t>(strInput.size()), write(fds[1], strInput.data(), strInput.size()));

  testing::internal::CaptureStdout();
  std::thread reception([&world] {
    for (int c = 1; c <= kViews; ++c) {
      world.wm.getServerSettingsForUpdate()->setSimulatorStep(c % 2 + 1);
      world.wm.publishServerSettings();
      world.apply(c, VecPosition(0, 0));
    }
  });
  std::thread console([&coach, &fds] { coach.handleInput(fds[0]); });
  // The coach's thread: every wake copies the changed parameters into the program's set.
  while (world.wm.getCurrentCycle() < kViews && world.wm.waitForNewInformation()) {
  }
  reception.join();
  console.join();
  testing::internal::GetCapturedStdout();
  close(fds[0]);
  close(fds[1]);

  EXPECT_EQ(world.wm.getCurrentCycle(), kViews);
  int iSent = 0;
  while (server.hasPending() && server.receive() == linktest::withZero("(ear on)\n")) ++iSent;
  EXPECT_EQ(kLines, iSent);
  EXPECT_FALSE(coach.isRunning());
}

// A console waiting on an input that never comes: a shutdown request from another thread (the
// signal watcher's) ends its wait at once, and so does a request made before it began to wait.
TEST(ConsoleThread, AShutdownRequestEndsItsWait) {
  for (bool bBefore : {false, true}) {
    SCOPED_TRACE(bBefore ? "request before the wait" : "request during the wait");
    coachtest::ScratchDir dir;
    linktest::UdpPeer server;
    coachtest::CoachWorld world;
    world.ss.setSimulatorStep(1);
    Connection connection;
    connection.connect("127.0.0.1", server.port());
    ActHandler act(&connection, &world.ss);
    LabInformation labInfo;
    labInfo.ProgressFilename(dir.file("progress"));
    BasicCoach coach(&act, &world.wm, &world.ss, 12.0, false, labInfo);
    int fds[2];
    ASSERT_EQ(0, pipe(fds));  // its writing end stays open: no end of input either

    std::atomic<bool> bEnded{false};
    if (bBefore) coach.requestShutdown();
    std::thread console([&coach, &fds, &bEnded] {
      coach.handleInput(fds[0]);
      bEnded = true;
    });
    if (!bBefore) {
      usleep(100000);  // the console waits by now
      std::thread watcher([&coach] { coach.requestShutdown(); });
      watcher.join();
    }
    for (int i = 0; i < 500 && !bEnded; ++i) usleep(10000);
    EXPECT_TRUE(bEnded) << "the console still waits";
    char strQuit[4096] = "q";
    if (!bEnded) coach.executeStringCommand(strQuit);  // do not leave the thread behind
    console.join();
    close(fds[0]);
    close(fds[1]);
    EXPECT_FALSE(coach.isRunning());
  }
}

}  // namespace

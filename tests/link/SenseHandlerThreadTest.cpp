// The message receiver applies every message in one hand-over: a reader refreshing while the
// reception thread works never sees a message half applied. Run under ThreadSanitizer as well.

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "LinkTestSupport.h"

namespace {

BallStatusT statusFor(int iCycle) {
  return iCycle % 2 == 0 ? BS_IN_FIELD : BS_GOAL_LEFT;
}

std::string checkBallAnswer(int iCycle) {
  return "(ok check_ball " + std::to_string(iCycle) + (iCycle % 2 == 0 ? " in_field)" : " goal_l)");
}

TEST(SenseHandlerThread, ACheckBallAnswerReachesTheReaderWhole) {
  linktest::CoachWorld world;
  constexpr int kAnswers = 20000;
  std::thread reception([&world] {
    for (int c = 1; c <= kAnswers; ++c) {
      std::string text = checkBallAnswer(c);
      std::vector<char> buf(text.begin(), text.end());
      buf.push_back('\0');
      world.sense.analyzeMessage(buf.data());
    }
  });
  int iTorn = 0, iLast = 0;
  while (iLast < kAnswers) {
    world.wm.refreshView();
    int c = world.wm.getTimeCheckBall().getTime();
    if (c <= 0) continue;
    if (world.wm.getCheckBallStatus() != statusFor(c)) ++iTorn;
    iLast = c;
  }
  reception.join();
  EXPECT_EQ(iTorn, 0) << "pictures with a new check-ball time and the previous status";
}

TEST(SenseHandlerThread, APlayersInitReachesTheReaderWhole) {
  // A player's init sets side, shirt, agent and play mode: a reader sees all of one init.
  linktest::CoachWorld world;
  constexpr int kInits = 20000;
  std::atomic<bool> bDone{false};
  std::thread reception([&world, &bDone] {
    for (int i = 0; i < kInits; ++i) {
      std::string text = i % 2 == 0 ? "(init r 7 before_kick_off)" : "(init l 3 play_on)";
      std::vector<char> buf(text.begin(), text.end());
      buf.push_back('\0');
      world.sense.analyzeMessage(buf.data());
    }
    bDone = true;
  });
  int iTorn = 0;
  while (!bDone) {
    world.wm.refreshView();
    if (world.wm.getPlayerNumber() == 0) continue;  // before the first init
    bool bRight = world.wm.getSide() == SIDE_RIGHT;
    bool bWhole = bRight ? world.wm.getPlayerNumber() == 7 &&
                               world.wm.getView().getAgentObjectType() == OBJECT_TEAMMATE_7 &&
                               world.wm.getPlayMode() == PM_BEFORE_KICK_OFF
                         : world.wm.getPlayerNumber() == 3 &&
                               world.wm.getView().getAgentObjectType() == OBJECT_TEAMMATE_3 &&
                               world.wm.getPlayMode() == PM_PLAY_ON;
    if (!bWhole) ++iTorn;
  }
  reception.join();
  EXPECT_EQ(iTorn, 0);
}

}  // namespace

// One writer thread applies global views and other messages through the update operations, as
// the reception thread does; the reading thread waits for news and runs queries, as the coach's
// main loop does. Run under ThreadSanitizer, any unguarded access between them is reported.

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <thread>
#include <vector>

#include "runtime/PlayerSettings.h"
#include "runtime/ServerSettings.h"
#include "worldmodel/ViewCursors.h"
#include "worldmodel/WorldModel.h"
#include "worldmodel/WorldUpdate.h"

namespace {

constexpr int kViews = 1500;

std::vector<ObjectT> viewObjects() {
  std::vector<ObjectT> objects{OBJECT_BALL};
  for (int i = 0; i < 11; ++i) {
    objects.push_back(SoccerTypes::getTeammateObjectFromIndex(i));
    objects.push_back(SoccerTypes::getOpponentObjectFromIndex(i));
  }
  return objects;
}

// Where object o stands in the view of cycle c: a reader can tell from a position alone which
// view it came from.
VecPosition positionIn(ObjectT o, int c) {
  return VecPosition(std::fmod(c * 0.01 + o, 100.0) - 50.0, o % 60 - 30.0);
}

double goalWidthAt(int c) {
  return 10.0 + c / 100;
}

// The writer: before each view, now and then a referee message, a type change, an opponent's
// substitution or new server parameters, as the server interleaves them.
void applyViews(WorldModel& wm) {
  worldupdate::setSide(wm, SIDE_LEFT);
  worldupdate::setPlayerNumber(wm, 0);
  const std::vector<ObjectT> objects = viewObjects();
  for (int c = 1; c <= kViews; ++c) {
    Time time(c, 0);
    if (c % 100 == 0) worldupdate::processRefereeMessage(wm, REFC_GOAL_LEFT, time);
    if (c % 50 == 25) worldupdate::processRefereeMessage(wm, REFC_KICK_IN_RIGHT, time);
    if (c % 10 == 0) worldupdate::processChangePlayerType(wm, c / 10 % 11 + 1, c / 10 % 18);
    if (c % 7 == 0) worldupdate::processChangePlayerTypeOpponent(wm, c % 11 + 1);
    if (c % 100 == 0) {
      wm.getServerSettingsForUpdate()->setGoalWidth(goalWidthAt(c));
      wm.publishServerSettings();
    }
    for (ObjectT o : objects)
      worldupdate::processSeeGlobalInfo(wm, o, time, positionIn(o, c), VecPosition(0.5, -0.25),
                                        c % 360 - 180.0, 10.0);
    worldupdate::setTimeLastSeeGlobalMessage(wm, time);
  }
}

// Checks one picture the reader woke to; false when it is torn.
bool checkPicture(WorldModel& wm, const ServerSettings& ss, SubstitutionCursor& substitutions,
                  int& iSubstitutionsSeen) {
  int c = wm.getView().getCurrentCycle();
  bool bWhole = true;
  for (ObjectT o : viewObjects()) {
    // The goal message before the next view may have put the ball on the centre spot already.
    if (o == OBJECT_BALL && wm.getView().getTimeGlobalPosition(o) == Time(c + 1, 0)) {
      bWhole =
          bWhole && (c + 1) % 100 == 0 && wm.getView().getGlobalPosition(o) == VecPosition(0, 0);
      continue;
    }
    bWhole = bWhole && wm.getView().getTimeGlobalPosition(o) == Time(c, 0);
    bWhole = bWhole && wm.getView().getGlobalPosition(o) == positionIn(o, c);
    bWhole = bWhole && wm.getView().getConfidence(o) == 1.0;
  }
  EXPECT_TRUE(bWhole) << "cycle " << c;

  // The queries a coach runs every cycle.
  int iIndex, iFresh = 0;
  for (ObjectT o = wm.getView().iterateObjectStart(iIndex, OBJECT_SET_PLAYERS); o != OBJECT_ILLEGAL;
       o = wm.getView().iterateObjectNext(iIndex, OBJECT_SET_PLAYERS))
    ++iFresh;
  wm.getView().iterateObjectDone(iIndex);
  EXPECT_EQ(iFresh, 22);
  EXPECT_TRUE(wm.getView().isConfidenceGood(OBJECT_TEAMMATE_11));
  wm.getView().getOppGoalieType();
  wm.getView().getOwnGoalieType();
  EXPECT_EQ(wm.getView().getTimeFromConfidence(0.9), Time(c - 10 < 0 ? 0 : c - 10, 0));

  // Messages before a view may already be in the picture of the view before it.
  int iGoals = wm.getView().mGolsVorlaxa;
  EXPECT_TRUE(iGoals == c / 100 || iGoals == (c + 1) / 100) << iGoals << " goals at " << c;
  EXPECT_EQ(wm.getView().iGoalDiff, iGoals);
  // The parameter hand-over: the program's set and the view agree on the goal width.
  EXPECT_NEAR(wm.getView().getGlobalPosition(OBJECT_FLAG_G_R_T).getY(), -ss.getGoalWidth() / 2.0,
              1e-9);
  while (substitutions.getSubstitutedOpp(wm.getView()) != OBJECT_ILLEGAL) ++iSubstitutionsSeen;
  return bWhole;
}

TEST(WorldModelThread, TheReaderAlwaysWakesToOneWholeGlobalView) {
  ServerSettings ss;
  PlayerSettings ps;
  ps.setServerTimeOut(20);  // only reached if the writer stops early
  WorldModel wm(&ss, &ps, nullptr);
  wm.setTeamName("Vorlaxa");

  std::thread writer([&wm] { applyViews(wm); });

  int iLastCycle = -1, iWakes = 0, iSubstitutionsSeen = 0;
  SubstitutionCursor substitutions;
  while (iLastCycle < kViews) {
    if (!wm.waitForNewInformation()) {
      ADD_FAILURE() << "no news after cycle " << iLastCycle;
      break;
    }
    ++iWakes;
    EXPECT_GE(wm.getView().getCurrentCycle(), iLastCycle);
    iLastCycle = wm.getView().getCurrentCycle();
    if (!checkPicture(wm, ss, substitutions, iSubstitutionsSeen)) break;
  }
  writer.join();

  EXPECT_EQ(wm.getView().getCurrentCycle(), kViews);
  EXPECT_GT(iWakes, 0);
  EXPECT_EQ(wm.getView().mGolsVorlaxa, kViews / 100);
  EXPECT_EQ(ss.getGoalWidth(), goalWidthAt(kViews));
  EXPECT_EQ(
      wm.getView().getHeteroPlayerType(SoccerTypes::getTeammateFromNumber(kViews / 10 % 11 + 1)),
      kViews / 10 % 18);              // the last change
  EXPECT_GE(iSubstitutionsSeen, 11);  // every opponent changed at least once
}

TEST(WorldModelThread, AWaitingReaderWakesWhenTheNextViewArrives) {
  ServerSettings ss;
  PlayerSettings ps;
  ps.setServerTimeOut(20);
  WorldModel wm(&ss, &ps, nullptr);

  std::thread writer([&wm] {
    // Give the reader time to start waiting; the result does not depend on it.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    worldupdate::processSeeGlobalInfo(wm, OBJECT_BALL, Time(1, 0), VecPosition(5, 5),
                                      VecPosition(0, 0), 0, 0);
    worldupdate::setTimeLastSeeGlobalMessage(wm, Time(1, 0));
  });
  EXPECT_TRUE(wm.waitForNewInformation());
  writer.join();
  EXPECT_EQ(wm.getView().getCurrentCycle(), 1);
  EXPECT_EQ(wm.getView().getGlobalPosition(OBJECT_BALL), VecPosition(5, 5));
}

}  // namespace

namespace {

// A message that takes several update operations (a check-ball answer: its time, then its
// status), applied in one batch as the message receiver applies every message. A reader that
// refreshes meanwhile must see either the whole previous answer or the whole new one.
BallStatusT statusFor(int iCycle) {
  return iCycle % 2 == 0 ? BS_IN_FIELD : BS_OUT_OF_FIELD;
}

TEST(WorldModelThread, AMessageOfSeveralOperationsIsHandedOverWhole) {
  ServerSettings ss;
  PlayerSettings ps;
  WorldModel wm(&ss, &ps, nullptr);
  constexpr int kAnswers = 20000;

  std::thread writer([&wm] {
    for (int c = 1; c <= kAnswers; ++c) {
      WorldModel::UpdateBatch batch(wm);
      worldupdate::setTimeCheckBall(wm, Time(c, 0));
      worldupdate::setCheckBallStatus(wm, statusFor(c));
    }
  });
  int iTorn = 0, iLast = 0;
  while (iLast < kAnswers) {
    wm.refreshView();
    int c = wm.getView().timeCheckBall.getTime();
    if (c <= 0) continue;
    if (wm.getView().bsCheckBall != statusFor(c)) ++iTorn;
    iLast = c;
  }
  writer.join();
  EXPECT_EQ(iTorn, 0) << "pictures with a new check-ball time and the previous status";
}

}  // namespace

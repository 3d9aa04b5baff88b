/*
 * Single-threaded tests of the update operations: each test feeds global views, referee messages,
 * player-type messages, counters or texts through worldupdate, then calls refreshView and checks
 * what getView shows. Writes stay on the update side until that refresh, so a read before it still
 * shows the previous picture, and a few tests check exactly that. The fixture's tests share one
 * world model; tests that need a clean model per case build a fresh WorldModel over the fixture's
 * shared settings. Refused input is checked both by the false return and, where the operation
 * writes one, by the error text captured from stderr.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "worldmodel/ViewCursors.h"
#include "worldmodel/WorldModelTestSupport.h"
#include "worldmodel/WorldUpdate.h"

namespace {

// ------------------------------------------------------------------ global view

TEST_F(WorldModelTest, AGlobalViewStoresPlayersAndBallWithTheViewsTime) {
  // The opponent is listed with a body angle of 45 and a neck of -90; the ball's tiny velocity
  // tests the clamping below.
  seeGlobal(7, {{OBJECT_OPPONENT_4, VecPosition(10, -5), VecPosition(0.3, 0.1), 45, -90},
                {OBJECT_BALL, VecPosition(1.5, -3.25), VecPosition(0.00001, 0)}});
  EXPECT_EQ(wm.getView().getGlobalPosition(OBJECT_OPPONENT_4), VecPosition(10, -5));
  EXPECT_EQ(wm.getView().getGlobalPositionLastSee(OBJECT_OPPONENT_4), VecPosition(10, -5));
  EXPECT_EQ(wm.getView().getGlobalVelocity(OBJECT_OPPONENT_4), VecPosition(0.3, 0.1));
  EXPECT_EQ(wm.getView().getGlobalBodyAngle(OBJECT_OPPONENT_4), 45.0);
  // The stored neck angle is absolute: 45 + (-90) = -45.
  EXPECT_EQ(wm.getView().getGlobalNeckAngle(OBJECT_OPPONENT_4), -45.0);  // body plus neck
  for (Time t : {wm.getView().getTimeGlobalPosition(OBJECT_OPPONENT_4),
                 wm.getView().getTimeGlobalVelocity(OBJECT_OPPONENT_4),
                 wm.getView().getTimeGlobalAngles(OBJECT_OPPONENT_4),
                 wm.getView().getTimeChangeInformation(OBJECT_OPPONENT_4),
                 wm.getView().getTimeLastSeenByMe(OBJECT_OPPONENT_4),
                 wm.getView().getTimeGlobalPosition(OBJECT_BALL)})
    EXPECT_EQ(t, Time(7, 0));
  EXPECT_TRUE(wm.getView().isKnownPlayer(OBJECT_OPPONENT_4));
  EXPECT_FALSE(wm.getView().isKnownPlayer(OBJECT_OPPONENT_5));
  EXPECT_EQ(wm.getView().getConfidence(OBJECT_OPPONENT_4), 1.0);
  EXPECT_EQ(wm.getView().getConfidence(OBJECT_BALL), 1.0);
  // A speed as small as (0.00001, 0) is stored as exactly zero.
  EXPECT_EQ(wm.getView().getGlobalVelocity(OBJECT_BALL),
            VecPosition(0, 0));                                       // (0.00001, 0) clamped
  EXPECT_EQ(wm.getView().getHeteroPlayerType(OBJECT_OPPONENT_4), 0);  // untouched by a view
  // Only players carry change information, so the ball's time stays at its initial (-1, 0).
  EXPECT_EQ(wm.getView().getTimeChangeInformation(OBJECT_BALL), Time(-1, 0));  // the ball has none
}

TEST_F(WorldModelTest, MissingVelocityAndAnglesArriveAsUnknownValues) {
  // -1000 marks a value the view did not carry; it is stored as given rather than dropped.
  seeGlobal(1, {{OBJECT_TEAMMATE_9, VecPosition(2, 2), VecPosition(-1000, -1000), -1000, -1000}});
  EXPECT_EQ(wm.getView().getGlobalBodyAngle(OBJECT_TEAMMATE_9), -1000.0);
  // The neck still adds body and neck, so two unknown -1000 values give normalizeAngle(-2000), not
  // -1000.
  EXPECT_EQ(wm.getView().getGlobalNeckAngle(OBJECT_TEAMMATE_9),
            VecPosition::normalizeAngle(-2000.0));
  EXPECT_EQ(wm.getView().getGlobalVelocity(OBJECT_TEAMMATE_9), VecPosition(-1000, -1000));
}

TEST_F(WorldModelTest, FlagsGoalsAndUnidentifiedObjectsOfAViewAreSkipped) {
  // The flag's pointer is kept so the test can confirm the view neither replaced nor moved the
  // record.
  const Object* center = wm.getView().getObjectPtrFromType(OBJECT_FLAG_C);
  // Only the last entry is a player; a flag, a goal, an unknown teammate, an illegal value and
  // 4242, a value outside the object table, must all be ignored without harm.
  seeGlobal(3, {{OBJECT_FLAG_C, VecPosition(9, 9)},
                {OBJECT_GOAL_L, VecPosition(9, 9)},
                {OBJECT_TEAMMATE_UNKNOWN, VecPosition(9, 9)},
                {OBJECT_ILLEGAL, VecPosition(9, 9)},
                {static_cast<ObjectT>(4242), VecPosition(9, 9)},
                {OBJECT_OPPONENT_GOALIE, VecPosition(9, 9)}});
  EXPECT_EQ(wm.getView().getObjectPtrFromType(OBJECT_FLAG_C), center);
  EXPECT_EQ(wm.getView().getTimeLastSeen(OBJECT_FLAG_C), Time(-1, 0));
  // The goal keeps its fixed place, not the (9, 9) the view claimed.
  EXPECT_EQ(wm.getView().getGlobalPosition(OBJECT_GOAL_L), VecPosition(-52.5, 0));
  int iIndex;
  // With a threshold of 0.01, finding no player shows that none became known, not even the listed
  // goalie.
  EXPECT_EQ(wm.getView().iterateObjectStart(iIndex, OBJECT_SET_PLAYERS, 0.01), OBJECT_ILLEGAL);
  // The cycle still advances, since setTimeLastSeeGlobalMessage runs even when every object was
  // skipped.
  EXPECT_EQ(wm.getView().getCurrentCycle(), 3);
}

TEST_F(WorldModelTest, UnlistedPlayersLoseOneHundredthPerView) {
  seeGlobal(10, everyone());
  // Views 11 to 15 list only the ball, so every player misses five views: 1.0 - 5 * 0.01 = 0.95.
  for (int i = 11; i <= 15; ++i) seeGlobal(i, {{OBJECT_BALL, VecPosition(0, 0)}});
  EXPECT_EQ(wm.getView().getConfidence(OBJECT_BALL), 1.0);
  EXPECT_NEAR(wm.getView().getConfidence(OBJECT_TEAMMATE_3), 0.95, 1e-12);
  EXPECT_NEAR(wm.getView().getConfidence(OBJECT_OPPONENT_3), 0.95, 1e-12);
}

TEST_F(WorldModelTest, OnlyPlayersThatDroppedOutOfTheViewGetARelativePosition) {
  const SeenObject stays{OBJECT_TEAMMATE_2, VecPosition(30, 40)};
  const SeenObject leaves{OBJECT_OPPONENT_6, VecPosition(-6, 8)};
  // Views 0 to 2 list both players and the ball, so no one has dropped out yet and all relative
  // positions stay (0, 0).
  for (int i = 0; i <= 2; ++i) seeGlobal(i, {stays, leaves, {OBJECT_BALL, VecPosition(3, 4)}});
  EXPECT_EQ(wm.getView().getRelativePosition(OBJECT_TEAMMATE_2), VecPosition(0, 0));
  EXPECT_EQ(wm.getView().getRelativePosition(OBJECT_BALL), VecPosition(0, 0));

  // View 3 lists only the teammate; the opponent and the ball drop out.
  seeGlobal(3, {stays});
  // Seen every time: each update ran before the new time made it count as fresh.
  EXPECT_EQ(wm.getView().getRelativeDistance(OBJECT_TEAMMATE_2), 0.0);
  // Missing from view 3: its distance from the field centre, stamped with its last sighting.
  EXPECT_NEAR(wm.getView().getRelativeDistance(OBJECT_OPPONENT_6), 10.0, 1e-9);
  // The ball at (3, 4) is 5 from the centre, just as the opponent at (-6, 8) is 10.
  EXPECT_NEAR(wm.getView().getRelativeDistance(OBJECT_BALL), 5.0, 1e-9);
  // The relative position carries the time of the last sighting, view 2, not the view that dropped
  // it.
  EXPECT_EQ(wm.getView().getObjectPtrFromType(OBJECT_OPPONENT_6)->getTimeRelativePosition(),
            Time(2, 0));
  // An unidentified object has no record to update, so the call reports failure.
  EXPECT_FALSE(worldupdate::updateObjectRelativeFromGlobal(wm, OBJECT_TEAMMATE_UNKNOWN));
}

// Whoever drops out of the view, from either team and at either end of the shirt numbers,
// gets its relative position; everyone still in the view keeps (0, 0).
TEST_F(WorldModelTest, EveryPlayerMissingFromAViewGetsItsRelativePosition) {
  // everyone() puts teammate i at (-5i, i) and opponent i at (5i, -i); teammate 1 and opponent 1
  // start on the centre spot.
  std::vector<SeenObject> all = everyone();
  // After the shift, teammate 1 stands at (1, 1) and expects distance sqrt(2), so its distance
  // cannot be mistaken for the 0 of a player still in view.
  for (SeenObject& seen : all) seen.pos += VecPosition(1, 1);  // no player on the centre spot
  const ObjectT missing[] = {OBJECT_TEAMMATE_1, OBJECT_TEAMMATE_11, OBJECT_OPPONENT_1,
                             OBJECT_OPPONENT_6, OBJECT_OPPONENT_11};
  auto isMissing = [&](ObjectT o) {
    return std::find(std::begin(missing), std::end(missing), o) != std::end(missing);
  };
  // Three full views first, as in the previous test, before anyone is taken out.
  for (int i = 0; i <= 2; ++i) seeGlobal(i, all);
  std::vector<SeenObject> some;
  for (const SeenObject& seen : all)
    if (!isMissing(seen.o)) some.push_back(seen);
  // Two views without the five missing players, both read through refreshView before checking.
  seeGlobal(3, some);
  seeGlobal(4, some);
  for (const SeenObject& seen : all) {
    if (seen.o == OBJECT_BALL) continue;
    // A missing player's distance from the centre is just the magnitude of its last seen position;
    // a player still in view expects 0.
    double dExpected = isMissing(seen.o) ? seen.pos.getMagnitude() : 0.0;
    EXPECT_NEAR(wm.getView().getRelativeDistance(seen.o), dExpected, 1e-9) << seen.o;
  }
}

// ------------------------------------------------------------------ referee messages

struct GoalCase {
  // The side the model plays on, set before the message arrives.
  SideT side;
  RefereeMessageT rm;
  // The expected goal counts for the own team and the opponent after the one message.
  int iOwn, iOpp;
  PlayModeT pm;
};

TEST_F(WorldModelTest, GoalsCountForTheOwnSideAndPutTheBallOnTheCentreSpot) {
  // Both messages are tried for each side, so every case is checked against a fresh model with no
  // earlier goals.
  const GoalCase cases[] = {
      {SIDE_LEFT, REFC_GOAL_LEFT, 1, 0, PM_GOAL_LEFT},
      {SIDE_LEFT, REFC_GOAL_RIGHT, 0, 1, PM_GOAL_RIGHT},
      {SIDE_RIGHT, REFC_GOAL_RIGHT, 1, 0, PM_GOAL_RIGHT},
      {SIDE_RIGHT, REFC_GOAL_LEFT, 0, 1, PM_GOAL_LEFT},
      {SIDE_ILLEGAL, REFC_GOAL_LEFT, 0, 1, PM_GOAL_LEFT},  // the trainer counts "opponent" goals
      {SIDE_ILLEGAL, REFC_GOAL_RIGHT, 0, 1, PM_GOAL_RIGHT},
  };
  for (const GoalCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "side " << c.side << " message " << c.rm);
    WorldModel fresh(&ss, &ps, nullptr);
    worldupdate::setSide(fresh, c.side);
    // The ball is first seen at (50, 3) moving at (2, 0), so resetting it to the centre spot is
    // visible.
    worldupdate::processSeeGlobalInfo(fresh, OBJECT_BALL, Time(40, 0), VecPosition(50, 3),
                                      VecPosition(2, 0), 0, 0);
    worldupdate::setTimeLastSeeGlobalMessage(fresh, Time(40, 0));
    worldupdate::processRefereeMessage(fresh, c.rm, Time(41, 0));
    fresh.refreshView();
    EXPECT_EQ(fresh.getView().mGolsVorlaxa, c.iOwn);
    EXPECT_EQ(fresh.getView().mGolsOponente, c.iOpp);
    EXPECT_EQ(fresh.getView().iGoalDiff, c.iOwn - c.iOpp);
    EXPECT_EQ(fresh.getView().getPlayMode(), c.pm);
    EXPECT_EQ(fresh.getView().getGlobalPosition(OBJECT_BALL), VecPosition(0, 0));
    EXPECT_EQ(fresh.getView().getGlobalVelocity(OBJECT_BALL), VecPosition(0, 0));
    // The centre spot carries the time of the referee message, 41, not that of the last view, 40.
    EXPECT_EQ(fresh.getView().getTimeGlobalPosition(OBJECT_BALL), Time(41, 0));
    EXPECT_EQ(fresh.getView().timeLastRefMessage, Time(41, 0));
  }
}

TEST_F(WorldModelTest, AGoalieCatchIsRememberedForTheOwnSideAndStopsTheBall) {
  struct Case {
    SideT side;
    RefereeMessageT rm;
    // Whether the catch is expected to be recorded for this side.
    bool bCatch;
  };
  const Case cases[] = {
      {SIDE_RIGHT, REFC_GOALIE_CATCH_BALL_RIGHT, true},
      {SIDE_LEFT, REFC_GOALIE_CATCH_BALL_RIGHT, false},
      {SIDE_LEFT, REFC_GOALIE_CATCH_BALL_LEFT, true},
      {SIDE_ILLEGAL, REFC_GOALIE_CATCH_BALL_LEFT, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "side " << c.side << " message " << c.rm);
    WorldModel fresh(&ss, &ps, nullptr);
    worldupdate::setSide(fresh, c.side);
    worldupdate::processSeeGlobalInfo(fresh, OBJECT_BALL, Time(60, 0), VecPosition(-50, 0),
                                      VecPosition(-1, 0), 0, 0);
    worldupdate::setTimeLastSeeGlobalMessage(fresh, Time(60, 0));
    worldupdate::processRefereeMessage(fresh, c.rm, Time(61, 0));
    fresh.refreshView();
    // A time since the last catch of 1000 is read as no catch recorded; any other value means one
    // was.
    EXPECT_EQ(fresh.getView().getTimeSinceLastCatch() != 1000, c.bCatch);
    EXPECT_EQ(fresh.getView().getGlobalVelocity(OBJECT_BALL), VecPosition(0, 0));
    // The stopped velocity is stamped with the last view's time, 60, not the message's 61.
    EXPECT_EQ(fresh.getView().getTimeGlobalVelocity(OBJECT_BALL), Time(60, 0));  // the current time
    // The catch stops the ball but leaves its position where the view put it.
    EXPECT_EQ(fresh.getView().getGlobalPosition(OBJECT_BALL), VecPosition(-50, 0));
  }
}

TEST_F(WorldModelTest, RefereeMessagesSetTheirPlayModeAndPenaltyDetails) {
  struct Case {
    RefereeMessageT rm;
    PlayModeT pm;
    SideT sidePenalty;
  };
  const Case cases[] = {
      {REFC_KICK_IN_LEFT, PM_KICK_IN_LEFT, SIDE_ILLEGAL},
      {REFC_TIME_UP, PM_PLAY_ON, SIDE_ILLEGAL},  // leads to no play mode: the old one stays
      {REFC_PENALTY_MISS_LEFT, PM_FROZEN, SIDE_ILLEGAL},
      {REFC_PENALTY_SCORE_RIGHT, PM_FROZEN, SIDE_ILLEGAL},
      {REFC_PENALTY_ONFIELD_LEFT, PM_PLAY_ON, SIDE_LEFT},
      {REFC_PENALTY_ONFIELD_RIGHT, PM_PLAY_ON, SIDE_RIGHT},
  };
  for (const Case& c : cases) {
    WorldModel fresh(&ss, &ps, nullptr);
    worldupdate::setPlayMode(fresh, PM_PLAY_ON);
    worldupdate::processRefereeMessage(fresh, c.rm, Time(3000, 0));
    fresh.refreshView();
    EXPECT_EQ(fresh.getView().getPlayMode(), c.pm) << c.rm;
    EXPECT_EQ(fresh.getView().m_sidePenalty, c.sidePenalty) << c.rm;
  }
}

// ------------------------------------------------------------------ player types

TEST_F(WorldModelTest, ChangePlayerTypeSetsOwnTypesAndNotesOpponents) {
  // Shirt 5 of the own team gets player type 3.
  EXPECT_TRUE(worldupdate::processChangePlayerType(wm, 5, 3));
  // For an opponent the new type is unknown, so only the substitution is noted.
  EXPECT_TRUE(worldupdate::processChangePlayerTypeOpponent(wm, 5));
  EXPECT_TRUE(worldupdate::setHeteroPlayerType(wm, OBJECT_TEAMMATE_11, 17));
  // The update side sees the new type before any refresh, unlike getView.
  EXPECT_EQ(wm.getStateForUpdate().getHeteroPlayerType(OBJECT_TEAMMATE_5), 3);
  wm.refreshView();
  EXPECT_EQ(wm.getView().getHeteroPlayerType(OBJECT_TEAMMATE_5), 3);
  EXPECT_EQ(wm.getView().getHeteroPlayerType(OBJECT_TEAMMATE_11), 17);
  // The opponent's type stays 0, and the substitution cursor is the only place the change shows.
  EXPECT_EQ(wm.getView().getHeteroPlayerType(OBJECT_OPPONENT_5), 0);
  EXPECT_EQ(SubstitutionCursor().getSubstitutedOpp(wm.getView()), OBJECT_OPPONENT_5);
}

TEST_F(WorldModelTest, TypeChangesOutsideTheTablesAreRefusedWithAnErrorLine) {
  struct Case {
    int iShirt;
    int iType;
  };
  // Valid shirts run 1 to 11 and valid types 0 to 17, so each case breaks one bound or overflows
  // both.
  const Case cases[] = {{0, 3},
                        {12, 3},
                        {13, 3},
                        {-1, 3},
                        {-2147483647 - 1, 3},
                        {5, -1},
                        {5, 18},
                        {5, 1000},
                        {2147483647, 2147483647}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "shirt " << c.iShirt << " type " << c.iType);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(worldupdate::processChangePlayerType(wm, c.iShirt, c.iType));
    std::string strErr = testing::internal::GetCapturedStderr();
    // Each refusal writes exactly one line that begins with the model's own tag.
    EXPECT_EQ(strErr.rfind("(WorldModel::", 0), 0u) << strErr;
    // The only newline must be the last character, so the refusal fits on one line.
    EXPECT_EQ(strErr.find('\n'), strErr.size() - 1) << strErr;  // one line
  }
  for (int iShirt : {0, 12, 13, -5}) {
    testing::internal::CaptureStderr();
    EXPECT_FALSE(worldupdate::processChangePlayerTypeOpponent(wm, iShirt)) << iShirt;
    EXPECT_FALSE(testing::internal::GetCapturedStderr().empty()) << iShirt;
  }
  testing::internal::CaptureStderr();
  // Objects without a player record are refused, the goalie alias included; their error text is
  // captured and discarded.
  for (ObjectT o : {OBJECT_FLAG_C, OBJECT_TEAMMATE_UNKNOWN, OBJECT_ILLEGAL, OBJECT_TEAMMATE_GOALIE,
                    static_cast<ObjectT>(-7)})
    EXPECT_FALSE(worldupdate::setHeteroPlayerType(wm, o, 2)) << o;
  testing::internal::GetCapturedStderr();

  // No refused call may have left a trace: every type stays 0 and no substitution is waiting.
  wm.refreshView();
  for (int i = 0; i < 11; ++i) {
    EXPECT_EQ(wm.getView().getHeteroPlayerType(SoccerTypes::getTeammateObjectFromIndex(i)), 0) << i;
    EXPECT_EQ(wm.getView().getHeteroPlayerType(SoccerTypes::getOpponentObjectFromIndex(i)), 0) << i;
  }
  EXPECT_EQ(SubstitutionCursor().getSubstitutedOpp(wm.getView()), OBJECT_ILLEGAL);
}

TEST_F(WorldModelTest, APlayerTypeMessageFillsItsRecordWithTheMaximalKickDistance) {
  // Type 2 gets a player size of 0.3 and a kickable margin of 0.7 among its parameters.
  EXPECT_TRUE(worldupdate::processNewHeteroPlayer(wm, 2, 1.05, 45, 0.45, 5, 0.007, 0.3, 0.7, 0.1,
                                                  50, 0.9, 0.5));
  wm.refreshView();
  HeteroPlayerSettings type = wm.getView().getInfoHeteroPlayer(2);
  EXPECT_EQ(type.dPlayerSpeedMax, 1.05);
  EXPECT_EQ(type.dStaminaIncMax, 45);
  EXPECT_EQ(type.dPlayerDecay, 0.45);
  EXPECT_EQ(type.dInertiaMoment, 5);
  EXPECT_EQ(type.dDashPowerRate, 0.007);
  EXPECT_EQ(type.dPlayerSize, 0.3);
  EXPECT_EQ(type.dKickableMargin, 0.7);
  EXPECT_EQ(type.dKickRand, 0.1);
  EXPECT_EQ(type.dExtraStamina, 50);
  EXPECT_EQ(type.dEffortMax, 0.9);
  EXPECT_EQ(type.dEffortMin, 0.5);
  // The maximal kick distance is derived, not sent: 0.3 + 0.7 plus a ball size of 0.085 gives
  // 1.085, the same sum the test below checks against the server set.
  EXPECT_NEAR(type.dMaximalKickDist, 1.085, 1e-12);

  // Teammate 4 takes type 2, so it reads that record while teammate 3 keeps the defaults from the
  // server set.
  worldupdate::processChangePlayerType(wm, 4, 2);
  wm.refreshView();
  EXPECT_EQ(wm.getView().getHeteroInfoPlayer(OBJECT_TEAMMATE_4).dPlayerDecay, 0.45);
  EXPECT_NEAR(wm.getView().getHeteroInfoPlayer(OBJECT_TEAMMATE_4).dMaximalKickDist, 1.085, 1e-12);
  EXPECT_EQ(wm.getView().getHeteroInfoPlayer(OBJECT_TEAMMATE_3).dPlayerDecay, ss.getPlayerDecay());
}

TEST_F(WorldModelTest, APlayerTypeIdOutsideTheTableIsRefused) {
  for (int iId : {-1, 18, 100, -2147483647 - 1}) {
    testing::internal::CaptureStderr();
    // An id outside 0 to 17 is refused before any record is written.
    EXPECT_FALSE(worldupdate::processNewHeteroPlayer(wm, iId, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9))
        << iId;
    EXPECT_EQ(
        testing::internal::GetCapturedStderr().rfind("(WorldModel::processNewHeteroPlayer)", 0),
        0u);
  }
  wm.refreshView();
  // No record took the 9s, which rules out an out-of-range id written into a neighbouring slot.
  for (int i = 0; i < 18; ++i)
    EXPECT_NE(wm.getView().getInfoHeteroPlayer(i).dPlayerSpeedMax, 9.0) << i;
}

TEST_F(WorldModelTest, APlayerChangingItsOwnTypeTakesItsParametersIntoTheServerSet) {
  worldupdate::processNewHeteroPlayer(wm, 6, 1.1, 40, 0.45, 6, 0.008, 0.4, 0.8, 0.2, 60, 0.95,
                                      0.55);
  // The agent's object and number are set first so that the type change applies to the model's own
  // player.
  worldupdate::setAgentObjectType(wm, OBJECT_TEAMMATE_7);
  worldupdate::setPlayerNumber(wm, 7);
  double dSpeedBefore = ss.getPlayerSpeedMax();
  EXPECT_TRUE(worldupdate::setHeteroPlayerType(wm, OBJECT_TEAMMATE_7, 6));
  // The program's settings change only when the reader refreshes, never from the writing call
  // itself.
  EXPECT_EQ(ss.getPlayerSpeedMax(),
            dSpeedBefore);  // the program's set changes on the reader's side
  wm.refreshView();
  EXPECT_EQ(ss.getPlayerSpeedMax(), 1.1);
  EXPECT_EQ(ss.getEffortMin(), 0.55);
  // For the own player the server set takes the type's size and margin, giving the same sum as
  // above.
  EXPECT_NEAR(ss.getMaximalKickDist(), 0.4 + 0.8 + ss.getBallSize(), 1e-12);
  EXPECT_EQ(wm.getView().getHeteroPlayerType(OBJECT_TEAMMATE_7), 6);
}

// ------------------------------------------------------------------ records, counters, texts

TEST_F(WorldModelTest, TheRecordAndAgentSettersReachTheViewAndObjectsWithoutARecordAreRefused) {
  EXPECT_TRUE(worldupdate::setIsKnownPlayer(wm, OBJECT_OPPONENT_4, true));
  // Only objects with a player record accept the flag: neither the ball nor a flag, an illegal
  // value or a negative value does.
  for (ObjectT o : {OBJECT_BALL, OBJECT_FLAG_C, OBJECT_ILLEGAL, static_cast<ObjectT>(-3)})
    EXPECT_FALSE(worldupdate::setIsKnownPlayer(wm, o, true)) << o;
  EXPECT_TRUE(worldupdate::setAgentViewAngle(wm, VA_WIDE));
  EXPECT_TRUE(worldupdate::setAgentViewQuality(wm, VQ_LOW));
  // Accepted writes stay invisible to getView until refreshView.
  EXPECT_FALSE(wm.getView().isKnownPlayer(OBJECT_OPPONENT_4));  // until the reader takes it
  wm.refreshView();
  EXPECT_TRUE(wm.getView().isKnownPlayer(OBJECT_OPPONENT_4));
  EXPECT_FALSE(wm.getView().isKnownPlayer(OBJECT_OPPONENT_5));
  EXPECT_EQ(wm.getView().getMoving().agentObject.getViewAngle(), VA_WIDE);
  EXPECT_EQ(wm.getView().getMoving().agentObject.getViewQuality(), VQ_LOW);
}

TEST_F(WorldModelTest, ACommandCounterMarksItsKindPerformedOnlyWhenItChanged) {
  const struct {
    int n;
    bool bPerformed;
  } steps[] = {{0, false}, {2, true}, {2, false}, {3, true}, {-1, true}};
  for (const auto& step : steps) {
    EXPECT_TRUE(worldupdate::setNrOfCommands(wm, CMD_DASH, step.n));
    wm.refreshView();
    EXPECT_EQ(wm.getView().iCommandCounters[CMD_DASH], step.n);
    EXPECT_EQ(wm.getView().performedCommands[CMD_DASH], step.bPerformed) << step.n;
  }
  // Command kinds below 0 or at or past CMD_MAX_COMMANDS are refused.
  for (int c : {-1, static_cast<int>(CMD_MAX_COMMANDS), 1000})
    EXPECT_FALSE(worldupdate::setNrOfCommands(wm, static_cast<CommandT>(c), 5)) << c;
}

TEST_F(WorldModelTest, TheLastTextsStayOnTheReceptionSideCutToTheirBuffer) {
  // 5000 characters is longer than the text buffer, so this case checks the cut.
  const std::string strLong(5000, 'x');
  const struct {
    const char* strText;
    std::string strKept;
  } cases[] = {
      {"(see_global 7 ((b) 1 2))", "(see_global 7 ((b) 1 2))"},
      {strLong.c_str(), strLong.substr(0, LastMessageTexts::kLogCopySize - 1)},
      {"", ""},
      {nullptr, ""},
  };
  for (const auto& c : cases) {
    worldupdate::setLastSeeMessage(wm, c.strText);
    worldupdate::setLastSenseMessage(wm, c.strText);
    worldupdate::setLastHearMessage(wm, c.strText);
    // The texts are read straight from the model, with no refresh in between.
    EXPECT_EQ(wm.getLastSeeMessage(), c.strKept);
    EXPECT_EQ(wm.getLastSenseMessage(), c.strKept);
    EXPECT_EQ(wm.getLastHearMessage(), c.strKept);
  }
  // The texts are no news for the reader: its wait still runs out.
  EXPECT_FALSE(wm.waitForNewInformation());
}

}  // namespace

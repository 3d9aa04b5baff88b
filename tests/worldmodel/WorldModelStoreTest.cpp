/*
 * Tests the world model's object store and the reader-side picture through the WorldModelTest
 * fixture. seeGlobal and applyView feed sightings, the worldupdate functions write match state,
 * and getters on wm read a picture that changes only when refreshView or waitForNewInformation
 * takes it. The tests cover which object values own a record, sentinel answers for values without
 * one, goalie identification, confidence against elapsed cycles, walks over object sets, names,
 * score, substitutions, player types, server parameters and the wait/wake handshake between writer
 * and reader. Order matters throughout, because a wait consumes the news flag it finds. The log
 * fixture redirects Log and restores std::cout when it is destroyed.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "runtime/Logger.h"
#include "worldmodel/CoachQueries.h"
#include "worldmodel/WorldModelTestSupport.h"
#include "worldmodel/WorldUpdate.h"

namespace {

// ------------------------------------------------------------------ object table

TEST_F(WorldModelTest, EveryObjectValueFindsItsOwnRecordOrNone) {
  // Every listed object gets a sighting at cycle 1, so each record that exists has content to be
  // read.
  seeGlobal(1, everyone());
  // Maps each record address to the first object value that reached it, so a second value reaching
  // the same record shows up as a failed emplace.
  std::map<const Object*, ObjectT> owners;
  for (ObjectT o : everyObjectValue()) {
    const Object* rec = wm.getObjectPtrFromType(o);
    // Only known players, the ball, flags and lines may have a record; unknown, illegal and
    // goal-unknown values must give nullptr.
    bool bHasRecord = SoccerTypes::isKnownPlayer(o) || SoccerTypes::isBall(o) ||
                      SoccerTypes::isFlag(o) || SoccerTypes::isLine(o);
    EXPECT_EQ(rec != nullptr, bHasRecord) << static_cast<int>(o);
    // The stored type is checked only for players and the ball; flags and lines are not compared.
    if (rec != nullptr && (SoccerTypes::isKnownPlayer(o) || SoccerTypes::isBall(o))) {
      EXPECT_EQ(rec->getType(), o);
    }
    // No two objects share a record; the goalie names stand for a player's own record.
    if (rec != nullptr && o != OBJECT_TEAMMATE_GOALIE && o != OBJECT_OPPONENT_GOALIE) {
      // When the address is already present, emplace returns the existing entry with bNew false,
      // and owner->second names the earlier value for the message.
      const auto [owner, bNew] = owners.emplace(rec, o);
      EXPECT_TRUE(bNew) << static_cast<int>(o) << " finds the record of "
                        << static_cast<int>(owner->second);
    }
  }
  // Gives 82 distinct records; the two goalie aliases are left out above because they reach a
  // player record that is already counted.
  EXPECT_EQ(owners.size(), 1u + 22u + 55u + 4u);  // ball, players, flags, lines
}

TEST_F(WorldModelTest, EveryAccessorAnswersAnyObjectValueWithoutLeavingItsTables) {
  seeGlobal(1, everyone());
  for (ObjectT o : everyObjectValue()) {
    // Puts the numeric object value into any failure message from the calls below.
    SCOPED_TRACE(static_cast<int>(o));
    // Each read must stay inside the tables; the sanitizer build checks that.
    wm.getGlobalPosition(o);
    wm.getTimeGlobalPosition(o);
    wm.getGlobalVelocity(o);
    wm.getTimeGlobalVelocity(o);
    wm.getGlobalPositionLastSee(o);
    wm.getTimeGlobalPositionLastSee(o);
    wm.getGlobalVelocityLastSee(o);
    wm.getRelativePosition(o);
    wm.getRelativeDistance(o);
    wm.getRelativeAngle(o, true);
    wm.getGlobalBodyAngle(o);
    wm.getGlobalNeckAngle(o);
    wm.getGlobalBodyAngleLastSee(o);
    wm.getGlobalArmDirection(o);
    wm.getTimeGlobalAngles(o);
    wm.getTimeGlobalArmDirection(o);
    wm.getTimeChangeInformation(o);
    wm.getTimeLastSeen(o);
    wm.getTimeLastSeenByMe(o);
    wm.getTimeLastHeard(o);
    wm.getConfidence(o);
    wm.isConfidenceGood(o);
    wm.isKnownPlayer(o);
    wm.getGlobalAngle(o);
    wm.getTackleExpires(o);
    wm.getHeteroPlayerType(o);
    wm.getHeteroInfoPlayer(o);
    wm.getPlayerSpeedMax(o);
    std::ostringstream os;
    // show writes into a local stream, so nothing reaches the console.
    wm.show(o, os);
    bool bPlayer = SoccerTypes::isKnownPlayer(o);
    // Flags, lines and values without a record report the (-1000, -1000) velocity and an
    // UnknownTime stamp, since only players and the ball move.
    if (!bPlayer && !SoccerTypes::isBall(o)) {
      EXPECT_EQ(wm.getGlobalVelocity(o), VecPosition(-1000, -1000));
      EXPECT_EQ(wm.getTimeGlobalVelocity(o), Time(UnknownTime, 0));
    }
    // The ball also has no body angle; only players report one.
    if (!bPlayer) {
      EXPECT_EQ(wm.getGlobalBodyAngle(o), UnknownAngleValue);
    }
  }
  // Casts of -1 and 99 fall outside the set enumeration, and starting a walk on them must not read
  // past the tables.
  for (ObjectSetT set :
       {OBJECT_SET_PLAYERS, static_cast<ObjectSetT>(-1), static_cast<ObjectSetT>(99)}) {
    int iIndex;
    wm.iterateObjectStart(iIndex, set);
  }
}

// Values without any record answer every accessor with a fixed sentinel. The position time uses
// UnknownTime, while the last-seen and angle times use cycle -1.
TEST_F(WorldModelTest, ObjectsWithoutARecordGiveTheFixedValues) {
  seeGlobal(1, everyone());
  for (ObjectT o : {OBJECT_TEAMMATE_UNKNOWN, OBJECT_OPPONENT_UNKNOWN, OBJECT_PLAYER_UNKNOWN,
                    OBJECT_UNKNOWN, OBJECT_ILLEGAL, OBJECT_GOAL_UNKNOWN}) {
    SCOPED_TRACE(static_cast<int>(o));
    EXPECT_EQ(wm.getObjectPtrFromType(o), nullptr);
    EXPECT_EQ(wm.getGlobalPosition(o), VecPosition(-1000, -1000));
    EXPECT_EQ(wm.getTimeGlobalPosition(o), Time(UnknownTime, 0));
    EXPECT_EQ(wm.getRelativeDistance(o), UnknownDoubleValue);
    EXPECT_EQ(wm.getRelativeAngle(o), UnknownAngleValue);
    EXPECT_EQ(wm.getTimeLastSeen(o), Time(-1, 0));
    EXPECT_EQ(wm.getTimeGlobalAngles(o), Time(-1, 0));
    EXPECT_EQ(wm.getConfidence(o), 0.0);
    EXPECT_FALSE(wm.isKnownPlayer(o));
    EXPECT_EQ(wm.getTackleExpires(o), 0);
  }
}

// Cycles left of a player's last tackle. The current cycle comes from the network and the tackle
// duration from the server's parameters; both may lie anywhere in the int range, and the count
// stays between 0 and the largest int instead of overflowing.
TEST_F(WorldModelTest, TackleExpiresAtTheEndsOfTheIntRange) {
  // iCycle is the current cycle, strTackleCycles is the tackle duration as the server sends it,
  // and iExpires is the expected count for a never-tackling opponent.
  struct Case {
    int iCycle;
    const char* strTackleCycles;
    int iExpires;
  };
  // Opponent 3 never tackled, so its tackle cycle is -1. For example, -1 - 20 + 10 = -11 clamps to
  // 0. At cycle -2147483647 the sum -1 + 2147483647 + 10 overflows and is capped at 2147483647,
  // and -1 + 5 + 2147483647 caps the same way. A duration of -2147483647 gives a negative count,
  // which clamps to 0.
  const Case cases[] = {
      {5, "10", 4},  // tackle time unknown (cycle -1): -1 - 5 + 10
      {20, "10", 0},         {-2147483647, "10", 2147483647},
      {2147483647, "10", 0}, {-5, "2147483647", 2147483647},
      {5, "-2147483647", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.iCycle);
    // The value goes into the receive-side settings and publishServerSettings hands it over, so
    // the picture taken by the following seeGlobal uses the new duration.
    wm.getServerSettingsForUpdate()->setValue("tackle_cycles", c.strTackleCycles);
    wm.publishServerSettings();
    seeGlobal(c.iCycle, everyone());
    EXPECT_EQ(c.iExpires, wm.getTackleExpires(OBJECT_OPPONENT_3)) << c.strTackleCycles;
  }
}

TEST_F(WorldModelTest, FlagsHaveTheirFieldPlaceForTheOwnSideEvenIfNeverSeen) {
  // Before any side is set, the centre flag already sits at the origin.
  EXPECT_EQ(wm.getGlobalPosition(OBJECT_FLAG_C), VecPosition(0, 0));
  struct Case {
    SideT side;
    ObjectT flag;
    VecPosition pos;
  };
  // Positions are in the own side's frame: the right side mirrors both coordinates of L_T,
  // SIDE_ILLEGAL places R's goal as the left side would, and G_L_B lies at y 7.01, which is half
  // the default goal width of 14.02.
  const Case cases[] = {
      {SIDE_LEFT, OBJECT_FLAG_L_T, VecPosition(-52.5, -34)},
      {SIDE_RIGHT, OBJECT_FLAG_L_T, VecPosition(52.5, 34)},
      {SIDE_ILLEGAL, OBJECT_GOAL_R, VecPosition(52.5, 0)},
      {SIDE_LEFT, OBJECT_FLAG_G_L_B, VecPosition(-52.5, 7.01)},
  };
  for (const Case& c : cases) {
    // A new side changes the flag positions only after refreshView takes a new picture.
    worldupdate::setSide(wm, c.side);
    wm.refreshView();
    VecPosition pos = wm.getGlobalPosition(c.flag);
    EXPECT_NEAR(pos.getX(), c.pos.getX(), 1e-9) << c.flag << " side " << c.side;
    EXPECT_NEAR(pos.getY(), c.pos.getY(), 1e-9) << c.flag << " side " << c.side;
  }
  // A line has a global angle (90 for the bottom line); a flag has none.
  EXPECT_EQ(wm.getGlobalAngle(OBJECT_LINE_B), 90.0);
  EXPECT_EQ(wm.getGlobalAngle(OBJECT_FLAG_C), UnknownAngleValue);
}

TEST_F(WorldModelTest, GoalieAliasesFollowTheGoalieRules) {
  EXPECT_EQ(wm.getObjectPtrFromType(OBJECT_TEAMMATE_GOALIE), nullptr);  // nobody seen yet
  EXPECT_EQ(wm.getObjectPtrFromType(OBJECT_OPPONENT_GOALIE), nullptr);

  // Opponent 9 stands furthest upfield but short of the goal area: no opponent goalie.
  seeGlobal(1, {{OBJECT_TEAMMATE_2, VecPosition(-30, 0)},
                {OBJECT_TEAMMATE_4, VecPosition(-49, 3)},
                {OBJECT_OPPONENT_1, VecPosition(41, 20)},
                {OBJECT_OPPONENT_9, VecPosition(45, 0)}});
  // Teammate 4 at (-49, 3) is the deepest teammate and is chosen, and the own goalie alias then
  // reaches its record.
  EXPECT_EQ(wm.getOwnGoalieType(), OBJECT_TEAMMATE_4);
  EXPECT_EQ(wm.getObjectPtrFromType(OBJECT_TEAMMATE_GOALIE),
            wm.getObjectPtrFromType(OBJECT_TEAMMATE_4));
  // Opponent 9 is furthest upfield at (45, 0) and is not accepted, so no opponent goalie is named,
  // even though opponent 1 stands beyond x 40.
  EXPECT_EQ(wm.getOppGoalieType(), OBJECT_ILLEGAL);
  // An unnamed goalie alias gives the sentinel position.
  EXPECT_EQ(wm.getGlobalPosition(OBJECT_OPPONENT_GOALIE), VecPosition(-1000, -1000));

  // With opponent 9 back, number 1 is the furthest and beyond x 40: the goalie.
  seeGlobal(2, {{OBJECT_TEAMMATE_2, VecPosition(-30, 0)},
                {OBJECT_TEAMMATE_4, VecPosition(-49, 3)},
                {OBJECT_OPPONENT_1, VecPosition(41, 20)},
                {OBJECT_OPPONENT_9, VecPosition(30, 0)}});
  // Once opponent 9 is back at x 30, opponent 1 at (41, 20) is the furthest and is named.
  EXPECT_EQ(wm.getOppGoalieType(), OBJECT_OPPONENT_1);
  EXPECT_EQ(wm.getGlobalPosition(OBJECT_OPPONENT_GOALIE), VecPosition(41, 20));
}

TEST_F(WorldModelTest, GoalieRulesTable) {
  struct Case {
    ObjectT o;
    VecPosition pos;
    ObjectT own;
    ObjectT opp;
  };
  // The pairs bracket the edges: x -40.5 qualifies but -40 does not, y 6.9 qualifies but 7.01 does
  // not at x -47, and (50, -3) qualifies but (50, -8) does not.
  const Case cases[] = {
      {OBJECT_TEAMMATE_1, VecPosition(-40.5, 20), OBJECT_TEAMMATE_1, OBJECT_ILLEGAL},
      {OBJECT_TEAMMATE_1, VecPosition(-40, 0), OBJECT_ILLEGAL, OBJECT_ILLEGAL},
      {OBJECT_TEAMMATE_3, VecPosition(-47, 6.9), OBJECT_TEAMMATE_3, OBJECT_ILLEGAL},
      {OBJECT_TEAMMATE_3, VecPosition(-47, 7.01), OBJECT_ILLEGAL, OBJECT_ILLEGAL},
      {OBJECT_TEAMMATE_3, VecPosition(-46.5, 0), OBJECT_ILLEGAL, OBJECT_ILLEGAL},
      {OBJECT_OPPONENT_1, VecPosition(40.5, -20), OBJECT_ILLEGAL, OBJECT_OPPONENT_1},
      {OBJECT_OPPONENT_6, VecPosition(50, -3), OBJECT_ILLEGAL, OBJECT_OPPONENT_6},
      {OBJECT_OPPONENT_6, VecPosition(50, -8), OBJECT_ILLEGAL, OBJECT_ILLEGAL},
  };
  // Each case moves 200 cycles on from the last.
  int iCycle = 1;
  for (const Case& c : cases) {
    // Only one player on the field, so that it is the deepest of its team.
    seeGlobal(iCycle, {{c.o, c.pos}});
    EXPECT_EQ(wm.getOwnGoalieType(), c.own) << c.o << " at " << c.pos;
    EXPECT_EQ(wm.getOppGoalieType(), c.opp) << c.o << " at " << c.pos;
    iCycle += 200;  // every earlier sighting is stale
  }
}

// ------------------------------------------------------------------ time and confidence

TEST_F(WorldModelTest, ACoachsClockRunsOnGlobalViewsOnly) {
  // Before any message the current time is cycle -1.
  EXPECT_EQ(wm.getCurrentTime(), Time(-1, 0));
  // Global views for cycles 0 to 10 drive the coach's clock.
  for (int i = 0; i <= 10; ++i) applyView(i, everyone());
  // A body message at cycle 77 does not move the coach's clock, which stays at the last global
  // view, cycle 10.
  worldupdate::setTimeLastSenseMessage(wm, Time(77, 0));
  wm.refreshView();
  EXPECT_EQ(wm.getCurrentCycle(), 10);
  EXPECT_EQ(wm.getTimeLastSeeGlobalMessage(), Time(10, 0));

  // With a shirt number set, the model counts as a player's, and its current cycle follows the
  // body message time of 77.
  worldupdate::setPlayerNumber(wm, 4);  // a player's clock runs on body messages
  wm.refreshView();
  EXPECT_EQ(wm.getCurrentCycle(), 77);
}

TEST_F(WorldModelTest, ConfidenceIsGoodForElevenCyclesAndNotForTwelve) {
  // Players never seen are not confident before any view.
  for (int i = 0; i < 11; ++i) EXPECT_FALSE(wm.isConfidenceGood(wm.getTeammateFromNumber(i + 1)));
  EXPECT_FALSE(wm.isConfidenceGood(OBJECT_BALL));  // before the first view

  seeGlobal(100, everyone());
  struct Case {
    int iCycle;
    bool bGood;
  };
  // Seen at cycle 100, confidence stays good through cycle 111 (11 cycles on) and fails from 112.
  const Case cases[] = {{100, true}, {101, true}, {111, true}, {112, false}, {150, false}};
  for (const Case& c : cases) {
    // An empty sighting list only advances the clock; teammate 11 and the ball keep their
    // cycle-100 sighting.
    seeGlobal(c.iCycle, {});
    EXPECT_EQ(wm.isConfidenceGood(OBJECT_TEAMMATE_11), c.bGood) << c.iCycle;
    EXPECT_EQ(wm.isConfidenceGood(OBJECT_BALL), c.bGood) << c.iCycle;
  }
}

TEST_F(WorldModelTest, TimeFromConfidenceIsTheOldestSightingStillThatConfident) {
  seeGlobal(100, {});
  struct Case {
    double c;
    int iCycle;
  };
  // At cycle 100 the results match confidence falling by 0.01 per cycle. For example, 0.885 gives
  // 89, because cycle 89 reaches 0.89 while cycle 88 reaches only 0.88.
  const Case cases[] = {{0.88, 88}, {0.9, 90}, {0.885, 89}, {1.0, 100}, {0.0, 0}, {0.97, 97}};
  for (const Case& c : cases) EXPECT_EQ(wm.getTimeFromConfidence(c.c), Time(c.iCycle, 0)) << c.c;
}

// Before any message the current time is unknown (a negative cycle); the oldest sighting still
// that confident is then the first cycle, never a negative one.
TEST_F(WorldModelTest, TimeFromConfidenceBeforeAnyMessageIsCycleZero) {
  // Even 1.0 gives cycle 0 here, not the unknown cycle -1.
  for (double c : {0.88, 0.9, 1.0}) EXPECT_EQ(wm.getTimeFromConfidence(c), Time(0, 0)) << c;
}

// ------------------------------------------------------------------ walks over object sets

std::vector<ObjectT> walk(const WorldModel& wm, ObjectSetT set, double dConf, bool bForward) {
  // Collects what a walk yields, start then next until OBJECT_ILLEGAL, and finishes with
  // iterateObjectDone, which sets the index to -1. In these tests a dConf of -1 skips players last
  // seen 19 cycles back while 0 keeps them.
  std::vector<ObjectT> seen;
  int iIndex;
  for (ObjectT o = wm.iterateObjectStart(iIndex, set, dConf, bForward); o != OBJECT_ILLEGAL;
       o = wm.iterateObjectNext(iIndex, set, dConf, bForward))
    seen.push_back(o);
  wm.iterateObjectDone(iIndex);
  return seen;
}

TEST_F(WorldModelTest, WalksRunFromTheHighestObjectDownUnlessForward) {
  seeGlobal(1, everyone());
  // A backward walk runs from opponent 11 down to opponent 1, then from teammate 11 down to
  // teammate 1.
  std::vector<ObjectT> backward = walk(wm, OBJECT_SET_PLAYERS, -1, false);
  ASSERT_EQ(backward.size(), 22u);
  EXPECT_EQ(backward.front(), OBJECT_OPPONENT_11);
  EXPECT_EQ(backward[10], OBJECT_OPPONENT_1);
  EXPECT_EQ(backward[11], OBJECT_TEAMMATE_11);
  EXPECT_EQ(backward.back(), OBJECT_TEAMMATE_1);
  EXPECT_EQ(walk(wm, OBJECT_SET_OPPONENTS, -1, true).front(), OBJECT_OPPONENT_1);

  // Flags have fixed places, so all 55 pass with dConf -1, but none passes at 0.5.
  std::vector<ObjectT> flags = walk(wm, OBJECT_SET_FLAGS, -1, false);
  EXPECT_EQ(flags.size(), 55u);  // never seen, yet every flag qualifies
  EXPECT_EQ(walk(wm, OBJECT_SET_LINES, -1, true).size(), 4u);
  EXPECT_TRUE(walk(wm, OBJECT_SET_FLAGS, 0.5, false).empty());
}

TEST_F(WorldModelTest, WalksSkipStalePlayersAndTheGoalieOfTheNoGoalieSets) {
  seeGlobal(1, everyone());
  // Only four players are seen at cycle 20; the rest were last seen at cycle 1, which is 19 cycles
  // old and outside the 11-cycle window.
  seeGlobal(20, {{OBJECT_TEAMMATE_1, VecPosition(-50, 0)},
                 {OBJECT_TEAMMATE_5, VecPosition(0, 0)},
                 {OBJECT_OPPONENT_1, VecPosition(50, 0)},
                 {OBJECT_OPPONENT_2, VecPosition(0, 0)}});
  EXPECT_EQ(walk(wm, OBJECT_SET_TEAMMATES, -1, false),
            (std::vector<ObjectT>{OBJECT_TEAMMATE_5, OBJECT_TEAMMATE_1}));
  // The no-goalie sets drop teammate 1 and drop opponent 1, which stands at (50, 0) and is the
  // named goalie.
  EXPECT_EQ(walk(wm, OBJECT_SET_TEAMMATES_NO_GOALIE, -1, false),
            (std::vector<ObjectT>{OBJECT_TEAMMATE_5}));
  EXPECT_EQ(walk(wm, OBJECT_SET_OPPONENTS_NO_GOALIE, -1, false),
            (std::vector<ObjectT>{OBJECT_OPPONENT_2}));
  EXPECT_EQ(walk(wm, OBJECT_SET_OPPONENTS, 0, false).size(), 11u);  // stale ones with dConf 0
}

TEST_F(WorldModelTest, AnUnidentifiedOpponentGoalieLeavesEveryOpponentInTheNoGoalieSet) {
  // Opponent 1 stands at midfield, nobody near the opponents' goal: no goalie is known, so
  // opponent 1 is a field player like the others (and may be chosen as one).
  seeGlobal(1, {{OBJECT_OPPONENT_1, VecPosition(0, 0)}, {OBJECT_OPPONENT_2, VecPosition(10, 0)}});
  // Neither opponent is near x 40, so no goalie is named.
  ASSERT_EQ(wm.getOppGoalieType(), OBJECT_ILLEGAL);
  EXPECT_EQ(walk(wm, OBJECT_SET_OPPONENTS_NO_GOALIE, -1, false),
            (std::vector<ObjectT>{OBJECT_OPPONENT_2, OBJECT_OPPONENT_1}));
  // Opponent 1 at (0, 0) is 1 away from (1, 0) and opponent 2 is 9 away, so the closest-player
  // query may still pick opponent 1.
  EXPECT_EQ(
      coachview::getClosestInSetTo(wm.getView(), OBJECT_SET_OPPONENTS_NO_GOALIE, VecPosition(1, 0),
                                   nullptr, wm.getQueryContext().confThr(-1)),
      OBJECT_OPPONENT_1);
  // The own goalie is always shirt 1.
  seeGlobal(2, {{OBJECT_TEAMMATE_1, VecPosition(0, 0)}, {OBJECT_TEAMMATE_2, VecPosition(10, 0)}});
  // Teammate 1 is left out even at midfield.
  EXPECT_EQ(walk(wm, OBJECT_SET_TEAMMATES_NO_GOALIE, -1, false),
            (std::vector<ObjectT>{OBJECT_TEAMMATE_2}));
}

TEST_F(WorldModelTest, AFinishedWalkKeepsItsIndexAndAnyIndexIsSafe) {
  seeGlobal(1, everyone());
  int iIndex;
  // A forward walk starts at teammate 1; ten next calls reach teammate 11.
  EXPECT_EQ(wm.iterateObjectStart(iIndex, OBJECT_SET_TEAMMATES, -1, true), OBJECT_TEAMMATE_1);
  for (int i = 1; i < 11; ++i) wm.iterateObjectNext(iIndex, OBJECT_SET_TEAMMATES, -1, true);
  EXPECT_EQ(iIndex, OBJECT_TEAMMATE_11);
  // The failing next call leaves the index on teammate 11 instead of moving past it.
  EXPECT_EQ(wm.iterateObjectNext(iIndex, OBJECT_SET_TEAMMATES, -1, true), OBJECT_ILLEGAL);
  EXPECT_EQ(iIndex, OBJECT_TEAMMATE_11);

  // From each of these starts a backward step lands on opponent 11 and a forward step finds
  // nothing, so no start value reads outside the table.
  for (int iStart : {1000, 2147483647, 90, 89}) {
    iIndex = iStart;
    EXPECT_EQ(wm.iterateObjectNext(iIndex, OBJECT_SET_OPPONENTS), OBJECT_OPPONENT_11) << iStart;
    iIndex = iStart;
    EXPECT_EQ(wm.iterateObjectNext(iIndex, OBJECT_SET_OPPONENTS, -1, true), OBJECT_ILLEGAL);
  }
  // Done resets the index to -1, whatever it held.
  wm.iterateObjectDone(iIndex);
  EXPECT_EQ(iIndex, -1);
}

// ------------------------------------------------------------------ match state

TEST_F(WorldModelTest, TeamNamesAreCutToSixtyThreeCharacters) {
  // A 100-character name keeps its first 63 characters, and a name of exactly 63 is kept whole;
  // the reads right after the setters need no refresh.
  const std::string strLong(100, 'x');
  const std::string str63(63, 'y');
  wm.setTeamName(strLong.c_str());
  wm.setOpponentTeamName(str63.c_str());
  EXPECT_EQ(std::string(wm.getTeamName()), std::string(63, 'x'));
  EXPECT_EQ(std::string(wm.getOpponentTeamName()), str63);
  // The reception side uses the same name to recognise the own players.
  EXPECT_EQ(std::string(wm.getStateForUpdate().getTeamName()), std::string(63, 'x'));
  // A null name leaves an empty name, not a crash.
  wm.setTeamName(nullptr);
  EXPECT_EQ(std::string(wm.getTeamName()), "");
  wm.setTeamName("Vorlaxa");
  wm.refreshView();
  EXPECT_EQ(std::string(wm.getTeamName()), "Vorlaxa");
}

TEST_F(WorldModelTest, ScoreSideAndPenaltySide) {
  // On the right side, +1 -1 -1 gives a goal difference of -1, counted as 1 own goal and 2
  // against.
  worldupdate::setSide(wm, SIDE_RIGHT);
  worldupdate::addOneToGoalDiff(wm);
  worldupdate::subtractOneFromGoalDiff(wm);
  worldupdate::subtractOneFromGoalDiff(wm);
  worldupdate::setSidePenalty(wm, SIDE_LEFT);
  EXPECT_EQ(wm.getGoalDiff(), 0);  // the reader's view changes only when it takes the picture
  wm.refreshView();
  EXPECT_EQ(wm.getSide(), SIDE_RIGHT);
  EXPECT_EQ(wm.getGolsVorlaxa(), 1);
  EXPECT_EQ(wm.getGolsOponente(), 2);
  EXPECT_EQ(wm.getGoalDiff(), -1);
  EXPECT_EQ(wm.getSidePenalty(), SIDE_LEFT);
  // For the right side the view multiplies x by -1 and y by 1.
  EXPECT_EQ(wm.getView().m_iMultX, -1);
  EXPECT_EQ(wm.getView().m_iMultY, 1);
}

TEST_F(WorldModelTest, AnOwnGoalKickCountsAsTheGoaliesCatch) {
  struct Case {
    SideT side;
    PlayModeT pm;
    bool bCatch;
  };
  // A goal kick for the own side sets the time since the last catch to 0; the other side's kick,
  // no side or play on leave it at 1000.
  const Case cases[] = {
      {SIDE_LEFT, PM_GOAL_KICK_LEFT, true},   {SIDE_LEFT, PM_GOAL_KICK_RIGHT, false},
      {SIDE_RIGHT, PM_GOAL_KICK_RIGHT, true}, {SIDE_ILLEGAL, PM_GOAL_KICK_LEFT, false},
      {SIDE_LEFT, PM_PLAY_ON, false},
  };
  for (const Case& c : cases) {
    // Each case uses a new model, so a catch from an earlier case does not carry over.
    WorldModel fresh(&ss, &ps, nullptr);
    worldupdate::setSide(fresh, c.side);
    worldupdate::setPlayMode(fresh, c.pm);
    fresh.refreshView();
    EXPECT_EQ(fresh.getPlayMode(), c.pm);
    EXPECT_EQ(fresh.getTimeSinceLastCatch(), c.bCatch ? 0 : 1000) << c.side << " " << c.pm;
  }
}

TEST_F(WorldModelTest, SubstitutedOpponentsComeOutLowestFirstAndOnce) {
  // The repeated 7 is queued once, and the entries come out lowest first.
  worldupdate::setSubstitutedOpp(wm, OBJECT_OPPONENT_7);
  worldupdate::setSubstitutedOpp(wm, OBJECT_OPPONENT_3);
  worldupdate::setSubstitutedOpp(wm, OBJECT_OPPONENT_7);
  wm.refreshView();
  EXPECT_EQ(wm.getSubstitutedOpp(), OBJECT_OPPONENT_3);
  EXPECT_EQ(wm.getSubstitutedOpp(), OBJECT_OPPONENT_7);
  EXPECT_EQ(wm.getSubstitutedOpp(), OBJECT_ILLEGAL);
  // Handed-out entries stay handled across a new picture.
  wm.refreshView();  // a new picture does not bring handled ones back
  EXPECT_EQ(wm.getSubstitutedOpp(), OBJECT_ILLEGAL);

  worldupdate::setSubstitutedOpp(wm, OBJECT_OPPONENT_3);  // changed again later
  wm.refreshView();
  EXPECT_EQ(wm.getSubstitutedOpp(), OBJECT_OPPONENT_3);
  EXPECT_EQ(wm.getSubstitutedOpp(), OBJECT_ILLEGAL);

  // A teammate, an unknown opponent, ILLEGAL and an out-of-range 500 are each rejected, and the
  // message on stderr names the method.
  testing::internal::CaptureStderr();
  for (ObjectT o :
       {OBJECT_TEAMMATE_3, OBJECT_OPPONENT_UNKNOWN, OBJECT_ILLEGAL, static_cast<ObjectT>(500)})
    EXPECT_FALSE(worldupdate::setSubstitutedOpp(wm, o)) << o;
  EXPECT_NE(testing::internal::GetCapturedStderr().find("(WorldModel::setSubstitutedOpp)"),
            std::string::npos);
  // Rejected values queue nothing.
  wm.refreshView();
  EXPECT_EQ(wm.getSubstitutedOpp(), OBJECT_ILLEGAL);
}

TEST_F(WorldModelTest, ShirtNumbersOutsideOneToElevenHaveNoPlayer) {
  EXPECT_EQ(wm.getTeammateFromNumber(1), OBJECT_TEAMMATE_1);
  EXPECT_EQ(wm.getTeammateFromNumber(11), OBJECT_TEAMMATE_11);
  EXPECT_EQ(wm.getOpponentFromNumber(5), OBJECT_OPPONENT_5);
  // The minimum int is written as -2147483647 - 1, because the literal 2147483648 does not fit in
  // int.
  for (int iNr : {0, 12, 13, -1, 2147483647, -2147483647 - 1}) {
    EXPECT_EQ(wm.getTeammateFromNumber(iNr), OBJECT_ILLEGAL) << iNr;
    EXPECT_EQ(wm.getOpponentFromNumber(iNr), OBJECT_ILLEGAL) << iNr;
  }
}

TEST_F(WorldModelTest, FullStateFollowsTheFlagOfTheSideAsked) {
  // Only the right-side flag is on; with no argument the query follows the own side, and an
  // out-of-range side 7 answers false.
  ss.setFullStateRight(true);
  worldupdate::setSide(wm, SIDE_RIGHT);
  wm.refreshView();
  EXPECT_TRUE(wm.isFullStateOn());
  EXPECT_FALSE(wm.isFullStateOn(SIDE_LEFT));
  EXPECT_TRUE(wm.isFullStateOn(SIDE_RIGHT));
  EXPECT_FALSE(wm.isFullStateOn(static_cast<SideT>(7)));
}

// ------------------------------------------------------------------ types and parameters

TEST_F(WorldModelTest, BeforeTheServerAnnouncesTypesEveryTypeIsTheDefaultPlayer) {
  // Type indexes 0 to 17 all copy the server's default player before any type is announced.
  for (int i = 0; i < 18; ++i) {
    HeteroPlayerSettings type = wm.getInfoHeteroPlayer(i);
    EXPECT_EQ(type.dPlayerSpeedMax, ss.getPlayerSpeedMax()) << i;
    EXPECT_EQ(type.dMaximalKickDist, ss.getMaximalKickDist()) << i;
  }
  // An index outside the table gives the default type.
  for (int i : {-1, 18, 1000})
    EXPECT_EQ(wm.getInfoHeteroPlayer(i).dPlayerDecay, wm.getInfoHeteroPlayer(0).dPlayerDecay);
}

TEST_F(WorldModelTest, ParameterMessagesReachTheProgramsSetAtTheNextRefresh) {
  // Messages write to a separate settings object, not ss, the program's set.
  ServerSettings* recv = wm.getServerSettingsForUpdate();
  ASSERT_NE(recv, &ss);
  recv->setGoalWidth(20.0);
  recv->setValue("ball_size", "0.1");
  // Publishing alone leaves ss unchanged: the goal width is still 14.02, so G_R_T stays at y
  // -14.02/2 = -7.01.
  wm.publishServerSettings();
  EXPECT_EQ(ss.getGoalWidth(), 14.02);
  VecPosition before = wm.getGlobalPosition(OBJECT_FLAG_G_R_T);
  EXPECT_NEAR(before.getY(), -7.01, 1e-9);

  // The refresh copies the settings into ss: a width of 20 moves the flag to y -10, and the
  // maximal kick distance is recomputed with the new ball size.
  wm.refreshView();
  EXPECT_EQ(ss.getGoalWidth(), 20.0);
  EXPECT_EQ(ss.getBallSize(), 0.1);
  EXPECT_NEAR(ss.getMaximalKickDist(), 0.1 + 0.7 + 0.3, 1e-12);
  EXPECT_NEAR(wm.getGlobalPosition(OBJECT_FLAG_G_R_T).getY(), -10.0, 1e-9);
}

// ------------------------------------------------------------------ command bookkeeping

// (A player's queued commands and communication string: tests/player/PlayerCommandsTest.cpp.)
TEST_F(WorldModelTest, CommandCountersAreStoredForKindsOnly) {
  // Value 14 is outside the command kinds, so the call returns false and stores nothing.
  EXPECT_FALSE(wm.setNrOfCommands(static_cast<CommandT>(14), 1));
  EXPECT_TRUE(wm.setNrOfCommands(CMD_KICK, 3));
  wm.refreshView();
  // The stored counter reaches the view only after a refresh.
  EXPECT_EQ(wm.getView().iCommandCounters[CMD_KICK], 3);
}

// ------------------------------------------------------------------ waiting for news

TEST_F(WorldModelTest, AWaiterWithNewsWaitingReturnsAtOnceAndOtherwiseTimesOut) {
  // With a 0 s time-out and no news, the wait returns false at once.
  ps.setServerTimeOut(0);
  EXPECT_FALSE(wm.waitForNewInformation());  // nothing arrived: the time-out of 0 s ran out

  // applyView leaves the reader at cycle -1 until a wait takes the picture.
  applyView(5, everyone());  // outside synchronous mode a view signals
  EXPECT_EQ(wm.getCurrentCycle(), -1);
  EXPECT_TRUE(wm.waitForNewInformation());
  EXPECT_EQ(wm.getCurrentCycle(), 5);
  EXPECT_FALSE(wm.waitForNewInformation());  // the flag was cleared

  // The referee message changes the play mode without raising the news flag; the failed wait still
  // takes a picture that carries it.
  worldupdate::processRefereeMessage(wm, REFC_KICK_OFF_LEFT,
                                     Time(5, 0));  // referee messages do not signal
  EXPECT_FALSE(wm.waitForNewInformation());
  EXPECT_EQ(wm.getPlayMode(), PM_KICK_OFF_LEFT);  // but the picture taken carries them
}

TEST_F(WorldModelTest, TheServerTimeOutIsCountedInSeconds) {
  ps.setServerTimeOut(1);
  // steady_clock cannot jump, so the elapsed time is measured reliably.
  auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(wm.waitForNewInformation());
  // A lower bound only: a time-out read as milliseconds would return after about 1 ms.
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(900));
}

// refreshView takes the picture and clears the news flag with it.
TEST_F(WorldModelTest, ARefreshConsumesTheNewsItTakes) {
  applyView(5, everyone());
  wm.refreshView();
  EXPECT_EQ(wm.getCurrentCycle(), 5);
  // The view of cycle 5 is taken: waiting now must not hand out the same picture again.
  EXPECT_FALSE(wm.waitForNewInformation());

  applyView(6, everyone());
  EXPECT_TRUE(wm.waitForNewInformation());
  EXPECT_EQ(wm.getCurrentCycle(), 6);
}

TEST_F(WorldModelTest, AWokenReaderReturnsAtOnceWithThePictureItHas) {
  // The long time-out keeps the test long if wakeReader does not work; the woken wait returns true
  // with no new view, so the cycle stays 3.
  ps.setServerTimeOut(20);
  applyView(3, everyone());
  wm.refreshView();
  wm.wakeReader();
  EXPECT_TRUE(wm.waitForNewInformation());
  EXPECT_EQ(wm.getCurrentCycle(), 3);
}

TEST_F(WorldModelTest, InSynchronousModeTheThinkMessageWakesTheReader) {
  // In synchronous mode a view does not signal; only a think message with true does.
  wm.getServerSettingsForUpdate()->setSynchMode(true);
  wm.publishServerSettings();
  applyView(1, everyone());
  EXPECT_FALSE(wm.waitForNewInformation());
  EXPECT_TRUE(ss.getSynchMode());
  EXPECT_EQ(wm.getCurrentCycle(), 1);

  worldupdate::processRecvThink(wm, false);
  EXPECT_FALSE(wm.waitForNewInformation());
  worldupdate::processRecvThink(wm, true);
  EXPECT_TRUE(wm.waitForNewInformation());
  EXPECT_TRUE(wm.getRecvThink());

  // In synchronous mode a teammate message does not wake the reader either.
  worldupdate::setTimeLastHearMessage(wm, Time(1, 0));
  EXPECT_FALSE(wm.waitForNewInformation());
}

TEST_F(WorldModelTest, TeammateMessagesAndBodyMessagesWakeTheReaderOutsideSynchronousMode) {
  // Outside synchronous mode, both a hear time and a sense time wake the reader.
  worldupdate::setTimeLastHearMessage(wm, Time(3, 0));
  EXPECT_TRUE(wm.waitForNewInformation());
  EXPECT_EQ(wm.getTimeLastHearMessage(), Time(3, 0));
  worldupdate::setTimeLastSenseMessage(wm, Time(4, 0));
  EXPECT_TRUE(wm.waitForNewInformation());
  EXPECT_EQ(wm.getTimeLastRecvSenseMessage(), Time(4, 0));
}

TEST_F(WorldModelTest, NestedWritesAreHandedOverAndWakeTheReaderAtTheOutermostEndOnly) {
  {
    // While the batch lives, inner writes neither publish nor wake the reader, even through
    // refreshView; its destruction at the closing brace publishes them and raises the news flag.
    WorldModel::UpdateBatch batch(wm);
    worldupdate::setPlayMode(wm, PM_PLAY_ON);
    worldupdate::setTimeLastHearMessage(wm,
                                        Time(3, 0));  // asks to wake the reader (not synchronous)
    wm.refreshView();
    EXPECT_EQ(wm.getPlayMode(), PM_BEFORE_KICK_OFF) << "an inner write published";
    EXPECT_FALSE(wm.waitForNewInformation()) << "an inner write woke the reader";
  }
  EXPECT_TRUE(wm.waitForNewInformation());
  EXPECT_EQ(wm.getPlayMode(), PM_PLAY_ON);
  EXPECT_EQ(wm.getTimeLastHearMessage(), Time(3, 0));

  // A write alone (no batch around it) publishes at its own end, without waking the reader.
  worldupdate::setPlayMode(wm, PM_KICK_OFF_LEFT);
  EXPECT_FALSE(wm.waitForNewInformation());
  EXPECT_EQ(wm.getPlayMode(), PM_KICK_OFF_LEFT);
}

// ------------------------------------------------------------------ log line

class WorldModelLogTest : public WorldModelTest {
 protected:
  // Enables kLevel and sends Log output to out. The destructor restores std::cout so later tests
  // do not write into a destroyed stream.
  WorldModelLogTest() {
    Log.addLogLevel(kLevel);
    Log.setOutputStream(out);
  }
  ~WorldModelLogTest() override { Log.setOutputStream(std::cout); }

  static constexpr int kLevel = 456;
  std::ostringstream out;
};

TEST_F(WorldModelLogTest, TheObjectLineListsTheBallAndEveryPlayer) {
  // Players are last seen at cycle 11; the ball is seen at cycles 12 to 24, with velocity (1, 0)
  // at 12.
  for (int i = 0; i < 12; ++i) applyView(i, everyone());
  applyView(12, {{OBJECT_BALL, VecPosition(3, 4), VecPosition(1, 0)}});  // players 1 cycle old
  for (int i = 13; i < 25; ++i) applyView(i, {{OBJECT_BALL, VecPosition(3, 4)}});
  wm.refreshView();  // players now 13 cycles old: below the threshold

  EXPECT_TRUE(wm.logObjectInformation(kLevel, OBJECT_ILLEGAL));
  std::string line = out.str();
  ASSERT_FALSE(line.empty());
  // The line starts with the current time (24, 0) in fixed-width fields.
  EXPECT_EQ(line.rfind("(  24,  0)  ", 0), 0u) << line;
  std::istringstream words(line.substr(std::string("(  24,  0) ").size()));
  std::vector<double> numbers;
  for (double d; words >> d;) numbers.push_back(d);
  // The ball contributes x, y, velocity x, velocity y and confidence, and each of the 22 players
  // contributes 6 values.
  ASSERT_EQ(numbers.size(), 5u + 22u * 6u) << line;
  EXPECT_EQ(numbers[0], 3.0);  // ball position and velocity
  EXPECT_EQ(numbers[1], 4.0);
  EXPECT_EQ(numbers[4], 1.0);   // its confidence
  EXPECT_EQ(numbers[5], 22.0);  // opponent 11 first, then its five missing values
  // Positions 6 to 10 hold the -10 fill for opponent 11's stale values.
  for (int k = 6; k <= 10; ++k) EXPECT_EQ(numbers[k], -10.0) << k;
  // Index 5 + 21 * 6 = 131 is the first value of the last player block.
  EXPECT_EQ(numbers[5 + 21 * 6], 1.0);  // teammate 1 last
}

TEST_F(WorldModelLogTest, NothingIsWrittenAtCycleThreeThousandOrOnAnotherLevel) {
  // At cycle 3000 nothing is written even at kLevel; a different level writes nothing either, and
  // at cycle 3001 the same call writes.
  seeGlobal(3000, everyone());
  EXPECT_FALSE(wm.logObjectInformation(kLevel, OBJECT_TEAMMATE_2));
  EXPECT_FALSE(wm.logObjectInformation(kLevel + 1, OBJECT_TEAMMATE_2));
  EXPECT_TRUE(out.str().empty());
  seeGlobal(3001, everyone());
  EXPECT_TRUE(wm.logObjectInformation(kLevel, OBJECT_TEAMMATE_2));
  EXPECT_FALSE(out.str().empty());
}

}  // namespace

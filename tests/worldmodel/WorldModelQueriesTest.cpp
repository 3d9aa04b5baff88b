/*
 * Tests the coach-side queries of coachview and some WorldModel queries on a world model that is
 * filled only through worldupdate calls. After each refreshView, the queries read the picture
 * through getView and getQueryContext. Most tests are tables of cases run in a loop, with each
 * case's name or key streamed into the failure message. QueriesTest shares one left-side model
 * across the view calls of a test, so later views age what earlier ones listed. Tests that need a
 * clean model for each row build their own ServerSettings, PlayerSettings and WorldModel inside
 * the loop. Each step follows the same order: the object updates, then the see-message time, then
 * refreshView, then the reads.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "worldmodel/AvaliadorQualidadeInformacao.h"
#include "worldmodel/CoachQueries.h"
#include "worldmodel/Formations.h"
#include "worldmodel/WorldModel.h"
#include "worldmodel/WorldUpdate.h"

namespace {

// One object of a global view.
struct Seen {
  ObjectT o;
  VecPosition pos;
  // A default velocity of zero lets most rows give only an object and a position.
  VecPosition vel = VecPosition(0, 0);
};

// A coach's world model filled through its update operations, cycle by cycle, and read
// through the reader's view.
class QueriesTest : public testing::Test {
 protected:
  // The side is set and the view refreshed once in the constructor, so queries asked before the
  // first call to view already read a picture with a side.
  QueriesTest() : wm(&ss, &ps, nullptr) {
    worldupdate::setSide(wm, SIDE_LEFT);
    wm.refreshView();
  }

  // A global view at `cycle` listing `objects`, then the reader takes the picture.
  void view(int cycle, const std::vector<Seen>& objects) {
    Time t(cycle, 0);
    for (const Seen& s : objects) worldupdate::processSeeGlobalInfo(wm, s.o, t, s.pos, s.vel, 0, 0);
    // The message time is set only after every object of the view has been processed at that same
    // time.
    worldupdate::setTimeLastSeeGlobalMessage(wm, t);
    wm.refreshView();
  }

  // Views at cycles first..last listing only the ball, so that everything else ages.
  void emptyViews(int first, int last) {
    // The ball is seen in every cycle while nothing else is, so only the other objects age. For
    // example, view(0) followed by emptyViews(1, 12) leaves a member last seen twelve cycles ago.
    for (int c = first; c <= last; ++c) view(c, {{OBJECT_BALL, VecPosition(0, 0)}});
  }

  ServerSettings ss;
  PlayerSettings ps;
  WorldModel wm;
};

// ------------------------------------------------------------------ confidence

TEST_F(QueriesTest, ConfidenceIsGoodUpToElevenCyclesOfAge) {
  struct Case {
    int age;
    bool good;      // above 0.88
    bool veryGood;  // above 0.92
  };
  // The ages sit on both sides of each threshold: 7 and 8 for the higher one, 11 and 12 for the
  // lower one. The rows must stay sorted by age, because the loop only moves time forward.
  const Case cases[] = {{0, true, true},   {7, true, true},    {8, true, false},
                        {11, true, false}, {12, false, false}, {30, false, false}};
  // No object is confident yet; even the ball has never been seen.
  EXPECT_FALSE(wm.isConfidenceGood(OBJECT_TEAMMATE_3));  // before the first global view
  EXPECT_FALSE(wm.isConfidenceGood(OBJECT_BALL));
  EXPECT_FALSE(coachview::isConfidenceVeryGood(wm.getView(), OBJECT_BALL,
                                               wm.getQueryContext().highConfThr()));

  view(0, {{OBJECT_TEAMMATE_3, VecPosition(1, 1)}});
  int cycle = 0;
  for (const Case& c : cases) {
    // The first row, age 0, needs no empty views. Each later row ages teammate 3 from the last
    // row's cycle up to its own age.
    if (c.age > cycle) emptyViews(cycle + 1, c.age);
    cycle = c.age;
    EXPECT_EQ(wm.isConfidenceGood(OBJECT_TEAMMATE_3), c.good) << c.age;
    EXPECT_EQ(coachview::isConfidenceVeryGood(wm.getView(), OBJECT_TEAMMATE_3,
                                              wm.getQueryContext().highConfThr()),
              c.veryGood)
        << c.age;
  }
  // Objects without a record never have good confidence.
  EXPECT_FALSE(coachview::isConfidenceVeryGood(wm.getView(), OBJECT_TEAMMATE_UNKNOWN,
                                               wm.getQueryContext().highConfThr()));
  // The value 500 is cast from a plain number and is not one of the listed objects, so the query
  // must handle an object that has no record.
  EXPECT_FALSE(coachview::isConfidenceVeryGood(wm.getView(), static_cast<ObjectT>(500),
                                               wm.getQueryContext().highConfThr()));
}

// ------------------------------------------------------------------ ball

TEST_F(QueriesTest, BallPositionSpeedAndDirection) {
  // A velocity of (0, -1.5) has length 1.5 and points along the negative y axis, giving a speed of
  // 1.5 and a direction of -90 degrees.
  view(5, {{OBJECT_BALL, VecPosition(3, -4), VecPosition(0, -1.5)}});
  EXPECT_EQ(coachview::getBallPos(wm.getView()), VecPosition(3, -4));
  EXPECT_DOUBLE_EQ(coachview::getBallSpeed(wm.getView()), 1.5);
  EXPECT_DOUBLE_EQ(coachview::getBallDirection(wm.getView()), -90);
}

TEST_F(QueriesTest, KickRangeOfACoachIsPlayerSizeBallSizeAndEightyCentimetres) {
  // With the server's defaults: player_size 0.3 + 0.8 + ball_size 0.085.
  const double dRadius = 1.185;
  struct Case {
    const char* name;
    ObjectT player;
    VecPosition pos;
    int ageOfPlayer;  // cycles since the player was last seen
    bool teammates;
    bool opponents;
  };
  // The ball on the origin, so that the distance to it is the player's coordinate exactly.
  const VecPosition ball(0, 0);
  // Exactly at the radius counts, while 1 mm beyond it does not, so the test is inclusive. The
  // diagonal offset has length 0.8 * sqrt 2 = 1.131 m, which is inside 1.185.
  const Case cases[] = {
      {"opponent exactly at the radius", OBJECT_OPPONENT_4, ball + VecPosition(dRadius, 0), 0,
       false, true},
      {"opponent 1 mm further", OBJECT_OPPONENT_4, ball + VecPosition(dRadius + 0.001, 0), 0, false,
       false},
      {"teammate on the ball", OBJECT_TEAMMATE_9, ball, 0, true, false},
      {"teammate diagonal within", OBJECT_TEAMMATE_9, ball + VecPosition(0.8, -0.8), 0, true,
       false},
      {"stale opponent on the ball", OBJECT_OPPONENT_4, ball, 13, false, false},
      // The walk takes members whose confidence is at least the threshold: 0.88 still counts.
      {"opponent seen 12 cycles ago", OBJECT_OPPONENT_4, ball, 12, false, true},
  };
  // Each row gets a new model, so a player placed by an earlier row cannot answer for a later one.
  for (const Case& c : cases) {
    ServerSettings ssCase;
    PlayerSettings psCase;
    WorldModel w(&ssCase, &psCase, nullptr);
    Time t0(0, 0);
    // The player is seen only once, at cycle 0. The ball loop below then ages it to ageOfPlayer
    // cycles: 13 for the stale row and 12 for the row at the threshold.
    worldupdate::processSeeGlobalInfo(w, c.player, t0, c.pos, VecPosition(0, 0), 0, 0);
    for (int cycle = 0; cycle <= c.ageOfPlayer; ++cycle) {
      Time t(cycle, 0);
      worldupdate::processSeeGlobalInfo(w, OBJECT_BALL, t, ball, VecPosition(0, 0), 0, 0);
      worldupdate::setTimeLastSeeGlobalMessage(w, t);
    }
    w.refreshView();
    // The radius comes from the query context for the agent's object type, so its value follows
    // the settings of this row's model.
    EXPECT_EQ(coachview::isBolaChutavelPor(
                  w.getView(), OBJECT_SET_TEAMMATES,
                  w.getQueryContext().kickRadius(w.getView().getAgentObjectType())),
              c.teammates)
        << c.name;
    EXPECT_EQ(coachview::isBolaChutavelPor(
                  w.getView(), OBJECT_SET_OPPONENTS,
                  w.getQueryContext().kickRadius(w.getView().getAgentObjectType())),
              c.opponents)
        << c.name;
    // The whole player set answers true when either side's set does.
    EXPECT_EQ(coachview::isBolaChutavelPor(
                  w.getView(), OBJECT_SET_PLAYERS,
                  w.getQueryContext().kickRadius(w.getView().getAgentObjectType())),
              c.teammates || c.opponents)
        << c.name;
  }
}

// ------------------------------------------------------------------ nearest members

TEST_F(QueriesTest, NearestMemberOfASetToAPosition) {
  // Teammates 2 and 7 both stand 5 m from the origin; teammate 3 further; teammate 5 is closer
  // but stale; opponent 1 is closest of all but in the other set.
  view(0, {{OBJECT_TEAMMATE_5, VecPosition(1, 0)}});
  // Teammate 5 is last seen at cycle 0, so at cycle 13 it is thirteen cycles old. That is too old
  // for the default threshold, but it still counts at 0.5.
  emptyViews(1, 12);
  view(13, {{OBJECT_TEAMMATE_2, VecPosition(3, 4)},
            {OBJECT_TEAMMATE_7, VecPosition(-5, 0)},
            {OBJECT_TEAMMATE_3, VecPosition(0, 9)},
            {OBJECT_OPPONENT_1, VecPosition(0, 0.5)}});

  struct Case {
    const char* name;
    ObjectSetT set;
    VecPosition pos;
    // Rows with -1 expect the stale teammate 5 to be left out, while the 0.5 row expects it to
    // win.
    double dConfThr;
    std::vector<ObjectT> except;
    ObjectT expected;
    double dist;
  };
  // Teammates 2 at (3, 4) and 7 at (-5, 0) are both exactly 5 m from the origin, and the first row
  // expects 7. When nothing qualifies, the query returns OBJECT_ILLEGAL with a distance of 1000.
  // Opponent 1 is the only fresh opponent, so excepting it empties the set without the goalie.
  const Case cases[] = {
      {"exact tie goes to the higher shirt",
       OBJECT_SET_TEAMMATES,
       {0, 0},
       -1,
       {},
       OBJECT_TEAMMATE_7,
       5},
      {"stale member counts with a lower threshold",
       OBJECT_SET_TEAMMATES,
       {0, 0},
       0.5,
       {},
       OBJECT_TEAMMATE_5,
       1},
      {"players: opponents and teammates together",
       OBJECT_SET_PLAYERS,
       {0, 0},
       -1,
       {},
       OBJECT_OPPONENT_1,
       0.5},
      {"excepted members are skipped",
       OBJECT_SET_TEAMMATES,
       {0, 0},
       -1,
       {OBJECT_TEAMMATE_7},
       OBJECT_TEAMMATE_2,
       5},
      {"all excepted",
       OBJECT_SET_TEAMMATES,
       {0, 0},
       -1,
       {OBJECT_TEAMMATE_7, OBJECT_TEAMMATE_2, OBJECT_TEAMMATE_3},
       OBJECT_ILLEGAL,
       1000},
      {"every fresh member excepted",
       OBJECT_SET_OPPONENTS_NO_GOALIE,
       {0, 0},
       -1,
       {OBJECT_OPPONENT_1},
       OBJECT_ILLEGAL,
       1000},
  };
  for (const Case& c : cases) {
    // The distance is reset before each call, so every row checks a value the query actually
    // wrote.
    double d = -1;
    EXPECT_EQ(coachview::getClosestInSetExceto(wm.getView(), c.set, c.pos, c.except, &d,
                                               wm.getQueryContext().confThr(c.dConfThr)),
              c.expected)
        << c.name;
    EXPECT_DOUBLE_EQ(d, c.dist) << c.name;
    // getClosestInSetTo takes no exception list, so it is compared only on rows that except
    // nothing.
    if (c.except.empty()) {
      EXPECT_EQ(coachview::getClosestInSetTo(wm.getView(), c.set, c.pos, &d,
                                             wm.getQueryContext().confThr(c.dConfThr)),
                c.expected)
          << c.name;
      EXPECT_DOUBLE_EQ(d, c.dist) << c.name;
    }
  }
}

TEST_F(QueriesTest, NoFreshTeammateGivesIllegalAndAThousandMetres) {
  // Only an opponent is in the view, and the ball is never seen, so no query below finds a
  // teammate.
  view(3, {{OBJECT_OPPONENT_2, VecPosition(0, 0)}});
  double d = 0;
  EXPECT_EQ(coachview::getClosestInSetTo(wm.getView(), OBJECT_SET_TEAMMATES, VecPosition(0, 0), &d,
                                         wm.getQueryContext().confThr(-1)),
            OBJECT_ILLEGAL);
  EXPECT_EQ(d, 1000);
  EXPECT_EQ(coachview::getSecondClosestInSetTo(wm.getView(), OBJECT_SET_TEAMMATES, OBJECT_BALL, &d,
                                               wm.getQueryContext().confThr(-1)),
            OBJECT_ILLEGAL);
  EXPECT_EQ(d, 1000);
  EXPECT_EQ(coachview::getFurthestInSetTo(wm.getView(), OBJECT_SET_TEAMMATES, OBJECT_BALL, &d,
                                          wm.getQueryContext().confThr(-1)),
            OBJECT_ILLEGAL);
  // The furthest query reports -1000 for an empty set, while the closest and second closest
  // queries report 1000.
  EXPECT_EQ(d, -1000);
  EXPECT_EQ(coachview::getClosestInSetTo(wm.getView(), OBJECT_SET_TEAMMATES, OBJECT_BALL, nullptr,
                                         wm.getQueryContext().confThr(-1)),
            OBJECT_ILLEGAL);
}

TEST_F(QueriesTest, NearestFurthestAndSecondToAnObjectSkipTheObjectItself) {
  // Distances from teammate 4 at the origin: teammates 1 and 6 at 2 m, 8 at 3 m, 10 and 11 at 10
  // m. From teammate 8 at (0, 3): teammate 4 at 3 m, teammate 1 at sqrt(4 + 9) = 3.606 m, and
  // teammate 6 at 5 m. In every query, the object asked about is not a candidate.
  view(0, {{OBJECT_TEAMMATE_4, VecPosition(0, 0)},
           {OBJECT_TEAMMATE_1, VecPosition(2, 0)},
           {OBJECT_TEAMMATE_6, VecPosition(0, -2)},
           {OBJECT_TEAMMATE_8, VecPosition(0, 3)},
           {OBJECT_TEAMMATE_10, VecPosition(-10, 0)},
           {OBJECT_TEAMMATE_11, VecPosition(0, 10)}});

  struct Case {
    const char* name;
    std::function<ObjectT(double*)> query;
    ObjectT expected;
    double dist;
  };
  // Each query captures wm by reference and writes through the pointer the loop passes in.
  const Case cases[] = {
      {"closest: tie of 1 and 6 goes to 6",
       [&](double* d) {
         return coachview::getClosestInSetTo(wm.getView(), OBJECT_SET_TEAMMATES, OBJECT_TEAMMATE_4,
                                             d, wm.getQueryContext().confThr(-1));
       },
       OBJECT_TEAMMATE_6, 2},
      {"second closest: the other of the tie",
       [&](double* d) {
         return coachview::getSecondClosestInSetTo(wm.getView(), OBJECT_SET_TEAMMATES,
                                                   OBJECT_TEAMMATE_4, d,
                                                   wm.getQueryContext().confThr(-1));
       },
       OBJECT_TEAMMATE_1, 2},
      {"furthest: tie of 10 and 11 goes to 11",
       [&](double* d) {
         return coachview::getFurthestInSetTo(wm.getView(), OBJECT_SET_TEAMMATES, OBJECT_TEAMMATE_4,
                                              d, wm.getQueryContext().confThr(-1));
       },
       OBJECT_TEAMMATE_11, 10},
      {"closest to teammate 8",
       [&](double* d) {
         return coachview::getClosestInSetTo(wm.getView(), OBJECT_SET_TEAMMATES, OBJECT_TEAMMATE_8,
                                             d, wm.getQueryContext().confThr(-1));
       },
       OBJECT_TEAMMATE_4, 3},
      {"second closest to teammate 8",
       [&](double* d) {
         return coachview::getSecondClosestInSetTo(wm.getView(), OBJECT_SET_TEAMMATES,
                                                   OBJECT_TEAMMATE_8, d,
                                                   wm.getQueryContext().confThr(-1));
       },
       OBJECT_TEAMMATE_1, std::sqrt(13.0)},
      {"without the goalie (teammate 1)",
       [&](double* d) {
         // With teammate 1 out of the set, the two closest to teammate 4 are 6 at 2 m and 8 at 3
         // m, so 8 is second.
         return coachview::getSecondClosestInSetTo(wm.getView(), OBJECT_SET_TEAMMATES_NO_GOALIE,
                                                   OBJECT_TEAMMATE_4, d,
                                                   wm.getQueryContext().confThr(-1));
       },
       OBJECT_TEAMMATE_8, 3},
  };
  for (const Case& c : cases) {
    double d = -1;
    EXPECT_EQ(c.query(&d), c.expected) << c.name;
    EXPECT_DOUBLE_EQ(d, c.dist) << c.name;
  }
  // The distance output is optional.
  EXPECT_EQ(coachview::getClosestInSetTo(wm.getView(), OBJECT_SET_TEAMMATES, OBJECT_TEAMMATE_4,
                                         nullptr, wm.getQueryContext().confThr(-1)),
            OBJECT_TEAMMATE_6);
}

TEST_F(QueriesTest, NearestToASegment) {
  // On the segment from (0, 0) to (20, 0), opponent 6 lies 1 m off and 12 m along. Opponent 10 is
  // nearer to the line at 0.1 m but lies beyond the end, so it does not win. Opponent 9 lies
  // before the start.
  view(0, {{OBJECT_OPPONENT_3, VecPosition(5, 2)},
           {OBJECT_OPPONENT_5, VecPosition(8, -2)},
           {OBJECT_OPPONENT_6, VecPosition(12, 1)},
           {OBJECT_OPPONENT_9, VecPosition(-1, 0.5)},     // before the start
           {OBJECT_OPPONENT_10, VecPosition(21, 0.1)}});  // beyond the end
  double dToLine = 0, dFromStart = 0;
  EXPECT_EQ(coachview::getClosestInSetTo(wm.getView(), OBJECT_SET_OPPONENTS, VecPosition(0, 0),
                                         VecPosition(20, 0), &dToLine, &dFromStart),
            OBJECT_OPPONENT_6);
  EXPECT_DOUBLE_EQ(dToLine, 1);
  EXPECT_DOUBLE_EQ(dFromStart, 12);

  // Of the two at 2 m the walk meets opponent 5 first and keeps it.
  emptyViews(1, 12);
  view(13, {{OBJECT_OPPONENT_3, VecPosition(5, 2)}, {OBJECT_OPPONENT_5, VecPosition(8, -2)}});
  EXPECT_EQ(coachview::getClosestInSetTo(wm.getView(), OBJECT_SET_OPPONENTS, VecPosition(0, 0),
                                         VecPosition(20, 0), &dToLine, &dFromStart),
            OBJECT_OPPONENT_5);
  // The distance along the segment is the winner's x coordinate, because the segment starts at the
  // origin and runs along the x axis.
  EXPECT_DOUBLE_EQ(dFromStart, 8);

  EXPECT_EQ(coachview::getClosestInSetTo(wm.getView(), OBJECT_SET_TEAMMATES, VecPosition(0, 0),
                                         VecPosition(20, 0), &dToLine, &dFromStart),
            OBJECT_ILLEGAL);
  // With no fresh member, both outputs are 1000.
  EXPECT_EQ(dToLine, 1000);
  EXPECT_EQ(dFromStart, 1000);
}

TEST_F(QueriesTest, RelativeQueriesTakeOnlyMembersOfTheCurrentView) {
  // A coach's relative positions stay at the origin for objects seen in every view, so every
  // fresh member ties and the walk order decides.
  view(0, {{OBJECT_OPPONENT_2, VecPosition(1, 0)},
           {OBJECT_OPPONENT_9, VecPosition(2, 0)},
           {OBJECT_OPPONENT_11, VecPosition(3, 0)}});
  // Opponent 11 is missing from the view at cycle 1, so it drops out of the relative queries even
  // though it was seen one cycle earlier.
  view(1, {{OBJECT_OPPONENT_2, VecPosition(1, 0)}, {OBJECT_OPPONENT_9, VecPosition(2, 0)}});
  double d = -1;
  // Opponents 2 and 9 tie, and the closest and furthest queries both settle on 9, leaving 2 as the
  // second.
  EXPECT_EQ(coachview::getClosestRelativeInSet(wm.getView(), OBJECT_SET_OPPONENTS, &d),
            OBJECT_OPPONENT_9);
  EXPECT_EQ(coachview::getSecondClosestRelativeInSet(wm.getView(), OBJECT_SET_OPPONENTS, &d),
            OBJECT_OPPONENT_2);
  EXPECT_EQ(coachview::getFurthestRelativeInSet(wm.getView(), OBJECT_SET_OPPONENTS, &d),
            OBJECT_OPPONENT_9);
  EXPECT_EQ(coachview::getClosestRelativeInSet(wm.getView(), OBJECT_SET_TEAMMATES, &d),
            OBJECT_ILLEGAL);
  EXPECT_EQ(d, 1000);
  EXPECT_EQ(coachview::getFurthestRelativeInSet(wm.getView(), OBJECT_SET_TEAMMATES, &d),
            OBJECT_ILLEGAL);
  EXPECT_EQ(d, -1000);
}

TEST_F(QueriesTest, PositionOfTheOpponentClosestToAnObject) {
  // Opponent 3 stands 2 m from teammate 6. Opponent 8 at (1, 1) is the one closest to the origin,
  // at sqrt 2 m.
  view(0, {{OBJECT_TEAMMATE_6, VecPosition(10, 10)},
           {OBJECT_OPPONENT_3, VecPosition(12, 10)},
           {OBJECT_OPPONENT_8, VecPosition(1, 1)}});
  double d = 0;
  EXPECT_EQ(coachview::getPosClosestOpponentTo(wm.getView(), &d, OBJECT_TEAMMATE_6,
                                               wm.getQueryContext().confThr(-1)),
            VecPosition(12, 10));
  EXPECT_DOUBLE_EQ(d, 2);
  // A coach has no agent: its place is the origin of its unfilled record.
  EXPECT_EQ(coachview::getPosClosestOpponentTo(wm.getView(), &d, OBJECT_ILLEGAL,
                                               wm.getQueryContext().confThr(-1)),
            VecPosition(1, 1));
  // After thirteen ball-only views, no opponent is fresh, and the query returns a position with
  // both coordinates set to UnknownDoubleValue. The distance is not checked here.
  emptyViews(1, 13);
  EXPECT_EQ(coachview::getPosClosestOpponentTo(wm.getView(), &d, OBJECT_TEAMMATE_6,
                                               wm.getQueryContext().confThr(-1)),
            VecPosition(UnknownDoubleValue, UnknownDoubleValue));
}

// ------------------------------------------------------------------ passing corridor

TEST_F(QueriesTest, InsideTheWedgeOfAPass) {
  struct Case {
    VecPosition pos;
    VecPosition inicio;
    VecPosition fim;
    double largura;
    bool inside;
  };
  // The rows fit a wedge whose half width, at a point's distance along the pass, is largura times
  // that distance. At 10 m with 0.25 it is 2.5 m, so y = 2 is inside, y = 3 is outside, and 2.5
  // itself is outside. For the diagonal point (5, 8), 9.19 m along gives 1.84 m against 2.12 m off
  // the line, so it is out.
  const Case cases[] = {
      {{10, 2}, {0, 0}, {20, 0}, 0.25, true},
      {{10, -2}, {0, 0}, {20, 0}, 0.25, true},
      {{10, 3}, {0, 0}, {20, 0}, 0.25, false},
      {{10, 2.5}, {0, 0}, {20, 0}, 0.25, false},  // on the wedge's edge
      {{25, 0}, {0, 0}, {20, 0}, 0.25, false},    // beyond the end
      {{-1, 0}, {0, 0}, {20, 0}, 0.25, false},    // behind the start
      {{0, 0}, {0, 0}, {20, 0}, 0.25, false},     // on the start itself
      {{19.9, 0}, {0, 0}, {20, 0}, 0.25, true},
      {{5, 6}, {0, 0}, {10, 10}, 0.2, true},  // diagonal pass: 0.707 m off, 7.78 m along
      {{5, 8}, {0, 0}, {10, 10}, 0.2, false},
      {{0, 10}, {0, 0}, {0, 20}, 0.25, true},  // vertical pass, on its line
      {{1, 10}, {0, 0}, {0, 20}, 0.25, true},
      {{-3, 10}, {0, 0}, {0, 20}, 0.25, false},
      {{0, 0}, {5, 5}, {5, 5}, 1.0, false},  // a pass of no length has no wedge
  };
  for (const Case& c : cases) {
    // Every row views opponent 7 again at cycle 0 in the shared model, which moves it to this
    // row's position before the check.
    view(0, {{OBJECT_OPPONENT_7, c.pos}});
    EXPECT_EQ(
        coachview::estaDentroTriangulo(wm.getView(), OBJECT_OPPONENT_7, c.largura, c.inicio, c.fim),
        c.inside)
        << c.pos << " in " << c.inicio << "-" << c.fim;
  }
}

// ------------------------------------------------------------------ goalies

TEST_F(QueriesTest, GoalieIdentifiedByPositionAlone) {
  struct Case {
    const char* name;
    std::vector<Seen> opponents;  // mirrored for the own team
    ObjectT oppGoalie;
  };
  // Shirt 1 counts anywhere beyond x 40. Other shirts must be beyond x 46.5 and within the goal
  // mouth in y. Only the deepest fresh opponent is tested: in the row with x 45 and x 46, opponent
  // 5 is deeper but fails the goal-mouth rule, so nobody is chosen.
  const Case cases[] = {
      {"nobody fresh", {}, OBJECT_ILLEGAL},
      {"shirt 1 beyond x 40", {{OBJECT_OPPONENT_1, {41, 20}}}, OBJECT_OPPONENT_1},
      {"shirt 1 short of x 40", {{OBJECT_OPPONENT_1, {40, 0}}}, OBJECT_ILLEGAL},
      {"another shirt in the goal mouth", {{OBJECT_OPPONENT_5, {47, 3}}}, OBJECT_OPPONENT_5},
      {"another shirt beside the goal", {{OBJECT_OPPONENT_5, {47, 7.01}}}, OBJECT_ILLEGAL},
      {"another shirt short of x 46.5", {{OBJECT_OPPONENT_5, {46.5, 0}}}, OBJECT_ILLEGAL},
      {"the deepest player is the only candidate",
       {{OBJECT_OPPONENT_1, {45, 0}}, {OBJECT_OPPONENT_5, {46, 20}}},
       OBJECT_ILLEGAL},
      {"deepest wins over shirt 1",
       {{OBJECT_OPPONENT_1, {45, 0}}, {OBJECT_OPPONENT_5, {48, 1}}},
       OBJECT_OPPONENT_5},
      {"equal depth: the lower shirt is kept",
       {{OBJECT_OPPONENT_1, {47, 0}}, {OBJECT_OPPONENT_2, {47, 0}}},
       OBJECT_OPPONENT_1},
  };
  for (const Case& c : cases) {
    ServerSettings ssCase;
    PlayerSettings psCase;
    WorldModel w(&ssCase, &psCase, nullptr);
    // The side is set here because this model does not come from the fixture.
    worldupdate::setSide(w, SIDE_LEFT);
    Time t(4, 0);
    for (const Seen& s : c.opponents) {
      worldupdate::processSeeGlobalInfo(w, s.o, t, s.pos, VecPosition(0, 0), 0, 0);
      // Opponent n is mapped to teammate n by offset and placed at the mirrored position, so the
      // own-goalie check mirrors every row.
      ObjectT mate = static_cast<ObjectT>(s.o - OBJECT_OPPONENT_1 + OBJECT_TEAMMATE_1);
      worldupdate::processSeeGlobalInfo(w, mate, t, -s.pos, VecPosition(0, 0), 0, 0);
    }
    worldupdate::setTimeLastSeeGlobalMessage(w, t);
    w.refreshView();
    EXPECT_EQ(w.getOppGoalieType(), c.oppGoalie) << c.name;
    // The expected own goalie is the teammate with the same shirt as the opponent goalie, or
    // nobody.
    ObjectT ownExpected =
        c.oppGoalie == OBJECT_ILLEGAL
            ? OBJECT_ILLEGAL
            : static_cast<ObjectT>(c.oppGoalie - OBJECT_OPPONENT_1 + OBJECT_TEAMMATE_1);
    EXPECT_EQ(w.getOwnGoalieType(), ownExpected) << c.name;
  }
}

TEST_F(QueriesTest, StaleGoalieIsNoLongerFound) {
  view(0, {{OBJECT_OPPONENT_1, VecPosition(50, 0)}, {OBJECT_TEAMMATE_1, VecPosition(-50, 0)}});
  EXPECT_EQ(wm.getOppGoalieType(), OBJECT_OPPONENT_1);
  EXPECT_EQ(wm.getOwnGoalieType(), OBJECT_TEAMMATE_1);
  // Twelve cycles of age is enough to lose both goalies, which matches the age at which confidence
  // stops being good.
  emptyViews(1, 12);
  EXPECT_EQ(wm.getOppGoalieType(), OBJECT_ILLEGAL);
  EXPECT_EQ(wm.getOwnGoalieType(), OBJECT_ILLEGAL);
}

// ------------------------------------------------------------------ roles

class RolesTest : public testing::Test {
 protected:
  // Members are built in declaration order: path, ss, ps, fs, wm. The file is therefore written
  // before Formations reads it, and fs exists before wm stores its address. Reordering the fields
  // would break this.
  RolesTest() : path(writeFormations()), fs(path.c_str(), FT_433_OFFENSIVE, 4), wm(&ss, &ps, &fs) {}

  // Formation 2 with shirts 1..11 in the roles 1 2 3 4 5 6 7 8 8 7 6.
  static std::string writeFormations() {
    std::string p = testing::TempDir() + "queries_roles_formations.conf";
    // The unnamed ofstream is destroyed at the end of the statement, which flushes and closes the
    // file before the path is returned.
    std::ofstream(p) << "2\n"
                     << "-50 -20 -25 -20 -5 0 10 15 15 10 0\n"
                     << "0 -10 0 10 0 -20 -20 -5 5 20 20\n"
                     << "1 2 3 4 5 6 7 8 8 7 6\n"
                     << "0 0 0 0 0 0 0 0 0\n0 0 0 0 0 0 0 0 0\n0 0 0 0 0 0 0 0 0\n"
                     << "-50 -50 -50 -50 -50 -50 -50 -50 -50\n50 50 50 50 50 50 50 50 50\n"
                     << "0 1 2 0 0 0 0 0 0 0 0\n";
    return p;
  }

  std::string path;
  ServerSettings ss;
  PlayerSettings ps;
  Formations fs;
  WorldModel wm;
};

TEST_F(RolesTest, RolePredicatesFollowTheCurrentFormation) {
  struct Case {
    ObjectT o;
    PlayerT role;
    bool goleiro, zagueiro, meioDefensivo, meioOfensivo, atacante;
  };
  // The role set gives goalkeeper for role 1. Central, sweeper and wing defender count as
  // zagueiro. Midfielder center counts as meioDefensivo and midfielder wing as meioOfensivo.
  // Attacker wing and attacker count as atacante. Non-players have no role.
  const Case cases[] = {
      {OBJECT_TEAMMATE_1, PT_GOALKEEPER, true, false, false, false, false},
      {OBJECT_TEAMMATE_2, PT_DEFENDER_CENTRAL, false, true, false, false, false},
      {OBJECT_TEAMMATE_3, PT_DEFENDER_SWEEPER, false, true, false, false, false},
      {OBJECT_TEAMMATE_4, PT_DEFENDER_WING, false, true, false, false, false},
      {OBJECT_TEAMMATE_5, PT_MIDFIELDER_CENTER, false, false, true, false, false},
      {OBJECT_TEAMMATE_6, PT_MIDFIELDER_WING, false, false, false, true, false},
      {OBJECT_TEAMMATE_7, PT_ATTACKER_WING, false, false, false, false, true},
      {OBJECT_TEAMMATE_8, PT_ATTACKER, false, false, false, false, true},
      {OBJECT_OPPONENT_8, PT_ATTACKER, false, false, false, false, true},        // by its index
      {OBJECT_ILLEGAL, PT_MIDFIELDER_CENTER, false, false, true, false, false},  // own index 4
      {OBJECT_BALL, PT_ILLEGAL, false, false, false, false, false},
      {OBJECT_FLAG_T_L_50, PT_ILLEGAL, false, false, false, false, false},
      {OBJECT_TEAMMATE_UNKNOWN, PT_ILLEGAL, false, false, false, false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(coachview::getPlayerType(wm.getQueryContext().formations, c.o), c.role) << c.o;
    EXPECT_EQ(coachview::isGoleiro(wm.getQueryContext().formations, c.o), c.goleiro) << c.o;
    EXPECT_EQ(coachview::isZagueiro(wm.getQueryContext().formations, c.o), c.zagueiro) << c.o;
    EXPECT_EQ(coachview::isMeioDefensivo(wm.getQueryContext().formations, c.o), c.meioDefensivo)
        << c.o;
    EXPECT_EQ(coachview::isMeioOfensivo(wm.getQueryContext().formations, c.o), c.meioOfensivo)
        << c.o;
    EXPECT_EQ(coachview::isAtacante(wm.getQueryContext().formations, c.o), c.atacante) << c.o;
    // Membership in PS_ATTACKERS must agree with isAtacante for every row.
    EXPECT_EQ(coachview::isInPlayerSet(wm.getQueryContext().formations, c.o, PS_ATTACKERS),
              c.atacante)
        << c.o;
  }
  EXPECT_TRUE(
      coachview::isInPlayerSet(wm.getQueryContext().formations, OBJECT_TEAMMATE_6, PS_MIDFIELDERS));

  // Another current formation, which the file left empty.
  fs.setFormation(FT_DEFENSIVE);
  EXPECT_EQ(coachview::getPlayerType(wm.getQueryContext().formations, OBJECT_TEAMMATE_1),
            PT_ILLEGAL);

  // Without formations there are no roles.
  WorldModel bare(&ss, &ps, nullptr);
  EXPECT_EQ(coachview::getPlayerType(bare.getQueryContext().formations, OBJECT_TEAMMATE_1),
            PT_ILLEGAL);
  // Without an object argument, isGoleiro has no role to find in an empty formation.
  EXPECT_FALSE(coachview::isGoleiro(bare.getQueryContext().formations));
}

// ------------------------------------------------------------------ speed of a type

TEST_F(QueriesTest, EffectiveTopSpeedOfAPlayerType) {
  // Dash power rate 0.006 and full power give 0.6 per cycle; with decay 0.4 the speed tends to
  // 1.0: after 15 dashes it is 1 - 0.4^15 = 1 - 0.000001073741824. Type 4 is capped at 0.9 from
  // its third dash on; type 5 has half the effort and half the speed.
  worldupdate::processNewHeteroPlayer(wm, 3, 1.2, 45, 0.4, 5, 0.006, 0.3, 0.7, 0.1, 0, 1.0, 0.6);
  // Type 4 is the same as type 3 except for the 0.9 value in the second argument, which the
  // expected speed below shows as the cap.
  worldupdate::processNewHeteroPlayer(wm, 4, 0.9, 45, 0.4, 5, 0.006, 0.3, 0.7, 0.1, 0, 1.0, 0.6);
  // Type 5 is the same as type 3 except for 0.5 in place of 1.0.
  worldupdate::processNewHeteroPlayer(wm, 5, 1.2, 45, 0.4, 5, 0.006, 0.3, 0.7, 0.1, 0, 0.5, 0.6);
  // The expected speeds below show that teammate 2 gets type 3, teammate 3 gets type 4, and
  // teammate 4 gets type 5.
  worldupdate::processChangePlayerType(wm, 2, 3);
  worldupdate::processChangePlayerType(wm, 3, 4);
  worldupdate::processChangePlayerType(wm, 4, 5);
  wm.refreshView();

  EXPECT_NEAR(coachview::getEffectiveMaxSpeed(wm.getView(), OBJECT_TEAMMATE_2,
                                              wm.getQueryContext().ss->getMaxPower(),
                                              wm.getQueryContext().ss->getPlayerRand(), false),
              0.999998926258176, 1e-12);
  EXPECT_DOUBLE_EQ(coachview::getEffectiveMaxSpeed(wm.getView(), OBJECT_TEAMMATE_3,
                                                   wm.getQueryContext().ss->getMaxPower(),
                                                   wm.getQueryContext().ss->getPlayerRand(), false),
                   0.9);  // capped
  EXPECT_NEAR(coachview::getEffectiveMaxSpeed(wm.getView(), OBJECT_TEAMMATE_4,
                                              wm.getQueryContext().ss->getMaxPower(),
                                              wm.getQueryContext().ss->getPlayerRand(), false),
              0.499999463129088, 1e-12);

  // With noise each cycle's speed grows after the cap by sqrt(2) times player_rand (0.1 by
  // default): the capped 0.9 becomes 0.9 * 1.1414213562373 = 1.0272792206136.
  EXPECT_NEAR(coachview::getEffectiveMaxSpeed(wm.getView(), OBJECT_TEAMMATE_3,
                                              wm.getQueryContext().ss->getMaxPower(),
                                              wm.getQueryContext().ss->getPlayerRand(), true),
              1.0272792206136, 1e-12);
}

// ------------------------------------------------------------------ goals

TEST_F(QueriesTest, GoalPositionsForEachSideAndDuringPenalties) {
  struct Case {
    SideT side;
    PlayModeT pm;
    SideT sidePenalty;
    VecPosition own;
    VecPosition opponent;
  };
  const VecPosition left(-52.5, 0), right(52.5, 0);
  // During a penalty, both goals sit on the penalty side: left gives (-52.5, 0) and right gives
  // (52.5, 0). When the penalty side is SIDE_ILLEGAL during a penalty mode, both goals come out at
  // (52.5, 0).
  const Case cases[] = {
      {SIDE_LEFT, PM_PLAY_ON, SIDE_ILLEGAL, left, right},
      {SIDE_RIGHT, PM_PLAY_ON, SIDE_ILLEGAL, left, right},  // each side sees its goal on the left
      {SIDE_LEFT, PM_PENALTY_SETUP_LEFT, SIDE_LEFT, left, left},
      {SIDE_LEFT, PM_PENALTY_READY_RIGHT, SIDE_RIGHT, right, right},
      {SIDE_RIGHT, PM_PENALTY_TAKEN_RIGHT, SIDE_LEFT, right, right},
      {SIDE_LEFT, PM_PENALTY_SETUP_LEFT, SIDE_ILLEGAL, right, right},
  };
  // A new model per row, so the side, mode and penalty side of one row do not carry over to the
  // next.
  for (const Case& c : cases) {
    ServerSettings ssCase;
    PlayerSettings psCase;
    WorldModel w(&ssCase, &psCase, nullptr);
    worldupdate::setSide(w, c.side);
    worldupdate::setPlayMode(w, c.pm);
    worldupdate::setSidePenalty(w, c.sidePenalty);
    w.refreshView();
    EXPECT_EQ(coachview::getPosOwnGoal(w.getView(), w.getQueryContext().ss->getGoalWidth()), c.own)
        << c.side << " " << c.pm;
    EXPECT_EQ(coachview::getPosOpponentGoal(w.getView(), w.getQueryContext().ss->getGoalWidth()),
              c.opponent)
        << c.side << " " << c.pm;
  }

  // The agent (a coach's record stays at the origin) looks at the opponent goal straight ahead.
  EXPECT_DOUBLE_EQ(
      coachview::getRelDistanceOpponentGoal(wm.getView(), wm.getQueryContext().ss->getGoalWidth()),
      52.5);
  // The opponent goal at (52.5, 0) seen from the origin lies straight ahead, at angle 0.
  EXPECT_DOUBLE_EQ(coachview::getRelAngleOpponentGoal(wm.getView()), 0);
}

// ------------------------------------------------------------------ play modes

using Predicate = bool (*)(const WorldState&, PlayModeT);

// forLeft and forRight list every mode that makes the predicate true; any mode not listed must
// give false.
struct PredicateRow {
  const char* name;
  Predicate predicate;
  std::vector<PlayModeT> forLeft;  // the modes that make it true for a team on the left
  std::vector<PlayModeT> forRight;
};

// The dead-ball lists include the other team's offside, free-kick fault and back pass, which are
// ours to restart.
std::vector<PredicateRow> predicateTable() {
  return {
      {"isKickOffUs", &coachview::isKickOffUs, {PM_KICK_OFF_LEFT}, {PM_KICK_OFF_RIGHT}},
      {"isKickOffThem", &coachview::isKickOffThem, {PM_KICK_OFF_RIGHT}, {PM_KICK_OFF_LEFT}},
      {"isKickInUs", &coachview::isKickInUs, {PM_KICK_IN_LEFT}, {PM_KICK_IN_RIGHT}},
      {"isKickInThem", &coachview::isKickInThem, {PM_KICK_IN_RIGHT}, {PM_KICK_IN_LEFT}},
      {"isCornerKickUs", &coachview::isCornerKickUs, {PM_CORNER_KICK_LEFT}, {PM_CORNER_KICK_RIGHT}},
      {"isCornerKickThem",
       &coachview::isCornerKickThem,
       {PM_CORNER_KICK_RIGHT},
       {PM_CORNER_KICK_LEFT}},
      {"isGoalKickUs", &coachview::isGoalKickUs, {PM_GOAL_KICK_LEFT}, {PM_GOAL_KICK_RIGHT}},
      {"isGoalKickThem", &coachview::isGoalKickThem, {PM_GOAL_KICK_RIGHT}, {PM_GOAL_KICK_LEFT}},
      {"isFreeKickUs",
       &coachview::isFreeKickUs,
       {PM_FREE_KICK_LEFT, PM_INDIRECT_FREE_KICK_LEFT},
       {PM_FREE_KICK_RIGHT, PM_INDIRECT_FREE_KICK_RIGHT}},
      {"isFreeKickThem",
       &coachview::isFreeKickThem,
       {PM_FREE_KICK_RIGHT, PM_INDIRECT_FREE_KICK_RIGHT},
       {PM_FREE_KICK_LEFT, PM_INDIRECT_FREE_KICK_LEFT}},
      {"isOffsideUs", &coachview::isOffsideUs, {PM_OFFSIDE_LEFT}, {PM_OFFSIDE_RIGHT}},
      {"isOffsideThem", &coachview::isOffsideThem, {PM_OFFSIDE_RIGHT}, {PM_OFFSIDE_LEFT}},
      {"isFreeKickFaultUs",
       &coachview::isFreeKickFaultUs,
       {PM_FREE_KICK_FAULT_LEFT},
       {PM_FREE_KICK_FAULT_RIGHT}},
      {"isFreeKickFaultThem",
       &coachview::isFreeKickFaultThem,
       {PM_FREE_KICK_FAULT_RIGHT},
       {PM_FREE_KICK_FAULT_LEFT}},
      {"isBackPassUs", &coachview::isBackPassUs, {PM_BACK_PASS_LEFT}, {PM_BACK_PASS_RIGHT}},
      {"isBackPassThem", &coachview::isBackPassThem, {PM_BACK_PASS_RIGHT}, {PM_BACK_PASS_LEFT}},
      {"isPenaltyUs",
       &coachview::isPenaltyUs,
       {PM_PENALTY_SETUP_LEFT, PM_PENALTY_READY_LEFT, PM_PENALTY_TAKEN_LEFT},
       {PM_PENALTY_SETUP_RIGHT, PM_PENALTY_READY_RIGHT, PM_PENALTY_TAKEN_RIGHT}},
      {"isPenaltyThem",
       &coachview::isPenaltyThem,
       {PM_PENALTY_SETUP_RIGHT, PM_PENALTY_READY_RIGHT, PM_PENALTY_TAKEN_RIGHT},
       {PM_PENALTY_SETUP_LEFT, PM_PENALTY_READY_LEFT, PM_PENALTY_TAKEN_LEFT}},
      {"isDeadBallUs",
       &coachview::isDeadBallUs,
       {PM_KICK_IN_LEFT, PM_FREE_KICK_LEFT, PM_INDIRECT_FREE_KICK_LEFT, PM_CORNER_KICK_LEFT,
        PM_KICK_OFF_LEFT, PM_GOAL_KICK_LEFT, PM_OFFSIDE_RIGHT, PM_FREE_KICK_FAULT_RIGHT,
        PM_BACK_PASS_RIGHT},
       {PM_KICK_IN_RIGHT, PM_FREE_KICK_RIGHT, PM_INDIRECT_FREE_KICK_RIGHT, PM_CORNER_KICK_RIGHT,
        PM_KICK_OFF_RIGHT, PM_GOAL_KICK_RIGHT, PM_OFFSIDE_LEFT, PM_FREE_KICK_FAULT_LEFT,
        PM_BACK_PASS_LEFT}},
      {"isDeadBallThem",
       &coachview::isDeadBallThem,
       {PM_KICK_IN_RIGHT, PM_FREE_KICK_RIGHT, PM_INDIRECT_FREE_KICK_RIGHT, PM_CORNER_KICK_RIGHT,
        PM_KICK_OFF_RIGHT, PM_GOAL_KICK_RIGHT, PM_OFFSIDE_LEFT, PM_FREE_KICK_FAULT_LEFT,
        PM_BACK_PASS_LEFT},
       {PM_KICK_IN_LEFT, PM_FREE_KICK_LEFT, PM_INDIRECT_FREE_KICK_LEFT, PM_CORNER_KICK_LEFT,
        PM_KICK_OFF_LEFT, PM_GOAL_KICK_LEFT, PM_OFFSIDE_RIGHT, PM_FREE_KICK_FAULT_RIGHT,
        PM_BACK_PASS_RIGHT}},
  };
}

// A linear search is enough for lists of at most nine modes.
bool contains(const std::vector<PlayModeT>& modes, PlayModeT pm) {
  for (PlayModeT m : modes)
    if (m == pm) return true;
  return false;
}

TEST(WorldModelPlayModes, EveryPredicateForEverySideAndMode) {
  // SIDE_ILLEGAL expects every side-dependent predicate to be false for every mode.
  for (SideT side : {SIDE_LEFT, SIDE_RIGHT, SIDE_ILLEGAL}) {
    ServerSettings ss;
    PlayerSettings ps;
    WorldModel wm(&ss, &ps, nullptr);
    worldupdate::setSide(wm, side);
    wm.refreshView();
    for (const PredicateRow& row : predicateTable()) {
      // Every mode from 0 up to the one before PM_ILLEGAL is tried, so a mode added to the enum
      // before PM_ILLEGAL is covered without changing the loop.
      for (int i = 0; i <= PM_ILLEGAL - 1; ++i) {
        PlayModeT pm = static_cast<PlayModeT>(i);
        bool expected = side == SIDE_LEFT    ? contains(row.forLeft, pm)
                        : side == SIDE_RIGHT ? contains(row.forRight, pm)
                                             : false;
        EXPECT_EQ(row.predicate(wm.getView(), pm), expected)
            << row.name << " side " << side << " mode " << SoccerTypes::getPlayModeStr(pm);
      }
    }
    for (int i = 0; i <= PM_ILLEGAL - 1; ++i) {
      PlayModeT pm = static_cast<PlayModeT>(i);
      // The before-kick-off predicate ignores the side: it is true for before kick-off and for
      // both goal modes.
      bool expected = pm == PM_BEFORE_KICK_OFF || pm == PM_GOAL_LEFT || pm == PM_GOAL_RIGHT;
      EXPECT_EQ(coachview::isBeforeKickOff(wm.getView(), pm), expected) << side << " " << i;
    }
  }
}

TEST(WorldModelPlayModes, OffsideOfTheOtherTeamIsOurDeadBall) {
  ServerSettings ss;
  PlayerSettings ps;
  WorldModel wm(&ss, &ps, nullptr);
  worldupdate::setSide(wm, SIDE_LEFT);
  wm.refreshView();
  EXPECT_TRUE(coachview::isDeadBallUs(wm.getView(), PM_OFFSIDE_RIGHT));
  worldupdate::setSide(wm, SIDE_RIGHT);
  wm.refreshView();
  EXPECT_FALSE(coachview::isDeadBallUs(wm.getView(), PM_OFFSIDE_RIGHT));
}

TEST(WorldModelPlayModes, NoArgumentMeansTheCurrentPlayMode) {
  ServerSettings ss;
  PlayerSettings ps;
  WorldModel wm(&ss, &ps, nullptr);
  worldupdate::setSide(wm, SIDE_RIGHT);
  worldupdate::setPlayMode(wm, PM_CORNER_KICK_RIGHT);
  wm.refreshView();
  // Without a mode argument, the predicates read the current play mode, here the right side's own
  // corner.
  EXPECT_TRUE(coachview::isCornerKickUs(wm.getView()));
  EXPECT_TRUE(coachview::isDeadBallUs(wm.getView()));
  EXPECT_FALSE(coachview::isDeadBallThem(wm.getView()));
  EXPECT_FALSE(coachview::isBeforeKickOff(wm.getView()));
  // An explicit mode overrides the current one: the left corner belongs to the other team for a
  // right-side model.
  EXPECT_TRUE(coachview::isCornerKickThem(wm.getView(), PM_CORNER_KICK_LEFT));
}

TEST(WorldModelPlayModes, PenaltyMayBeTakenWhenReadyOrTaken) {
  ServerSettings ss;
  PlayerSettings ps;
  WorldModel wm(&ss, &ps, nullptr);
  // No side is set, and the expected value does not depend on it: a penalty is authorised in the
  // ready and taken modes of either side.
  for (int i = 0; i < PM_ILLEGAL; ++i) {
    PlayModeT pm = static_cast<PlayModeT>(i);
    worldupdate::setPlayMode(wm, pm);
    wm.refreshView();
    bool expected = pm == PM_PENALTY_READY_LEFT || pm == PM_PENALTY_READY_RIGHT ||
                    pm == PM_PENALTY_TAKEN_LEFT || pm == PM_PENALTY_TAKEN_RIGHT;
    EXPECT_EQ(coachview::isPenaltyAutorizado(wm.getView()), expected) << i;
  }
}

TEST(WorldModelPlayModes, NewOwnPenaltyIsReportedOnce) {
  struct Step {
    PlayModeT pm;
    bool isNew;
  };
  // A new own penalty is reported only on an own setup reached from a different mode. A repeated
  // setup, the ready and taken modes, and the other team's setup all report false, and a later own
  // setup reports true again.
  const Step stepsLeft[] = {
      {PM_PLAY_ON, false},
      {PM_PENALTY_SETUP_LEFT, true},
      {PM_PENALTY_SETUP_LEFT, false},  // asked again in the same setup
      {PM_PENALTY_READY_LEFT, false},
      {PM_PENALTY_SETUP_RIGHT, false},  // the other team's penalty
      {PM_PENALTY_SETUP_LEFT, true},
      {PM_PENALTY_TAKEN_LEFT, false},
      {PM_PENALTY_SETUP_LEFT, true},
  };
  ServerSettings ss;
  PlayerSettings ps;
  WorldModel wm(&ss, &ps, nullptr);
  worldupdate::setSide(wm, SIDE_LEFT);
  for (const Step& s : stepsLeft) {
    worldupdate::setPlayMode(wm, s.pm);
    wm.refreshView();
    EXPECT_EQ(wm.isNewPenalty(), s.isNew) << s.pm;
  }

  // For a right-side model the roles swap: the left setup is the other team's and the right setup
  // is its own.
  WorldModel right(&ss, &ps, nullptr);
  worldupdate::setSide(right, SIDE_RIGHT);
  worldupdate::setPlayMode(right, PM_PENALTY_SETUP_LEFT);
  right.refreshView();
  EXPECT_FALSE(right.isNewPenalty());
  worldupdate::setPlayMode(right, PM_PENALTY_SETUP_RIGHT);
  right.refreshView();
  EXPECT_TRUE(right.isNewPenalty());
}

// ------------------------------------------------------------------ information quality

TEST(InformationQuality, MeanErrors) {
  AvaliadorQualidadeInformacao a;
  struct Case {
    const char* name;
    double value;
    double expected;
  };
  // A cell of side 2: the inscribed circle (0.79 of the cell) errs 0.7 on average, the corners
  // (1 + 2 sqrt 2) / 2 = 1.9142136, so the cell errs 0.553 + 0.4019848 = 0.9549848.
  const double dGridOfSide2 = 0.954984848098350;
  // The sum rows show the mean error as the confidence error, plus the vision error at the
  // distance, plus the grid error only when the fourth argument is true. The third argument picks
  // the ball's 0.71 over the player's 0.94 at confidence 0.98, and the vision error at 10 m is
  // 0.35. Ages come from confidence rounded to whole cycles, so 0.986 gives age 1. A confidence
  // above 1, or a player of age 7, gives the top value of 20.
  const Case cases[] = {
      {"player, age 3", a.getErroMedioConfianca(0.97, false), 1.58},
      {"ball, age 10", a.getErroMedioConfianca(0.9, true), 20},
      {"ball, age 0", a.getErroMedioConfianca(1.0, true), 0},
      {"ball, age 6", a.getErroMedioConfianca(0.94, true), 3.55},
      {"player, age 6", a.getErroMedioConfianca(0.94, false), 3.8},
      {"player, age 7", a.getErroMedioConfianca(0.93, false), 20},
      {"ball, age 1 after rounding", a.getErroMedioConfianca(0.986, true), 0.28},
      {"confidence above 1", a.getErroMedioConfianca(1.02, true), 20},
      {"vision at 0 m", a.getErroMedioVisao(0), 0.15},
      {"vision at 50 m", a.getErroMedioVisao(50), 1.15},
      {"vision at 60 m", a.getErroMedioVisao(60), 1.55},
      {"grid of side 2", a.getErroMedioDiscretizacao(2), dGridOfSide2},
      {"grid of side 0", a.getErroMedioDiscretizacao(0), 0},
      {"sum without grid", a.getErroMedio(0.98, 10, true, false, 2), 0.71 + 0.35},
      {"sum with grid", a.getErroMedio(0.98, 10, false, true, 2), 0.94 + 0.35 + dGridOfSide2},
  };
  // A tolerance of 1e-12 lets each row be checked against a rounded decimal constant.
  for (const Case& c : cases) EXPECT_NEAR(c.value, c.expected, 1e-12) << c.name;
}

}  // namespace

/*
 * Exercises the object records directly: each test builds a bare record, sets fields and reads
 * them back. Confidence is checked as one minus a hundredth per cycle of age, bit for bit,
 * counting from the later of the own and a teammate's sighting. The velocity setter must zero a
 * near-zero vector exactly when its magnitude test would. Further tests cover angle normalisation,
 * fixed field places for both sides, identity ranges, stamina clamps and tiredness bands, the
 * agent's body angle from its neck, and the text records write about themselves.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <sstream>
#include <string>
#include <utility>

#include "worldmodel/Objects.h"

namespace {

TEST(ObjectConfidence, LosesOneHundredthPerCycleAndIsWorthlessOutsideItsWindow) {
  struct Case {
    Time seen;
    Time asked;
    double conf;
  };
  // Seen at 50 and asked at 60, confidence is 1 - 10/100 = 0.9. At 150 or later it is worthless,
  // and asked before the sighting it is 0 too.
  const Case cases[] = {
      {Time(50, 0), Time(50, 0), 1.0},   {Time(50, 0), Time(60, 0), 0.9},
      {Time(50, 0), Time(149, 0), 0.01}, {Time(50, 0), Time(150, 0), 0.0},
      {Time(50, 0), Time(400, 0), 0.0},  {Time(50, 0), Time(40, 0), 0.0},  // seen after `asked`
      {Time(50, 3), Time(50, 5), 0.98},  // stopped messages age the datum within a cycle
      {Time(0, 0), Time(0, 0), 1.0},
  };
  for (const Case& c : cases) {
    BallObject ball;
    ball.setTimeLastSeenByMe(c.seen);
    EXPECT_NEAR(ball.getConfidence(c.asked), c.conf, 1e-12) << c.seen << " asked " << c.asked;
  }
}

TEST(ObjectConfidence, EveryAgeGivesExactlyOneMinusItsHundredths) {
  // Bit for bit, not near: the thresholds (0.88 and the like) compare against these values, so
  // a value one rounding step off would move a record across a threshold.
  for (int iAge = -3; iAge <= 103; ++iAge) {
    BallObject ball;
    ball.setTimeLastSeenByMe(Time(200, 0));
    // The expected value is built the same way, 1.0 - age / 100.0, so age 12 must give exactly
    // that double. Ages below 0 or above 100 expect 0.
    double dExpected = 1.0 - iAge / 100.0;
    if (dExpected > 1.0 || dExpected < 0.0) dExpected = 0.0;
    EXPECT_EQ(ball.getConfidence(Time(200 + iAge, 0)), dExpected) << "age " << iAge;
  }
}

TEST(ObjectConfidence, ANeverSeenRecordHasNoneAndForgettingDropsIt) {
  BallObject ball;
  // A record that was never seen has no confidence at any cycle, negative or far ahead alike.
  for (int iCycle : {-1, 0, 50, 6000}) EXPECT_EQ(ball.getConfidence(Time(iCycle, 0)), 0.0);

  ball.setTimeLastSeenByMe(Time(50, 0));
  // Forgetting drops the sighting, so even its own cycle gives 0.
  ball.deleteInfo();
  EXPECT_EQ(ball.getConfidence(Time(50, 0)), 0.0);
}

TEST(ObjectConfidence, ATeammatesReportCountsWhenItIsTheLaterSighting) {
  struct Case {
    Time me, mate;
    Time lastSeen;
    bool bMine;
  };
  const Case cases[] = {
      {Time(50, 0), Time(50, 0), Time(50, 0), true},  // a tie goes to the own sighting
      {Time(50, 0), Time(49, 0), Time(50, 0), true},
      {Time(48, 0), Time(50, 0), Time(50, 0), false},
      {Time(-1, 0), Time(30, 0), Time(30, 0), false},
  };
  for (const Case& c : cases) {
    PlayerObject player;
    player.setTimeLastSeenByMe(c.me);
    player.setTimeLastSeenByTeammate(c.mate);
    EXPECT_EQ(player.getTimeLastSeen(), c.lastSeen) << c.me << " / " << c.mate;
    EXPECT_EQ(player.amIFonteDaInformacao(), c.bMine) << c.me << " / " << c.mate;
    // Confidence ages from the later time: own 48 and teammate 50 give 1 - 10/100 = 0.9 at cycle
    // 60.
    EXPECT_NEAR(player.getConfidence(Time(60, 0)), 1.0 - (60 - c.lastSeen.getTime()) / 100.0,
                1e-12);
  }
}

TEST(DynamicObjectVelocity, ANearZeroVelocityIsStoredAsExactlyZero) {
  struct Case {
    VecPosition given, stored;
  };
  // (0.00005, 0.00005) has a magnitude of about 0.0000707 and becomes zero, while (0.0001, 0) sits
  // on the bound and is kept.
  const Case cases[] = {
      {VecPosition(0.00005, 0.00005), VecPosition(0, 0)},
      {VecPosition(0.00001, 0), VecPosition(0, 0)},
      {VecPosition(0.0001, 0), VecPosition(0.0001, 0)},  // the bound itself is kept
      {VecPosition(-1000, -1000), VecPosition(-1000, -1000)},
      {VecPosition(1.2, -0.4), VecPosition(1.2, -0.4)},
  };
  for (const Case& c : cases) {
    BallObject ball;
    ball.setGlobalVelocity(c.given, Time(7, 2));
    EXPECT_EQ(ball.getGlobalVelocity().getX(), c.stored.getX()) << c.given;
    EXPECT_EQ(ball.getGlobalVelocity().getY(), c.stored.getY()) << c.given;
    // The time is stored even when the vector is zeroed.
    EXPECT_EQ(ball.getTimeGlobalVelocity(), Time(7, 2));
  }
}

// The clamp answers exactly as "magnitude below EPSILON" does, also where it skips the square
// root: zeros of either sign, components on both sides of 2^-10, near the bound itself, and
// values that are not numbers or infinite.
TEST(DynamicObjectVelocity, TheClampDecidesAsTheMagnitudeDoes) {
  const double kNan = std::nan(""), kInf = HUGE_VAL, kSure = 1.0 / 1024.0;
  const double components[] = {0.0,         -0.0,      0.00007,
                               -0.00007,    EPSILON,   kSure,
                               -kSure,      kSure / 2, std::nextafter(kSure, 0.0),
                               0.000070711, 1.5,       -1000,
                               kNan,        kInf,      -kInf,
                               1e-300,      1e200,     std::nextafter(EPSILON, 0.0)};
  for (double x : components) {
    for (double y : components) {
      VecPosition given(x, y);
      BallObject ball;
      ball.setGlobalVelocity(given, Time(1, 0));
      // A NaN magnitude compares false with <, so a vector with a NaN is expected to be kept as
      // given, as are infinite ones.
      VecPosition expected = given.getMagnitude() < EPSILON ? VecPosition(0, 0) : given;
      VecPosition stored = ball.getGlobalVelocity();
      // memcmp compares bits, so a -0.0 turned into 0.0 or an altered NaN fails. EXPECT_EQ cannot
      // tell these apart: it takes -0.0 for 0.0 and never matches a NaN.
      for (auto [dExpected, dStored] :
           {std::pair(expected.getX(), stored.getX()), std::pair(expected.getY(), stored.getY())})
        EXPECT_EQ(0, std::memcmp(&dExpected, &dStored, sizeof dStored)) << x << " " << y;
    }
  }
}

TEST(ObjectPositions, RelativePositionInPolarFormAndItsNormalisedDirection) {
  FixedObject flag;
  // 270 degrees is kept as its normalised direction, -90.
  flag.setRelativePosition(10.0, 270.0, Time(3, 0));
  EXPECT_NEAR(flag.getRelativeDistance(), 10.0, 1e-9);
  EXPECT_NEAR(flag.getRelativeAngle(), -90.0, 1e-9);
  EXPECT_EQ(flag.getTimeRelativePosition(), Time(3, 0));

  flag.setGlobalPositionLastSee(VecPosition(4, 5), Time(2, 1));
  EXPECT_EQ(flag.getGlobalPositionLastSee(), VecPosition(4, 5));
  EXPECT_EQ(flag.getTimeGlobalPosDerivedFromSee(), Time(2, 1));
}

TEST(FixedObjectPlaces, FlagsAndLinesTakeTheirPlaceFromTheFieldForEitherSide) {
  FixedObject post;
  post.setType(OBJECT_FLAG_G_R_T);
  // The post lies at x 52.5 and half the goal width off the centre: 14.02 gives -7.01 and 20 gives
  // -10. For the right side both signs flip.
  VecPosition left = post.getGlobalPosition(SIDE_LEFT, 14.02);
  EXPECT_NEAR(left.getX(), 52.5, 1e-9);
  EXPECT_NEAR(left.getY(), -7.01, 1e-9);
  VecPosition wide = post.getGlobalPosition(SIDE_LEFT, 20.0);
  EXPECT_NEAR(wide.getY(), -10.0, 1e-9);
  VecPosition right = post.getGlobalPosition(SIDE_RIGHT, 14.02);
  EXPECT_NEAR(right.getX(), -52.5, 1e-9);
  EXPECT_NEAR(right.getY(), 7.01, 1e-9);
  EXPECT_EQ(post.getGlobalAngle(SIDE_LEFT), UnknownAngleValue);  // a flag has no direction

  FixedObject line;
  line.setType(OBJECT_LINE_R);
  // A line has a direction: 0 for the left side, and 180 or -180 for the right, so only the size
  // is checked.
  EXPECT_EQ(line.getGlobalAngle(SIDE_LEFT), 0.0);
  EXPECT_NEAR(std::abs(line.getGlobalAngle(SIDE_RIGHT)), 180.0, 1e-9);
}

TEST(PlayerObjectRange, OpponentsComeAfterOrBeforeTeammatesOnTheIdentityLine) {
  struct Case {
    ObjectT min, max, obj;
    bool bTeammatesFirst;
    bool inRange;
  };
  // Teammates not first: opponent 1 up to teammate 2 holds both ends but not teammate 3. Asked
  // teammates first, the same bounds hold nothing. Teammates first, teammate 10 to opponent 2
  // holds teammate 11 and opponent 2 but not opponent 3.
  const Case cases[] = {
      {OBJECT_OPPONENT_1, OBJECT_TEAMMATE_2, OBJECT_OPPONENT_1, false, true},
      {OBJECT_OPPONENT_1, OBJECT_TEAMMATE_2, OBJECT_OPPONENT_1, true, false},  // empty range
      {OBJECT_OPPONENT_1, OBJECT_TEAMMATE_2, OBJECT_TEAMMATE_1, false, true},
      {OBJECT_OPPONENT_1, OBJECT_TEAMMATE_2, OBJECT_TEAMMATE_3, false, false},
      {OBJECT_TEAMMATE_10, OBJECT_OPPONENT_2, OBJECT_TEAMMATE_11, true, true},
      {OBJECT_TEAMMATE_10, OBJECT_OPPONENT_2, OBJECT_OPPONENT_2, true, true},
      {OBJECT_TEAMMATE_10, OBJECT_OPPONENT_2, OBJECT_OPPONENT_3, true, false},
      {OBJECT_TEAMMATE_1, OBJECT_TEAMMATE_11, OBJECT_TEAMMATE_UNKNOWN, true, false},
      {OBJECT_ILLEGAL, OBJECT_ILLEGAL, OBJECT_TEAMMATE_4, true, false},  // no range set
  };
  for (const Case& c : cases) {
    PlayerObject player;
    player.setPossibleRange(c.min, c.max);
    EXPECT_EQ(player.isInRange(c.obj, c.bTeammatesFirst), c.inRange)
        << c.min << ".." << c.max << " " << c.obj << " teammates first " << c.bTeammatesFirst;
  }
}

TEST(StaminaClamps, OutOfRangeValuesStoreTheNearerBoundAndReportFalse) {
  Stamina sta;
  // Each setter stores the nearer bound and returns false when the value lies outside. Effort and
  // recovery lie in [0, 1], stamina is at least 0, and 0 itself is accepted.
  EXPECT_FALSE(sta.setEffort(1.5));
  EXPECT_EQ(sta.getEffort(), 1.0);
  EXPECT_FALSE(sta.setEffort(-0.2));
  EXPECT_EQ(sta.getEffort(), 0.0);
  EXPECT_TRUE(sta.setEffort(0.6));
  EXPECT_EQ(sta.getEffort(), 0.6);
  EXPECT_FALSE(sta.setRecovery(2.0));
  EXPECT_EQ(sta.getRecovery(), 1.0);
  EXPECT_FALSE(sta.setStamina(-3));
  EXPECT_EQ(sta.getStamina(), 0.0);
  EXPECT_TRUE(sta.setStamina(0));

  // The constructor, taking stamina, effort and recovery, clamps the same way.
  Stamina built(-10, 3, -1);
  EXPECT_EQ(built.getStamina(), 0.0);
  EXPECT_EQ(built.getEffort(), 1.0);
  EXPECT_EQ(built.getRecovery(), 0.0);
}

TEST(StaminaTiredness, JudgedOnTheStaminaAboveTheRecoveryDecayLevel) {
  struct Case {
    double dStamina;
    TiredNessT tiredness;
  };
  // Threshold 0.3 of a maximum of 4000: the level lies at 1200.
  const Case cases[] = {
      {3000, TIREDNESS_AVERAGE},  {1299, TIREDNESS_TERRIBLE}, {1300, TIREDNESS_VERY_BAD},
      {1949, TIREDNESS_VERY_BAD}, {1950, TIREDNESS_BAD},      {2699, TIREDNESS_BAD},
      {3449, TIREDNESS_AVERAGE},  {3450, TIREDNESS_GOOD},     {0, TIREDNESS_TERRIBLE},
  };
  for (const Case& c : cases) {
    Stamina sta(c.dStamina, 1, 1);
    // The level is 0.3 * 4000 = 1200. Measured above it, 99 is terrible, 100 very bad, 750 bad and
    // 2250 good.
    EXPECT_EQ(sta.getTiredNess(0.3, 4000), c.tiredness) << c.dStamina;
  }
}

TEST(AgentObjectRecord, StartsWithFullStaminaAndTurnsItsBodyWithItsNeck) {
  // A new agent has the given stamina with effort 1; a negative stamina is stored as 0.
  AgentObject agent(8000);
  EXPECT_EQ(agent.getStamina().getStamina(), 8000.0);
  EXPECT_EQ(agent.getStamina().getEffort(), 1.0);
  EXPECT_EQ(agent.getViewAngle(), VA_NORMAL);
  EXPECT_EQ(agent.getViewQuality(), VQ_HIGH);
  EXPECT_EQ(agent.getGlobalNeckAngle(), UnknownAngleValue);
  EXPECT_EQ(agent.getBodyAngleRelToNeck(), UnknownAngleValue);
  EXPECT_EQ(AgentObject(-5).getStamina().getStamina(), 0.0);

  agent.setBodyAngleRelToNeck(-30);
  agent.setGlobalNeckAngle(170);
  EXPECT_EQ(agent.getGlobalNeckAngle(), 170.0);
  // The body angle is the neck plus the body angle relative to it: 170 - 30 = 140. With 40 it is
  // 210, normalised to -150.
  EXPECT_NEAR(agent.getGlobalBodyAngle(), 140.0, 1e-9);
  agent.setBodyAngleRelToNeck(40);
  agent.setGlobalNeckAngle(170);
  EXPECT_NEAR(agent.getGlobalBodyAngle(), -150.0, 1e-9);  // 210 normalised
}

TEST(ObjectShow, RecordsNameThemselvesWithTheTeamGiven) {
  std::ostringstream staminaText;
  Stamina(4000, 1, 0.5).show(staminaText);
  EXPECT_EQ(staminaText.str(), "(sta:4000, eff:1, rec: 0.5)\n");

  PlayerObject player;
  player.setType(OBJECT_OPPONENT_7);
  std::ostringstream named, plain;
  player.show("Other", named);
  player.show(plain);
  // rfind starting at 0 matches only at the front, so these check the opening tag. It carries the
  // given team name, or Team_L for an opponent shown without one.
  EXPECT_EQ(named.str().rfind("(p Other 7) conf: ", 0), 0u) << named.str();
  EXPECT_EQ(plain.str().rfind("(p Team_L 7)", 0), 0u) << plain.str();

  FixedObject flag;
  flag.setType(OBJECT_FLAG_C);
  std::ostringstream flagText;
  flag.show(flagText);
  EXPECT_EQ(flagText.str().rfind("(f c) rel(", 0), 0u) << flagText.str();
}

}  // namespace

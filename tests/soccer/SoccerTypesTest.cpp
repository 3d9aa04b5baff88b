/*
 * Pins the numbers of the soccer enumerations and checks the SoccerTypes helpers that classify and
 * place objects. Conversions from int map any number outside an enumeration to its illegal value;
 * predicates, indices and shirt numbers are tested for each object class and for numbers outside
 * the table. Object sets may leave out a given goalie, roles fall into player sets, and a fixed
 * group of commands count as primary. Field positions of flags and goals are computed for either
 * side, with goal flags placed from the goal width, plus line angles, half view angles, pass bands
 * and compass directions. Helpers given a wrong side, object or direction return a fallback and
 * print a message on standard error, which the tests compare exactly.
 */
#include <gtest/gtest.h>

#include <climits>

#include "soccer/SoccerTypes.h"

namespace {

using ST = SoccerTypes;

// The round trip in the object names tests walks OBJECT_BALL to OBJECT_FLAG_C by number and sizes
// counters by OBJECT_MAX_OBJECTS, so these numbers are pinned.
TEST(SoccerTypes, EnumerationValuesAreFixed) {
  EXPECT_EQ(OBJECT_FLAG_L_T, 8);
  EXPECT_EQ(OBJECT_FLAG_C, 60);
  EXPECT_EQ(OBJECT_FLAG_G_R_T, 25);
  EXPECT_EQ(OBJECT_FLAG_P_L_T, 54);
  EXPECT_EQ(OBJECT_TEAMMATE_1, 61);
  EXPECT_EQ(OBJECT_OPPONENT_UNKNOWN, 84);
  EXPECT_EQ(OBJECT_ILLEGAL, 89);
  EXPECT_EQ(OBJECT_MAX_OBJECTS, 90);
  EXPECT_EQ(PM_FROZEN, 29);
  EXPECT_EQ(PM_ILLEGAL, 31);
  EXPECT_EQ(REFC_FOUL_LEFT, 28);
  EXPECT_EQ(REFC_PENALTY_DRAW, 51);
  EXPECT_EQ(CMD_MAX_COMMANDS, 14);
  EXPECT_EQ(MAX_PLAYER_TYPES, 9);
  EXPECT_EQ(MAX_FORMATION_TYPES, 7);
  EXPECT_EQ(MAX_FEATURES, 9);
  EXPECT_EQ(DIR_MAX, 10);
  EXPECT_EQ(OBJECT_SET_ILLEGAL, 7);
}

TEST(SoccerTypes, NumbersOutsideAnEnumerationGiveItsIllegalValue) {
  struct Case {
    const char* name;
    int (*convert)(int);
    int count;
    int illegal;
  };
  // count is the number of values from 0 that convert to themselves; where the illegal value is
  // the last of them, as OBJECT_ILLEGAL 89 below 90 or PM_ILLEGAL 31 below 32, it maps to itself
  // too.
  const Case cases[] = {
      {"object", [](int i) -> int { return ST::getObjectFromInt(i); }, 90, OBJECT_ILLEGAL},
      {"play mode", [](int i) -> int { return ST::getPlayModeFromInt(i); }, 32, PM_ILLEGAL},
      {"referee", [](int i) -> int { return ST::getRefereeMessageFromInt(i); }, 52, REFC_ILLEGAL},
      {"side", [](int i) -> int { return ST::getSideFromInt(i); }, 3, SIDE_ILLEGAL},
      {"view angle", [](int i) -> int { return ST::getViewAngleFromInt(i); }, 4, VA_ILLEGAL},
      {"view quality", [](int i) -> int { return ST::getViewQualityFromInt(i); }, 3, VQ_ILLEGAL},
      {"command", [](int i) -> int { return ST::getCommandFromInt(i); }, 14, CMD_ILLEGAL},
      {"player type", [](int i) -> int { return ST::getPlayerTypeFromInt(i); }, 9, PT_ILLEGAL},
      {"formation", [](int i) -> int { return ST::getFormationFromInt(i); }, 7, FT_ILLEGAL},
      {"feature", [](int i) -> int { return ST::getFeatureFromInt(i); }, 9, FEATURE_ILLEGAL},
  };
  for (const auto& c : cases) {
    for (int i = 0; i < c.count; ++i) EXPECT_EQ(c.convert(i), i) << c.name << " " << i;
    // Each enumeration is tried just below 0, at count, well past it and at both ends of int.
    for (int bad : {-1, c.count, c.count + 100, INT_MIN, INT_MAX})
      EXPECT_EQ(c.convert(bad), c.illegal) << c.name << " " << bad;
  }
}

TEST(SoccerTypes, ObjectClassesIndicesAndShirtNumbers) {
  struct Case {
    ObjectT o;
    bool ball, goal, line, flag, teammate, opponent, player, known, goalie;
    int index, shirt;
  };
  // Goals count as flags and take indices 0 and 1; in these cases a flag's index is its number
  // less 6, OBJECT_FLAG_L_T 8 giving 2 and OBJECT_FLAG_C 60 giving 54. Only shirt number 1 is a
  // goalie, unknown players are players but not known ones, and OBJECT_TEAMMATE_GOALIE,
  // OBJECT_ILLEGAL and numbers outside the table are nothing.
  const Case cases[] = {
      {OBJECT_BALL, true, false, false, false, false, false, false, false, false, -1, -1},
      {OBJECT_GOAL_L, false, true, false, true, false, false, false, false, false, 0, -1},
      {OBJECT_GOAL_R, false, true, false, true, false, false, false, false, false, 1, -1},
      {OBJECT_GOAL_UNKNOWN, false, false, false, false, false, false, false, false, false, -1, -1},
      {OBJECT_LINE_L, false, false, true, false, false, false, false, false, false, 0, -1},
      {OBJECT_LINE_T, false, false, true, false, false, false, false, false, false, 3, -1},
      {OBJECT_FLAG_L_T, false, false, false, true, false, false, false, false, false, 2, -1},
      {OBJECT_FLAG_C, false, false, false, true, false, false, false, false, false, 54, -1},
      {OBJECT_TEAMMATE_1, false, false, false, false, true, false, true, true, true, 0, 1},
      {OBJECT_TEAMMATE_11, false, false, false, false, true, false, true, true, false, 10, 11},
      {OBJECT_TEAMMATE_UNKNOWN, false, false, false, false, true, false, true, false, false, -1,
       -1},
      {OBJECT_OPPONENT_1, false, false, false, false, false, true, true, true, true, 0, 1},
      {OBJECT_OPPONENT_7, false, false, false, false, false, true, true, true, false, 6, 7},
      {OBJECT_OPPONENT_UNKNOWN, false, false, false, false, false, true, true, false, false, -1,
       -1},
      {OBJECT_PLAYER_UNKNOWN, false, false, false, false, false, false, true, false, false, -1, -1},
      {OBJECT_TEAMMATE_GOALIE, false, false, false, false, false, false, false, false, false, -1,
       -1},
      {OBJECT_ILLEGAL, false, false, false, false, false, false, false, false, false, -1, -1},
      {static_cast<ObjectT>(-5), false, false, false, false, false, false, false, false, false, -1,
       -1},
      {static_cast<ObjectT>(500), false, false, false, false, false, false, false, false, false, -1,
       -1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ST::isBall(c.o), c.ball) << c.o;
    EXPECT_EQ(ST::isGoal(c.o), c.goal) << c.o;
    EXPECT_EQ(ST::isLine(c.o), c.line) << c.o;
    EXPECT_EQ(ST::isFlag(c.o), c.flag) << c.o;
    EXPECT_EQ(ST::isTeammate(c.o), c.teammate) << c.o;
    EXPECT_EQ(ST::isOpponent(c.o), c.opponent) << c.o;
    EXPECT_EQ(ST::isPlayer(c.o), c.player) << c.o;
    EXPECT_EQ(ST::isKnownPlayer(c.o), c.known) << c.o;
    EXPECT_EQ(ST::isGoalie(c.o), c.goalie) << c.o;
    EXPECT_EQ(ST::getIndex(c.o), c.index) << c.o;
    EXPECT_EQ(ST::getNrCamisa(c.o), c.shirt) << c.o;
  }
}

TEST(SoccerTypes, PlayersFromIndexStayInsideTheTeam) {
  EXPECT_EQ(ST::getTeammateObjectFromIndex(0), OBJECT_TEAMMATE_1);
  EXPECT_EQ(ST::getTeammateObjectFromIndex(10), OBJECT_TEAMMATE_11);
  EXPECT_EQ(ST::getOpponentObjectFromIndex(4), OBJECT_OPPONENT_5);
  // Indices outside 0 to 10 give OBJECT_ILLEGAL rather than a neighbouring object.
  for (int bad : {-1, 11, 1000}) {
    EXPECT_EQ(ST::getTeammateObjectFromIndex(bad), OBJECT_ILLEGAL) << bad;
    EXPECT_EQ(ST::getOpponentObjectFromIndex(bad), OBJECT_ILLEGAL) << bad;
  }
}

TEST(SoccerTypes, ObjectSets) {
  struct Case {
    ObjectT o;
    ObjectSetT set;
    ObjectT goalie;
    bool in;
  };
  // Unknown players belong to no set; a NO_GOALIE set leaves out only the goalie passed in, so
  // OBJECT_ILLEGAL leaves out nobody. Goals are in the flag set, lines only in the line set, and
  // an illegal or out-of-range set holds nothing.
  const Case cases[] = {
      {OBJECT_TEAMMATE_3, OBJECT_SET_TEAMMATES, OBJECT_ILLEGAL, true},
      {OBJECT_TEAMMATE_UNKNOWN, OBJECT_SET_TEAMMATES, OBJECT_ILLEGAL, false},
      {OBJECT_OPPONENT_3, OBJECT_SET_TEAMMATES, OBJECT_ILLEGAL, false},
      {OBJECT_OPPONENT_11, OBJECT_SET_OPPONENTS, OBJECT_ILLEGAL, true},
      {OBJECT_OPPONENT_UNKNOWN, OBJECT_SET_PLAYERS, OBJECT_ILLEGAL, false},
      {OBJECT_TEAMMATE_1, OBJECT_SET_PLAYERS, OBJECT_ILLEGAL, true},
      {OBJECT_TEAMMATE_5, OBJECT_SET_TEAMMATES_NO_GOALIE, OBJECT_TEAMMATE_5, false},
      {OBJECT_TEAMMATE_1, OBJECT_SET_TEAMMATES_NO_GOALIE, OBJECT_TEAMMATE_5, true},
      // An unknown goalie leaves nobody out.
      {OBJECT_TEAMMATE_1, OBJECT_SET_TEAMMATES_NO_GOALIE, OBJECT_ILLEGAL, true},
      {OBJECT_OPPONENT_1, OBJECT_SET_OPPONENTS_NO_GOALIE, OBJECT_ILLEGAL, true},
      {OBJECT_OPPONENT_11, OBJECT_SET_OPPONENTS_NO_GOALIE, OBJECT_ILLEGAL, true},
      {OBJECT_OPPONENT_2, OBJECT_SET_OPPONENTS_NO_GOALIE, OBJECT_OPPONENT_2, false},
      {OBJECT_OPPONENT_1, OBJECT_SET_OPPONENTS_NO_GOALIE, OBJECT_OPPONENT_2, true},
      {OBJECT_GOAL_R, OBJECT_SET_FLAGS, OBJECT_ILLEGAL, true},
      {OBJECT_FLAG_P_R_C, OBJECT_SET_FLAGS, OBJECT_ILLEGAL, true},
      {OBJECT_LINE_B, OBJECT_SET_FLAGS, OBJECT_ILLEGAL, false},
      {OBJECT_LINE_B, OBJECT_SET_LINES, OBJECT_ILLEGAL, true},
      {OBJECT_TEAMMATE_2, OBJECT_SET_ILLEGAL, OBJECT_ILLEGAL, false},
      {OBJECT_TEAMMATE_2, static_cast<ObjectSetT>(99), OBJECT_ILLEGAL, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ST::isInSet(c.o, c.set, c.goalie), c.in) << c.o << " in set " << c.set;
}

TEST(SoccerTypes, RolesAndPrimaryCommands) {
  EXPECT_TRUE(ST::isPlayerTypeInSet(PT_DEFENDER_WING, PS_DEFENDERS));
  // A sweeper is not counted among the defenders.
  EXPECT_FALSE(ST::isPlayerTypeInSet(PT_DEFENDER_SWEEPER, PS_DEFENDERS));
  EXPECT_TRUE(ST::isPlayerTypeInSet(PT_MIDFIELDER_CENTER, PS_MIDFIELDERS));
  EXPECT_FALSE(ST::isPlayerTypeInSet(PT_ATTACKER, PS_MIDFIELDERS));
  EXPECT_TRUE(ST::isPlayerTypeInSet(PT_ATTACKER_WING, PS_ATTACKERS));
  EXPECT_TRUE(ST::isPlayerTypeInSet(PT_GOALKEEPER, PS_ALL));
  EXPECT_FALSE(ST::isPlayerTypeInSet(PT_GOALKEEPER, static_cast<PlayerSetT>(7)));

  // The loop includes CMD_MAX_COMMANDS itself, which must not count as primary.
  for (int c = CMD_ILLEGAL; c <= CMD_MAX_COMMANDS; ++c) {
    CommandT cmd = static_cast<CommandT>(c);
    bool primary = cmd == CMD_DASH || cmd == CMD_TURN || cmd == CMD_KICK || cmd == CMD_MOVE ||
                   cmd == CMD_TACKLE || cmd == CMD_CATCH;
    EXPECT_EQ(ST::isPrimaryCommand(cmd), primary) << c;
  }
}

TEST(SoccerTypes, FlagPositionsForBothSides) {
  struct Case {
    ObjectT o;
    SideT side;
    double goalWidth, x, y;
  };
  // SIDE_LEFT uses the field frame with top at negative y; SIDE_RIGHT mirrors both axes, so T_L_50
  // is at (-50, -39) or (50, 39). Goal flags sit at half the goal width: 14.02 gives 7.01, 20
  // gives 10. Outer flags lie 5 m beyond the lines at 52.5 and 34, at 57.5 and 39. Each side sees
  // its own goal at x -52.5. Objects that are not flags or goals give (-1000, -1000).
  const Case cases[] = {
      {OBJECT_FLAG_T_L_50, SIDE_RIGHT, 14.02, 50, 39},
      {OBJECT_FLAG_T_L_50, SIDE_LEFT, 14.02, -50, -39},
      {OBJECT_FLAG_G_R_T, SIDE_LEFT, 14.02, 52.5, -7.01},
      {OBJECT_FLAG_G_R_B, SIDE_LEFT, 20, 52.5, 10},
      {OBJECT_FLAG_G_L_T, SIDE_RIGHT, 14.02, 52.5, 7.01},
      {OBJECT_FLAG_L_T, SIDE_LEFT, 14.02, -52.5, -34},
      {OBJECT_FLAG_T_0, SIDE_LEFT, 14.02, 0, -39},
      {OBJECT_FLAG_C_B, SIDE_LEFT, 14.02, 0, 34},
      {OBJECT_FLAG_R_T_30, SIDE_LEFT, 14.02, 57.5, -30},
      {OBJECT_FLAG_R_0, SIDE_LEFT, 14.02, 57.5, 0},
      {OBJECT_FLAG_B_R_50, SIDE_LEFT, 14.02, 50, 39},
      {OBJECT_FLAG_B_L_50, SIDE_LEFT, 14.02, -50, 39},
      {OBJECT_FLAG_L_B_10, SIDE_LEFT, 14.02, -57.5, 10},
      {OBJECT_FLAG_L_T_30, SIDE_LEFT, 14.02, -57.5, -30},
      {OBJECT_FLAG_P_L_B, SIDE_LEFT, 14.02, -36, 20.175},
      {OBJECT_FLAG_P_R_T, SIDE_RIGHT, 14.02, -36, 20.175},
      {OBJECT_FLAG_C, SIDE_RIGHT, 14.02, 0, 0},
      {OBJECT_GOAL_L, SIDE_LEFT, 14.02, -52.5, 0},
      {OBJECT_GOAL_R, SIDE_RIGHT, 14.02, -52.5, 0},
      {OBJECT_BALL, SIDE_LEFT, 14.02, -1000, -1000},
      {OBJECT_GOAL_UNKNOWN, SIDE_RIGHT, 14.02, -1000, -1000},
      {OBJECT_LINE_L, SIDE_RIGHT, 14.02, -1000, -1000},
      {OBJECT_TEAMMATE_3, SIDE_LEFT, 14.02, -1000, -1000},
      {static_cast<ObjectT>(1000), SIDE_LEFT, 14.02, -1000, -1000},
  };
  for (const auto& c : cases) {
    VecPosition p = ST::getGlobalPositionFlag(c.o, c.side, c.goalWidth);
    EXPECT_NEAR(p.getX(), c.x, 1e-9) << c.o << " side " << c.side;
    EXPECT_NEAR(p.getY(), c.y, 1e-9) << c.o << " side " << c.side;
  }
}

TEST(SoccerTypes, FlagsStepAlongTheTouchLines) {
  // The five flags of each quarter of a touch line lie 10 m apart, in table order.
  const ObjectT starts[] = {OBJECT_FLAG_T_L_50, OBJECT_FLAG_T_R_10, OBJECT_FLAG_B_R_50,
                            OBJECT_FLAG_B_L_10};
  for (ObjectT start : starts) {
    for (int i = 1; i < 5; ++i) {
      // The goal width is left out here and falls back to a default.
      VecPosition a = ST::getGlobalPositionFlag(static_cast<ObjectT>(start + i - 1), SIDE_LEFT);
      VecPosition b = ST::getGlobalPositionFlag(static_cast<ObjectT>(start + i), SIDE_LEFT);
      // Two neighbouring enumerators in a run are exactly 10 m apart along the same y.
      EXPECT_NEAR(a.getDistanceTo(b), 10, 1e-9) << start + i;
      EXPECT_EQ(a.getY(), b.getY()) << start + i;
    }
  }
}

TEST(SoccerTypes, GoalsAndLinesBySide) {
  EXPECT_EQ(ST::getOwnGoal(SIDE_LEFT), OBJECT_GOAL_L);
  EXPECT_EQ(ST::getOwnGoal(SIDE_RIGHT), OBJECT_GOAL_R);
  EXPECT_EQ(ST::getGoalOpponent(SIDE_LEFT), OBJECT_GOAL_R);
  EXPECT_EQ(ST::getGoalOpponent(SIDE_RIGHT), OBJECT_GOAL_L);

  struct Case {
    ObjectT o;
    SideT side;
    double angle;
  };
  // For SIDE_LEFT the left line is at 180, the right at 0, bottom 90 and top -90; SIDE_RIGHT turns
  // each by 180.
  const Case cases[] = {
      {OBJECT_LINE_L, SIDE_LEFT, 180},  {OBJECT_LINE_R, SIDE_LEFT, 0},
      {OBJECT_LINE_B, SIDE_LEFT, 90},   {OBJECT_LINE_T, SIDE_LEFT, -90},
      {OBJECT_LINE_L, SIDE_RIGHT, 0},   {OBJECT_LINE_R, SIDE_RIGHT, 180},
      {OBJECT_LINE_B, SIDE_RIGHT, -90}, {OBJECT_LINE_T, SIDE_RIGHT, 90},
  };
  for (const auto& c : cases) EXPECT_EQ(ST::getGlobalAngleLine(c.o, c.side), c.angle) << c.o;

  // An illegal side gives OBJECT_ILLEGAL and a message; a non-line object gives -1000 and prints
  // its number, 0 for the ball.
  testing::internal::CaptureStderr();
  EXPECT_EQ(ST::getOwnGoal(SIDE_ILLEGAL), OBJECT_ILLEGAL);
  EXPECT_EQ(ST::getGoalOpponent(SIDE_ILLEGAL), OBJECT_ILLEGAL);
  EXPECT_EQ(ST::getGlobalAngleLine(OBJECT_BALL, SIDE_LEFT), -1000);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "(SoccerTypes::isOwnGoal) Wrong side argument\n"
            "(SoccerTypes::isGoalOpponent) Wrong side argument\n"
            "(SoccerTypes::getGlobalAngleLine) wrong objecttype! 0\n");
}

TEST(SoccerTypes, ViewAnglesPassesAndDirections) {
  // These are halves of 45, 90 and 180 degrees; an illegal view angle gives 0.
  EXPECT_EQ(ST::getHalfViewAngleValue(VA_NARROW), 22.5);
  EXPECT_EQ(ST::getHalfViewAngleValue(VA_NORMAL), 45);
  EXPECT_EQ(ST::getHalfViewAngleValue(VA_WIDE), 90);
  EXPECT_EQ(ST::getHalfViewAngleValue(VA_ILLEGAL), 0);

  // Both bounds are inclusive: up to 3 is close, up to 5 middle, anything larger far.
  EXPECT_EQ(ST::getTipoCruzamento(3), PASS_CLOSE);
  EXPECT_EQ(ST::getTipoCruzamento(3.01), PASS_MIDDLE);
  EXPECT_EQ(ST::getTipoCruzamento(5), PASS_MIDDLE);
  EXPECT_EQ(ST::getTipoCruzamento(5.01), PASS_FAR);

  struct Case {
    DirectionT dir;
    double angle;
  };
  // North is 0 and angles grow toward east at 90, with west at -90 and south at 180.
  const Case cases[] = {{DIR_NORTH, 0},       {DIR_NORTHWEST, -45}, {DIR_NORTHEAST, 45},
                        {DIR_EAST, 90},       {DIR_WEST, -90},      {DIR_SOUTHWEST, -135},
                        {DIR_SOUTHEAST, 135}, {DIR_SOUTH, 180}};
  for (const auto& c : cases) EXPECT_EQ(ST::getAngleFromDirection(c.dir), c.angle) << c.dir;

  testing::internal::CaptureStderr();
  // DIR_CENTER and DIR_MAX have no angle; each returns 0 and prints its number, 4 and 10.
  EXPECT_EQ(ST::getAngleFromDirection(DIR_CENTER), 0);
  EXPECT_EQ(ST::getAngleFromDirection(DIR_MAX), 0);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "(SoccerTypes::getAngleFromDirection) illegal dir 4\n"
            "(SoccerTypes::getAngleFromDirection) illegal dir 10\n");
}

}  // namespace

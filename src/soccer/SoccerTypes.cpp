/*
 * Implements the stateless conversions declared in the header. Integer-to-enumeration conversions
 * share one range check that answers out-of-range numbers with a given illegal value. Object
 * classification, indices and shirt numbers rest on the fixed numeric ranges of ObjectT. Flag
 * positions come from the flag table and are mirrored for the right side, and line angles are
 * turned by 180 degrees for it.
 */
#include "soccer/SoccerTypes.h"

#include <iostream>

#include "soccer/FlagTable.h"

namespace {

// i as enumeration E when it lies in [0, count), otherwise `illegal`.
template <typename E>
E enumFromInt(int i, int count, E illegal) {
  // count is exclusive: with count 4, inputs 0..3 convert and 4 or -1 give `illegal`.
  return i >= 0 && i < count ? static_cast<E>(i) : illegal;
}

bool inRange(int v, int lo, int hi) {
  return v >= lo && v <= hi;
}

}  // namespace

ObjectT SoccerTypes::getObjectFromInt(int i) {
  return enumFromInt(i, OBJECT_MAX_OBJECTS, OBJECT_ILLEGAL);
}
PlayModeT SoccerTypes::getPlayModeFromInt(int i) {
  // The count includes PM_ILLEGAL, so 31 converts to PM_ILLEGAL like any larger number.
  return enumFromInt(i, PM_ILLEGAL + 1, PM_ILLEGAL);
}
RefereeMessageT SoccerTypes::getRefereeMessageFromInt(int i) {
  // REFC_ILLEGAL is 0, so 0 and any number outside 0..51 give the same result.
  return enumFromInt(i, REFC_PENALTY_DRAW + 1, REFC_ILLEGAL);
}
SideT SoccerTypes::getSideFromInt(int i) {
  return enumFromInt(i, SIDE_ILLEGAL + 1, SIDE_ILLEGAL);
}
ViewAngleT SoccerTypes::getViewAngleFromInt(int i) {
  return enumFromInt(i, VA_ILLEGAL + 1, VA_ILLEGAL);
}
ViewQualityT SoccerTypes::getViewQualityFromInt(int i) {
  return enumFromInt(i, VQ_ILLEGAL + 1, VQ_ILLEGAL);
}
CommandT SoccerTypes::getCommandFromInt(int i) {
  // CMD_MAX_COMMANDS (14) is excluded and gives CMD_ILLEGAL.
  return enumFromInt(i, CMD_MAX_COMMANDS, CMD_ILLEGAL);
}
PlayerT SoccerTypes::getPlayerTypeFromInt(int i) {
  return enumFromInt(i, MAX_PLAYER_TYPES, PT_ILLEGAL);
}
FormationT SoccerTypes::getFormationFromInt(int i) {
  return enumFromInt(i, MAX_FORMATION_TYPES, FT_ILLEGAL);
}
FeatureT SoccerTypes::getFeatureFromInt(int i) {
  return enumFromInt(i, MAX_FEATURES, FEATURE_ILLEGAL);
}

bool SoccerTypes::isBall(ObjectT o) {
  return o == OBJECT_BALL;
}
bool SoccerTypes::isGoal(ObjectT o) {
  return o == OBJECT_GOAL_L || o == OBJECT_GOAL_R;
}
bool SoccerTypes::isLine(ObjectT o) {
  return inRange(o, OBJECT_LINE_L, OBJECT_LINE_T);
}
bool SoccerTypes::isFlag(ObjectT o) {
  // Flags 8..60 and the goals 1 and 2; OBJECT_GOAL_UNKNOWN (3) is neither.
  return inRange(o, OBJECT_FLAG_L_T, OBJECT_FLAG_C) || isGoal(o);
}
bool SoccerTypes::isTeammate(ObjectT o) {
  return inRange(o, OBJECT_TEAMMATE_1, OBJECT_TEAMMATE_UNKNOWN);
}
bool SoccerTypes::isOpponent(ObjectT o) {
  return inRange(o, OBJECT_OPPONENT_1, OBJECT_OPPONENT_UNKNOWN);
}
bool SoccerTypes::isPlayer(ObjectT o) {
  // 61..85 covers both teams, both unknown players and OBJECT_PLAYER_UNKNOWN, but not
  // OBJECT_TEAMMATE_GOALIE or OBJECT_OPPONENT_GOALIE.
  return inRange(o, OBJECT_TEAMMATE_1, OBJECT_PLAYER_UNKNOWN);
}
bool SoccerTypes::isKnownPlayer(ObjectT o) {
  return inRange(o, OBJECT_TEAMMATE_1, OBJECT_TEAMMATE_11) ||
         inRange(o, OBJECT_OPPONENT_1, OBJECT_OPPONENT_11);
}
bool SoccerTypes::isGoalie(ObjectT o) {
  // OBJECT_TEAMMATE_GOALIE and OBJECT_OPPONENT_GOALIE are not shirt-1 objects and give false.
  return o == OBJECT_TEAMMATE_1 || o == OBJECT_OPPONENT_1;
}

bool SoccerTypes::isInSet(ObjectT o, ObjectSetT set, ObjectT objGoalie) {
  // Players without a shirt number belong to none of the player sets.
  bool teammate = inRange(o, OBJECT_TEAMMATE_1, OBJECT_TEAMMATE_11);
  bool opponent = inRange(o, OBJECT_OPPONENT_1, OBJECT_OPPONENT_11);
  switch (set) {
    case OBJECT_SET_TEAMMATES:
      return teammate;
    case OBJECT_SET_OPPONENTS:
      return opponent;
    case OBJECT_SET_PLAYERS:
      return teammate || opponent;
    case OBJECT_SET_TEAMMATES_NO_GOALIE:
      // The default OBJECT_ILLEGAL (89) never equals a numbered player, so no one is left out.
      return teammate && o != objGoalie;
    case OBJECT_SET_OPPONENTS_NO_GOALIE:
      return opponent && o != objGoalie;
    case OBJECT_SET_FLAGS:
      return isFlag(o);
    case OBJECT_SET_LINES:
      return isLine(o);
    default:
      return false;
  }
}

bool SoccerTypes::isPlayerTypeInSet(PlayerT p, PlayerSetT set) {
  switch (set) {
    case PS_DEFENDERS:
      // PT_GOALKEEPER and PT_DEFENDER_SWEEPER are in none of the first three sets, while PS_ALL
      // accepts every value, PT_ILLEGAL included.
      return p == PT_DEFENDER_CENTRAL || p == PT_DEFENDER_WING;
    case PS_MIDFIELDERS:
      return p == PT_MIDFIELDER_CENTER || p == PT_MIDFIELDER_WING;
    case PS_ATTACKERS:
      return p == PT_ATTACKER_WING || p == PT_ATTACKER;
    case PS_ALL:
      return true;
    default:
      return false;
  }
}

bool SoccerTypes::isPrimaryCommand(CommandT c) {
  return c == CMD_DASH || c == CMD_TURN || c == CMD_KICK || c == CMD_MOVE || c == CMD_TACKLE ||
         c == CMD_CATCH;
}

int SoccerTypes::getIndex(ObjectT o) {
  // OBJECT_OPPONENT_7 (79) gives 79 - 73 = 6.
  if (inRange(o, OBJECT_TEAMMATE_1, OBJECT_TEAMMATE_11)) return o - OBJECT_TEAMMATE_1;
  if (inRange(o, OBJECT_OPPONENT_1, OBJECT_OPPONENT_11)) return o - OBJECT_OPPONENT_1;
  if (isGoal(o)) return o - OBJECT_GOAL_L;
  // Flags start at 2, after the two goals: OBJECT_FLAG_L_T (8) gives 2 and OBJECT_FLAG_C (60)
  // gives 54. The index ranges of the kinds overlap, so the caller must know which kind it asked
  // about.
  if (inRange(o, OBJECT_FLAG_L_T, OBJECT_FLAG_C)) return o - OBJECT_FLAG_L_T + 2;
  if (isLine(o)) return o - OBJECT_LINE_L;
  return -1;
}

int SoccerTypes::getNrCamisa(ObjectT o) {
  // OBJECT_TEAMMATE_11 (71) has index 10 and shirt 11.
  return isKnownPlayer(o) ? getIndex(o) + 1 : -1;
}

ObjectT SoccerTypes::getTeammateObjectFromIndex(int i) {
  // Index 3 gives 61 + 3 = 64, OBJECT_TEAMMATE_4.
  return inRange(i, 0, 10) ? static_cast<ObjectT>(OBJECT_TEAMMATE_1 + i) : OBJECT_ILLEGAL;
}

ObjectT SoccerTypes::getOpponentObjectFromIndex(int i) {
  return inRange(i, 0, 10) ? static_cast<ObjectT>(OBJECT_OPPONENT_1 + i) : OBJECT_ILLEGAL;
}

// The number is tested before 1 is taken off, so no int can overflow on the way.
ObjectT SoccerTypes::getTeammateFromNumber(int iNr) {
  return inRange(iNr, 1, 11) ? getTeammateObjectFromIndex(iNr - 1) : OBJECT_ILLEGAL;
}

ObjectT SoccerTypes::getOpponentFromNumber(int iNr) {
  return inRange(iNr, 1, 11) ? getOpponentObjectFromIndex(iNr - 1) : OBJECT_ILLEGAL;
}

ObjectT SoccerTypes::getOwnGoal(SideT side) {
  if (side == SIDE_LEFT) return OBJECT_GOAL_L;
  if (side == SIDE_RIGHT) return OBJECT_GOAL_R;
  // SIDE_ILLEGAL, or any other value, is reported on the error stream and gives OBJECT_ILLEGAL.
  std::cerr << "(SoccerTypes::isOwnGoal) Wrong side argument" << std::endl;
  return OBJECT_ILLEGAL;
}

ObjectT SoccerTypes::getGoalOpponent(SideT side) {
  if (side == SIDE_LEFT) return OBJECT_GOAL_R;
  if (side == SIDE_RIGHT) return OBJECT_GOAL_L;
  std::cerr << "(SoccerTypes::isGoalOpponent) Wrong side argument" << std::endl;
  return OBJECT_ILLEGAL;
}

VecPosition SoccerTypes::getGlobalPositionFlag(ObjectT o, SideT side, double dGoalWidth) {
  VecPosition pos(UnknownDoubleValue, UnknownDoubleValue);
  // Seen from the right side, the left goal becomes (52.5, 0) after the mirroring below.
  if (o == OBJECT_GOAL_L) {
    pos = VecPosition(-52.5, 0);
  } else if (o == OBJECT_GOAL_R) {
    pos = VecPosition(52.5, 0);
  } else if (const FlagInfo* flag = findFlag(o)) {
    // goalWidthSide is scaled by half the goal width: with the default 14.02, a flag whose
    // goalWidthSide is 1 moves 7.01 along y.
    pos = VecPosition(flag->x, flag->y + flag->goalWidthSide * dGoalWidth / 2.0);
  } else {
    // Objects that are neither goals nor flags return the unknown position unmirrored.
    return pos;
  }
  // The table is drawn from the left side; the right side sees the field turned round.
  if (side == SIDE_RIGHT) pos = -pos;
  return pos;
}

AngDeg SoccerTypes::getGlobalAngleLine(ObjectT o, SideT side) {
  AngDeg angle;
  switch (o) {
    case OBJECT_LINE_L:
      angle = 180.0;
      break;
    case OBJECT_LINE_R:
      angle = 0.0;
      break;
    case OBJECT_LINE_B:
      angle = 90.0;
      break;
    case OBJECT_LINE_T:
      angle = -90.0;
      break;
    default:
      std::cerr << "(SoccerTypes::getGlobalAngleLine) wrong objecttype! " << static_cast<int>(o)
                << std::endl;
      return UnknownAngleValue;
  }
  // The top line, -90 from the left, becomes 90 from the right.
  if (side == SIDE_RIGHT) angle = VecPosition::normalizeAngle(angle + 180.0);
  return angle;
}

AngDeg SoccerTypes::getHalfViewAngleValue(ViewAngleT va) {
  switch (va) {
    case VA_NARROW:
      // Half the width of each view cone; VA_ILLEGAL and any other value give 0.
      return 22.5;
    case VA_NORMAL:
      return 45.0;
    case VA_WIDE:
      return 90.0;
    default:
      return 0.0;
  }
}

PassT SoccerTypes::getTipoCruzamento(double d) {
  // The limits are inclusive: 3 is close, 3.5 and 5 are middle, anything above 5 is far. NaN fails
  // both tests and is far. PASS_DIRECT is never returned.
  if (d <= 3) return PASS_CLOSE;
  if (d <= 5) return PASS_MIDDLE;
  return PASS_FAR;
}

AngDeg SoccerTypes::getAngleFromDirection(DirectionT dir) {
  switch (dir) {
    // North is 0 and angles grow clockwise: east is 90, west -90.
    case DIR_NORTH:
      return 0.0;
    case DIR_NORTHWEST:
      return -45.0;
    case DIR_NORTHEAST:
      return 45.0;
    case DIR_EAST:
      return 90.0;
    case DIR_WEST:
      return -90.0;
    case DIR_SOUTHWEST:
      return -135.0;
    case DIR_SOUTHEAST:
      return 135.0;
    case DIR_SOUTH:
      return 180.0;
    default:
      // DIR_CENTER, DIR_ILLEGAL and DIR_MAX land here too, are reported and give 0.
      std::cerr << "(SoccerTypes::getAngleFromDirection) illegal dir " << static_cast<int>(dir)
                << std::endl;
      return 0.0;
  }
}

/*
 * Holds one formation as parallel tables: a home position and a role type for each of the eleven
 * player indices, and a behaviour entry per role type that the position code reads through the
 * role of a player. Every indexed setter and getter first checks its index against isPlayerIndex
 * or isRoleIndex, so a bad index is refused or answered with an unknown value instead of touching
 * memory. show writes the tables back out in the column layout the formations file is read in.
 */
#include "worldmodel/FormationTypeInfo.h"

#include <cstdio>
#include <ostream>

PlayerTypeInfo::PlayerTypeInfo(PlayerT pt, double dAttrX, double dAttrY, double dMinX, double dMaxX,
                               bool bBehindBall) {
  setValues(pt, dAttrX, dAttrY, dMinX, dMaxX, bBehindBall);
}

bool PlayerTypeInfo::setValues(PlayerT pt, double dAttrXIn, double dAttrYIn, double dMinXIn,
                               double dMaxXIn, bool bBehindBallIn) {
  playerType = pt;
  dAttrX = dAttrXIn;
  dAttrY = dAttrYIn;
  dMinX = dMinXIn;
  dMaxX = dMaxXIn;
  bBehindBall = bBehindBallIn;
  return true;
}

void PlayerTypeInfo::show(std::ostream& os) const {
  os << "(" << playerType << ", " << dAttrX << ", " << dAttrY << ", " << dMinX << ", " << dMaxX
     << ", " << (bBehindBall ? 1 : 0) << ")" << std::endl;
}

FormationTypeInfo::FormationTypeInfo() {
  // Entry i is tagged with role i, so a role that no file line fills still reports its own type.
  for (PlayerT& type : playerType) type = PT_ILLEGAL;
  for (int i = 0; i < MAX_PLAYER_TYPES; ++i)
    playerTypeInfo[i].setPlayerType(static_cast<PlayerT>(i));
}

bool FormationTypeInfo::setFormationType(FormationT type) {
  formationType = type;
  return true;
}

bool FormationTypeInfo::setPosHome(VecPosition pos, int iPlayer) {
  if (!isPlayerIndex(iPlayer)) return false;
  posHome[iPlayer] = pos;
  return true;
}

bool FormationTypeInfo::setXPosHome(double dX, int iPlayer) {
  if (!isPlayerIndex(iPlayer)) return false;
  posHome[iPlayer].setX(dX);
  return true;
}

bool FormationTypeInfo::setYPosHome(double dY, int iPlayer) {
  if (!isPlayerIndex(iPlayer)) return false;
  posHome[iPlayer].setY(dY);
  return true;
}

VecPosition FormationTypeInfo::getPosHome(int iPlayer) const {
  if (!isPlayerIndex(iPlayer)) return VecPosition(UnknownDoubleValue, UnknownDoubleValue);
  return posHome[iPlayer];
}

bool FormationTypeInfo::setPlayerType(PlayerT type, int iPlayer) {
  if (!isPlayerIndex(iPlayer)) return false;
  // The int is passed through getPlayerTypeFromInt, which turns an out-of-range value into
  // PT_ILLEGAL (as readBlockLine relies on), so the table holds only roles or PT_ILLEGAL.
  playerType[iPlayer] = SoccerTypes::getPlayerTypeFromInt(type);
  return true;
}

PlayerT FormationTypeInfo::getPlayerType(int iPlayer) const {
  return isPlayerIndex(iPlayer) ? playerType[iPlayer] : PT_ILLEGAL;
}

bool FormationTypeInfo::setPlayerTypeInfo(PlayerTypeInfo info, int iPlayerType) {
  if (!isRoleIndex(iPlayerType)) return false;
  playerTypeInfo[iPlayerType] = info;
  return true;
}

PlayerTypeInfo FormationTypeInfo::getPlayerTypeInfo(int iPlayerType) const {
  return isRoleIndex(iPlayerType) ? playerTypeInfo[iPlayerType] : PlayerTypeInfo();
}

PlayerTypeInfo FormationTypeInfo::getPlayerTypeInfoOfPlayer(int iPlayer) const {
  // Chains the two lookups: an unassigned player's PT_ILLEGAL goes through the same role range
  // check as any other value.
  return getPlayerTypeInfo(getPlayerType(iPlayer));
}

namespace {

void writeReal(std::ostream& os, double d) {
  char buf[64];
  // Two decimals and a trailing space, at least three characters wide: 12.5 becomes "12.50 ".
  std::snprintf(buf, sizeof buf, "%3.2f ", d);
  os << buf;
}

void writeInt(std::ostream& os, int i) {
  char buf[32];
  // Right-aligned in five columns plus a space: 3 becomes "    3 ".
  std::snprintf(buf, sizeof buf, "%5d ", i);
  os << buf;
}

}  // namespace

void FormationTypeInfo::show(std::ostream& os) const {
  for (const VecPosition& pos : posHome) writeReal(os, pos.getX());
  os << std::endl;
  for (const VecPosition& pos : posHome) writeReal(os, pos.getY());
  os << std::endl;
  for (PlayerT type : playerType) writeInt(os, type);
  os << std::endl;
  for (const PlayerTypeInfo& info : playerTypeInfo) writeReal(os, info.getAttrX());
  os << std::endl;
  for (const PlayerTypeInfo& info : playerTypeInfo) writeReal(os, info.getAttrY());
  os << std::endl;
  for (const PlayerTypeInfo& info : playerTypeInfo) writeInt(os, info.getBehindBall() ? 1 : 0);
  os << std::endl;
  for (const PlayerTypeInfo& info : playerTypeInfo) writeReal(os, info.getMinX());
  os << std::endl;
  for (const PlayerTypeInfo& info : playerTypeInfo) writeReal(os, info.getMaxX());
  os << std::endl;
}

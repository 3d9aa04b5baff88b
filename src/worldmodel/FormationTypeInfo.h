#pragma once

#include <iosfwd>

#include "geometry/Geometry.h"
#include "soccer/SoccerTypes.h"

// How the players of one role type follow the ball: the share of the ball's x and y added to
// their home position, the x range they stay in, and whether they keep behind the ball.
class PlayerTypeInfo {
 public:
  PlayerTypeInfo() = default;
  PlayerTypeInfo(PlayerT pt, double dAttrX, double dAttrY, double dMinX, double dMaxX,
                 bool bBehindBall);

  bool setValues(PlayerT pt, double dAttrX, double dAttrY, double dMinX, double dMaxX,
                 bool bBehindBall);

  // clang-format off
  bool setPlayerType(PlayerT pt) { playerType = pt; return true; }
  PlayerT getPlayerType() const { return playerType; }
  bool setAttrX(double d) { dAttrX = d; return true; }
  double getAttrX() const { return dAttrX; }
  bool setAttrY(double d) { dAttrY = d; return true; }
  double getAttrY() const { return dAttrY; }
  bool setMinX(double d) { dMinX = d; return true; }
  double getMinX() const { return dMinX; }
  bool setMaxX(double d) { dMaxX = d; return true; }
  double getMaxX() const { return dMaxX; }
  bool setBehindBall(bool b) { bBehindBall = b; return true; }
  bool getBehindBall() const { return bBehindBall; }
  // clang-format on

  // "(type, attrX, attrY, minX, maxX, behind)" and a line end.
  void show(std::ostream& os) const;

 private:
  PlayerT playerType = PT_ILLEGAL;
  double dAttrX = UnknownDoubleValue;
  double dAttrY = UnknownDoubleValue;
  double dMinX = UnknownDoubleValue;
  double dMaxX = UnknownDoubleValue;
  bool bBehindBall = false;
};

// One formation: the home position and role type of each of the eleven players (index 0 is
// shirt 1), the behaviour of every role type, and the shirt numbers of the defence
// coordinator and of the player who relays the coordinator's messages (0 when none).
// Every indexed accessor is total: an index outside its table is refused by a setter (false)
// and answered by a getter with the unknown value or the illegal role.
class FormationTypeInfo {
 public:
  static constexpr int kNrPlayers = 11;

  FormationTypeInfo();

  bool setFormationType(FormationT type);
  FormationT getFormationType() const { return formationType; }

  bool setPosHome(VecPosition pos, int iPlayer);
  bool setXPosHome(double dX, int iPlayer);
  bool setYPosHome(double dY, int iPlayer);
  // (UnknownDoubleValue, UnknownDoubleValue) for an index outside 0..10.
  VecPosition getPosHome(int iPlayer) const;

  bool setPlayerType(PlayerT type, int iPlayer);
  // PT_ILLEGAL for an index outside 0..10.
  PlayerT getPlayerType(int iPlayer) const;

  bool setPlayerTypeInfo(PlayerTypeInfo info, int iPlayerType);
  // The entry of a role type; a default entry for a value outside 0..8.
  PlayerTypeInfo getPlayerTypeInfo(int iPlayerType) const;
  // The entry of the role type of player index iPlayer.
  PlayerTypeInfo getPlayerTypeInfoOfPlayer(int iPlayer) const;

  // clang-format off
  bool setCoordenadorZaga(int iShirt) { mCoordenadorZaga = iShirt; return true; }
  int getCoordenadorZaga() const { return mCoordenadorZaga; }
  bool setReplicadorZaga(int iShirt) { mReplicadorZaga = iShirt; return true; }
  int getReplicadorZaga() const { return mReplicadorZaga; }
  // clang-format on

  // Eight lines laid out like lines 2 to 9 of a block of the formations file.
  void show(std::ostream& os) const;

 private:
  static bool isPlayerIndex(int i) { return i >= 0 && i < kNrPlayers; }
  static bool isRoleIndex(int i) { return i >= 0 && i < MAX_PLAYER_TYPES; }

  FormationT formationType = FT_ILLEGAL;
  VecPosition posHome[kNrPlayers];
  PlayerT playerType[kNrPlayers];
  PlayerTypeInfo playerTypeInfo[MAX_PLAYER_TYPES];
  int mCoordenadorZaga = 0;
  int mReplicadorZaga = 0;
};

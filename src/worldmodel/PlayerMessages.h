#pragma once

#include <vector>

#include "soccer/SoccerTypes.h"

// The two messages a player receives about itself and what it sees, read into plain values.
// Pure functions of the text: no world model, no sockets. Every number read from the text is
// finite or left at UnknownDoubleValue; names the client does not know give OBJECT_ILLEGAL.

// One object of a visual message: "((NAME) DIST DIR [DISTCHG DIRCHG [BODY NECK [POINT]]] [t|k]
// [y|r])". Far players come without their number ((p "Team")) or without their team ((p)).
struct VisualItem {
  static constexpr int MaxValues = 7;
  ObjectT o = OBJECT_ILLEGAL;
  bool bGoalie = false;
  int iValues = 0;  // how many numbers followed the name
  double dDist = UnknownDoubleValue;
  double dDir = UnknownDoubleValue;
  double dDistChange = UnknownDoubleValue;
  double dDirChange = UnknownDoubleValue;
  double dBodyDir = UnknownDoubleValue;  // relative to the observer's neck
  double dNeckDir = UnknownDoubleValue;
  bool bTackling = false;
  bool bKicking = false;

  bool hasChange() const { return iValues >= 4; }
  bool hasAngles() const { return iValues >= 6; }
};

struct VisualMessage {
  int iCycle = 0;
  std::vector<VisualItem> items;
};

// "(see TIME ITEM...)". False (with `out` holding what was read) when the text is not a visual
// message or an element is damaged; damaged elements are skipped, the rest is read.
bool parseVisualMessage(const char* msg, const char* strTeamName, VisualMessage* out);

// The server's command counters in the order of the body message.
enum BodyCounterT : int {
  BC_KICK = 0,
  BC_DASH,
  BC_TURN,
  BC_SAY,
  BC_TURN_NECK,
  BC_CATCH,
  BC_MOVE,
  BC_CHANGE_VIEW,
  BC_MAX
};

// "(sense_body TIME (view_mode Q A) (stamina S E [C]) (speed AMOUNT DIR) (head_angle A)
// (kick N) ... (change_view N) (arm ...) (focus ...) (tackle (expires N) ...) (collision ...))".
struct BodyMessage {
  int iCycle = 0;
  ViewQualityT vq = VQ_ILLEGAL;
  ViewAngleT va = VA_ILLEGAL;
  double dStamina = UnknownDoubleValue;
  double dEffort = UnknownDoubleValue;
  double dSpeed = UnknownDoubleValue;
  double dSpeedDir = UnknownDoubleValue;  // relative to the neck
  double dHeadAngle = UnknownDoubleValue;  // neck relative to body
  int iCounters[BC_MAX] = {-1, -1, -1, -1, -1, -1, -1, -1};
  int iArmMovable = -1;
  int iArmExpires = -1;
  int iTackleExpires = -1;
  bool bCollisionBall = false;
  bool bCollisionPlayer = false;
  bool bCollisionPost = false;
};

// False when the text is not a body message; missing parts keep their unknown values.
bool parseBodyMessage(const char* msg, BodyMessage* out);

// The counter kind of the world model for each body counter.
CommandT getCommandOfBodyCounter(BodyCounterT c);

#pragma once

#include <vector>

#include "soccer/SoccerTypes.h"

// The two messages a player receives about itself and what it sees, read into plain values.
// Pure functions of the text: no world model, no sockets. Every number read from the text is
// finite or left at UnknownDoubleValue; names the client does not know give OBJECT_ILLEGAL.

// One object of a visual message: "((NAME) DIST DIR [DISTCHG DIRCHG [BODY NECK [POINT]]] [t|k]
// [y|r])". Far players come without their number ((p "Team")) or without their team ((p)).
struct VisualItem {
  static constexpr int kMaxValues = 7;
  ObjectT o = OBJECT_ILLEGAL;
  bool goalie = false;
  int values = 0;  // how many numbers followed the name
  double dist = UnknownDoubleValue;
  double dir = UnknownDoubleValue;
  double distChange = UnknownDoubleValue;
  double dirChange = UnknownDoubleValue;
  double bodyDir = UnknownDoubleValue;  // relative to the observer's neck
  double neckDir = UnknownDoubleValue;
  bool tackling = false;
  bool kicking = false;

  bool hasChange() const { return values >= 4; }
  bool hasAngles() const { return values >= 6; }
};

struct VisualMessage {
  int cycle = 0;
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
  int cycle = 0;
  ViewQualityT vq = VQ_ILLEGAL;
  ViewAngleT va = VA_ILLEGAL;
  double stamina = UnknownDoubleValue;
  double effort = UnknownDoubleValue;
  double speed = UnknownDoubleValue;
  double speedDir = UnknownDoubleValue;   // relative to the neck
  double headAngle = UnknownDoubleValue;  // neck relative to body
  int counters[BC_MAX] = {-1, -1, -1, -1, -1, -1, -1, -1};
  int armMovable = -1;
  int armExpires = -1;
  int tackleExpires = -1;
  bool collisionBall = false;
  bool collisionPlayer = false;
  bool collisionPost = false;
};

// False when the text is not a body message; missing parts keep their unknown values.
bool parseBodyMessage(const char* msg, BodyMessage* out);

// The counter kind of the world model for each body counter.
CommandT getCommandOfBodyCounter(BodyCounterT c);

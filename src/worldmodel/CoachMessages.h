#pragma once

#include "geometry/VecPosition.h"
#include "soccer/SoccerTypes.h"

// The coach's messages read into plain values: pure functions of the text, with no world model,
// no sockets, nothing written but the value and nothing allocated, so the one message a coach
// gets every cycle is read (and tested) without a world model. The world model takes the value
// whole (worldupdate::applyGlobalView); the receiver reports what the result says was wrong.

// ------------------------------------------------------------------ the global view
// "(see_global TIME ((g r) 52.5 0) ((b) X Y VX VY) ((p "Team" 3 [goalie]) X Y VX VY BODY NECK
// [POINT] [t|k] [y|r]) ...)".

// One object of a global view as the server gives it. Values the element leaves out are -1000
// (UnknownDoubleValue), as the world model expects them.
struct GlobalViewObject {
  ObjectT o = OBJECT_ILLEGAL;  // OBJECT_ILLEGAL for a name the client does not know
  VecPosition pos;
  VecPosition vel;
  AngDeg angBody = UnknownAngleValue;
  AngDeg angNeck = UnknownAngleValue;  // relative to the body
};

// A global view: its cycle and its objects in the message's order.
struct GlobalView {
  // Room for every object the server can name (the ball, 22 players, goals, lines and every
  // flag) and then some; a view never lists more.
  static constexpr int kMaxObjects = 128;

  int iCycle = 0;
  int iObjects = 0;
  GlobalViewObject objects[kMaxObjects];

  const GlobalViewObject* begin() const { return objects; }
  const GlobalViewObject* end() const { return objects + iObjects; }
};

// A name of the view the client could not take: the object stays in the view as
// OBJECT_ILLEGAL, which applying it skips. (No initial values: a result holds many, and only
// the ones it counts are written.)
struct UnknownGlobalViewName {
  int iOffset;        // where the object's list ("((x) 5 5) ...") begins in the text
  bool bUnknownKind;  // its first letter names no kind of object at all
};

// What reading a global view found wrong. The view read holds everything else.
struct GlobalViewResult {
  int iUnknownNames = 0;
  UnknownGlobalViewName unknownNames[GlobalView::kMaxObjects];  // the first iUnknownNames
  int iObjectsLeftOut = 0;  // objects after the first kMaxObjects, not read

  bool ok() const { return iUnknownNames == 0 && iObjectsLeftOut == 0; }
};

// Reads the global view in msg into *view (every field of it written; no other state). The
// cycle is the first number of the text (0 when there is none). The objects follow until
// anything but an opening parenthesis: each is its name (read with strTeamName as the own team),
// then up to six numbers, X Y VX VY BODY NECK (anything that is not a number ends them: the
// tackle, kick and card letters; numbers after NECK are skipped), up to its closing
// parenthesis. A text cut short ends the view where it ends; what was read stays.
GlobalViewResult readGlobalView(const char* msg, const char* strTeamName, GlobalView* view);

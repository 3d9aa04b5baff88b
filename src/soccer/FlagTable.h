#pragma once

#include "soccer/SoccerTypes.h"

// The fixed field markers: for each flag (OBJECT_FLAG_L_T .. OBJECT_FLAG_C, in
// enumeration order) the words of its server name and its place seen from the
// left side. Goal-post flags lie goalWidthSide * goal_width / 2 off the x axis.
struct FlagInfo {
  ObjectT object;
  const char* name;  // "t l 50" for "(f t l 50)"
  double x;
  double y;
  int goalWidthSide;
};

// The entry of a flag, or nullptr for an object that is not a flag.
const FlagInfo* findFlag(ObjectT o);
// The flag whose name is exactly `name`, or nullptr.
const FlagInfo* findFlagByName(const char* name);

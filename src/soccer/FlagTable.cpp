/*
 * Holds the fixed table of field flags and two lookups into it. findFlag indexes by an object's
 * offset from OBJECT_FLAG_L_T, and findFlagByName scans for an exact name. Because the index is
 * the offset itself, entry k must be the k-th flag of the enumeration; the static_assert checks
 * the count, not the order.
 */
#include "soccer/FlagTable.h"

#include <cstring>
#include <iterator>

namespace {

// Coordinates from the left side: x runs from -57.5 to 57.5 and y from -39 to 39, with negative y
// on the "t" side. Goal-post flags sit on the goal line at y 0, and their goalWidthSide of -1 or 1
// moves them above or below the axis.
const FlagInfo kFlags[] = {
    {OBJECT_FLAG_L_T, "l t", -52.5, -34, 0},
    {OBJECT_FLAG_T_L_50, "t l 50", -50, -39, 0},
    {OBJECT_FLAG_T_L_40, "t l 40", -40, -39, 0},
    {OBJECT_FLAG_T_L_30, "t l 30", -30, -39, 0},
    {OBJECT_FLAG_T_L_20, "t l 20", -20, -39, 0},
    {OBJECT_FLAG_T_L_10, "t l 10", -10, -39, 0},
    {OBJECT_FLAG_T_0, "t 0", 0, -39, 0},
    {OBJECT_FLAG_C_T, "c t", 0, -34, 0},
    {OBJECT_FLAG_T_R_10, "t r 10", 10, -39, 0},
    {OBJECT_FLAG_T_R_20, "t r 20", 20, -39, 0},
    {OBJECT_FLAG_T_R_30, "t r 30", 30, -39, 0},
    {OBJECT_FLAG_T_R_40, "t r 40", 40, -39, 0},
    {OBJECT_FLAG_T_R_50, "t r 50", 50, -39, 0},
    {OBJECT_FLAG_R_T, "r t", 52.5, -34, 0},
    {OBJECT_FLAG_R_T_30, "r t 30", 57.5, -30, 0},
    {OBJECT_FLAG_R_T_20, "r t 20", 57.5, -20, 0},
    {OBJECT_FLAG_R_T_10, "r t 10", 57.5, -10, 0},
    {OBJECT_FLAG_G_R_T, "g r t", 52.5, 0, -1},
    {OBJECT_FLAG_R_0, "r 0", 57.5, 0, 0},
    {OBJECT_FLAG_G_R_B, "g r b", 52.5, 0, 1},
    {OBJECT_FLAG_R_B_10, "r b 10", 57.5, 10, 0},
    {OBJECT_FLAG_R_B_20, "r b 20", 57.5, 20, 0},
    {OBJECT_FLAG_R_B_30, "r b 30", 57.5, 30, 0},
    {OBJECT_FLAG_R_B, "r b", 52.5, 34, 0},
    {OBJECT_FLAG_B_R_50, "b r 50", 50, 39, 0},
    {OBJECT_FLAG_B_R_40, "b r 40", 40, 39, 0},
    {OBJECT_FLAG_B_R_30, "b r 30", 30, 39, 0},
    {OBJECT_FLAG_B_R_20, "b r 20", 20, 39, 0},
    {OBJECT_FLAG_B_R_10, "b r 10", 10, 39, 0},
    {OBJECT_FLAG_C_B, "c b", 0, 34, 0},
    {OBJECT_FLAG_B_0, "b 0", 0, 39, 0},
    {OBJECT_FLAG_B_L_10, "b l 10", -10, 39, 0},
    {OBJECT_FLAG_B_L_20, "b l 20", -20, 39, 0},
    {OBJECT_FLAG_B_L_30, "b l 30", -30, 39, 0},
    {OBJECT_FLAG_B_L_40, "b l 40", -40, 39, 0},
    {OBJECT_FLAG_B_L_50, "b l 50", -50, 39, 0},
    {OBJECT_FLAG_L_B, "l b", -52.5, 34, 0},
    {OBJECT_FLAG_L_B_30, "l b 30", -57.5, 30, 0},
    {OBJECT_FLAG_L_B_20, "l b 20", -57.5, 20, 0},
    {OBJECT_FLAG_L_B_10, "l b 10", -57.5, 10, 0},
    {OBJECT_FLAG_G_L_B, "g l b", -52.5, 0, 1},
    {OBJECT_FLAG_L_0, "l 0", -57.5, 0, 0},
    {OBJECT_FLAG_G_L_T, "g l t", -52.5, 0, -1},
    {OBJECT_FLAG_L_T_10, "l t 10", -57.5, -10, 0},
    {OBJECT_FLAG_L_T_20, "l t 20", -57.5, -20, 0},
    {OBJECT_FLAG_L_T_30, "l t 30", -57.5, -30, 0},
    {OBJECT_FLAG_P_L_T, "p l t", -36, -20.175, 0},
    {OBJECT_FLAG_P_L_C, "p l c", -36, 0, 0},
    {OBJECT_FLAG_P_L_B, "p l b", -36, 20.175, 0},
    {OBJECT_FLAG_P_R_T, "p r t", 36, -20.175, 0},
    {OBJECT_FLAG_P_R_C, "p r c", 36, 0, 0},
    {OBJECT_FLAG_P_R_B, "p r b", 36, 20.175, 0},
    {OBJECT_FLAG_C, "c", 0, 0, 0},
};

// A flag added to or removed from the enumeration without a matching entry fails the build here.
static_assert(std::size(kFlags) == OBJECT_FLAG_C - OBJECT_FLAG_L_T + 1,
              "one entry per flag, in enumeration order");

}  // namespace

const FlagInfo* findFlag(ObjectT o) {
  // OBJECT_FLAG_T_L_50, one past OBJECT_FLAG_L_T, reads entry 1: "t l 50" at (-50, -39).
  if (o < OBJECT_FLAG_L_T || o > OBJECT_FLAG_C) return nullptr;
  return &kFlags[o - OBJECT_FLAG_L_T];
}

const FlagInfo* findFlagByName(const char* name) {
  // A whole-name match only: "l t" finds the corner flag and never "l t 10".
  for (const FlagInfo& flag : kFlags)
    if (std::strcmp(flag.name, name) == 0) return &flag;
  return nullptr;
}

/*
 * Builds the line-up report text and writes it to the log at the line-up level, doing neither when
 * that level is off.
 */
#include "lineup/LineupReport.h"

#include <cstdio>

#include "runtime/Logger.h"

std::string formatLineupReport(double fitness, const int* types, int count) {
  char number[64];
  std::snprintf(number, sizeof number, "%.4f", fitness);
  std::string text = std::string("Line-up: fitness ") + number + ", types for players 2 to " +
                     std::to_string(count + 1) + ":";
  // types[0] is player 2's type, so with count 10 the text names players 2 to 11 and lists ten
  // types.
  for (int i = 0; i < count; i++) text += " " + std::to_string(types[i]);
  return text;
}

void reportLineup(double fitness, const int* types, int count) {
  if (!Log.isInLogLevel(kLogLevelLineup)) return;
  Log.log(kLogLevelLineup, formatLineupReport(fitness, types, count).c_str());
}

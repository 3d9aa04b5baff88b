#pragma once

#include <string>

// Log level of the line-up report: the fitness and the types the search chose.
constexpr int kLogLevelLineup = 610;

// "Line-up: fitness F, types for players 2 to 11: T2 T3 ... T11".
std::string formatLineupReport(double fitness, const int* types, int count);

// Writes the report to the log at kLogLevelLineup (written only when that level is on).
void reportLineup(double fitness, const int* types, int count);

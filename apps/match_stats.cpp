// match_stats [-s l|r] [-o FILE] LOG...: the coach's match statistics from server game logs.
#include <iostream>

#include "gamelog/MatchStatsCommand.h"

int main(int argc, char* argv[]) {
  return runMatchStats(argc, argv, std::cout, std::cerr);
}

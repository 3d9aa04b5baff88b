// match_report STATS.tsv OUT.svg: a season of statistics lines summarised per opponent.
#include <iostream>

#include "matchreport/SeasonReport.h"

int main(int argc, char* argv[]) {
  return runMatchReport(argc, argv, std::cout, std::cerr);
}

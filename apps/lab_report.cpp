// lab_report RESULTS_FILE OUTPUT.svg: draws a direct-pass series from the laboratory's results.
#include <iostream>

#include "labreport/LabReportCommand.h"

int main(int argc, char* argv[]) {
  return runLabReport(argc, argv, std::cout, std::cerr);
}

// Entry point of the coach client: registers the laboratory's experiments and runs the coach.
#include "coach/CoachProgram.h"
#include "lab/ExperimentRegistration.h"

int main(int argc, char* argv[]) {
  registerLaboratoryExperiments();
  return runCoachProgram(argc, argv);
}

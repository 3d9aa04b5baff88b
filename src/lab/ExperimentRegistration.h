#pragma once

#include <vector>

#include "lab/StaticExperimentReader.h"

// The experiment-building functions of a trainer run, in the order their experiments run.
const std::vector<ExperimentBuilder>& registeredExperimentBuilders();

// Registers them with StaticExperimentReader::Instance(). Called once, at the top of main: a
// registrar object in the static library would be dropped by the linker. Draws no rand().
void registerLaboratoryExperiments();

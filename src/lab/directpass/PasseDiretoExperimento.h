#pragma once

#include "lab/SimpleExperiment.h"
#include "lab/directpass/PasseDiretoSample.h"

class ActHandler;
class Formations;
class StaticExperimentReader;
class WorldModel;

using PasseDiretoExperimento = SimpleExperiment<PasseDiretoSample>;

// Builds the direct-pass series: nine experiments of 1000 samples, a pass from (10, 0) to
// (28, 0) against one opponent placed, for experiment 3i + j (letters A to I), at
// (near, medium, far)[i] along the pass and (near, medium, far)[j] off its line. The side of
// the line comes from the low bit of one draw of the program's random sequence per experiment
// (0: right, 1: left), drawn in that order; nothing seeds the sequence. Each experiment is named
// "PD medio com 1 adversário do " + the opponent team's name + " na POS: " + its letter.
void experimento_passe_direto(StaticExperimentReader& reader, WorldModel* wm, ActHandler* act,
                              Formations& formations);

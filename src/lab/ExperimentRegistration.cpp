#include "lab/ExperimentRegistration.h"

#include "lab/directpass/PasseDiretoExperimento.h"

const std::vector<ExperimentBuilder>& registeredExperimentBuilders() {
  // ---- The registered set, in running order. ----
  // The direct-pass series (experimento_passe_direto) is the one registered function. The
  // debug experiment (experimento_debug) is built but not registered: add it here to run it.
  static const std::vector<ExperimentBuilder> builders = {
      experimento_passe_direto,
  };
  return builders;
}

void registerLaboratoryExperiments() {
  for (ExperimentBuilder f : registeredExperimentBuilders())
    StaticExperimentReader::Instance().RegisterFunction(f);
}

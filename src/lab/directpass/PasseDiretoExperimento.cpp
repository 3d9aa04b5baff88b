// The direct-pass series: nine placements of one opponent around the same pass.

#include "lab/directpass/PasseDiretoExperimento.h"

#include <memory>
#include <string>

#include "lab/StaticExperimentReader.h"
#include "runtime/RandomSequence.h"
#include "worldmodel/WorldModel.h"

namespace {

constexpr int kAmostrasPorExperimento = 1000;
const VecPosition kPontoCobrador(10, 0);
const VecPosition kPontoRecebedor(28, 0);

}  // namespace

void experimento_passe_direto(StaticExperimentReader& reader, WorldModel* wm, ActHandler* act,
                              Formations& formations) {
  const LinhaPasse linhas[] = {lpPROXIMO, lpMEDIO, lpLONGE};
  const std::string adversario = wm != nullptr ? wm->getView().getOpponentTeamName() : "";
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) {
      // One draw per experiment, taken in loop order, so the sides depend on the state of the
      // sequence when this runs.
      const LadoPasse lado = (programRandom().next() & 1) ? lapESQUERDA : lapDIREITA;
      // For example, i 1 and j 2 give 5, which is letter F.
      const char letra = static_cast<char>('A' + 3 * i + j);

      auto experiment = std::make_unique<PasseDiretoExperimento>();
      PasseDiretoSample prototipo(kPontoCobrador, kPontoRecebedor);
      prototipo.setDadosAdversarios({DadosJogadorPasseDireto(linhas[i], linhas[j], lado)});
      prototipo.setOwnFormations(&formations);
      prototipo.setOppFormations(&formations);
      // The raw pointer from get() is taken while this function still holds the experiment.
      prototipo.setProgresso(std::make_shared<ProgressoPasseDireto>(letra, experiment.get()));

      experiment->setNrSamples(kAmostrasPorExperimento);
      experiment->setPrototype(prototipo);
      experiment->setName("PD medio com 1 adversário do " + adversario + " na POS: " + letra);
      experiment->setWorldModel(wm);
      experiment->setActHandler(act);
      reader.Add(experiment);
    }
  }
}

/*
 * Describes the legacy laboratory's experiments. The base class keeps the repetition count,
 * auto-detection flag, observation length, measurement kind and opponent team name. The
 * direct-pass subclass adds the kicker's spot, the target, the planned opponent positions and
 * their quality, and marks itself as EXP_PASSE_DIRETO. The ball's start is derived from the two
 * spots.
 */
#include "lab/legacy/Experimento.h"

#include <utility>

#include "runtime/RandomSequence.h"

int PosicaoExperimento::getSinal() const {
  switch (mLado) {
    case LD_ESQUERDO:
      return -1;
    case LD_DIREITO:
      return 1;
    default:
      // LD_RANDOM, or any other value, picks +1 or -1 from the low bit of the program's random
      // sequence, so successive calls may differ.
      return (programRandom().next() & 1) == 1 ? 1 : -1;
  }
}

Experimento::Experimento(int nrRepeticoes, bool autoDeteccao, int duracao, Medicoes tipoTeste,
                         std::string nomeAdversario)
    : mNrRepeticoes(nrRepeticoes),
      mAutoDeteccao(autoDeteccao),
      mDuracao(duracao),
      mTipoTeste(tipoTeste),
      mNomeAdversario(std::move(nomeAdversario)) {}

ExperimentoPasseDireto::ExperimentoPasseDireto(int nrRepeticoes, bool autoDeteccao, int duracao,
                                               Medicoes tipoTeste, std::string nomeAdversario,
                                               VecPosition posInicial, VecPosition posFinal,
                                               std::vector<PosicaoExperimento> posAdversarios,
                                               QualidadeT qualidadeAdversario)
    : Experimento(nrRepeticoes, autoDeteccao, duracao, tipoTeste, std::move(nomeAdversario)),
      mPosInicial(posInicial),
      mPosFinal(posFinal),
      mPosAdversarios(std::move(posAdversarios)),
      mQualidadeAdversario(qualidadeAdversario) {
  setTipoExperimento(EXP_PASSE_DIRETO);
}

VecPosition ExperimentoPasseDireto::getPosBolaInicial() const {
  // For example, a kicker at (0, 17) and a target at (25, 17) give direction 0, so the ball starts
  // at (0.5, 17).
  return mPosInicial + VecPosition(0.5, (mPosFinal - mPosInicial).getDirection(), POLAR);
}

/*
 * Runs the legacy laboratory as a three-state loop, one state per executar call. iniciar sets a
 * free kick and places the ball and both teams on their strategic spots for it. montar moves the
 * kicker and receiver onto the pass, pushes bystanders out of its area and sends (recover).
 * observar plays on and counts the first player other than the kicker to reach the ball as a right
 * or wrong pass. Every action is a trainer command string sent through the act handler.
 * mEnvolvidosExperimento, mCobrador and the repetition count carry over between states.
 */
#include "lab/legacy/LaboratorioTecnico.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <iostream>

#include "link/ActHandler.h"
#include "worldmodel/CoachQueries.h"
#include "worldmodel/Formations.h"
#include "worldmodel/MotionPrediction.h"
#include "worldmodel/WorldModel.h"

namespace {

// Room of one trainer command, terminating zero included.
constexpr int kMaxComando = 128;

}  // namespace

// A null file name is stored as an empty string. The own formation is set only when a table is
// given.
LaboratorioTecnico::LaboratorioTecnico(ActHandler* act, WorldModel* wm, const char* arquivo,
                                       Formations* nossoTime, Formations* timeAdversario)
    : ACT(act),
      WM(wm),
      mptrArquivoExperimento(arquivo != nullptr ? arquivo : ""),
      mptrNossoTime(nossoTime),
      mptrTimeAdversario(timeAdversario) {
  if (mptrNossoTime != nullptr) mptrNossoTime->setFormation(FT_433_OFFENSIVE);
  criarProximoExperimento();
}

void LaboratorioTecnico::criarProximoExperimento() {
  std::vector<PosicaoExperimento> adversarios = {
      {PD_LONGE_DESTINO, LD_RANDOM},     {PD_LONGE_ORIGEM, LD_RANDOM},
      {PD_LONGE_POSMARCACAO, LD_RANDOM}, {PD_MEDIA_DESTINO, LD_RANDOM},
      {PD_MEDIA_ORIGEM, LD_RANDOM},      {PD_MEDIA_POSMARCACAO, LD_RANDOM},
      {PD_LINHA_ORIGEM, LD_RANDOM}};
  // The experiment has 10 repetitions, auto-detection on and 50 cycles of observation. It is a
  // pass from (0, 17) to (25, 17), with seven planned opponents whose sides are drawn at random.
  mExperimento = std::make_unique<ExperimentoPasseDireto>(10, true, 50, MED_PASSES_CORRETOS, "ZUB",
                                                          VecPosition(0, 17), VecPosition(25, 17),
                                                          adversarios, QUALIDADE_BAIXA);
}

void LaboratorioTecnico::executar() {
  switch (mEstado) {
    case EX_INICIACAO:
      iniciar();
      break;
    case EX_MONTAGEM:
      montar();
      break;
    case EX_OBSERVACAO:
      observar();
      break;
  }
}

void LaboratorioTecnico::avancarEstado() {
  // The states run in a cycle: INICIACAO, MONTAGEM, OBSERVACAO, then back to INICIACAO.
  mEstado = mEstado == EX_INICIACAO ? EX_MONTAGEM
                                    : (mEstado == EX_MONTAGEM ? EX_OBSERVACAO : EX_INICIACAO);
}

void LaboratorioTecnico::adicionaEnvolvido(ObjectT o) {
  // Keeps the involved list free of duplicates.
  if (!estaEnvolvido(o)) mEnvolvidosExperimento.push_back(o);
}

bool LaboratorioTecnico::estaEnvolvido(ObjectT o) const {
  return std::find(mEnvolvidosExperimento.begin(), mEnvolvidosExperimento.end(), o) !=
         mEnvolvidosExperimento.end();
}

bool LaboratorioTecnico::restamRepeticoes() const {
  // Because it compares with !=, this stays true until the count equals the repetition total
  // exactly.
  return mRepeticoesFeitas != mExperimento->getNrRepeticoes();
}

VecPosition LaboratorioTecnico::getPosBolaInicial() const {
  return mExperimento->getPosBolaInicial();
}

void LaboratorioTecnico::enviar(const char* fmt, ...) {
  // A command longer than 127 characters is cut by vsnprintf, which still ends it with a zero.
  char strComando[kMaxComando];
  va_list args;
  va_start(args, fmt);
  std::vsnprintf(strComando, sizeof strComando, fmt, args);
  va_end(args);
  ACT->sendMessageDirect(strComando);
}

void LaboratorioTecnico::moverJogador(ObjectT o, VecPosition pos) {
  // Teammates are addressed by the own team name and all others by the experiment's opponent name,
  // each by shirt number.
  if (SoccerTypes::isTeammate(o))
    enviar("(move (player Vorlaxa %d) %f %f [0 [0.0 0.0]])", SoccerTypes::getNrCamisa(o),
           pos.getX(), pos.getY());
  else
    enviar("(move (player %s %d) %f %f [0 [0.0 0.0]])", mExperimento->getNomeAdversario().c_str(),
           SoccerTypes::getNrCamisa(o), pos.getX(), pos.getY());
}

// ---------------------------------------------------------------------------- the three states

void LaboratorioTecnico::iniciar() {
  std::cout << "EM_INICIACAO" << std::endl;
  enviar("(change_mode free_kick_l)");
  mMedicaoRealizada = false;
  reposicionar(getPosBolaInicial());
  avancarEstado();
}

void LaboratorioTecnico::reposicionar(VecPosition bola) {
  enviar("(move (ball) %f %f [0 [0.0 0.0]])", bola.getX(), bola.getY());
  // Each team gets eleven moves: index i is shirt i + 1.
  for (int i = 0; i <= 10; ++i) {
    VecPosition p = mptrNossoTime->getStrategicPosition(i, bola, 48.0, false, 0.75, FT_ILLEGAL);
    enviar("(move (player Vorlaxa %d) %f %f [0 [0.0 0.0]])", i + 1, p.getX(), p.getY());
    // The opponents' formation is asked with the ball mirrored, and its answer is mirrored back. A
    // ball at (0.5, 17) is handed over as (-0.5, -17).
    VecPosition q =
        mptrTimeAdversario->getStrategicPosition(i, -bola, 48.0, false, 0.75, FT_ILLEGAL);
    enviar("(move (player ZUB %d) %f %f [0 [0.0 0.0]])", i + 1, -q.getX(), -q.getY());
  }
}

void LaboratorioTecnico::montar() {
  std::cout << "EM_MONTAGEM" << std::endl;
  montarPasseDireto();
  enviar("(recover)");
  // observar measures the observation length from this cycle.
  mCicloInicioExperimento = WM->getView().getCurrentCycle();
  avancarEstado();
}

void LaboratorioTecnico::montarPasseDireto() {
  const auto* passe = dynamic_cast<const ExperimentoPasseDireto*>(mExperimento.get());
  if (passe == nullptr) return;
  VecPosition posInicial = passe->getPosInicial(), posFinal = passe->getPosFinal();

  VecPosition posBola = getPosBolaInicial();
  mCobrador = coachview::getClosestInSetTo(WM->getView(), OBJECT_SET_TEAMMATES, posBola, nullptr,
                                           WM->getQueryContext().confThr(-1));
  // Without a fresh teammate there is nobody to move: a move for shirt -1 would be nonsense.
  if (mCobrador != OBJECT_ILLEGAL) {
    moverJogador(mCobrador, posInicial);
    adicionaEnvolvido(mCobrador);
  }
  // Everyone already involved is excluded, so the kicker cannot also be the receiver.
  mRecebedor = coachview::getClosestInSetExceto(WM->getView(), OBJECT_SET_TEAMMATES, posFinal,
                                                mEnvolvidosExperimento, nullptr,
                                                WM->getQueryContext().confThr(-1));
  if (mRecebedor != OBJECT_ILLEGAL) {
    moverJogador(mRecebedor, posFinal);
    adicionaEnvolvido(mRecebedor);
  }

  double dCiclos = motion::predizerNrCiclosDaBola(WM->getServerSettings(), posBola, posFinal, 3.0);
  // The radius is (kick_rand + 1.05) m per predicted cycle of a speed-3 ball. For example, 10
  // cycles with kick_rand 0.1 give 11.5 m.
  double dRaio = (WM->getView().getHeteroInfoPlayer(mCobrador).dKickRand + 1.05) * dCiclos;
  std::cout << "RAIO: " << dRaio << std::endl;

  double dComprimento = (posFinal - posInicial).getMagnitude();
  Line linha = Line::makeLineFromTwoPoints(posInicial, posFinal);
  int iIndex;
  for (ObjectT o = WM->getView().iterateObjectStart(iIndex, OBJECT_SET_PLAYERS);
       o != OBJECT_ILLEGAL; o = WM->getView().iterateObjectNext(iIndex, OBJECT_SET_PLAYERS)) {
    if (estaEnvolvido(o)) continue;
    VecPosition pos = WM->getView().getGlobalPosition(o);
    bool bNoCirculo = pos.getDistanceTo(posFinal) < dRaio;
    if (!bNoCirculo && !coachview::estaDentroTriangulo(WM->getView(), o, dRaio / dComprimento,
                                                       posInicial, posFinal))
      continue;
    // f is the player's foot on the pass line and a its distance from the kicker's spot. The push
    // r grows from 5 m at the spot to dRaio + 5 at the target and stays there beyond it. With a
    // length of 25, dRaio 11.5 and a = 10, r = 9.6.
    VecPosition f = linha.getPointOnLineClosestTo(pos);
    double a = (f - posInicial).getMagnitude();
    double r = a > dComprimento ? dRaio + 5 : a / dComprimento * dRaio + 5;
    // The player is moved r from its foot, along the perpendicular, on its own side of the line.
    moverJogador(o, f + VecPosition(r, (pos - f).getDirection(), POLAR));
  }
  WM->getView().iterateObjectDone(iIndex);
}

void LaboratorioTecnico::observar() {
  std::cout << "EM_OBSERVACAO" << std::endl;
  enviar("(change_mode play_on)");

  int iCiclo = WM->getView().getCurrentCycle();
  // A repetition ends once the observation length has passed since montar, or earlier once a pass
  // was measured with auto-detection on. The state then returns to INICIACAO and the repetition is
  // counted.
  if (iCiclo - mCicloInicioExperimento >= mExperimento->getDuracao() ||
      (mMedicaoRealizada && mExperimento->getAutoDeteccao())) {
    avancarEstado();
    reiniciarEnvolvidos();
    ++mRepeticoesFeitas;
    std::cout << mRepeticoesFeitas << "REPETICOES" << std::endl;
    std::cout << mExperimento->getNrRepeticoes() - mRepeticoesFeitas << "RESTANTES" << std::endl;
    return;
  }

  double dDist = 0;
  ObjectT c = coachview::getClosestInSetTo(WM->getView(), OBJECT_SET_PLAYERS, OBJECT_BALL, &dDist,
                                           WM->getQueryContext().confThr(-1));
  // Only a player within 1.6 m of the ball counts, and the kicker is ignored.
  if (c == OBJECT_ILLEGAL || dDist > 1.6 || c == mCobrador) return;
  if (SoccerTypes::isTeammate(c)) {
    std::cout << "PASSE CERTO no ciclo: " << iCiclo << std::endl;
    std::cout << "Para o jogador" << static_cast<int>(c) << std::endl;
    ++passesCertos;
  } else {
    std::cout << "PASSE ERRADO no ciclo: " << iCiclo << std::endl;
    std::cout << "Para o jogador " << static_cast<int>(c) << std::endl;
    ++passesErrados;
  }
  // With auto-detection on, this makes the next call end the repetition.
  mMedicaoRealizada = true;
}

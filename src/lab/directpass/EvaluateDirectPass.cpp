// The direct-pass judge: its transitions, the target-line geometry and its diagnostics.

#include "lab/directpass/EvaluateDirectPass.h"

#include <cmath>
#include <iterator>
#include <ostream>

#include "lab/LabDiagnostics.h"
#include "worldmodel/CoachQueries.h"
#include "worldmodel/MotionPrediction.h"
#include "worldmodel/WorldModel.h"

namespace {

// Indexed by StateT.
const char* const kStateWords[] = {
    "INICIAL",         "COBRADOR",      "VALIDA_PASSE",    "ANDAMENTO",
    "VALIDA_RECEPCAO", "PASSE_CORRETO", "PASSE_INCORRETO",
};
// Ties the table to the enum, so adding a state without a word fails to compile instead of reading
// past the array in statePrint.
static_assert(std::size(kStateWords) == stateINCORRECT + 1, "one word per judge state");

constexpr double kBallSize = 0.085;
// A kicked ball has already decayed once when the view shows it.
constexpr double kBallDecayOnce = 0.94;
// A ball this close to a player and this slow has bounced off it.
constexpr double kCollisionDistance = 0.435;
// Compared with the decay-corrected speed: a view speed of 0.3 gives 0.319, which is under 0.33.
constexpr double kCollisionSpeed = 0.33;
// An opponent this close to the ball at the reception takes it.
constexpr double kOpponentDomainDistance = 1.085;

VecPosition polar(double dMag, AngDeg ang) {
  return VecPosition::getVecPositionFromPolar(dMag, ang);
}

AngDeg directionFromTo(const VecPosition& from, const VecPosition& to) {
  return (to - from).getDirection();
}

}  // namespace

EvaluateDirectPass::EvaluateDirectPass(VecPosition posInicial, VecPosition posFinal)
    : mPosInicial(posInicial), mPosFinal(posFinal) {}

const char* EvaluateDirectPass::statePrint(StateT state) {
  // The range check keeps an arbitrary int cast to StateT from indexing kStateWords out of bounds.
  if (state < stateINITIAL || state > stateINCORRECT) return "DEFAULT";
  return kStateWords[state];
}

const char* EvaluateDirectPass::statePrint() const {
  return statePrint(mCurrentState);
}

bool EvaluateDirectPass::isFinalState() {
  labDiagnostics() << "Checando estado final: " << statePrint() << std::endl;
  return mCurrentState == stateCORRECT || mCurrentState == stateINCORRECT;
}

// Neither mCurrentState nor mCycleOfPass is reset; elapsed cycles are counted from the initial
// cycle in data.
void EvaluateDirectPass::Activate(SM_ActivationData data) {
  mIsActive = true;
  mInitialCycle = data.getInitialCycle();
  mCobrador = data.getCobrador();
  mRecebedor = data.getRecebedor();
}

bool EvaluateDirectPass::run(WorldModel& wm) {
  // The clock is refreshed before any transition, so the elapsed-cycle checks use this view's
  // cycle.
  mCurrentCycle = wm.getView().getCurrentCycle();
  std::ostream& out = labDiagnostics();
  out << ">>>>>>>>>Rodando: " << std::endl;
  out << ">CicloAtual: " << mCurrentCycle << std::endl;
  out << ">TempoPassado: " << getElapsedCycles() << std::endl;
  out << ">EstadoAtual: " << statePrint() << std::endl;
  // Chains transitions within one view. If the ball has already left the kicker at pass speed and
  // heading, INICIAL, COBRADOR, VALIDA_PASSE and ANDAMENTO can all be passed in one call. The loop
  // stops at the first transition that returns false.
  while (doTransitions(wm)) {
  }
  out << "ValidandoEstado:" << statePrint() << std::endl;
  return isCurrentStateValide();
}

bool EvaluateDirectPass::isCurrentStateValide() const {
  switch (mCurrentState) {
    case stateCOBRADOR:
      // The kicker gets mTimeToPass cycles: with the default 3, elapsed cycles 0, 1 and 2 are
      // valid and 3 makes the scene unusable.
      return getElapsedCycles() < mTimeToPass;
    case stateONGOING:
    case stateCORRECT:
    case stateINCORRECT:
      return true;
    // In practice this is VALIDA_PASSE, because INICIAL and VALIDA_RECEPCAO always move on within
    // the same call.
    default:
      return false;
  }
}

double EvaluateDirectPass::kickableDistance(const WorldModel& wm, ObjectT player) {
  HeteroPlayerSettings hp = wm.getView().getHeteroInfoPlayer(player);
  return hp.dKickableMargin + hp.dPlayerSize + kBallSize;
}

bool EvaluateDirectPass::doTransitions(WorldModel& wm) {
  labDiagnostics() << "Entrando em transição no estado: " << statePrint() << std::endl;
  // All distances come from the same view, once per call, before the switch picks the state that
  // uses them.
  const double dKickableCobrador = kickableDistance(wm, mCobrador);
  const double dKickableRecebedor = kickableDistance(wm, mRecebedor);
  const VecPosition posBola = coachview::getBallPos(wm.getView());
  const double dDistCobradorBola = wm.getView().getGlobalPosition(mCobrador).getDistanceTo(posBola);
  const double dDistRecebedorBola =
      wm.getView().getGlobalPosition(mRecebedor).getDistanceTo(posBola);

  switch (mCurrentState) {
    case stateINITIAL:
      return transitionFromInitial(dDistCobradorBola, dKickableCobrador);
    case stateCOBRADOR:
      return transitionFromCobrador(dDistCobradorBola, dKickableCobrador);
    case stateVALIDATE_PASS:
      return transitionFromValidatePass(wm);
    case stateONGOING:
      return transitionFromOngoing(wm, dDistRecebedorBola, dKickableRecebedor);
    case stateVALIDATE_RECEPTION:
      return transitionFromValidateReception(wm);
    default:  // the final states are never left
      return false;
  }
}

bool EvaluateDirectPass::transitionFromInitial(double dDistCobradorBola, double dKickableCobrador) {
  // Only the log depends on the distance. The state becomes COBRADOR either way, so a ball already
  // out of reach moves on to VALIDA_PASSE in the same loop.
  if (dDistCobradorBola > dKickableCobrador)
    labDiagnostics() << " Comecou em cobrador." << std::endl;
  mCurrentState = stateCOBRADOR;
  return true;
}

bool EvaluateDirectPass::transitionFromCobrador(double dDistCobradorBola,
                                                double dKickableCobrador) {
  // The state stays while the ball is within reach; the ball leaving reach is what marks the kick.
  if (dDistCobradorBola <= dKickableCobrador) return false;
  mCurrentState = stateVALIDATE_PASS;
  return true;
}

bool EvaluateDirectPass::transitionFromValidatePass(WorldModel& wm) {
  std::ostream& out = labDiagnostics();
  // The target-line ends and their angles are rebuilt before the heading test reads mAnguloLimite1
  // and mAnguloLimite2.
  calcularPosicoesLimite();
  calcularAngulosLimitesGeral();

  // The speed the kick gave the ball, before the decay of the cycle the view shows.
  double dVelocidade = coachview::getBallSpeed(wm.getView()) / kBallDecayOnce;
  AngDeg angDirecao = coachview::getBallDirection(wm.getView());

  // A slow ball right at a player has bounced off it: the server reverses and slows a ball
  // that collides, so turn the heading back and undo the slowing.
  double dDistColisao = 0;
  coachview::getClosestInSetTo(wm.getView(), OBJECT_SET_PLAYERS, OBJECT_BALL, &dDistColisao,
                               wm.getQueryContext().confThr(-1));
  // Both conditions must hold, so a fast ball near a player still counts as freshly kicked.
  const bool bColisao = dDistColisao <= kCollisionDistance && dVelocidade <= kCollisionSpeed;
  if (bColisao) {
    out << " Colisão detectada" << std::endl;
    angDirecao = VecPosition::normalizeAngle(angDirecao + 180);
    // Dividing by 0.01 multiplies by 100: 0.3 becomes 30. Any corrected speed above 0.025
    // therefore clears the 2.5 speed test below.
    dVelocidade = dVelocidade / 0.01;
  }

  out << "3:02:35 PM : " << coachview::getBallDirection(wm.getView()) << std::endl;
  out << "3:02:47 PM : " << mAnguloLimite1 << std::endl;
  out << "3:02:59 PM : " << mAnguloLimite2 << std::endl;

  // Returning false leaves the state in VALIDA_PASSE, which run reports as invalid for this cycle.
  if (dVelocidade <= mMinBallVelocity) return false;
  out << "VelocidadeValida!" << std::endl;
  if (!isAngInInterval(angDirecao, mAnguloLimite1, mAnguloLimite2)) return false;

  // A bounced ball that would otherwise qualify as a pass is judged incorrect; returning false
  // stops the loop in a final state.
  if (bColisao) {
    out << "Um passe válido colidiu" << std::endl;
    mCurrentState = stateINCORRECT;
    return false;
  }

  atualizaDestino(wm);
  // Travel is predicted with the uncorrected view speed, unlike the speed test above.
  double dCiclos =
      motion::predizerNrCiclosDaBola(wm.getServerSettings(), coachview::getBallPos(wm.getView()),
                                     mDestinoPasse, coachview::getBallSpeed(wm.getView()));
  // The pass cycle is stored relative to mInitialCycle, which is the offset
  // getElapsedCyclesSincePass subtracts.
  mCycleOfPass = getElapsedCycles();
  registraTempoLimite(dCiclos);
  calcularAngulosLimitesVariacaoBola(wm);
  mCurrentState = stateONGOING;
  return true;
}

bool EvaluateDirectPass::transitionFromOngoing(WorldModel& wm, double dDistRecebedorBola,
                                               double dKickableRecebedor) {
  // The destination is refreshed first because bolaChegaEmTempoHabil predicts the travel to it.
  atualizaDestino(wm);

  const VecPosition posBola = coachview::getBallPos(wm.getView());
  const Line linhaPasse = Line::makeLineFromTwoPoints(mPosInicial, mPosFinal);
  // Reception is judged when the receiver can kick the ball, or when Line::isInBetween puts the
  // ball outside the span from mPosInicial to mPosFinal.
  if (dDistRecebedorBola <= dKickableRecebedor ||
      !linhaPasse.isInBetween(posBola, mPosInicial, mPosFinal)) {
    mCurrentState = stateVALIDATE_RECEPTION;
    return true;
  }

  const AngDeg angBola = coachview::getBallDirection(wm.getView());
  // The heading is accepted by either the wide cone towards the target-line ends or the narrow
  // cone around the last heading.
  const bool bNaDirecao = isAngInInterval(angBola, mAnguloLimite1, mAnguloLimite2) ||
                          isAngInInterval(angBola, mAnguloLimiteVariacao1, mAnguloLimiteVariacao2);
  if (bNaDirecao && bolaChegaEmTempoHabil(wm)) {
    // The narrow cone follows the ball each cycle, and returning false waits for the next view.
    calcularAngulosLimitesVariacaoBola(wm);
    return false;
  }

  labDiagnostics() << "Passe desviado ou tempo estourado." << std::endl;
  mCurrentState = stateINCORRECT;
  return false;
}

bool EvaluateDirectPass::transitionFromValidateReception(WorldModel& wm) {
  const double dVelocidade = coachview::getBallSpeed(wm.getView());
  double dDistAdversario = 0;
  coachview::getClosestInSetTo(wm.getView(), OBJECT_SET_OPPONENTS, OBJECT_BALL, &dDistAdversario,
                               wm.getQueryContext().confThr(-1));
  // The ball came here by passing the target. A receiver that has left the target and does
  // not have the ball within reach did not receive it, however slow it runs.
  const double dKickableRecebedor = kickableDistance(wm, mRecebedor);
  const VecPosition posRecebedor = wm.getView().getGlobalPosition(mRecebedor);
  const bool bRecebedorLonge =
      posRecebedor.getDistanceTo(coachview::getBallPos(wm.getView())) > dKickableRecebedor &&
      posRecebedor.getDistanceTo(mPosFinal) > dKickableRecebedor;
  // The order of the checks decides the verdict. An opponent within 1.085 of the ball wins over
  // everything, then a receiver far from both ball and target. Only then is the speed checked
  // against 2.4.
  if (dDistAdversario < kOpponentDomainDistance) {
    mCurrentState = stateINCORRECT;
  } else if (bRecebedorLonge) {
    labDiagnostics() << "Bola passou do alvo longe do recebedor" << std::endl;
    mCurrentState = stateINCORRECT;
  } else if (dVelocidade < mMaxBallVelocityForDomainClose) {
    mCurrentState = stateCORRECT;
  } else {
    labDiagnostics() << "Bola muito rápida para recepção" << std::endl;
    mCurrentState = stateINCORRECT;
  }
  // A final state has always been set at this point, so returning false ends the chain.
  return false;
}

void EvaluateDirectPass::calcularPosicoesLimite() {
  const AngDeg d = directionFromTo(mPosInicial, mPosFinal);
  // The ends sit perpendicular to the pass at the target: a pass from (10, 0) to (28, 0) has
  // direction 0 and gives the ends (28, -1) and (28, 1).
  mPosLimite1 = mPosFinal + polar(mLimitDistance, d - 90);
  mPosLimite2 = mPosFinal + polar(mLimitDistance, d + 90);
}

void EvaluateDirectPass::calcularAngulosLimitesGeral() {
  // For that example, seen from (10, 0), the two ends lie at about -3.18 and +3.18 degrees.
  mAnguloLimite1 = directionFromTo(mPosInicial, mPosLimite1);
  mAnguloLimite2 = directionFromTo(mPosInicial, mPosLimite2);
}

void EvaluateDirectPass::atualizaDestino(const WorldModel& wm) {
  const Line linhaAlvo = Line::makeLineFromTwoPoints(mPosLimite1, mPosLimite2);
  const Line caminhoBola = Line::makeLineFromPositionAndAngle(
      coachview::getBallPos(wm.getView()), coachview::getBallDirection(wm.getView()));
  mDestinoPasse = linhaAlvo.getIntersection(caminhoBola);
}

void EvaluateDirectPass::calcularAngulosLimitesVariacaoBola(const WorldModel& wm) {
  const VecPosition p = coachview::getBallPos(wm.getView());
  const AngDeg h = coachview::getBallDirection(wm.getView());
  const double s = coachview::getBallSpeed(wm.getView());
  // r equals sqrt(2)·0.05·s, so each point sits 0.05·s back from q and 0.05·s to the side. For
  // speed 2 and heading 0 from (0, 0), this gives (1.9, -0.1) and (1.9, 0.1), a cone of about ±3
  // degrees for any positive speed.
  const double r = std::sqrt(2 * (0.05 * s) * (0.05 * s));
  const VecPosition q = p + polar(s, h);  // the next position, without decay
  const VecPosition e1 = q + polar(r, h - 135);
  const VecPosition e2 = q + polar(r, h + 135);
  mAnguloLimiteVariacao1 = directionFromTo(p, e1);
  mAnguloLimiteVariacao2 = directionFromTo(p, e2);
  std::ostream& out = labDiagnostics();
  out << "Calculado variacao 1:" << mAnguloLimiteVariacao1 << std::endl;
  out << "Calculado variacao 2:" << mAnguloLimiteVariacao2 << std::endl;
}

void EvaluateDirectPass::registraTempoLimite(double dCiclosPrevistos) {
  // Adds 20 % before doubleToInt: a predicted 10 cycles gives 12.
  mTempoLimite = doubleToInt(dCiclosPrevistos + dCiclosPrevistos * 20 / 100);
  labDiagnostics() << "TempoLimite: " << mTempoLimite << std::endl;
}

bool EvaluateDirectPass::bolaChegaEmTempoHabil(const WorldModel& wm) const {
  const double dCiclos =
      motion::predizerNrCiclosDaBola(wm.getServerSettings(), coachview::getBallPos(wm.getView()),
                                     mDestinoPasse, coachview::getBallSpeed(wm.getView()));
  // Cycles already spent since the pass come off the limit: with a limit of 12 and 4 cycles gone,
  // the ball must reach the line within 8 predicted cycles.
  return dCiclos <= mTempoLimite - getElapsedCyclesSincePass();
}

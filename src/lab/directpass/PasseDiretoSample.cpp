// The direct-pass sample: preparation of the scene, observation and report.

#include "lab/directpass/PasseDiretoSample.h"

#include <algorithm>
#include <ostream>

#include "lab/CampoExperimento.h"
#include "lab/LabDiagnostics.h"
#include "worldmodel/CoachQueries.h"
#include "worldmodel/WorldModel.h"

namespace {

// The role tags under which this scene's players are kept in mEnvolvidos. Avalia looks up the
// kicker and the receiver by the first two.
const char* const kTagCobrador = "Cobrador";
const char* const kTagRecebedor = "Recebedor";
const char* const kTagAdversario = "Adversario";

// Phase cycles up to this one place the scene with the kicker held back; the next one ends
// the preparation.
constexpr int kUltimoCicloDeEspera = 7;
// How far the kicker is held back, and how far in front of it the ball waits meanwhile.
constexpr double kRecuoCobrador = 0.2;
// During the waiting cycles the ball lies 1.5 m beyond its start, and the kicker stands 0.2 m
// behind its spot. That puts the ball 0.2 + 0.5 + 1.5 = 2.2 m in front of the kicker.
constexpr double kAvancoBolaEmEspera = 1.5;
// Bystanders within this distance of the kicker's spot are moved away.
constexpr double kRaioLimpezaCobrador = 7.5;

VecPosition polar(double dMag, AngDeg ang) {
  return VecPosition::getVecPositionFromPolar(dMag, ang);
}

bool contains(const std::vector<ObjectT>& list, ObjectT o) {
  return std::find(list.begin(), list.end(), o) != list.end();
}

}  // namespace

// Both spots are set to the origin.
PasseDiretoSample::PasseDiretoSample() : PasseDiretoSample(VecPosition(0, 0), VecPosition(0, 0)) {}

// The judge gets the same two spots as the geometry built by geometria().
PasseDiretoSample::PasseDiretoSample(VecPosition inicio, VecPosition fim)
    : mBolaInicio(inicio), mBolaFim(fim), mStateMachine(inicio, fim) {}

// geometria() builds a new geometry from mBolaInicio and mBolaFim on every call, so this always
// reflects the current spots.
VecPosition PasseDiretoSample::privBolaInicio() const {
  return geometria().getBolaInicio();
}

std::vector<VecPosition> PasseDiretoSample::calcularPosicoesAdversarios(WorldModel& wm) const {
  return geometria().calcularPosicoesAdversarios(wm, mDadosAdversarios);
}

std::vector<VecPosition> PasseDiretoSample::calcularPontosAdversarios(double rLonge, double rMedio,
                                                                      double rProximo) const {
  return geometria().calcularPontosAdversarios(mDadosAdversarios, rLonge, rMedio, rProximo);
}

// Phase cycle 0 runs Fase1. Cycles 1 to 7 run Fase2 and get pgRUNNING. Cycle 8 runs Fase2 and gets
// pgENDED, so the preparation takes nine cycles.
ProgressT PasseDiretoSample::Prepara(TestDetails& td, CampoExperimento& campo, WorldModel& wm) {
  if (td.getCiclosDecorridosFaseAtual() == 0) return PreparaFase1(td, campo, wm);
  return PreparaFase2(td, campo, wm);
}

ProgressT PasseDiretoSample::PreparaFase1(TestDetails&, CampoExperimento& campo, WorldModel& wm) {
  const PasseDiretoGeometria geo = geometria();
  // The model's chance is computed once, before anybody is moved, from the opponent points as this
  // cycle's world model predicts them. Finaliza reports it unchanged.
  mProbSucessoModelo = geo.calcularProbabilidadeSucesso(wm, calcularPosicoesAdversarios(wm));
  labDiagnostics() << "Resultado esperado para o experimento atual: " << mProbSucessoModelo
                   << std::endl;
  campo.PosicionaBola(geo.getBolaInicio());
  return pgRUNNING;
}

// Roles are filled in a fixed order: kicker, receiver, then opponents. The kicker is the teammate
// nearest the ball's start, and the receiver search excludes the kicker. Each opponent search
// excludes those already chosen, so no player holds two roles.
bool PasseDiretoSample::escalarElenco(WorldModel& wm, Elenco& elenco) const {
  const PasseDiretoGeometria geo = geometria();
  elenco.cobrador =
      coachview::getClosestInSetTo(wm.getView(), OBJECT_SET_TEAMMATES_NO_GOALIE,
                                   geo.getBolaInicio(), nullptr, wm.getQueryContext().confThr(-1));
  if (elenco.cobrador == OBJECT_ILLEGAL) {
    labDiagnostics() << "WARN: no player on the field for the role " << kTagCobrador << std::endl;
    return false;
  }
  elenco.recebedor = coachview::getClosestInSetExceto(wm.getView(), OBJECT_SET_TEAMMATES_NO_GOALIE,
                                                      mBolaFim, {elenco.cobrador}, nullptr,
                                                      wm.getQueryContext().confThr(-1));
  if (elenco.recebedor == OBJECT_ILLEGAL) {
    labDiagnostics() << "WARN: no player on the field for the role " << kTagRecebedor << std::endl;
    return false;
  }
  // There is one point per entry of mDadosAdversarios. adversarios grows in the same order, so
  // index i pairs a player with its point in PreparaFase2.
  elenco.pontosAdversarios = calcularPosicoesAdversarios(wm);
  for (const VecPosition& q : elenco.pontosAdversarios) {
    ObjectT adv = coachview::getClosestInSetExceto(wm.getView(), OBJECT_SET_OPPONENTS_NO_GOALIE, q,
                                                   elenco.adversarios, nullptr,
                                                   wm.getQueryContext().confThr(-1));
    if (adv == OBJECT_ILLEGAL) {
      labDiagnostics() << "WARN: no player on the field for the role " << kTagAdversario
                       << std::endl;
      return false;
    }
    elenco.adversarios.push_back(adv);
  }
  return true;
}

ProgressT PasseDiretoSample::PreparaFase2(TestDetails& td, CampoExperimento& campo,
                                          WorldModel& wm) {
  const PasseDiretoGeometria geo = geometria();
  const AngDeg u = geo.getDirecao();
  // This is true for phase cycles 1 to 7 and false on cycle 8, the last.
  const bool bEsperando = td.getCiclosDecorridosFaseAtual() <= kUltimoCicloDeEspera;

  // Every role must have its player before anything moves: a scene that lost one is no
  // direct pass, and the observation could not tell who kicks or receives.
  Elenco elenco;
  // Tags are dropped before the roles are filled, so a scene that fails here keeps no tags from an
  // earlier cycle.
  mEnvolvidos.clear();
  if (!escalarElenco(wm, elenco)) return pgERROR;

  // While waiting, the kicker stands 0.2 m behind its spot, on the side away from the target.
  campo.PosicionaJogador(elenco.cobrador,
                         bEsperando ? mBolaInicio - polar(kRecuoCobrador, u) : mBolaInicio);
  mEnvolvidos.Tag(kTagCobrador, elenco.cobrador);
  campo.PosicionaJogador(elenco.recebedor, mBolaFim);
  mEnvolvidos.Tag(kTagRecebedor, elenco.recebedor);
  for (size_t i = 0; i < elenco.adversarios.size(); ++i) {
    campo.PosicionaJogador(elenco.adversarios[i], elenco.pontosAdversarios[i]);
    mEnvolvidos.Tag(kTagAdversario, elenco.adversarios[i]);
  }

  // Clearing runs after the roles are tagged, so it reads the tags to skip the role players.
  limparAreaDoPasse(wm, campo, elenco.cobrador);

  if (bEsperando) {
    campo.PosicionaBola(geo.getBolaInicio() + polar(kAvancoBolaEmEspera, u));
    // Every waiting cycle drops its tags. Only the last cycle, which skips this block, leaves them
    // for Avalia.
    mEnvolvidos.clear();
    return pgRUNNING;
  }
  // On the last cycle the ball lies at its start, half a metre in front of the kicker now standing
  // on its spot.
  campo.PosicionaBola(geo.getBolaInicio());
  return pgENDED;
}

void PasseDiretoSample::limparAreaDoPasse(WorldModel& wm, CampoExperimento& campo,
                                          ObjectT cobrador) {
  const PasseDiretoGeometria geo = geometria();
  // R grows with the kicker's kick_rand. R / L is the ratio handed to the triangle test over the
  // pass from the kicker's spot to the target.
  const double R = geo.calcularRaioLimpeza(wm, cobrador);
  const double L = geo.getComprimento();
  const Circle areaAlvo(mBolaFim, R);
  const Circle areaCobrador(mBolaInicio, kRaioLimpezaCobrador);
  const std::vector<ObjectT> envolvidos = mEnvolvidos.GetAll();

  int iIndex;
  // The walk covers every player on the field, and iterateObjectDone closes it after the loop.
  for (ObjectT o = wm.getView().iterateObjectStart(iIndex, OBJECT_SET_PLAYERS, -1);
       o != OBJECT_ILLEGAL; o = wm.getView().iterateObjectNext(iIndex, OBJECT_SET_PLAYERS, -1)) {
    // Tagged role players are never pushed away.
    if (contains(envolvidos, o)) continue;
    const VecPosition pos = wm.getView().getGlobalPosition(o);
    // A bystander is moved if it is within R of the target, within 7.5 m of the kicker's spot, or
    // inside the triangle. It is pushed square to the pass line, further when nearer the target.
    if (areaAlvo.isInside(pos) || areaCobrador.isInside(pos) ||
        coachview::estaDentroTriangulo(wm.getView(), o, R / L, mBolaInicio, mBolaFim))
      campo.PosicionaJogador(o, geo.calcularPontoAfastado(pos, R));
  }
  wm.getView().iterateObjectDone(iIndex);
}

ProgressT PasseDiretoSample::Avalia(TestDetails&, CampoExperimento&, WorldModel& wm) {
  std::ostream& out = labDiagnostics();
  // The judge is activated once, on the first Avalia call, with the tagged kicker, the receiver
  // and the current cycle.
  if (!mStateMachine.isActive()) {
    // The last preparation cycle keeps both roles; without them there is nobody to watch.
    if (!mEnvolvidos.IsTagged(kTagCobrador) || !mEnvolvidos.IsTagged(kTagRecebedor)) {
      out << "WARN: no kicker or receiver to watch" << std::endl;
      return pgERROR;
    }
    mStateMachine.Activate(SM_ActivationData(mEnvolvidos.GetSingle(kTagCobrador),
                                             mEnvolvidos.GetSingle(kTagRecebedor),
                                             wm.getView().getCurrentCycle()));
  }

  ProgressT result;
  const char* mensagem;
  // A false result from run means the judge reached an invalid state, and the sample ends with
  // pgERROR.
  if (!mStateMachine.run(wm)) {
    result = pgERROR;
    mensagem = "Estado inválido alcançado.";
  } else if (mStateMachine.isFinalState()) {
    // Only stateCORRECT counts as a correct pass; any other final state leaves it false.
    mPasseCorreto = mStateMachine.getState() == stateCORRECT;
    result = pgENDED;
    mensagem = "Estado final alcançado.";
  } else {
    result = pgRUNNING;
    mensagem = "Rodou sem alcançar estado final.";
  }
  out << mensagem << std::endl;
  return result;
}

void PasseDiretoSample::Finaliza(TestDetails&, SampleResult& result) {
  result("Passe", mPasseCorreto ? 1 : 0)("Modelo", mProbSucessoModelo);
  // The outcome is counted in the shared progress only when a record has been set.
  if (mProgresso) mProgresso->registrar(mPasseCorreto, mProbSucessoModelo);
}

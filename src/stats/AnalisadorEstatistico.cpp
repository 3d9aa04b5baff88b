/*
 * Gathers statistics for one side of a match, cycle by cycle, from the world state and turns them
 * into one tab-separated summary line. Each accepted cycle counts the ball's zone, with play-on
 * and stopped cycles kept apart. During play on it also credits the cycle to the current holder of
 * possession. Possession changes only when the ball leaves the box predicted after a side could
 * kick it. The three-argument analisarCiclo also logs, for each dynamic object, how far it is from
 * the prediction made a fixed number of cycles earlier. The summary goes to a stream or is
 * appended to the statistics file.
 */
#include "stats/AnalisadorEstatistico.h"

#include <cmath>
#include <iostream>
#include <sstream>

#include "runtime/ProvenanceLog.h"
#include "runtime/WholeAppend.h"
#include "worldmodel/CoachQueries.h"
#include "worldmodel/CoachView.h"
#include "worldmodel/MotionPrediction.h"
#include "worldmodel/WorldState.h"

AnalisadorEstatistico::AnalisadorEstatistico() = default;

AnalisadorEstatistico::~AnalisadorEstatistico() = default;

bool AnalisadorEstatistico::analisarCiclo(const WorldState& state, const StatsSettings& settings) {
  const int iCiclo = state.getCurrentCycle();
  // A cycle outside the counted range, or the cycle already analysed, is skipped and returns
  // false, so repeated calls within one cycle never count twice.
  if (iCiclo < kPrimeiroCiclo || iCiclo > kUltimoCiclo || iCiclo == mUltimoCicloAnalisado)
    return false;

  analisarLocalizacao(state);
  // The ball's current position is checked against the box predicted in the previous analysed
  // cycle, before analisarPosse below replaces that box.
  avaliarPossibilidadeDeDesvio(state);
  // Possession is credited after the deflection check and before analisarPosse, so the cycle goes
  // to the holder as decided by the ball's movement up to now.
  if (state.getPlayMode() == PM_PLAY_ON) ++mContadorPosse[mPosseAtual];
  analisarPosse(state, settings);
  mUltimoCicloAnalisado = iCiclo;
  return true;
}

void AnalisadorEstatistico::analisarCiclo(const WorldState& state, const StatsSettings& settings,
                                          const ServerSettings& ss) {
  // Prediction errors are logged only for cycles the base overload counted, and only when
  // mAnalisadorPadrao is set.
  if (!analisarCiclo(state, settings) || !mAnalisadorPadrao) return;
  // Outside play on only the cycle is noted; analisarErroPredicao waits more than mCiclosPredicao
  // cycles past it before writing.
  if (state.getPlayMode() == PM_PLAY_ON)
    analisarErroPredicao(state, ss);
  else
    mUltimoCicloBolaParada = state.getCurrentCycle();
}

GrandesZonasT AnalisadorEstatistico::zonaDe(double x) {
  // Positions exactly at plus or minus kLimiteZona count as central.
  if (x < -kLimiteZona) return ZONA_DEFESA;
  if (x > kLimiteZona) return ZONA_ATAQUE;
  return ZONA_CENTRAL;
}

void AnalisadorEstatistico::analisarLocalizacao(const WorldState& state) {
  double x = coachview::getBallPos(state).getX();
  if (state.getSide() == SIDE_RIGHT) x = -x;  // negative x is always the own half
  // Play-on and stopped cycles go to separate counters, and the two together make the cycle total.
  int* contador =
      state.getPlayMode() == PM_PLAY_ON ? mContadorLocalizacaoEmJogo : mContadorLocalizacaoParada;
  ++contador[zonaDe(x)];
}

void AnalisadorEstatistico::avaliarPossibilidadeDeDesvio(const WorldState& state) {
  // Nothing to check unless a side could kick the ball last cycle and its taking over would change
  // the holder.
  if (!mIsPossivelDesvio || mPosseCasoDesvie == mPosseAtual) return;
  VecPosition bola = coachview::getBallPos(state);
  bool bForaDaArea = bola.getX() < mMinimos.getX() || bola.getX() > mMaximos.getX() ||
                     bola.getY() < mMinimos.getY() || bola.getY() > mMaximos.getY();
  // Leaving the box means the ball's path changed, and that change is credited to the candidate
  // side.
  if (bForaDaArea) mPosseAtual = mPosseCasoDesvie;
}

void AnalisadorEstatistico::analisarPosse(const WorldState& state, const StatsSettings& settings) {
  bool bNosso = coachview::isBolaChutavelPor(state, OBJECT_SET_TEAMMATES, settings.dKickRadius);
  bool bAdversario =
      coachview::isBolaChutavelPor(state, OBJECT_SET_OPPONENTS, settings.dKickRadius);
  // With no one in kick range the pending candidate is dropped, so a ball rolling freely out of
  // its old box changes nothing.
  if (!bNosso && !bAdversario) {
    mIsPossivelDesvio = false;
    return;
  }
  if (bNosso && bAdversario)
    mPosseCasoDesvie = TIME_NTR_NEUTRO;
  else if (bAdversario)
    mPosseCasoDesvie = TIME_NTR_ADVERSARIO;
  else
    mPosseCasoDesvie = TIME_NTR_NOSSO;
  atualizarAreaExpectativa(state);
  mIsPossivelDesvio = true;
}

void AnalisadorEstatistico::atualizarAreaExpectativa(const WorldState& state) {
  const double dVelocidade = coachview::getBallSpeed(state);
  VecPosition velocidade = VecPosition(dVelocidade, coachview::getBallDirection(state), POLAR);
  VecPosition p = coachview::getBallPos(state) + velocidade;
  // The box's half-width grows with speed: a speed of 2.0 gives 0.1, a box 0.2 wide around the
  // point one velocity step ahead. A ball at rest gives a single point, so any movement leaves it.
  const double h = 0.05 * dVelocidade;
  mMinimos = VecPosition(p.getX() - h, p.getY() - h);
  mMaximos = VecPosition(p.getX() + h, p.getY() + h);
}

ObjectT AnalisadorEstatistico::getObjetoDinamico(int i) const {
  // Index 0 is the ball, 1 to 11 are teammates 0 to 10, and 12 to 22 are opponents 0 to 10; i=12
  // gives the opponent at index 0.
  if (i == 0) return OBJECT_BALL;
  if (i >= 1 && i <= 11) return SoccerTypes::getTeammateObjectFromIndex(i - 1);
  if (i >= 12 && i <= 22) return SoccerTypes::getOpponentObjectFromIndex(i - 12);
  return OBJECT_ILLEGAL;
}

void AnalisadorEstatistico::analisarErroPredicao(const WorldState& state,
                                                 const ServerSettings& ss) {
  if (mPredicoes.empty()) {
    // Built on first use: one queue per object, each holding mCiclosPredicao entries set to the
    // point (11,11).
    mPredicoes.assign(
        static_cast<std::size_t>(mTotalDinamicos),
        std::deque<VecPosition>(static_cast<std::size_t>(mCiclosPredicao), VecPosition(11, 11)));
  }
  // Without a usable output stream the queues are not advanced either.
  if (mStreamSaidaPadrao.fail() || !mStreamSaidaPadrao.is_open()) {
    std::cout << "Não foi possível escrever na mStreamSaidaPadrao." << std::endl;
    return;
  }
  const int iCiclo = state.getCurrentCycle();
  for (int i = 0; i < mTotalDinamicos; ++i) {
    ObjectT o = getObjetoDinamico(i);
    std::deque<VecPosition>& fila = mPredicoes[static_cast<std::size_t>(i)];
    // With mCiclosPredicao 5 and the last stopped cycle at 100, lines start at cycle 106, once
    // predictions made since the stop have filled the queue.
    if (iCiclo - mUltimoCicloBolaParada > mCiclosPredicao) {
      // Each object adds the cycle and its distance from the front prediction, made
      // mCiclosPredicao calls ago; the last object ends the row.
      mStreamSaidaPadrao << iCiclo << "\t" << state.getGlobalPosition(o).getDistanceTo(fila.front())
                         << (i + 1 < mTotalDinamicos ? "\t" : "\n");
    }
    // Popping and then pushing keeps each queue at a fixed length.
    fila.pop_front();
    fila.push_back(motion::predictPosAfterNrCycles(state, ss, o, mCiclosPredicao, 100, nullptr,
                                                   nullptr, true));
  }
}

// Each analysed cycle adds one to exactly one location counter, so this is the number of analysed
// cycles.
int AnalisadorEstatistico::getCiclosTotais() const {
  int iTotal = 0;
  for (int z = 0; z < ZONA_MAX; ++z)
    iTotal += mContadorLocalizacaoEmJogo[z] + mContadorLocalizacaoParada[z];
  return iTotal;
}

int AnalisadorEstatistico::getCiclosTotaisBolaRolando() const {
  int iTotal = 0;
  for (int z = 0; z < ZONA_MAX; ++z) iTotal += mContadorLocalizacaoEmJogo[z];
  return iTotal;
}

std::string AnalisadorEstatistico::linhaResumo(const WorldState& state,
                                               const StatsSettings& settings) const {
  int J = getCiclosTotaisBolaRolando();
  // Zero counts become 1 so the divisions below are defined; the fractions then print as 0.
  if (J == 0) J = 1;
  int T = J + (getCiclosTotais() - getCiclosTotaisBolaRolando());
  if (T == 0) T = 1;
  const SideT lado = state.getSide();
  bool bFullState = (lado == SIDE_LEFT && settings.bFullStateLeft) ||
                    (lado == SIDE_RIGHT && settings.bFullStateRight);

  std::ostringstream os;
  // Fields: opponent name, S or N for full state on our side, T, J, in-play zone shares of T,
  // stopped zone shares of T, then possession shares of J for ours, neutral and opponent, then
  // goals and goal difference.
  os << state.getOpponentTeamName() << "\t" << (bFullState ? "S" : "N") << "\t" << T << "\t" << J;
  for (int z = 0; z < ZONA_MAX; ++z)
    os << "\t" << static_cast<double>(mContadorLocalizacaoEmJogo[z]) / T;
  for (int z = 0; z < ZONA_MAX; ++z)
    os << "\t" << static_cast<double>(mContadorLocalizacaoParada[z]) / T;
  // Possession is counted only during play on, hence it is divided by J.
  os << "\t" << static_cast<double>(mContadorPosse[TIME_NTR_NOSSO]) / J << "\t"
     << static_cast<double>(mContadorPosse[TIME_NTR_NEUTRO]) / J << "\t"
     << static_cast<double>(mContadorPosse[TIME_NTR_ADVERSARIO]) / J;
  os << "\t" << state.mGolsVorlaxa << "\t" << state.mGolsOponente << "\t" << state.iGoalDiff
     << "\n";
  return os.str();
}

void AnalisadorEstatistico::imprimirResumoEstatisticas(const WorldState& state,
                                                       const StatsSettings& settings) {
  // The same line, written to standard output.
  imprimirResumoEstatisticas(state, settings, std::cout);
}

void AnalisadorEstatistico::imprimirResumoEstatisticas(const WorldState& state,
                                                       const StatsSettings& settings,
                                                       std::ostream& os) {
  os << linhaResumo(state, settings) << std::flush;
}

bool AnalisadorEstatistico::imprimirResumoEstatisticasArquivo(const WorldState& state,
                                                              const StatsSettings& settings) {
  const std::string strLinha = linhaResumo(state, settings);
  // Written and forced to the disk before the answer: a buffered stream tested before its
  // flush would report a full disk as success and lose the line.
  if (!appendWholeText(mArquivoEstatisticas, strLinha).empty()) {
    std::cerr << "Não foi possível escrever as estatísticas "
              << "para o arquivo." << std::endl;
    std::cout << strLinha << std::flush;
    return false;
  }
  if (mProvenance != nullptr) {
    std::string strSemFim = strLinha;
    // The trailing newline is stripped before the line goes to the provenance log.
    if (!strSemFim.empty() && strSemFim.back() == '\n') strSemFim.pop_back();
    mProvenance->recordStatistics(mArquivoEstatisticas, strSemFim);
  }
  return true;
}

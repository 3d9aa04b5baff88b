/*
 * Gathers match statistics for the coach once per cycle. analisarCiclo counts the ball's zone,
 * split into play-on and stopped cycles, tracks possession from which side can kick the ball, and
 * may log how far each moving object ended up from where it was predicted to be. analisarPosse
 * stores an expected box for the ball's next position. The next cycle,
 * avaliarPossibilidadeDeDesvio reads that box to decide whether possession changed hands.
 * linhaResumo turns the counters into one tab-separated line, which is printed or appended to a
 * file.
 */
#include "coach/AnalisadorEstatistico.h"

#include <cmath>
#include <iostream>
#include <sstream>

#include "worldmodel/WorldModel.h"

AnalisadorEstatistico::AnalisadorEstatistico() = default;

AnalisadorEstatistico::~AnalisadorEstatistico() = default;

void AnalisadorEstatistico::analisarCiclo(WorldModel& wm) {
  const int iCiclo = wm.getCurrentCycle();
  // Cycles outside the window are ignored, and so is a cycle already analysed, so a repeated cycle
  // number is never counted twice.
  if (iCiclo < kPrimeiroCiclo || iCiclo > kUltimoCiclo || iCiclo == mUltimoCicloAnalisado) return;

  analisarLocalizacao(wm);
  // The box stored in the previous cycle is checked before this cycle's possession is counted and
  // before analisarPosse replaces the box.
  avaliarPossibilidadeDeDesvio(wm);
  if (wm.getPlayMode() == PM_PLAY_ON) ++mContadorPosse[mPosseAtual];
  analisarPosse(wm);
  if (mAnalisadorPadrao) {
    if (wm.getPlayMode() == PM_PLAY_ON)
      analisarErroPredicao(wm);
    else
      mUltimoCicloBolaParada = iCiclo;
  }
  mUltimoCicloAnalisado = iCiclo;
}

GrandesZonasT AnalisadorEstatistico::zonaDe(double x) {
  // A value exactly at ±kLimiteZona falls in the central zone.
  if (x < -kLimiteZona) return ZONA_DEFESA;
  if (x > kLimiteZona) return ZONA_ATAQUE;
  return ZONA_CENTRAL;
}

void AnalisadorEstatistico::analisarLocalizacao(WorldModel& wm) {
  double x = wm.getBallPos().getX();
  if (wm.getSide() == SIDE_RIGHT) x = -x;  // negative x is always the own half
  int* contador =
      wm.getPlayMode() == PM_PLAY_ON ? mContadorLocalizacaoEmJogo : mContadorLocalizacaoParada;
  ++contador[zonaDe(x)];
}

void AnalisadorEstatistico::avaliarPossibilidadeDeDesvio(WorldModel& wm) {
  // Nothing is checked unless the last cycle set up a watch and the watch would actually change
  // possession.
  if (!mIsPossivelDesvio || mPosseCasoDesvie == mPosseAtual) return;
  VecPosition bola = wm.getBallPos();
  bool bForaDaArea = bola.getX() < mMinimos.getX() || bola.getX() > mMaximos.getX() ||
                     bola.getY() < mMinimos.getY() || bola.getY() > mMaximos.getY();
  // A ball that left the expected box is taken to have been touched, so possession passes to the
  // side that could kick it then.
  if (bForaDaArea) mPosseAtual = mPosseCasoDesvie;
}

void AnalisadorEstatistico::analisarPosse(WorldModel& wm) {
  bool bNosso = wm.isBolaChutavelPor(OBJECT_SET_TEAMMATES);
  bool bAdversario = wm.isBolaChutavelPor(OBJECT_SET_OPPONENTS);
  // When no one can kick the ball, possession stays as it was and no watch is set.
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
  // The box sits around one cycle of travel without decay, with a half-width of 5% of speed. For
  // example, speed 2 at direction 0 from (0,0) gives centre (2,0) and x from 1.9 to 2.1. A still
  // ball gives a zero-size box, so any movement counts as leaving it.
  atualizarAreaExpectativa(wm);
  mIsPossivelDesvio = true;
}

void AnalisadorEstatistico::atualizarAreaExpectativa(WorldModel& wm) {
  const double dVelocidade = wm.getBallSpeed();
  VecPosition velocidade = VecPosition(dVelocidade, wm.getBallDirection(), POLAR);
  VecPosition p = wm.getBallPos() + velocidade;
  const double h = 0.05 * dVelocidade;
  mMinimos = VecPosition(p.getX() - h, p.getY() - h);
  mMaximos = VecPosition(p.getX() + h, p.getY() + h);
}

ObjectT AnalisadorEstatistico::getObjetoDinamico(int i) const {
  // Index 0 is the ball, 1 to 11 are teammates, 12 to 22 are opponents, and any other index gives
  // OBJECT_ILLEGAL.
  if (i == 0) return OBJECT_BALL;
  if (i >= 1 && i <= 11) return SoccerTypes::getTeammateObjectFromIndex(i - 1);
  if (i >= 12 && i <= 22) return SoccerTypes::getOpponentObjectFromIndex(i - 12);
  return OBJECT_ILLEGAL;
}

void AnalisadorEstatistico::analisarErroPredicao(WorldModel& wm) {
  if (mPredicoes.empty()) {
    // The queues are built lazily, one per object. Each is pre-filled with mCiclosPredicao
    // placeholder positions, so the front holds the prediction made mCiclosPredicao cycles ago.
    mPredicoes.assign(
        static_cast<std::size_t>(mTotalDinamicos),
        std::deque<VecPosition>(static_cast<std::size_t>(mCiclosPredicao), VecPosition(11, 11)));
  }
  if (mStreamSaidaPadrao.fail() || !mStreamSaidaPadrao.is_open()) {
    std::cout << "Não foi possível escrever na mStreamSaidaPadrao." << std::endl;
    return;
  }
  const int iCiclo = wm.getCurrentCycle();
  for (int i = 0; i < mTotalDinamicos; ++i) {
    ObjectT o = getObjetoDinamico(i);
    std::deque<VecPosition>& fila = mPredicoes[static_cast<std::size_t>(i)];
    // Errors are written only after more than mCiclosPredicao play-on cycles since the last stop,
    // so the fronts compared were predicted during this stretch of play.
    if (iCiclo - mUltimoCicloBolaParada > mCiclosPredicao) {
      mStreamSaidaPadrao << iCiclo << "\t" << wm.getGlobalPosition(o).getDistanceTo(fila.front())
                         << (i + 1 < mTotalDinamicos ? "\t" : "\n");
    }
    // Popping one entry and pushing one keeps each queue at a fixed length of mCiclosPredicao.
    fila.pop_front();
    fila.push_back(wm.predictPosAfterNrCycles(o, mCiclosPredicao, 100, nullptr, nullptr, true));
  }
}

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

std::string AnalisadorEstatistico::linhaResumo(WorldModel& wm) const {
  int J = getCiclosTotaisBolaRolando();
  // J and T are floored at 1 so the fractions below never divide by zero.
  if (J == 0) J = 1;
  int T = J + (getCiclosTotais() - getCiclosTotaisBolaRolando());
  if (T == 0) T = 1;
  const SideT lado = wm.getSide();
  bool bFullState = (lado == SIDE_LEFT && wm.isFullStateOn(SIDE_LEFT)) ||
                    (lado == SIDE_RIGHT && wm.isFullStateOn(SIDE_RIGHT));

  std::ostringstream os;
  // The fields are: opponent, full-state flag for the own side, total cycles, play-on cycles, then
  // zone fractions over T, possession fractions over J, and goals.
  os << wm.getOpponentTeamName() << "\t" << (bFullState ? "S" : "N") << "\t" << T << "\t" << J;
  for (int z = 0; z < ZONA_MAX; ++z)
    os << "\t" << static_cast<double>(mContadorLocalizacaoEmJogo[z]) / T;
  for (int z = 0; z < ZONA_MAX; ++z)
    os << "\t" << static_cast<double>(mContadorLocalizacaoParada[z]) / T;
  os << "\t" << static_cast<double>(mContadorPosse[TIME_NTR_NOSSO]) / J << "\t"
     << static_cast<double>(mContadorPosse[TIME_NTR_NEUTRO]) / J << "\t"
     << static_cast<double>(mContadorPosse[TIME_NTR_ADVERSARIO]) / J;
  os << "\t" << wm.getGolsVorlaxa() << "\t" << wm.getGolsOponente() << "\t" << wm.getGoalDiff()
     << "\n";
  return os.str();
}

void AnalisadorEstatistico::imprimirResumoEstatisticas(WorldModel& wm) {
  imprimirResumoEstatisticas(wm, std::cout);
}

void AnalisadorEstatistico::imprimirResumoEstatisticas(WorldModel& wm, std::ostream& os) {
  os << linhaResumo(wm) << std::flush;
}

void AnalisadorEstatistico::imprimirResumoEstatisticasArquivo(WorldModel& wm) {
  // The file is opened in append mode. If opening or writing fails, an error is reported and the
  // line goes to standard output instead.
  std::ofstream arquivo(mArquivoEstatisticas, std::ios::app);
  if (arquivo) arquivo << linhaResumo(wm);
  if (!arquivo) {
    std::cerr << "Não foi possível escrever as estatísticas "
              << "para o arquivo." << std::endl;
    imprimirResumoEstatisticas(wm);
  }
}

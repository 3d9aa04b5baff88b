// Ball start, opponent points, interception model and clearing of a direct pass.

#include "lab/directpass/PasseDiretoGeometria.h"

#include <algorithm>

#include "worldmodel/MotionPrediction.h"
#include "worldmodel/WorldModel.h"

namespace {

VecPosition polar(double dMag, AngDeg ang) {
  return VecPosition::getVecPositionFromPolar(dMag, ang);
}

// An opponent covers 0.7 m per cycle of the ball's travel, and reaches the ball from 0.985 m.
constexpr double kPassoAdversario = 0.7;
constexpr double kAlcanceAdversario = 0.985;
// The ball speeds the model and the placement assume.
constexpr double kVelocidadePosicionamento = 3.0;
constexpr double kVelocidadeModelo = 2.7;
constexpr double kVelocidadeLimpeza = 2.5;
// The model follows the ball with the server's default decay.
constexpr double kDecaimentoModelo = 0.94;
// Within this distance of the ball's path an opponent is taken to reach it.
constexpr double kRaioInterceptacao = 1.085;

}  // namespace

AngDeg PasseDiretoGeometria::getDirecao() const {
  return (mFim - mInicio).getDirection();
}

double PasseDiretoGeometria::getComprimento() const {
  return (mFim - mInicio).getMagnitude();
}

VecPosition PasseDiretoGeometria::getPontoDoPasse(double fracao) const {
  return mInicio + polar(fracao * getComprimento(), getDirecao());
}

VecPosition PasseDiretoGeometria::getBolaInicio() const {
  return mInicio + polar(0.5, getDirecao());
}

std::vector<VecPosition> PasseDiretoGeometria::calcularPosicoesAdversarios(
    const WorldModel& wm, const std::vector<DadosJogadorPasseDireto>& dados) const {
  const VecPosition bola = getBolaInicio();
  // The radius for a class is the distance an opponent covers at 0.7 per cycle while a ball kicked
  // at 3.0 travels there from the ball start, plus the 0.985 reach. For example, 10 predicted
  // cycles give 7.985.
  auto raio = [&](VecPosition alvo) {
    return kPassoAdversario * motion::predizerNrCiclosDaBola(wm.getServerSettings(), bola, alvo,
                                                             kVelocidadePosicionamento) +
           kAlcanceAdversario;
  };
  // The far class uses the target, the medium class the 3/4 point and the near class the 1/4 point
  // of the pass.
  return calcularPontosAdversarios(dados, raio(mFim), raio(getPontoDoPasse(0.75)),
                                   raio(getPontoDoPasse(0.25)));
}

std::vector<VecPosition> PasseDiretoGeometria::calcularPontosAdversarios(
    const std::vector<DadosJogadorPasseDireto>& dados, double rLonge, double rMedio,
    double rProximo) const {
  const AngDeg u = getDirecao();
  std::vector<VecPosition> pontos;
  for (const DadosJogadorPasseDireto& d : dados) {
    // Left flips the offset to the minus side; right and lapALEATORIO both use the plus side.
    const double s = d.getLadoPasse() == lapESQUERDA ? -1 : 1;
    VecPosition base;
    VecPosition desvio;
    switch (d.getLinhaPasseHorizontal()) {
      case lpLONGE:
        base = mFim;
        // In the far class the offset points 45 degrees off the pass direction instead of
        // perpendicular to it.
        desvio = polar(rLonge, u + 45 * s);
        break;
      case lpMEDIO:
        base = getPontoDoPasse(0.75);
        desvio = polar(rMedio, u + 90 * s);
        break;
      default:  // lpPROXIMO
        base = getPontoDoPasse(0.25);
        desvio = polar(rProximo, u + 90 * s);
        break;
    }
    switch (d.getLinhaPasseVertical()) {
      case lpLONGE:
        pontos.push_back(base + desvio);
        break;
      case lpMEDIO:
        pontos.push_back(base + desvio / 2);
        break;
      default:  // lpPROXIMO: on the pass line
        pontos.push_back(base);
        break;
    }
  }
  return pontos;
}

double PasseDiretoGeometria::calcularProbabilidadeSucesso(
    const WorldModel& wm, const std::vector<VecPosition>& adversarios) const {
  VecPosition bola = getBolaInicio();
  const int iCiclos = doubleToInt(
      motion::predizerNrCiclosDaBola(wm.getServerSettings(), bola, mFim, kVelocidadeModelo));
  VecPosition velocidade = polar(kVelocidadeModelo, (mFim - bola).getDirection());
  double p = 1;
  for (int i = 0; i <= iCiclos; ++i) {
    for (const VecPosition& q : adversarios) {
      const double d = q.getDistanceTo(bola);
      // An opponent within i + 1.085 of the ball at cycle i multiplies p by 1 - min(1, 0.7/d). For
      // example, d 2.8 gives a factor of 0.75, and any d of 0.7 or less gives 0.
      if (d < i + kRaioInterceptacao) p *= 1 - std::min(1.0, kPassoAdversario / d);
    }
    bola += velocidade;
    velocidade *= kDecaimentoModelo;
  }
  return p;
}

double PasseDiretoGeometria::calcularRaioLimpeza(const WorldModel& wm, ObjectT cobrador) const {
  const double k = wm.getView().getHeteroInfoPlayer(cobrador).dKickRand;
  const double m =
      motion::predizerNrCiclosDaBola(wm.getServerSettings(), mInicio, mFim, kVelocidadeLimpeza);
  // The radius grows with the kicker's kick randomness and the predicted cycles at speed 2.5:
  // dKickRand 0.05 and 10 cycles give 1.1·10 + 2.185 = 13.185.
  return (k + 1.05) * m + 1.185 + 1.0;
}

VecPosition PasseDiretoGeometria::calcularPontoAfastado(VecPosition jogador,
                                                        double raioLimpeza) const {
  const double L = getComprimento();
  const VecPosition f = Line::makeLineFromTwoPoints(mInicio, mFim).getPointOnLineClosestTo(jogador);
  double a = f.getDistanceTo(mInicio);
  // A foot point past the target is folded back: one lying 3 beyond the target gives a = L - 3.
  if (a > L) a = L - f.getDistanceTo(mFim);
  // The push grows linearly along the pass, plus 5: with L 18 and a radius of 13.185, a foot point
  // at the target gives 18.185 and one at the kicker's spot gives 5.
  const double r = a / L * raioLimpeza + 5;
  const AngDeg w =
      f.getDistanceTo(jogador) > EPSILON ? (jogador - f).getDirection() : getDirecao() + 90;
  return f + polar(r, w);
}

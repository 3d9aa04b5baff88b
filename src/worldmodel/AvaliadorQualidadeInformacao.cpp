/*
 * Estimates how many metres off a shared position is. The error is built from three parts. The
 * first comes from the information's age, looked up in one of two tables, one for the ball and one
 * for players. The second comes from the viewing distance, by a linear rule. The third, added only
 * when the position was put on a grid, comes from that grid's cell size. The constructor fills
 * both tables before any query reads them.
 */
#include "worldmodel/AvaliadorQualidadeInformacao.h"

#include <cmath>

#include "geometry/Angles.h"

AvaliadorQualidadeInformacao::AvaliadorQualidadeInformacao() {
  inicializarListasErroConfianca();
}

void AvaliadorQualidadeInformacao::inicializarListasErroConfianca() {
  const double bola[kMaxIdadeTabelada + 1] = {0, 0.28, 0.71, 1.29, 1.87, 2.83, 3.55};
  const double jogador[kMaxIdadeTabelada + 1] = {0, 0.39, 0.94, 1.58, 2.31, 3.06, 3.8};
  for (int i = 0; i <= kMaxIdadeTabelada; ++i) {
    mErroMedioConfiancaBola[i] = bola[i];
    mErroMedioConfiancaJogador[i] = jogador[i];
  }
}

double AvaliadorQualidadeInformacao::getErroMedioConfianca(double confianca, bool is_bola) const {
  // For example, a confidence of 0.97 gives an age of 3, so a ball error of 1.29. A confidence
  // above 1 gives a negative age, and an age over 6 falls outside the tables; both cases return
  // kErroInformacaoVelha.
  int iIdade = doubleToInt(100.0 - 100.0 * confianca);
  if (iIdade < 0 || iIdade > kMaxIdadeTabelada) return kErroInformacaoVelha;
  return is_bola ? mErroMedioConfiancaBola[iIdade] : mErroMedioConfiancaJogador[iIdade];
}

double AvaliadorQualidadeInformacao::getErroMedioVisao(double distancia) const {
  // Both branches give 1.15 at 50 m, so the error is continuous there; beyond 50 m it grows twice
  // as fast.
  if (distancia <= 50.0) return 0.02 * distancia + 0.15;
  return 0.04 * (distancia - 50.0) + 1.15;
}

double AvaliadorQualidadeInformacao::getErroMedioDiscretizacao(double lado_quadrado) const {
  // The inscribed circle covers about 0.79 of the cell; inside it the error is taken as the
  // mean over ten rings, weighted by their radius; the corners beyond it lie between the
  // circle and the diagonal.
  const double dRaio = lado_quadrado / 2.0;
  double dSoma = 0.0;
  for (int i = 1; i <= 10; ++i) dSoma += i * dRaio * (i / 10.0);
  // The ring radii times the weights sum to 38.5 dRaio, so this is 0.7 dRaio. For a side of 2, the
  // circle gives 0.7 and the corners (1 + 2.83) / 2 = 1.91, so the total is 0.79*0.7 + 0.21*1.91 ≈
  // 0.96.
  const double dErroCirculo = dSoma / 55.0;
  const double dErroCantos = (dRaio + lado_quadrado * std::sqrt(2.0)) / 2.0;
  return 0.79 * dErroCirculo + 0.21 * dErroCantos;
}

double AvaliadorQualidadeInformacao::getErroMedio(double confianca, double distancia, bool is_bola,
                                                  bool discretizada, double lado_quadrado) const {
  double dErro = getErroMedioConfianca(confianca, is_bola) + getErroMedioVisao(distancia);
  if (discretizada) dErro += getErroMedioDiscretizacao(lado_quadrado);
  return dErro;
}

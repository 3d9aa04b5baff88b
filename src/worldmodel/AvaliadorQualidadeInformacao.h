#pragma once

// Estimates how far off a position is, in metres, when it reaches a player through shared
// information: the error grows with the information's age (read from its confidence), with the
// distance at which it was seen, and with the grid it was rounded to before it was sent.
class AvaliadorQualidadeInformacao {
 public:
  // Ages 0 to 6 cycles have a measured mean error; older information counts as this far off.
  static constexpr int kMaxIdadeTabelada = 6;
  static constexpr double kErroInformacaoVelha = 20.0;

  AvaliadorQualidadeInformacao();

  // The age is 100 - 100 * confianca, rounded to the nearest integer (ties to even).
  double getErroMedioConfianca(double confianca, bool is_bola) const;
  double getErroMedioVisao(double distancia) const;
  // Mean error of a position rounded to the centre of a square cell of side lado_quadrado.
  double getErroMedioDiscretizacao(double lado_quadrado) const;
  // The three errors added (the rounding error only when discretizada).
  double getErroMedio(double confianca, double distancia, bool is_bola, bool discretizada,
                      double lado_quadrado) const;

 private:
  void inicializarListasErroConfianca();

  double mErroMedioConfiancaBola[kMaxIdadeTabelada + 1];
  double mErroMedioConfiancaJogador[kMaxIdadeTabelada + 1];
};

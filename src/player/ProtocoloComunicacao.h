#pragma once

#include <bitset>
#include <string>

#include "geometry/Geometry.h"
#include "geometry/Shapes.h"
#include "soccer/SoccerTypes.h"

// The defence coordinator's vision complement: the coordinator's position, the ball and two
// nearby opponents packed into 60 bits and written as ten symbols of a 64-symbol alphabet, short
// enough for one say message. Every field is an unsigned integer written most significant bit
// first; bit 0 is always 1 (a marker).
//
//   bit  0       marker
//   bit  1       the coordinator is inside its base and its position is sent
//   bits 2-5     coordinator x cell: (x + 52.5), 1 m cells
//   bits 6-10    coordinator y cell: (y + 16), 1 m cells
//   bits 11-16   ball x cell: (x + 52.5), 1 m cells; 63 in both ball cells means no ball
//   bits 17-22   ball y cell: (y + 32)
//   bit  23      both opponents fully confident
//   bits 24-27   first opponent's shirt: 1..11, 12 unknown number, 0 none
//   bits 28-34   first opponent x cell: (x + 52.5) * 2, half-metre cells
//   bits 35-41   first opponent y cell: (y + 32) * 2
//   bits 42-59   second opponent, as bits 24-41
//
// A pure value: it knows nothing of the world model. The encoder fills it field by field from a
// reset message; the decoder reads a heard text into it and asks the fields back.
class MsgComplementoVisaoCoordZaga {
 public:
  static constexpr int kNrBits = 60;
  static constexpr int kNrSimbolos = 10;
  // Shirt field values besides 1..11.
  static constexpr int kCamisaNenhuma = 0;
  static constexpr int kCamisaDesconhecida = 12;
  // The message with nothing in it, written from bit 59 down to bit 0.
  static const char* const kPadraoReset;

  MsgComplementoVisaoCoordZaga();

  // Back to the reset pattern: marker, no coordinator, no ball, opponents fully confident, both
  // opponent slots empty, the first slot next.
  void resetMensagemCZ();

  // Writes `range` bits from pos_inicio on, most significant first. Values of 2^range or more
  // give all ones, negative values all zeros. Fields outside the 60 bits are ignored.
  void setInt(int valor, int range, int pos_inicio);
  int getInt(int range, int pos_inicio) const;

  // ------------------------------------------------------------ encoding
  // Inside the coordinator's base: sets bit 1 and the cells (true); otherwise clears bit 1.
  bool setPosCoordenador(VecPosition pos);
  // Inside the players' area: the ball's cells (true); otherwise 63 in both (no ball). A ball in
  // the area's far corner, whose cells would both be 63, is sent in y cell 62 so that it is not
  // read as "no ball".
  bool setPosBola(VecPosition pos);
  // Fills the next opponent slot. With both slots used: a warning on the standard output and no
  // change. A position outside the players' area is not added. confiancaFull false clears bit 23.
  bool addInfoJogador(VecPosition pos, int camisa, bool confiancaFull);

  // The ten symbols of the bits: bits 0-5 form the first symbol, bit 0 its most significant bit.
  std::string getMensagemTraduzida() const;

  // ------------------------------------------------------------ decoding
  // Takes a heard text of exactly ten symbols of the table. A text of another length or with a
  // symbol outside the table prints a warning on the standard output and leaves the bits as
  // they were (false): nothing of a damaged message is used.
  bool setMensagem(const std::string& texto);

  bool isCoordenadorNaBase() const { return mMensagemBit[mPosIsCoordenadorBase]; }
  // The centre of the coordinator's cell.
  VecPosition getPosCoordenador() const;
  bool temBola() const;
  // The centre of the ball's cell.
  VecPosition getPosBola() const;
  bool isConfiancaFullAdversarios() const { return mMensagemBit[mPosInfoConfiancaAdvs]; }
  // The shirt field of a slot (ADVERSARIO_1 or ADVERSARIO_2; 0 for any other slot).
  int getCamisaAdversario(AdversarioT slot) const;
  // The centre of the half-metre cell of a slot.
  VecPosition getPosAdversario(AdversarioT slot) const;

  // The areas in which positions are sent, and the cell sizes.
  const Rect& getBaseCoordenador() const { return mBaseCoordenador; }
  const Rect& getBaseJogadores() const { return mBaseJogadores; }
  static constexpr double mTamCasaTabBola = 1.0;
  static constexpr double mTamCasaTabJogador = 0.5;
  static constexpr double mTamCasaTabCoordenador = 1.0;
  // Confidence a heard position of each kind carries.
  static constexpr double mConfPadraoCoordenador = 1.0;
  static constexpr double mConfPadraoBola = 0.99;
  static constexpr double mConfPadraoJogador = 0.99;

 private:
  // The first bit of an opponent slot.
  int posicaoAdversario(AdversarioT slot) const;

  std::bitset<kNrBits> mMensagemBit;
  AdversarioT mJogadorAtual = ADVERSARIO_1;

  static constexpr int mPosIsCoordenadorBase = 1;
  static constexpr int mPosLocalizacaoCoordenador = 2;
  static constexpr int mPosInfoBola = 11;
  static constexpr int mPosInfoConfiancaAdvs = 23;
  static constexpr int mPosInfoAdversario1 = 24;
  static constexpr int mPosInfoAdversario2 = 42;
  static constexpr int mRangePosCoordenadorX = 4;
  static constexpr int mRangePosCoordenadorY = 5;
  static constexpr int mRangePosBola = 6;
  static constexpr int mRangeNumeroJogador = 4;
  static constexpr int mRangePosAdversarios = 7;
  static constexpr int mPosTabBolaNula = 63;
  static constexpr int mBitsPorSimbolo = 6;

  Rect mBaseCoordenador;
  Rect mBaseJogadores;
};

// The 64 symbols of the text form; a symbol's value is its index.
extern const char* const kTabelaSimbolosCZ;

/*
 * Packs what the defence coordinator sees into a 60-bit bitset and turns it to and from a
 * ten-character text, one symbol per six bits. Encoding runs resetMensagemCZ, then
 * setPosCoordenador, setPosBola and up to two addInfoJogador calls, then getMensagemTraduzida;
 * decoding runs setMensagem and then the getters. Every field goes through setInt and getInt, so
 * bit order is the same both ways. Positions are sent as cell indices and read back as cell
 * centres. mJogadorAtual only goes back to the first slot in resetMensagemCZ, so each new message
 * must start with a reset.
 */
#include "player/ProtocoloComunicacao.h"

#include <algorithm>
#include <cstring>
#include <iostream>

const char* const kTabelaSimbolosCZ =
    "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz()";

// The std::bitset string constructor puts the last character at bit 0, so the string reads from
// bit 59 down to the marker.
const char* const MsgComplementoVisaoCoordZaga::kPadraoReset =
    "111111111111110000111111111111110000111111111111100000000001";

namespace {

// Six bits give values 0..63, so with exactly 64 symbols every value read by getInt indexes the
// table.
static_assert(sizeof("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz()") - 1 == 64,
              "one symbol per six-bit value");

// The integer part of a non-negative offset (positions inside the areas give non-negative ones).
int celula(double dOffset) {
  // Truncates toward zero, so 12.3 gives cell 12.
  return static_cast<int>(dOffset);
}

}  // namespace

// The widths match the field sizes: 16 m of coordinator x in 4 bits, 32 m of y in 5 bits, 64 m of
// the players' area in 6 bits, and 128 half-metres in 7 bits.
MsgComplementoVisaoCoordZaga::MsgComplementoVisaoCoordZaga()
    : mBaseCoordenador(VecPosition(-52.5, -16), VecPosition(-36.5, 16)),
      mBaseJogadores(VecPosition(-52.5, -32), VecPosition(11.5, 32)) {
  resetMensagemCZ();
}

void MsgComplementoVisaoCoordZaga::resetMensagemCZ() {
  mMensagemBit = std::bitset<kNrBits>(std::string(kPadraoReset));
  mJogadorAtual = ADVERSARIO_1;
}

// Greedy subtraction: each weight 2^(range-1-i) is taken when what remains still covers it. For
// valor 5 and range 4, the weights 8, 4, 2, 1 give 0101. For 20, every weight fits and the result
// is 1111.
void MsgComplementoVisaoCoordZaga::setInt(int valor, int range, int pos_inicio) {
  // The cap of 30 keeps the shift and getInt's result within int.
  if (range <= 0 || range > 30 || pos_inicio < 0 || pos_inicio + range > kNrBits) return;
  long long iRestante = valor;
  for (int i = 0; i < range; ++i) {
    long long iPeso = 1LL << (range - 1 - i);
    bool bBit = iRestante >= iPeso;
    if (bBit) iRestante -= iPeso;
    mMensagemBit[pos_inicio + i] = bBit;
  }
}

int MsgComplementoVisaoCoordZaga::getInt(int range, int pos_inicio) const {
  if (range <= 0 || range > 30 || pos_inicio < 0 || pos_inicio + range > kNrBits) return 0;
  int iValor = 0;
  // Reads the lowest index as the most significant bit, the inverse of setInt. An out-of-range
  // field returns 0, which cannot be told apart from a stored zero.
  for (int i = 0; i < range; ++i) iValor = (iValor << 1) | (mMensagemBit[pos_inicio + i] ? 1 : 0);
  return iValor;
}

// ---------------------------------------------------------------- encoding

bool MsgComplementoVisaoCoordZaga::setPosCoordenador(VecPosition pos) {
  if (!mBaseCoordenador.isInside(pos)) {
    // Only bit 1 is cleared; the coordinator cells keep whatever they held.
    mMensagemBit[mPosIsCoordenadorBase] = false;
    return false;
  }
  mMensagemBit[mPosIsCoordenadorBase] = true;
  // For example, x = -40.2 gives 12.3, which is cell 12, and y = 3.6 gives 19.6, which is cell 19.
  setInt(celula(pos.getX() + 52.5), mRangePosCoordenadorX, mPosLocalizacaoCoordenador);
  setInt(celula(pos.getY() + 16), mRangePosCoordenadorY,
         mPosLocalizacaoCoordenador + mRangePosCoordenadorX);
  return true;
}

bool MsgComplementoVisaoCoordZaga::setPosBola(VecPosition pos) {
  if (!mBaseJogadores.isInside(pos)) {
    setInt(mPosTabBolaNula, mRangePosBola, mPosInfoBola);
    setInt(mPosTabBolaNula, mRangePosBola, mPosInfoBola + mRangePosBola);
    return false;
  }
  // The far edges of the area fall into cell 63 (x from 10.5, y from 31): a ball in that corner
  // would read as the no-ball marker and be lost. It goes to the neighbouring y cell instead,
  // a metre off.
  int iX = std::min(celula(pos.getX() + 52.5), mPosTabBolaNula);
  int iY = std::min(celula(pos.getY() + 32), mPosTabBolaNula);
  if (iX == mPosTabBolaNula && iY == mPosTabBolaNula) iY = mPosTabBolaNula - 1;
  // For example, a ball at (0, 0) gives x cell 52 and y cell 32.
  setInt(iX, mRangePosBola, mPosInfoBola);
  setInt(iY, mRangePosBola, mPosInfoBola + mRangePosBola);
  return true;
}

bool MsgComplementoVisaoCoordZaga::addInfoJogador(VecPosition pos, int camisa, bool confiancaFull) {
  // The full check comes before the area check, so a third call warns even for a position outside
  // the area.
  if (mJogadorAtual == ADVERSARIO_FULL) {
    std::cout << "WARNING: Jogador não adicionado. Limite atingido. (ProtocoloComunicacao)"
              << std::endl;
    return false;
  }
  // The slot does not advance here, so the next call fills the same slot.
  if (!mBaseJogadores.isInside(pos)) return false;
  int iPos = posicaoAdversario(mJogadorAtual);
  setInt(camisa, mRangeNumeroJogador, iPos);
  // Half-metre cells: x = -10.3 gives 42.2 * 2 = 84.4, which is cell 84.
  setInt(celula((pos.getX() + 52.5) * 2), mRangePosAdversarios, iPos + mRangeNumeroJogador);
  setInt(celula((pos.getY() + 32) * 2), mRangePosAdversarios,
         iPos + mRangeNumeroJogador + mRangePosAdversarios);
  // This only ever clears the bit; only the reset pattern sets it, so one uncertain opponent marks
  // both.
  if (!confiancaFull) mMensagemBit[mPosInfoConfiancaAdvs] = false;
  // The slot goes from the first to the second, then to full.
  mJogadorAtual = mJogadorAtual == ADVERSARIO_1 ? ADVERSARIO_2 : ADVERSARIO_FULL;
  return true;
}

std::string MsgComplementoVisaoCoordZaga::getMensagemTraduzida() const {
  std::string texto;
  for (int s = 0; s < kNrSimbolos; ++s) texto += kTabelaSimbolosCZ[getInt(mBitsPorSimbolo, s * 6)];
  return texto;
}

// ---------------------------------------------------------------- decoding

bool MsgComplementoVisaoCoordZaga::setMensagem(const std::string& texto) {
  if (texto.size() != static_cast<std::size_t>(kNrSimbolos)) {
    std::cout << "WARNING: Tamanho de mensagem inválido. (ProtocoloComunicacao)" << std::endl;
    return false;
  }
  int iValores[kNrSimbolos];
  for (int s = 0; s < kNrSimbolos; ++s) {
    // strchr also finds the terminator when searching for '\0', which would give index 64, so a
    // null character is refused first.
    const char* pSimbolo = texto[s] != '\0' ? std::strchr(kTabelaSimbolosCZ, texto[s]) : nullptr;
    if (pSimbolo == nullptr) {
      std::cout << "WARNING: Símbolo inválido. (ProtocoloComunicacao)" << std::endl;
      return false;
    }
    iValores[s] = static_cast<int>(pSimbolo - kTabelaSimbolosCZ);
  }
  // Bits are written only after all ten symbols are checked, so a bad symbol leaves the message
  // untouched. mJogadorAtual is not changed.
  for (int s = 0; s < kNrSimbolos; ++s) setInt(iValores[s], mBitsPorSimbolo, s * mBitsPorSimbolo);
  return true;
}

VecPosition MsgComplementoVisaoCoordZaga::getPosCoordenador() const {
  int iX = getInt(mRangePosCoordenadorX, mPosLocalizacaoCoordenador);
  int iY = getInt(mRangePosCoordenadorY, mPosLocalizacaoCoordenador + mRangePosCoordenadorX);
  // Cell i covers [i - 52.5, i - 51.5), so its centre is i - 52. For example, cell 12 gives x =
  // -40.
  return VecPosition(iX - 52.0, iY - 15.5);
}

bool MsgComplementoVisaoCoordZaga::temBola() const {
  // Only 63 in both cells means no ball, which is why setPosBola moves the far-corner ball.
  return !(getInt(mRangePosBola, mPosInfoBola) == mPosTabBolaNula &&
           getInt(mRangePosBola, mPosInfoBola + mRangePosBola) == mPosTabBolaNula);
}

VecPosition MsgComplementoVisaoCoordZaga::getPosBola() const {
  int iX = getInt(mRangePosBola, mPosInfoBola);
  int iY = getInt(mRangePosBola, mPosInfoBola + mRangePosBola);
  // Does not check temBola; the no-ball marker reads as (11, 31.5).
  return VecPosition(iX - 52.0, iY - 31.5);
}

int MsgComplementoVisaoCoordZaga::posicaoAdversario(AdversarioT slot) const {
  // Any slot other than ADVERSARIO_2, ADVERSARIO_FULL included, maps to the first slot's bits.
  return slot == ADVERSARIO_2 ? mPosInfoAdversario2 : mPosInfoAdversario1;
}

int MsgComplementoVisaoCoordZaga::getCamisaAdversario(AdversarioT slot) const {
  if (slot != ADVERSARIO_1 && slot != ADVERSARIO_2) return kCamisaNenhuma;
  return getInt(mRangeNumeroJogador, posicaoAdversario(slot));
}

// Unlike getCamisaAdversario, this does not check the slot, so any other slot reads the first
// slot.
VecPosition MsgComplementoVisaoCoordZaga::getPosAdversario(AdversarioT slot) const {
  int iPos = posicaoAdversario(slot) + mRangeNumeroJogador;
  int iX = getInt(mRangePosAdversarios, iPos);
  int iY = getInt(mRangePosAdversarios, iPos + mRangePosAdversarios);
  // Half-metre centres: cell 84 gives 84 * 0.5 - 52.25 = -10.25.
  return VecPosition(iX * 0.5 - 52.25, iY * 0.5 - 31.75);
}

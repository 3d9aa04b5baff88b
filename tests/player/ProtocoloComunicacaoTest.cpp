// The team message codec: the reset text, the worked cells of each field, the slot limit, the
// checks on heard texts, and round trips of random messages through the ten-character text.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <random>
#include <string>

#include "player/ProtocoloComunicacao.h"

namespace {

using Msg = MsgComplementoVisaoCoordZaga;

// The text form of a message with the given bits, built independently of the encoder: symbol k
// is bits 6k..6k+5 with the lowest bit number most significant.
std::string textOfBits(const std::string& strBits59Down) {
  // Builds the text by hand so the encoder is checked against it. The string is written from bit
  // 59 down, so bit i sits at index 59 - i. Symbol s gathers bits 6s to 6s+5, and the first bit
  // read ends up most significant: if only bit 0 is set, symbol 0 has value 32.
  std::string text;
  for (int s = 0; s < 10; ++s) {
    int iValue = 0;
    for (int j = 0; j < 6; ++j) {
      int iBit = 6 * s + j;
      iValue = iValue * 2 + (strBits59Down[59 - iBit] == '1' ? 1 : 0);
    }
    // Each 6-bit value from 0 to 63 indexes the codec's own symbol table, so a table change moves
    // this text and the encoder's output together.
    text += kTabelaSimbolosCZ[iValue];
  }
  return text;
}

// gtest's internal capture holds everything f writes to stdout, which is where the codec prints
// its warnings.
std::string captureStdout(const std::function<void()>& f) {
  testing::internal::CaptureStdout();
  f();
  return testing::internal::GetCapturedStdout();
}

}  // namespace

TEST(ProtocoloComunicacao, ResetPatternIsTheEmptyMessage) {
  Msg msg;
  // textOfBits reads indexes 0 to 59, so the reset pattern must hold exactly one character per
  // bit.
  ASSERT_EQ(std::string(Msg::kPadraoReset).size(), 60u);
  std::string text = msg.getMensagemTraduzida();
  EXPECT_EQ(text, textOfBits(Msg::kPadraoReset));
  // The literal also pins the symbol table, which the textOfBits comparison alone cannot catch.
  EXPECT_EQ(text, "W1))3))3))");

  Msg heard;
  // A slot is filled first, so the decode must overwrite every field and not just keep a fresh
  // object's defaults.
  heard.addInfoJogador(VecPosition(0, 0), 5, false);  // dirty it first
  ASSERT_TRUE(heard.setMensagem(text));
  EXPECT_FALSE(heard.isCoordenadorNaBase());
  EXPECT_FALSE(heard.temBola());
  EXPECT_TRUE(heard.isConfiancaFullAdversarios());
  EXPECT_EQ(heard.getCamisaAdversario(ADVERSARIO_1), Msg::kCamisaNenhuma);
  EXPECT_EQ(heard.getCamisaAdversario(ADVERSARIO_2), Msg::kCamisaNenhuma);
}

TEST(ProtocoloComunicacao, BitFieldsSaturate) {
  Msg msg;
  struct Case {
    int iValue, iRange, iExpected;
  } cases[] = {{5, 4, 5},  {15, 4, 15}, {16, 4, 15},   {1000, 4, 15},
               {-1, 4, 0}, {0, 7, 0},   {127, 7, 127}, {128, 7, 127}};
  // Values above 2^range - 1 clamp to the top and negative values clamp to 0: 16 in 4 bits reads
  // back 15, and -1 reads back 0.
  for (const Case& c : cases) {
    msg.setInt(c.iValue, c.iRange, 24);
    EXPECT_EQ(msg.getInt(c.iRange, 24), c.iExpected) << c.iValue << " in " << c.iRange << " bits";
  }
  // Fields that do not fit the 60 bits are ignored rather than written past the end.
  std::string before = msg.getMensagemTraduzida();
  // A 6-bit field starting at bit 57 would reach bit 62, and a field starting at -2 begins before
  // bit 0. Both writes are dropped, and reading past the end gives 0.
  msg.setInt(63, 6, 57);
  msg.setInt(1, 4, -2);
  EXPECT_EQ(msg.getMensagemTraduzida(), before);
  EXPECT_EQ(msg.getInt(6, 57), 0);
}

TEST(ProtocoloComunicacao, WorkedCellsOfEachField) {
  Msg msg;
  // The coordinator at (-40.3, 5.8) lands in x cell 12 (4 bits from bit 2) and y cell 21 (5 bits
  // from bit 6), which decode to (-40, 5.5).
  EXPECT_TRUE(msg.setPosCoordenador(VecPosition(-40.3, 5.8)));
  EXPECT_EQ(msg.getInt(4, 2), 12);
  EXPECT_EQ(msg.getInt(5, 6), 21);
  // The shirt takes bits 24 to 27, and the 7-bit cells start at bits 28 and 35. Cells 84 and 70
  // decode to (-10.25, 3.25).
  EXPECT_TRUE(msg.addInfoJogador(VecPosition(-10.2, 3.3), 7, true));
  EXPECT_EQ(msg.getInt(4, 24), 7);
  EXPECT_EQ(msg.getInt(7, 28), 84);
  EXPECT_EQ(msg.getInt(7, 35), 70);
  // A refused ball leaves both 6-bit fields at 63, the no-ball value.
  EXPECT_FALSE(msg.setPosBola(VecPosition(20, 0)));  // beyond the players' area
  EXPECT_EQ(msg.getInt(6, 11), 63);
  EXPECT_EQ(msg.getInt(6, 17), 63);

  Msg heard;
  ASSERT_TRUE(heard.setMensagem(msg.getMensagemTraduzida()));
  EXPECT_TRUE(heard.isCoordenadorNaBase());
  EXPECT_EQ(heard.getPosCoordenador(), VecPosition(-40, 5.5));
  EXPECT_FALSE(heard.temBola());
  EXPECT_EQ(heard.getCamisaAdversario(ADVERSARIO_1), 7);
  EXPECT_EQ(heard.getPosAdversario(ADVERSARIO_1), VecPosition(-10.25, 3.25));
  EXPECT_EQ(heard.getCamisaAdversario(ADVERSARIO_2), Msg::kCamisaNenhuma);
}

TEST(ProtocoloComunicacao, ABallInsideTheAreaIsNeverReadAsNoBall) {
  // Cells 63 in both ball fields mean "no ball": the area's far corner (x from 10.5, y from 31)
  // falls into them and is sent one y cell lower instead.
  struct Row {
    VecPosition pos;
    bool bSent;
    int iCellX, iCellY;
  } rows[] = {
      {{11, 31.5}, true, 63, 62},    {{11.49, 31.99}, true, 63, 62}, {{10.5, 31}, true, 63, 62},
      {{11, 30.9}, true, 63, 62},    {{10.4, 31.5}, true, 62, 63},   {{-52.4, -31.9}, true, 0, 0},
      {{11.4, -31.9}, true, 63, 0},  {{-52.4, 31.9}, true, 0, 63},   {{20, 0}, false, 63, 63},
      {{11.5, 31.5}, false, 63, 63},
  };
  // When a position falls in cell 63 for both coordinates, it is sent with y in cell 62. A
  // tolerance of 1.6 covers that one-cell shift.
  for (const Row& r : rows) {
    Msg msg;
    EXPECT_EQ(msg.setPosBola(r.pos), r.bSent) << r.pos;
    EXPECT_EQ(msg.getInt(6, 11), r.iCellX) << r.pos;
    EXPECT_EQ(msg.getInt(6, 17), r.iCellY) << r.pos;
    Msg heard;
    ASSERT_TRUE(heard.setMensagem(msg.getMensagemTraduzida()));
    EXPECT_EQ(heard.temBola(), r.bSent) << r.pos;
    if (r.bSent) {
      EXPECT_LE(heard.getPosBola().getDistanceTo(r.pos), 1.6) << r.pos;
    }
  }
}

TEST(ProtocoloComunicacao, CoordinatorOutsideItsBaseIsNotSent) {
  Msg msg;
  msg.setPosCoordenador(VecPosition(-40.3, 5.8));
  // A coordinator outside the base is refused, and it also clears the base flag that the earlier
  // call set.
  EXPECT_FALSE(msg.setPosCoordenador(VecPosition(-30, 0)));
  EXPECT_FALSE(msg.isCoordenadorNaBase());
}

TEST(ProtocoloComunicacao, ThirdOpponentIsRefusedWithAWarning) {
  Msg msg;
  ASSERT_TRUE(msg.addInfoJogador(VecPosition(-20, 1), 3, true));
  // A player whose shirt is unknown still takes one of the two slots.
  ASSERT_TRUE(msg.addInfoJogador(VecPosition(-21, 2), Msg::kCamisaDesconhecida, true));
  std::string before = msg.getMensagemTraduzida();
  bool bAdded = true;
  std::string out =
      captureStdout([&] { bAdded = msg.addInfoJogador(VecPosition(-22, 3), 9, false); });
  // The third player is refused with a warning on stdout, and the text is left unchanged.
  EXPECT_FALSE(bAdded);
  EXPECT_EQ(out, "WARNING: Jogador não adicionado. Limite atingido. (ProtocoloComunicacao)\n");
  EXPECT_EQ(msg.getMensagemTraduzida(), before);
}

TEST(ProtocoloComunicacao, OpponentOutsideTheAreaTakesNoSlot) {
  Msg msg;
  // A player outside the area returns false, takes no slot and leaves the confidence flag full.
  // The next player is reported as not full, which clears the flag.
  EXPECT_FALSE(msg.addInfoJogador(VecPosition(30, 0), 4, false));
  EXPECT_TRUE(msg.isConfiancaFullAdversarios());
  EXPECT_TRUE(msg.addInfoJogador(VecPosition(-30, 0), 4, false));
  EXPECT_FALSE(msg.isConfiancaFullAdversarios());
  EXPECT_EQ(msg.getCamisaAdversario(ADVERSARIO_1), 4);
  EXPECT_EQ(msg.getCamisaAdversario(ADVERSARIO_2), Msg::kCamisaNenhuma);
}

TEST(ProtocoloComunicacao, DamagedTextsAreRefusedWhole) {
  struct Case {
    std::string text;
    const char* strWarning;
  } cases[] = {
      {"W1))3))3)", "WARNING: Tamanho de mensagem inválido. (ProtocoloComunicacao)\n"},
      {"W1))3))3)))", "WARNING: Tamanho de mensagem inválido. (ProtocoloComunicacao)\n"},
      {"", "WARNING: Tamanho de mensagem inválido. (ProtocoloComunicacao)\n"},
      {"W1))3))3) ", "WARNING: Símbolo inválido. (ProtocoloComunicacao)\n"},
      {std::string("W1))3))3)\0", 10), "WARNING: Símbolo inválido. (ProtocoloComunicacao)\n"},
      {"W1))3))3)\"", "WARNING: Símbolo inválido. (ProtocoloComunicacao)\n"},
  };
  Msg reference;
  reference.setPosCoordenador(VecPosition(-40.3, 5.8));
  // Each case starts from a copy of a message that already holds data. A refused text must leave
  // that data in place, so a failed decode changes nothing.
  for (const Case& c : cases) {
    Msg msg = reference;
    bool bTaken = true;
    std::string out = captureStdout([&] { bTaken = msg.setMensagem(c.text); });
    EXPECT_FALSE(bTaken) << c.text;
    EXPECT_EQ(out, c.strWarning) << c.text;
    EXPECT_EQ(msg.getMensagemTraduzida(), reference.getMensagemTraduzida()) << c.text;
  }
  // Confirms that the first literal is one character short, not ten.
  EXPECT_EQ(cases[0].text.size(), 9u);
}

TEST(ProtocoloComunicacao, RandomMessagesSurviveTheText) {
  // The fixed seed makes every run draw the same 500 messages.
  std::mt19937 rng(12);
  // Every range stays 0.1 inside its edges, so each draw is accepted. The coordinator is drawn
  // inside its base, and the ball and opponents inside the players' area.
  std::uniform_real_distribution<double> coordX(-52.4, -36.6), coordY(-15.9, 15.9);
  std::uniform_real_distribution<double> fieldX(-52.4, 11.4), fieldY(-31.9, 31.9);
  std::uniform_int_distribution<int> shirt(1, 12), coin(0, 1);
  for (int iRun = 0; iRun < 500; ++iRun) {
    Msg msg;
    VecPosition posCoord(coordX(rng), coordY(rng)), posBall(fieldX(rng), fieldY(rng));
    VecPosition posOpp[2] = {{fieldX(rng), fieldY(rng)}, {fieldX(rng), fieldY(rng)}};
    int iShirt[2] = {shirt(rng), shirt(rng)};
    bool bFull[2] = {coin(rng) == 1, coin(rng) == 1};
    msg.setPosCoordenador(posCoord);
    msg.setPosBola(posBall);
    msg.addInfoJogador(posOpp[0], iShirt[0], bFull[0]);
    msg.addInfoJogador(posOpp[1], iShirt[1], bFull[1]);

    std::string text = msg.getMensagemTraduzida();
    ASSERT_EQ(text.size(), 10u);
    Msg heard;
    ASSERT_TRUE(heard.setMensagem(text)) << text;
    // Encoding the decoded message gives the same text back, so decoding loses nothing that
    // encoding keeps.
    EXPECT_EQ(heard.getMensagemTraduzida(), text);
    EXPECT_TRUE(heard.isCoordenadorNaBase());
    EXPECT_TRUE(heard.temBola());
    // Every decoded position is the centre of the cell the true one lies in.
    EXPECT_LE(std::fabs(heard.getPosCoordenador().getX() - posCoord.getX()), 0.5 + 1e-9);
    EXPECT_LE(std::fabs(heard.getPosCoordenador().getY() - posCoord.getY()), 0.5 + 1e-9);
    EXPECT_LE(std::fabs(heard.getPosBola().getX() - posBall.getX()), 0.5 + 1e-9);
    EXPECT_LE(std::fabs(heard.getPosBola().getY() - posBall.getY()), 0.5 + 1e-9);
    const AdversarioT slots[2] = {ADVERSARIO_1, ADVERSARIO_2};
    for (int k = 0; k < 2; ++k) {
      EXPECT_EQ(heard.getCamisaAdversario(slots[k]), iShirt[k]);
      // Opponent cells are half as wide as ball cells, so the error limit is 0.25 rather than 0.5.
      EXPECT_LE(std::fabs(heard.getPosAdversario(slots[k]).getX() - posOpp[k].getX()), 0.25 + 1e-9);
      EXPECT_LE(std::fabs(heard.getPosAdversario(slots[k]).getY() - posOpp[k].getY()), 0.25 + 1e-9);
    }
    // The flag decodes as full only when both added players were full.
    EXPECT_EQ(heard.isConfiancaFullAdversarios(), bFull[0] && bFull[1]);
    EXPECT_EQ(heard.getInt(1, 0), 1);  // the marker
  }
}

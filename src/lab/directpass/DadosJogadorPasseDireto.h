#pragma once

// Where an opponent of a direct-pass sample is to stand, in three coarse classes.

// How far: along the pass (from the kicker's spot to the target), or off the pass line.
enum LinhaPasse {
  lpLONGE = 0,    // far
  lpMEDIO = 1,    // medium
  lpPROXIMO = 2,  // near
};

// Which side of the pass line, looking from the kicker towards the target.
enum LadoPasse {
  lapDIREITA = 0,
  lapESQUERDA = 1,
  lapALEATORIO = 2,  // placed like lapDIREITA
};

class DadosJogadorPasseDireto {
 public:
  DadosJogadorPasseDireto(LinhaPasse h, LinhaPasse v, LadoPasse lado)
      : mLinhaPasseH(h), mLinhaPasseV(v), mLadoPasse(lado) {}

  LinhaPasse getLinhaPasseHorizontal() const { return mLinhaPasseH; }
  LinhaPasse getLinhaPasseVertical() const { return mLinhaPasseV; }
  LadoPasse getLadoPasse() const { return mLadoPasse; }

 private:
  LinhaPasse mLinhaPasseH;  // how far along the pass
  LinhaPasse mLinhaPasseV;  // how far from the pass line
  LadoPasse mLadoPasse;
};

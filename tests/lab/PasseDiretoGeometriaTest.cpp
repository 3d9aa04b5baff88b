#include <vector>

#include "lab/PassTestSupport.h"
#include "lab/directpass/PasseDiretoGeometria.h"
#include "worldmodel/WorldUpdate.h"

namespace {

// The series' pass: from (10, 0) to (28, 0), 18 m along +x.
const VecPosition kInicio(10, 0);
const VecPosition kFim(28, 0);

class PasseDiretoGeometriaTest : public LabWorldTest {
 protected:
  PasseDiretoGeometria geo{kInicio, kFim};
};

TEST_F(PasseDiretoGeometriaTest, BallStartsHalfAMetreAlongThePass) {
  EXPECT_NEAR(geo.getBolaInicio().getX(), 10.5, 1e-9);
  EXPECT_NEAR(geo.getBolaInicio().getY(), 0, 1e-9);
  PasseDiretoGeometria diagonal(VecPosition(0, 0), VecPosition(-3, 4));
  EXPECT_NEAR(diagonal.getBolaInicio().getX(), -0.3, 1e-9);
  EXPECT_NEAR(diagonal.getBolaInicio().getY(), 0.4, 1e-9);
  EXPECT_NEAR(diagonal.getComprimento(), 5, 1e-9);
}

// The nine placements of the series, in its order A to I, placed to the right (+y) of the
// pass, with what the interception model expects of each.
struct Placement {
  char letter;
  LinhaPasse h;
  LinhaPasse v;
  VecPosition point;
  double model;
};
const Placement kPlacements[] = {
    {'A', lpPROXIMO, lpPROXIMO, VecPosition(14.5, 0), 0.161827},
    {'B', lpPROXIMO, lpMEDIO, VecPosition(14.5, 0.96661), 0.256045},
    {'C', lpPROXIMO, lpLONGE, VecPosition(14.5, 1.93323), 0.695076},
    {'D', lpMEDIO, lpPROXIMO, VecPosition(23.5, 0), 0.042014},
    {'E', lpMEDIO, lpMEDIO, VecPosition(23.5, 2.19695), 0.285132},
    {'F', lpMEDIO, lpLONGE, VecPosition(23.5, 4.39391), 0.549478},
    {'G', lpLONGE, lpPROXIMO, VecPosition(28, 0), 0},
    {'H', lpLONGE, lpMEDIO, VecPosition(30.07156, 2.07156), 0.559335},
    {'I', lpLONGE, lpLONGE, VecPosition(32.14312, 4.14312), 0.793393},
};

TEST_F(PasseDiretoGeometriaTest, OpponentPointsAndModelOfTheNinePlacements) {
  for (const Placement& pl : kPlacements) {
    for (LadoPasse lado : {lapDIREITA, lapESQUERDA, lapALEATORIO}) {
      const double s = lado == lapESQUERDA ? -1 : 1;
      std::vector<VecPosition> pts =
          geo.calcularPosicoesAdversarios(wm, {DadosJogadorPasseDireto(pl.h, pl.v, lado)});
      ASSERT_EQ(pts.size(), 1u);
      EXPECT_NEAR(pts[0].getX(), pl.point.getX(), 1e-4) << pl.letter << " side " << lado;
      EXPECT_NEAR(pts[0].getY(), s * pl.point.getY(), 1e-4) << pl.letter << " side " << lado;
      // The pass runs along the x axis: both sides are alike for the model.
      EXPECT_NEAR(geo.calcularProbabilidadeSucesso(wm, pts), pl.model, 1e-5) << pl.letter;
    }
  }
}

TEST_F(PasseDiretoGeometriaTest, RadiiOfTheSeriesGeometry) {
  // The far, medium and near radii, read back through the square (near) placements.
  const std::vector<DadosJogadorPasseDireto> dados = {
      DadosJogadorPasseDireto(lpMEDIO, lpLONGE, lapDIREITA),
      DadosJogadorPasseDireto(lpPROXIMO, lpLONGE, lapDIREITA),
      DadosJogadorPasseDireto(lpLONGE, lpLONGE, lapDIREITA)};
  std::vector<VecPosition> pts = geo.calcularPosicoesAdversarios(wm, dados);
  ASSERT_EQ(pts.size(), 3u);  // one point per entry, in order
  EXPECT_NEAR(pts[0].getY(), 4.394, 1e-3);
  EXPECT_NEAR(pts[1].getY(), 1.933, 1e-3);
  EXPECT_NEAR(pts[2].getDistanceTo(kFim), 5.859, 1e-3);
  EXPECT_TRUE(geo.calcularPosicoesAdversarios(wm, {}).empty());
}

TEST_F(PasseDiretoGeometriaTest, PointsFollowAPassInAnyDirection) {
  // Pass towards +y: right of it is -x.
  PasseDiretoGeometria norte(VecPosition(0, 0), VecPosition(0, 20));
  std::vector<VecPosition> pts =
      norte.calcularPontosAdversarios({DadosJogadorPasseDireto(lpMEDIO, lpLONGE, lapDIREITA),
                                       DadosJogadorPasseDireto(lpMEDIO, lpLONGE, lapESQUERDA),
                                       DadosJogadorPasseDireto(lpLONGE, lpMEDIO, lapDIREITA)},
                                      4, 2, 1);
  EXPECT_NEAR(pts[0].getX(), -2, 1e-9);
  EXPECT_NEAR(pts[0].getY(), 15, 1e-9);
  EXPECT_NEAR(pts[1].getX(), 2, 1e-9);
  EXPECT_NEAR(pts[1].getY(), 15, 1e-9);
  EXPECT_NEAR(pts[2].getX(), -1.41421, 1e-5);  // 45 degrees forward, half of radius 4
  EXPECT_NEAR(pts[2].getY(), 21.41421, 1e-5);
}

TEST_F(PasseDiretoGeometriaTest, ModelIsOneWithNobodyNearAndZeroWithSomebodyOnThePath) {
  EXPECT_EQ(geo.calcularProbabilidadeSucesso(wm, {}), 1);
  EXPECT_EQ(geo.calcularProbabilidadeSucesso(wm, {VecPosition(20, 30), VecPosition(0, -20)}), 1);
  // Within 0.7 of the ball's place after one cycle (13.2, 0).
  EXPECT_EQ(geo.calcularProbabilidadeSucesso(wm, {VecPosition(13.2, 0.5)}), 0);
  // Right on the ball's start: no division trouble, the chance is simply gone.
  EXPECT_EQ(geo.calcularProbabilidadeSucesso(wm, {geo.getBolaInicio()}), 0);
  // Two opponents multiply their cuts.
  const VecPosition a(14.5, 0), i(32.14312, 4.14312);
  EXPECT_NEAR(geo.calcularProbabilidadeSucesso(wm, {a, i}),
              geo.calcularProbabilidadeSucesso(wm, {a}) * geo.calcularProbabilidadeSucesso(wm, {i}),
              1e-12);
}

TEST_F(PasseDiretoGeometriaTest, ClearingPushesBystandersSquareToThePass) {
  // The default type kicks without noise: 1.05 * 9.145 + 2.185 (9.145 cycles for 18 m at 2.5).
  EXPECT_NEAR(geo.calcularRaioLimpeza(wm, OBJECT_TEAMMATE_2), 11.7875, 1e-3);
  // A kicker of a type with kick_rand 0.1 widens it: (0.1 + 1.05) * 9.145 + 2.185.
  worldupdate::processNewHeteroPlayer(wm, 3, 1.05, 45, 0.4, 5, 0.006, 0.3, 0.7, 0.1, 0, 1, 0.6);
  worldupdate::setHeteroPlayerType(wm, OBJECT_TEAMMATE_2, 3);
  wm.refreshView();
  const double R = geo.calcularRaioLimpeza(wm, OBJECT_TEAMMATE_2);
  EXPECT_NEAR(R, 12.702, 1e-3);
  EXPECT_NEAR(geo.calcularRaioLimpeza(wm, OBJECT_TEAMMATE_3), 11.7875, 1e-3);

  struct Case {
    VecPosition player;
    VecPosition sentTo;
  };
  const Case cases[] = {
      // Exactly on the line: to the +90 side, 5 m plus the share of R by how far along.
      {VecPosition(19, 0), VecPosition(19, 5 + 0.5 * R)},
      {VecPosition(10, 0), VecPosition(10, 5)},
      // Off the line: straight away from it, on its own side.
      {VecPosition(19, -2), VecPosition(19, -(5 + 0.5 * R))},
      {VecPosition(14.5, 1), VecPosition(14.5, 5 + 0.25 * R)},
      // Beyond the target: measured back from it.
      {VecPosition(30, 3), VecPosition(30, 5 + 16.0 / 18 * R)},
      // Inside the 7.5 m circle around the kicker's spot only (outside the wedge and the
      // target's circle): 5 m from the line, which is closer to the kicker's spot than it
      // stood (7 m), still inside that circle. The rule is kept as it is.
      {VecPosition(10, 7), VecPosition(10, 5)},
      {VecPosition(12, -6), VecPosition(12, -(5 + 2.0 / 18 * R))},
      // Behind the kicker's spot: its distance behind counts as if along the pass.
      {VecPosition(4, -3), VecPosition(4, -(5 + 6.0 / 18 * R))},
  };
  for (const Case& c : cases) {
    VecPosition to = geo.calcularPontoAfastado(c.player, R);
    EXPECT_NEAR(to.getX(), c.sentTo.getX(), 1e-9) << c.player.str();
    EXPECT_NEAR(to.getY(), c.sentTo.getY(), 1e-9) << c.player.str();
  }
}

}  // namespace

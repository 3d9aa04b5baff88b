// The direct-pass geometry is stated twice: the laboratory computes it (PasseDiretoGeometria,
// from the world model's ball motion) for the series it builds, and the report program, which
// may include nothing of ours, draws it from constants of its own (PassPlacements). They must
// tell the same story: the kicker's spot, the target, the nine opponent points A to I on
// either side of the pass, and the three radii.

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "LabTestSupport.h"
#include "lab/StaticExperimentReader.h"
#include "lab/directpass/PasseDiretoExperimento.h"
#include "labreport/PassPlacements.h"
#include "worldmodel/Formations.h"

namespace {

// The report's points carry three decimals of the radii.
constexpr double kTolerance = 1e-3;

void expectSamePoint(const FieldPoint& report, const VecPosition& lab, const char* what) {
  EXPECT_NEAR(report.x, lab.getX(), kTolerance) << what;
  EXPECT_NEAR(report.y, lab.getY(), kTolerance) << what;
}

TEST(PassGeometryAgreement, TheReportDrawsTheSeriesTheLaboratoryBuilds) {
  labtest::LabWorld world;
  Formations formations{nullptr, FT_INITIAL, 0};
  StaticExperimentReader reader;
  reader.RegisterFunction(experimento_passe_direto);
  reader.Configure(&world.wm, &world.act, formations);

  const std::array<OpponentPlacement, 9> placements = nominalPlacements();
  for (const OpponentPlacement& placement : placements) {
    SCOPED_TRACE(std::string("position ") + placement.cLetter);
    ASSERT_TRUE(static_cast<bool>(reader));
    std::unique_ptr<IExperiment> experiment = reader.Read();
    auto* series = dynamic_cast<PasseDiretoExperimento*>(experiment.get());
    ASSERT_NE(nullptr, series);
    EXPECT_EQ(placement.cLetter, positionLetter(series->getName()));

    const PasseDiretoSample sample = series->getPrototype();
    expectSamePoint(KICKER_SPOT, sample.Cobrador(), "kicker's spot");
    expectSamePoint(PASS_TARGET, sample.Recebedor(), "target");
    ASSERT_EQ(1u, sample.getDadosAdversarios().size());
    const DadosJogadorPasseDireto& dados = sample.getDadosAdversarios()[0];
    const PasseDiretoGeometria geometria(sample.Cobrador(), sample.Recebedor());
    auto onSide = [&](LadoPasse lado) {
      DadosJogadorPasseDireto sided(dados.getLinhaPasseHorizontal(), dados.getLinhaPasseVertical(),
                                    lado);
      return geometria.calcularPosicoesAdversarios(world.wm, {sided})[0];
    };
    expectSamePoint(placement.point, onSide(lapDIREITA), "the right of the pass");
    expectSamePoint(mirroredAcrossPass(placement.point), onSide(lapESQUERDA),
                    "the left of the pass");
  }
  EXPECT_FALSE(static_cast<bool>(reader)) << "nine experiments, A to I";

  // The radii, read back from the laboratory's square placements (C, F) and the far one (I).
  PasseDiretoGeometria geometria(VecPosition(KICKER_SPOT.x, KICKER_SPOT.y),
                                 VecPosition(PASS_TARGET.x, PASS_TARGET.y));
  const std::vector<VecPosition> points = geometria.calcularPosicoesAdversarios(
      world.wm, {DadosJogadorPasseDireto(lpPROXIMO, lpLONGE, lapDIREITA),
                 DadosJogadorPasseDireto(lpMEDIO, lpLONGE, lapDIREITA),
                 DadosJogadorPasseDireto(lpLONGE, lpLONGE, lapDIREITA)});
  ASSERT_EQ(3u, points.size());
  EXPECT_NEAR(RADIUS_NEAR, points[0].getY(), kTolerance);
  EXPECT_NEAR(RADIUS_MEDIUM, points[1].getY(), kTolerance);
  EXPECT_NEAR(RADIUS_FAR, points[2].getDistanceTo(geometria.getFim()), kTolerance);
}

}  // namespace

/*
 * Checks the nine direct-pass experiments that experimento_passe_direto builds: their names,
 * sample counts and prototype placements, how many random draws building them takes, and the
 * progress line each prints as samples finish. Each test builds the series through a fresh
 * StaticExperimentReader and inspects the prototypes through asPass. The left or right side of
 * each opponent comes from one draw of the seeded program generator, so tests that compare sides
 * seed it before building.
 */
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "lab/ExperimentRegistration.h"
#include "lab/PassTestSupport.h"
#include "lab/StaticExperimentReader.h"
#include "lab/directpass/PasseDiretoExperimento.h"
#include "runtime/RandomSequence.h"
#include "worldmodel/Formations.h"

namespace {

class PasseDiretoSeriesTest : public LabWorldTest {
 protected:
  PasseDiretoSeriesTest() {
    wm.setTeamName("Vorlaxa");
    wm.setOpponentTeamName("Other");
  }

  // The series as the registry holds it, in build order.
  std::vector<std::unique_ptr<IExperiment>> build() {
    StaticExperimentReader reader;
    // The builder gets the fixture's world model, a null action handler and the fixture's
    // formations; the loop then takes experiments in the order the builder added them, until the
    // reader tests false.
    experimento_passe_direto(reader, &wm, nullptr, formations);
    std::vector<std::unique_ptr<IExperiment>> series;
    while (reader) series.push_back(reader.Read());
    return series;
  }
  // A dynamic_cast on a reference throws std::bad_cast when the experiment is of another type, so
  // a wrong type fails the test instead of passing silently.
  static const PasseDiretoExperimento& asPass(const std::unique_ptr<IExperiment>& e) {
    return dynamic_cast<const PasseDiretoExperimento&>(*e);
  }

  // Used as both the own and the opponent formations of every prototype, which the first test
  // checks by address.
  Formations formations{nullptr, FT_INITIAL, 0};
};

TEST_F(PasseDiretoSeriesTest, NinePlacementsInOrderWithSidesFromNineDraws) {
  // The ten values for seed 1234 are recorded before reseeding. If the first draw after build
  // equals the tenth value, build used draws 0 to 8, one per experiment.
  programRandom().seed(1234);
  std::vector<int> draws;
  for (int i = 0; i < 10; ++i) draws.push_back(programRandom().next());

  programRandom().seed(1234);
  std::vector<std::unique_ptr<IExperiment>> series = build();
  EXPECT_EQ(programRandom().next(), draws[9]);  // exactly nine draws

  // Position k uses linhas[k / 3] horizontally and linhas[k % 3] vertically, so k = 5 (letter F)
  // gives lpMEDIO horizontally and lpLONGE vertically.
  const LinhaPasse linhas[] = {lpPROXIMO, lpMEDIO, lpLONGE};
  ASSERT_EQ(series.size(), 9u);
  for (int k = 0; k < 9; ++k) {
    const std::string letter(1, static_cast<char>('A' + k));
    EXPECT_EQ(series[k]->getName(), "PD medio com 1 adversário do Other na POS: " + letter);
    EXPECT_EQ(series[k]->getNrSamples(), 1000);

    PasseDiretoSample proto = asPass(series[k]).getPrototype();
    ASSERT_EQ(proto.getDadosAdversarios().size(), 1u);
    const DadosJogadorPasseDireto& d = proto.getDadosAdversarios()[0];
    EXPECT_EQ(d.getLinhaPasseHorizontal(), linhas[k / 3]) << letter;
    EXPECT_EQ(d.getLinhaPasseVertical(), linhas[k % 3]) << letter;
    // An odd draw at the experiment's own index puts the opponent on the left, and an even draw
    // puts it on the right.
    EXPECT_EQ(d.getLadoPasse(), (draws[k] & 1) ? lapESQUERDA : lapDIREITA) << letter;
    EXPECT_EQ(proto.Cobrador().getX(), 10);
    EXPECT_EQ(proto.Recebedor().getX(), 28);
    EXPECT_EQ(proto.getOwnFormations(), &formations);
    EXPECT_EQ(proto.getOppFormations(), &formations);
    EXPECT_EQ(proto.getWorldModel(), nullptr);
    EXPECT_EQ(asPass(series[k]).getErrorThreshold(), 1.0);
  }
}

TEST_F(PasseDiretoSeriesTest, BothSidesOccurOverSeeds) {
  // Left and right follow the generator: some seed gives each experiment each side.
  std::vector<bool> left(9, false), right(9, false);
  // Across seeds 1 to 40, every position must meet both an odd and an even draw, and the two
  // counts below require all nine to have both.
  for (unsigned seed = 1; seed <= 40; ++seed) {
    programRandom().seed(seed);
    std::vector<std::unique_ptr<IExperiment>> series = build();
    for (int k = 0; k < 9; ++k) {
      LadoPasse lado = asPass(series[k]).getPrototype().getDadosAdversarios()[0].getLadoPasse();
      (lado == lapESQUERDA ? left : right)[k] = true;
    }
  }
  EXPECT_EQ(std::count(left.begin(), left.end(), true), 9);
  EXPECT_EQ(std::count(right.begin(), right.end(), true), 9);
}

TEST_F(PasseDiretoSeriesTest, TheSeriesIsTheRegisteredSet) {
  const std::vector<ExperimentBuilder>& builders = registeredExperimentBuilders();
  EXPECT_EQ(builders, std::vector<ExperimentBuilder>{&experimento_passe_direto});
}

// Quiet runs print one line per finished sample, against the experiment's current total.
TEST_F(PasseDiretoSeriesTest, ProgressLinePerFinishedSampleWhenQuiet) {
  // Two decimals are kept with rounding, so 0.7149 prints as 0.71 and whole numbers print as 1.00
  // or 0.00.
  EXPECT_EQ(formatarProgressoPasse('E', 37, 1000, 0.62, 0.7149),
            "E 37/1000 correct 0.62 model 0.71");
  EXPECT_EQ(formatarProgressoPasse('A', 1, 5, 1, 0), "A 1/5 correct 1.00 model 0.00");

  std::vector<std::unique_ptr<IExperiment>> series = build();
  series[4]->setNrSamples(3);  // what the coach's -n does after the series is built
  PasseDiretoSample proto = asPass(series[4]).getPrototype();
  ASSERT_NE(proto.getProgresso(), nullptr);
  // Every sample of one experiment shares the prototype's record.
  PasseDiretoSample first = proto, second = proto, other = asPass(series[5]).getPrototype();
  TestDetails td;
  SampleResult r1, r2, r3;

  setLabDiagnosticsQuiet(true);
  // first and second are copies of one prototype, so they advance one shared record to 1/3 and
  // then 2/3. The total reflects the setNrSamples call made after build. Position F keeps a record
  // of its own, starting at 1 of 1000.
  EXPECT_EQ(capturedStdout([&] { first.Finaliza(td, r1); }), "E 1/3 correct 0.00 model 0.00\n");
  EXPECT_EQ(capturedStdout([&] { second.Finaliza(td, r2); }), "E 2/3 correct 0.00 model 0.00\n");
  EXPECT_EQ(capturedStdout([&] { other.Finaliza(td, r3); }), "F 1/1000 correct 0.00 model 0.00\n");
  // The count is two, not three, because the sample of position F counted on its own record.
  EXPECT_EQ(proto.getProgresso()->getFinalizadas(), 2);

  // With the commentary on, the line is not printed (the sample is still counted).
  setLabDiagnosticsQuiet(false);
  EXPECT_EQ(capturedStdout([&] { PasseDiretoSample(proto).Finaliza(td, r1); }), "");
  EXPECT_EQ(proto.getProgresso()->getFinalizadas(), 3);
}

}  // namespace

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "CoachTestSupport.h"
#include "runtime/ProvenanceLog.h"
#include "stats/AnalisadorEstatistico.h"
#include "support/TextFiles.h"

namespace {

using coachtest::CoachWorld;

// The statistics' settings as the live coach takes them from its world model.
StatsSettings liveSettings(const CoachWorld& world) {
  return AnalisadorEstatistico::settingsOf(world.wm.getView(), world.wm.getQueryContext());
}

// A statistician fed views of a match, cycle by cycle, as the main loop feeds it.
class AnalisadorTest : public ::testing::Test {
 protected:
  // A view of cycle c: the ball at `ball` moving with `vel`, the players listed near it, every
  // other player far from it; then one pass of the statistics.
  void cycle(int c, VecPosition ball, VecPosition vel = VecPosition(0, 0),
             const std::map<ObjectT, VecPosition>& near = {}) {
    world.view(c, ball, vel, near);
    stats.analisarCiclo(world.wm.getView(), liveSettings(world), world.wm.getServerSettings());
  }

  CoachWorld world;
  AnalisadorEstatistico stats;
};

struct ZoneCase {
  SideT side;
  PlayModeT pm;
  double x;  // the ball's x as the server gives it
  bool bPlayOn;
  GrandesZonasT zone;
};

class AnalisadorZoneTest : public AnalisadorTest, public ::testing::WithParamInterface<ZoneCase> {};

TEST_P(AnalisadorZoneTest, CountsTheBallInItsZoneSeenFromTheOwnSide) {
  const ZoneCase& z = GetParam();
  world.setSide(z.side);
  world.setPlayMode(z.pm);
  cycle(1, VecPosition(z.x, 3));
  for (int zone = 0; zone < ZONA_MAX; ++zone) {
    GrandesZonasT g = static_cast<GrandesZonasT>(zone);
    int iExpected = zone == z.zone ? 1 : 0;
    EXPECT_EQ(stats.getContadorLocalizacaoEmJogo(g), z.bPlayOn ? iExpected : 0) << zone;
    EXPECT_EQ(stats.getContadorLocalizacaoParada(g), z.bPlayOn ? 0 : iExpected) << zone;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Zones, AnalisadorZoneTest,
    ::testing::Values(ZoneCase{SIDE_LEFT, PM_PLAY_ON, -30, true, ZONA_DEFESA},
                      ZoneCase{SIDE_RIGHT, PM_PLAY_ON, 30, true, ZONA_DEFESA},
                      ZoneCase{SIDE_RIGHT, PM_PLAY_ON, -30, true, ZONA_ATAQUE},
                      ZoneCase{SIDE_LEFT, PM_PLAY_ON, 20, true, ZONA_CENTRAL},
                      ZoneCase{SIDE_LEFT, PM_PLAY_ON, -20, true, ZONA_CENTRAL},
                      ZoneCase{SIDE_LEFT, PM_PLAY_ON, 20.0001, true, ZONA_ATAQUE},
                      ZoneCase{SIDE_LEFT, PM_PLAY_ON, -20.0001, true, ZONA_DEFESA},
                      ZoneCase{SIDE_LEFT, PM_KICK_IN_LEFT, 25, false, ZONA_ATAQUE},
                      ZoneCase{SIDE_RIGHT, PM_BEFORE_KICK_OFF, 0, false, ZONA_CENTRAL}));

TEST_F(AnalisadorTest, CountsEachCycleOfTheMatchOnce) {
  world.setPlayMode(PM_PLAY_ON);
  cycle(0, VecPosition(0, 0));  // before the match
  EXPECT_EQ(stats.getCiclosTotais(), 0);
  cycle(1, VecPosition(0, 0));
  stats.analisarCiclo(world.wm.getView(), liveSettings(world),
                      world.wm.getServerSettings());  // a second pass in the same cycle
  cycle(2, VecPosition(0, 0));
  EXPECT_EQ(stats.getCiclosTotais(), 2);
  cycle(6000, VecPosition(0, 0));
  cycle(6001, VecPosition(0, 0));  // extra time is not counted
  EXPECT_EQ(stats.getCiclosTotais(), 3);
  EXPECT_EQ(stats.getUltimoCicloAnalisado(), 6000);
}

TEST_F(AnalisadorTest, PossessionGoesToTheSideThatCouldKickWhenTheBallLeavesItsPath) {
  world.setPlayMode(PM_PLAY_ON);
  // Cycle 1: a teammate next to a ball at rest; nobody has had the ball yet.
  cycle(1, VecPosition(0, 0), VecPosition(0, 0), {{OBJECT_TEAMMATE_9, VecPosition(0.5, 0)}});
  EXPECT_EQ(stats.getPosseAtual(), TIME_NTR_NEUTRO);
  // Cycle 2: the ball has been kicked away: ours from this cycle on, this cycle counted.
  cycle(2, VecPosition(2, 0), VecPosition(1.5, 0));
  EXPECT_EQ(stats.getPosseAtual(), TIME_NTR_NOSSO);
  EXPECT_EQ(stats.getContadorPosse(TIME_NTR_NOSSO), 1);
  EXPECT_EQ(stats.getContadorPosse(TIME_NTR_NEUTRO), 1);
  // Rolling on where it was expected to go, and through stopped play: still ours.
  cycle(3, VecPosition(3.41, 0), VecPosition(1.41, 0));
  world.setPlayMode(PM_KICK_IN_RIGHT);
  cycle(4, VecPosition(3.41, 0));
  EXPECT_EQ(stats.getPosseAtual(), TIME_NTR_NOSSO);
  EXPECT_EQ(stats.getContadorPosse(TIME_NTR_NOSSO), 2);  // stopped play is not counted
}

TEST_F(AnalisadorTest, APlayerNearABallThatRollsOnAsExpectedTakesNothing) {
  world.setPlayMode(PM_PLAY_ON);
  cycle(1, VecPosition(0, 0), VecPosition(1, 0), {{OBJECT_OPPONENT_4, VecPosition(0, 0.5)}});
  cycle(2, VecPosition(1.02, 0), VecPosition(0.94, 0));  // within 5 % of the speed
  EXPECT_EQ(stats.getPosseAtual(), TIME_NTR_NEUTRO);
  cycle(3, VecPosition(-5, 4));  // the opponent's touch shows one cycle late: too late
  EXPECT_EQ(stats.getPosseAtual(), TIME_NTR_NEUTRO);
}

TEST_F(AnalisadorTest, ABallBothSidesCouldKickIsNeutralWhenDeflected) {
  world.setPlayMode(PM_PLAY_ON);
  cycle(1, VecPosition(0, 0), VecPosition(0, 0), {{OBJECT_OPPONENT_2, VecPosition(-0.5, 0)}});
  cycle(2, VecPosition(0, 3), VecPosition(0, 3));
  EXPECT_EQ(stats.getPosseAtual(), TIME_NTR_ADVERSARIO);
  cycle(3, VecPosition(0, 5), VecPosition(0, 2),
        {{OBJECT_OPPONENT_2, VecPosition(0, 5.5)}, {OBJECT_TEAMMATE_5, VecPosition(0.5, 5)}});
  cycle(4, VecPosition(3, 3), VecPosition(2, -2));
  EXPECT_EQ(stats.getPosseAtual(), TIME_NTR_NEUTRO);
}

TEST_F(AnalisadorTest, NobodyNearTheBallLeavesItNeutralAllMatch) {
  world.setPlayMode(PM_PLAY_ON);
  for (int c = 1; c <= 30; ++c) cycle(c, VecPosition(c - 15.0, 0), VecPosition(1, 0));
  EXPECT_EQ(stats.getContadorPosse(TIME_NTR_NEUTRO), 30);
  EXPECT_EQ(stats.getContadorPosse(TIME_NTR_NOSSO) + stats.getContadorPosse(TIME_NTR_ADVERSARIO),
            0);
}

using support::splitTabs;

TEST_F(AnalisadorTest, TheResultLineHasSixteenFieldsWhoseSharesAddUp) {
  world.setOpponentTeamName("Other");
  world.setPlayMode(PM_PLAY_ON);
  // Three play-on cycles (two in defence, ours from cycle 2), one stopped cycle in attack.
  cycle(1, VecPosition(-30, 0), VecPosition(0, 0), {{OBJECT_TEAMMATE_3, VecPosition(-30.5, 0)}});
  cycle(2, VecPosition(-25, 0), VecPosition(4, 0));
  cycle(3, VecPosition(0, 0), VecPosition(3, 0));
  world.goal(SIDE_LEFT);
  world.setPlayMode(PM_CORNER_KICK_LEFT);
  cycle(4, VecPosition(52, 34));

  std::string line = stats.linhaResumo(world.wm.getView(), liveSettings(world));
  ASSERT_FALSE(line.empty());
  EXPECT_EQ(line.back(), '\n');
  line.pop_back();
  std::vector<std::string> f = splitTabs(line);
  ASSERT_EQ(f.size(), 16u) << line;
  EXPECT_EQ(f[0], "Other");
  EXPECT_EQ(f[1], "N");
  EXPECT_EQ(f[2], "4");
  EXPECT_EQ(f[3], "3");
  EXPECT_EQ(f[4], "0.5");
  EXPECT_EQ(f[5], "0.25");
  EXPECT_EQ(f[6], "0");
  EXPECT_EQ(f[9], "0.25");
  EXPECT_EQ(f[10], "0.666667");  // ours in cycles 2 and 3
  EXPECT_EQ(f[11], "0.333333");  // neutral in cycle 1
  EXPECT_EQ(f[12], "0");
  EXPECT_EQ(f[13], "1");
  EXPECT_EQ(f[14], "0");
  EXPECT_EQ(f[15], "1");
  double dZones = 0, dPossession = 0;
  for (int i = 4; i < 10; ++i) dZones += std::stod(f[static_cast<std::size_t>(i)]);
  for (int i = 10; i < 13; ++i) dPossession += std::stod(f[static_cast<std::size_t>(i)]);
  EXPECT_NEAR(dZones, 1.0, 1e-5);
  EXPECT_NEAR(dPossession, 1.0, 1e-5);
}

TEST_F(AnalisadorTest, AMatchWithoutPlayOnDividesByOne) {
  world.setPlayMode(PM_BEFORE_KICK_OFF);
  cycle(1, VecPosition(0, 0));
  cycle(2, VecPosition(0, 0));
  std::vector<std::string> f =
      splitTabs(stats.linhaResumo(world.wm.getView(), liveSettings(world)));
  ASSERT_EQ(f.size(), 16u);
  EXPECT_EQ(f[2], "3");  // T = S + 1
  EXPECT_EQ(f[3], "1");
  EXPECT_EQ(f[8], "0.666667");
  EXPECT_EQ(f[10], "0");
}

TEST_F(AnalisadorTest, FullStateOfTheOwnSideIsMarked) {
  world.setSide(SIDE_RIGHT);
  world.wm.getServerSettingsForUpdate()->setFullStateRight(true);
  world.wm.publishServerSettings();
  world.wm.refreshView();
  EXPECT_EQ(splitTabs(stats.linhaResumo(world.wm.getView(), liveSettings(world)))[1], "S");
  world.setSide(SIDE_LEFT);
  EXPECT_EQ(splitTabs(stats.linhaResumo(world.wm.getView(), liveSettings(world)))[1], "N");
}

TEST_F(AnalisadorTest, TheFileGetsOneMoreLineAfterWhatItHeld) {
  coachtest::ScratchDir dir;
  std::string strFile = dir.path() + "/estatisticas.tsv";
  { std::ofstream(strFile) << "earlier match\n"; }
  stats.setArquivoEstatisticas(strFile);
  world.setPlayMode(PM_PLAY_ON);
  cycle(1, VecPosition(0, 0));
  stats.imprimirResumoEstatisticasArquivo(world.wm.getView(), liveSettings(world));
  std::ifstream in(strFile);
  std::stringstream content;
  content << in.rdbuf();
  EXPECT_EQ(content.str(),
            "earlier match\n" + stats.linhaResumo(world.wm.getView(), liveSettings(world)));
}

// A file that cannot be opened, and one that opens but cannot take the line (a full disk):
// either way the message, and the line on the standard output instead.
TEST_F(AnalisadorTest, AnUnwritableFileSendsTheLineToTheStandardOutput) {
  for (const char* strFile : {"/nonexistent-folder/estatisticas.tsv", "/dev/full"}) {
    stats.setArquivoEstatisticas(strFile);
    cycle(1, VecPosition(0, 0));
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    EXPECT_FALSE(stats.imprimirResumoEstatisticasArquivo(world.wm.getView(), liveSettings(world)))
        << strFile;
    std::string strErr = testing::internal::GetCapturedStderr();
    std::string strOut = testing::internal::GetCapturedStdout();
    EXPECT_EQ(strErr, "Não foi possível escrever as estatísticas para o arquivo.\n") << strFile;
    EXPECT_EQ(strOut, stats.linhaResumo(world.wm.getView(), liveSettings(world))) << strFile;
  }
}

// Each line written gets its record beside the file; a line that did not reach the file gets
// none, and a record that cannot be written leaves the line as it is.
TEST_F(AnalisadorTest, EachLineWrittenGetsItsProvenanceRecord) {
  coachtest::ScratchDir dir;
  const std::string strFile = dir.path() + "/estatisticas.tsv";
  std::ostringstream err;
  ProvenanceLog provenance(RunFacts{"v", {"coach"}, "host", "start"}, nullptr, err);
  stats.setProvenance(&provenance);
  stats.setArquivoEstatisticas(strFile);
  cycle(1, VecPosition(0, 0));
  ASSERT_TRUE(stats.imprimirResumoEstatisticasArquivo(world.wm.getView(), liveSettings(world)));
  std::string strLine = stats.linhaResumo(world.wm.getView(), liveSettings(world));
  strLine.pop_back();
  const std::vector<std::string> records = support::readLines(provenancePath(strFile));
  ASSERT_EQ(1u, records.size());
  const nlohmann::json record = nlohmann::json::parse(records[0]);
  EXPECT_EQ("statistics", record["kind"]);
  EXPECT_EQ(strLine, record["line"]);

  const std::string strBlocked = dir.path() + "/blocked.tsv";
  std::filesystem::create_directory(provenancePath(strBlocked));
  stats.setArquivoEstatisticas(strBlocked);
  EXPECT_TRUE(stats.imprimirResumoEstatisticasArquivo(world.wm.getView(), liveSettings(world)));
  EXPECT_EQ(support::readFile(strBlocked), strLine + "\n");
  EXPECT_NE(std::string::npos, err.str().find("Cannot write the provenance record")) << err.str();

  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  stats.setArquivoEstatisticas("/dev/full");
  EXPECT_FALSE(stats.imprimirResumoEstatisticasArquivo(world.wm.getView(), liveSettings(world)));
  testing::internal::GetCapturedStderr();
  testing::internal::GetCapturedStdout();
  EXPECT_FALSE(std::filesystem::exists(provenancePath("/dev/full")));
}

TEST(AnalisadorObjects, MeasurementIndexesMapToTheMovingObjects) {
  AnalisadorEstatistico stats;
  EXPECT_EQ(stats.getObjetoDinamico(0), OBJECT_BALL);
  EXPECT_EQ(stats.getObjetoDinamico(1), OBJECT_TEAMMATE_1);
  EXPECT_EQ(stats.getObjetoDinamico(11), OBJECT_TEAMMATE_11);
  EXPECT_EQ(stats.getObjetoDinamico(12), OBJECT_OPPONENT_1);
  EXPECT_EQ(stats.getObjetoDinamico(22), OBJECT_OPPONENT_11);
  EXPECT_EQ(stats.getObjetoDinamico(23), OBJECT_ILLEGAL);
  EXPECT_EQ(stats.getObjetoDinamico(-1), OBJECT_ILLEGAL);
}

}  // namespace

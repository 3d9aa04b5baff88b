// The legacy laboratory: its three states and the trainer commands each sends.
#include <string>
#include <vector>

#include "LabTestSupport.h"
#include "lab/legacy/LaboratorioTecnico.h"
#include "worldmodel/Formations.h"
#include "worldmodel/MotionPrediction.h"
#include "worldmodel/WorldUpdate.h"

namespace {

using labtest::LabWorld;
using labtest::OutputCapture;

// Formats coordinates with %f (six decimals), the same text the laboratory sends, so the expected
// command compares exactly against the strings in world.sent().
std::string move(const char* strTeam, int iShirt, VecPosition pos) {
  char str[128];
  std::snprintf(str, sizeof str, "(move (player %s %d) %f %f [0 [0.0 0.0]])", strTeam, iShirt,
                pos.getX(), pos.getY());
  return str;
}

class LaboratorioTecnicoTest : public ::testing::Test {
 protected:
  LaboratorioTecnicoTest() { world.ps.setServerTimeOut(0); }

  // A global view of the next cycle listing the objects.
  void view(const std::vector<std::pair<ObjectT, VecPosition>>& objects) {
    // Objects are stamped with the cycle after the current one, then nextCycle() advances to it,
    // so the laboratory reads them as fresh information of the cycle it runs in.
    Time time(world.iCycle + 1, 0);
    for (const auto& o : objects)
      worldupdate::processSeeGlobalInfo(world.wm, o.first, time, o.second, VecPosition(0, 0), 0, 0);
    world.nextCycle();
  }
  // One executar(); what it printed.
  std::string step() {
    // Only text printed to stdout during executar() is collected; the tests compare the printed
    // state name and result lines.
    OutputCapture out(stdout);
    lab.executar();
    return out.text();
  }

  LabWorld world{"Vorlaxa", "ZUB"};
  Formations nossoTime{TEST_FIXTURE_DIR "/formations.conf", FT_INITIAL, 0};
  Formations timeAdversario{TEST_FIXTURE_DIR "/formations.conf", FT_INITIAL, 0};
  // Declared last because members are built in declaration order: the pointers to world.act,
  // world.wm and both formations then refer to objects already constructed.
  LaboratorioTecnico lab{&world.act, &world.wm, "experimento.conf", &nossoTime, &timeAdversario};
};

}  // namespace

TEST_F(LaboratorioTecnicoTest, BuildsTheDirectPassExperiment) {
  const auto* passe = dynamic_cast<const ExperimentoPasseDireto*>(lab.getExperimento());
  ASSERT_NE(passe, nullptr);
  EXPECT_EQ(passe->getTipoExperimento(), EXP_PASSE_DIRETO);
  EXPECT_EQ(passe->getNrRepeticoes(), 10);
  EXPECT_TRUE(passe->getAutoDeteccao());
  EXPECT_EQ(passe->getDuracao(), 50);
  EXPECT_EQ(passe->getNomeAdversario(), "ZUB");
  EXPECT_EQ(passe->getPosAdversarios().size(), 7u);
  EXPECT_EQ(passe->getPosAdversarios()[0].getPosicao(), PD_LONGE_DESTINO);
  EXPECT_TRUE(passe->calcularPontosAdversarios(1, 2, 3).empty());
  EXPECT_EQ(lab.getPosBolaInicial(), VecPosition(0.5, 17));
  EXPECT_EQ(nossoTime.getFormation(), FT_433_OFFENSIVE);
  EXPECT_EQ(lab.getEstado(), EX_INICIACAO);
  EXPECT_TRUE(lab.restamRepeticoes());
  EXPECT_FALSE(lab.restamExperimentos());
  // getSinal maps left to -1 and right to +1; LD_RANDOM may give either, so it is only checked to
  // be one of them.
  for (LadoT lado : {LD_ESQUERDO, LD_DIREITO}) {
    int iSinal = PosicaoExperimento(PD_LINHA_ORIGEM, lado).getSinal();
    EXPECT_EQ(iSinal, lado == LD_ESQUERDO ? -1 : 1);
  }
  int iSinal = PosicaoExperimento(PD_LINHA_ORIGEM, LD_RANDOM).getSinal();
  EXPECT_TRUE(iSinal == 1 || iSinal == -1);
}

TEST_F(LaboratorioTecnicoTest, ReposicionarSendsTheBallAndElevenPlayersPerTeam) {
  VecPosition bola(0.5, 17);
  lab.reposicionar(bola);
  std::vector<std::string> sent = world.sent();
  // Twenty-three commands: the ball first, then for each shirt 1 to 11 our player followed by the
  // opponent with the same shirt.
  ASSERT_EQ(sent.size(), 23u);
  EXPECT_EQ(sent[0], "(move (ball) 0.500000 17.000000 [0 [0.0 0.0]])");
  for (int i = 0; i <= 10; ++i) {
    EXPECT_EQ(sent[1 + 2 * i],
              move("Vorlaxa", i + 1, nossoTime.getStrategicPosition(i, bola, 48, false, 0.75)));
    // The opponent's spot is taken from the mirrored ball and mirrored back.
    VecPosition q = timeAdversario.getStrategicPosition(i, -bola, 48, false, 0.75);
    EXPECT_EQ(sent[2 + 2 * i], move("ZUB", i + 1, -q));
  }
}

TEST_F(LaboratorioTecnicoTest, ThreeStatesWithTheCommandsEachSends) {
  // EX_INICIACAO: free kick and the placement.
  view({});
  EXPECT_EQ(step(), "EM_INICIACAO\n");
  std::vector<std::string> sent = world.sent();
  // Twenty-four is the change_mode command plus the 23 placement commands of reposicionar.
  ASSERT_EQ(sent.size(), 24u);
  EXPECT_EQ(sent[0], "(change_mode free_kick_l)");
  EXPECT_EQ(sent[1], "(move (ball) 0.500000 17.000000 [0 [0.0 0.0]])");
  EXPECT_EQ(lab.getEstado(), EX_MONTAGEM);

  // EX_MONTAGEM: teammate 9 is nearest the ball and kicks, teammate 11 nearest the target and
  // receives; opponent 3 stands in the lane, opponent 6 far from it.
  view({{OBJECT_BALL, VecPosition(0.5, 17)},
        {OBJECT_TEAMMATE_9, VecPosition(2, 15)},
        {OBJECT_TEAMMATE_11, VecPosition(20, 20)},
        {OBJECT_TEAMMATE_4, VecPosition(-20, 0)},
        {OBJECT_OPPONENT_3, VecPosition(12, 17.5)},
        {OBJECT_OPPONENT_6, VecPosition(10, -20)}});
  std::string out = step();
  // Expected radius: predicted cycles for the ball to cover (0.5, 17) to (25, 17) at speed 3.0,
  // times the kicker's kick_rand plus 1.05.
  double dCiclos = motion::predizerNrCiclosDaBola(world.wm.getServerSettings(),
                                                  VecPosition(0.5, 17), VecPosition(25, 17), 3.0);
  double dRaio =
      (world.wm.getView().getHeteroInfoPlayer(OBJECT_TEAMMATE_9).dKickRand + 1.05) * dCiclos;
  EXPECT_EQ(out.substr(0, 12), "EM_MONTAGEM\n");
  EXPECT_EQ(out.substr(12, 6), "RAIO: ");
  // The radius is printed after "RAIO: ", so it is parsed from character 18 on: 12 for the state
  // line plus 6 for the label.
  EXPECT_NEAR(std::stod(out.substr(18)), dRaio, 1e-4);
  sent = world.sent();
  ASSERT_EQ(sent.size(), 4u);
  // The kicker is put 0.5 m behind the ball at (0, 17) and the receiver on the target (25, 17), a
  // 25 m pass along y = 17.
  EXPECT_EQ(sent[0], move("Vorlaxa", 9, VecPosition(0, 17)));
  EXPECT_EQ(sent[1], move("Vorlaxa", 11, VecPosition(25, 17)));
  // Opponent 3 goes off the line at its own side: 12 m along it, a / L * R + 5 away.
  double r = 12.0 / 25.0 * dRaio + 5;
  // Opponent 3 stands at y = 17.5, above the line, so it is pushed to the +y side; the far
  // opponent 6 and teammate 4 get no command.
  EXPECT_EQ(sent[2], move("ZUB", 3, VecPosition(12, 17 + r)));
  EXPECT_EQ(sent[3], "(recover)");
  EXPECT_EQ(lab.getCobrador(), OBJECT_TEAMMATE_9);
  EXPECT_EQ(lab.getRecebedor(), OBJECT_TEAMMATE_11);
  EXPECT_EQ(lab.getEstado(), EX_OBSERVACAO);

  // EX_OBSERVACAO: the kicker at the ball counts for nothing.
  view({{OBJECT_BALL, VecPosition(0.5, 17)},
        {OBJECT_TEAMMATE_9, VecPosition(0, 17)},
        {OBJECT_OPPONENT_3, VecPosition(12, 22)}});
  EXPECT_EQ(step(), "EM_OBSERVACAO\n");
  EXPECT_EQ(world.sent(), std::vector<std::string>{"(change_mode play_on)"});
  // The ball reaches opponent 3 first: a wrong pass.
  view({{OBJECT_BALL, VecPosition(12, 21)},
        {OBJECT_TEAMMATE_9, VecPosition(0, 17)},
        {OBJECT_OPPONENT_3, VecPosition(12, 22)}});
  EXPECT_EQ(step(), "EM_OBSERVACAO\nPASSE ERRADO no ciclo: 4\nPara o jogador 75\n");
  // Reads the commands of this cycle so the next comparison sees only those sent afterwards.
  world.sent();
  EXPECT_EQ(lab.getPassesErrados(), 1);
  EXPECT_EQ(lab.getPassesCertos(), 0);
  // Automatic detection ends the observation at the next cycle.
  view({{OBJECT_BALL, VecPosition(12, 21)}, {OBJECT_OPPONENT_3, VecPosition(12, 22)}});
  // Ten repetitions are configured: one done leaves nine.
  EXPECT_EQ(step(), "EM_OBSERVACAO\n1REPETICOES\n9RESTANTES\n");
  EXPECT_EQ(world.sent(), std::vector<std::string>{"(change_mode play_on)"});
  EXPECT_EQ(lab.getEstado(), EX_INICIACAO);
  EXPECT_EQ(lab.getRepeticoesFeitas(), 1);
  // Once the repetition closes, the kicker chosen in the placement no longer counts as involved.
  EXPECT_FALSE(lab.estaEnvolvido(OBJECT_TEAMMATE_9));
}

TEST_F(LaboratorioTecnicoTest, PassReachingATeammateIsCorrect) {
  // Entering observation directly skips the placement, so no kicker or receiver is chosen; the
  // ball 0.5 m from teammate 11 still makes a correct pass at cycle 1.
  lab.setEstado(EX_OBSERVACAO);
  view({{OBJECT_BALL, VecPosition(24.5, 17)}, {OBJECT_TEAMMATE_11, VecPosition(25, 17)}});
  EXPECT_EQ(step(), "EM_OBSERVACAO\nPASSE CERTO no ciclo: 1\nPara o jogador71\n");
  EXPECT_EQ(lab.getPassesCertos(), 1);
  EXPECT_EQ(lab.getPassesErrados(), 0);
}

TEST_F(LaboratorioTecnicoTest, ObservationEndsAfterItsDuration) {
  lab.setEstado(EX_OBSERVACAO);  // observation started at cycle 0
  // The configured duration is 50 cycles: cycles 1 to 49 only print the state, and cycle 50 ends
  // the repetition.
  for (int i = 1; i < 50; ++i) {
    view({});
    EXPECT_EQ(step(), "EM_OBSERVACAO\n") << i;
  }
  view({});
  EXPECT_EQ(step(), "EM_OBSERVACAO\n1REPETICOES\n9RESTANTES\n");
  EXPECT_EQ(lab.getEstado(), EX_INICIACAO);
}

TEST_F(LaboratorioTecnicoTest, WithoutFreshTeammatesNobodyIsMoved) {
  lab.setEstado(EX_MONTAGEM);
  // Only an opponent far off is seen, so no kicker is chosen and the only command is (recover),
  // though the radius is still printed.
  view({{OBJECT_OPPONENT_3, VecPosition(60, 60)}});
  std::string out = step();
  std::vector<std::string> sent = world.sent();
  EXPECT_EQ(sent, std::vector<std::string>{"(recover)"});
  EXPECT_EQ(lab.getCobrador(), OBJECT_ILLEGAL);
  EXPECT_EQ(out.substr(0, 18), "EM_MONTAGEM\nRAIO: ");
}

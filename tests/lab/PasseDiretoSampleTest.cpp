#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "LabTestSupport.h"
#include "lab/CampoExperimento.h"
#include "lab/PassTestSupport.h"
#include "lab/StaticExperimentReader.h"
#include "lab/directpass/PasseDiretoExperimento.h"
#include "lab/directpass/PasseDiretoSample.h"
#include "worldmodel/Formations.h"
#include "worldmodel/WorldUpdate.h"

namespace {

const VecPosition kInicio(10, 0);
const VecPosition kFim(28, 0);

std::string playerMove(const char* team, int shirt, double x, double y) {
  char buf[256];
  std::snprintf(buf, sizeof buf, "(move (player %s %d) %f %f [0 [0.0 0.0]])", team, shirt, x, y);
  return buf;
}
std::string ballMove(double x, double y) {
  char buf[256];
  std::snprintf(buf, sizeof buf, "(move (ball) %f %f [0 [0.0 0.0]])", x, y);
  return buf;
}

// A trainer's field: Vorlaxa's goalie at home, teammate 2 next to the kicker's spot, teammate
// 3 near the target, teammate 6 standing exactly on the pass line; Other's goalie in its goal,
// opponent 5 near the opponent's point, opponent 7 in the pass lane; everybody else far away.
std::vector<SeenObject> field() {
  std::vector<SeenObject> s{
      {OBJECT_BALL, VecPosition(0, 0)},        {OBJECT_TEAMMATE_1, VecPosition(-50, 0)},
      {OBJECT_TEAMMATE_2, VecPosition(11, 1)}, {OBJECT_TEAMMATE_3, VecPosition(27, 3)},
      {OBJECT_TEAMMATE_6, VecPosition(19, 0)}, {OBJECT_OPPONENT_1, VecPosition(50, 0)},
      {OBJECT_OPPONENT_5, VecPosition(24, 4)}, {OBJECT_OPPONENT_7, VecPosition(20, -3)}};
  for (int shirt : {4, 5, 7, 8, 9, 10, 11})
    s.push_back({SoccerTypes::getTeammateFromNumber(shirt), VecPosition(-30, -30 + 5.0 * shirt)});
  for (int shirt : {2, 3, 4, 6, 8, 9, 10, 11})
    s.push_back({SoccerTypes::getOpponentFromNumber(shirt), VecPosition(-20, -30 + 5.0 * shirt)});
  return s;
}

PasseDiretoSample medioMedio() {
  PasseDiretoSample sample(kInicio, kFim);
  sample.setDadosAdversarios({DadosJogadorPasseDireto(lpMEDIO, lpMEDIO, lapDIREITA)});
  return sample;
}

class PasseDiretoSampleTest : public LabWorldTest {
 protected:
  PasseDiretoSampleTest() {
    wm.setTeamName("Vorlaxa");
    wm.setOpponentTeamName("Other");
  }

  // One preparation cycle: phase cycle `k` of a phase started at cycle 200, with the world
  // model showing `view` at that cycle. Returns what Prepara answered; the queue and the
  // printed text are kept.
  ProgressT prepare(PasseDiretoSample& sample, int k, const std::vector<SeenObject>& view) {
    seeGlobal(base + k, view);
    td.setCurrentCycle(base + k);
    CampoExperimento campo(&wm);
    ProgressT p;
    out = capturedStdout([&] { p = sample.Prepara(td, campo, wm); });
    moves = campo.MessageQueue().AsMessageVector();
    return p;
  }
  // The preparation phase starts at cycle `iBase` (the reset took the cycle before).
  void startPhase(int iBase = 200) {
    base = iBase;
    td = TestDetails(base - 1);
    td.ScheduleChangeStateOnCycleChange(labPREPARANDO);
  }

  int base = 200;
  TestDetails td{199};
  std::vector<std::string> moves;
  std::string out;
};

TEST_F(PasseDiretoSampleTest, PreparationCycleByCycle) {
  PasseDiretoSample sample = medioMedio();
  startPhase();

  // Cycle 0: the model, and the ball put down in front of the kicker's spot.
  EXPECT_EQ(prepare(sample, 0, field()), pgRUNNING);
  EXPECT_EQ(moves, std::vector<std::string>{ballMove(10.5, 0)});
  EXPECT_NEAR(sample.getProbSucessoModelo(), 0.285132, 1e-6);
  EXPECT_EQ(out.rfind("Resultado esperado para o experimento atual: 0.285132", 0), 0u) << out;

  // The clearing radius around the target: 1.05 * 9.145 + 2.185 (no kick noise).
  const double R = 11.787548;
  const std::vector<std::string> bystanders = {
      playerMove("Other", 7, 20, -(5 + 10.0 / 18 * R)),  // in the lane, pushed to its side
      playerMove("Vorlaxa", 6, 19, 5 + 9.0 / 18 * R),    // on the line: to the u + 90 side
  };
  for (int k = 1; k <= 7; ++k) {
    EXPECT_EQ(prepare(sample, k, field()), pgRUNNING) << k;
    std::vector<std::string> expected = {playerMove("Vorlaxa", 2, 9.8, 0),
                                         playerMove("Vorlaxa", 3, 28, 0),
                                         playerMove("Other", 5, 23.5, 2.196954)};
    expected.insert(expected.end(), bystanders.begin(), bystanders.end());
    expected.push_back(ballMove(12, 0));
    EXPECT_EQ(moves, expected) << k;
    EXPECT_TRUE(sample.getEnvolvidos().empty()) << k;
  }

  EXPECT_EQ(prepare(sample, 8, field()), pgENDED);
  std::vector<std::string> expected = {playerMove("Vorlaxa", 2, 10, 0),
                                       playerMove("Vorlaxa", 3, 28, 0),
                                       playerMove("Other", 5, 23.5, 2.196954)};
  expected.insert(expected.end(), bystanders.begin(), bystanders.end());
  expected.push_back(ballMove(10.5, 0));
  EXPECT_EQ(moves, expected);
  const ObjectTagger& tags = sample.getEnvolvidos();
  EXPECT_EQ(tags.GetTagged("Cobrador"), std::vector<ObjectT>{OBJECT_TEAMMATE_2});
  EXPECT_EQ(tags.GetTagged("Recebedor"), std::vector<ObjectT>{OBJECT_TEAMMATE_3});
  EXPECT_EQ(tags.GetTagged("Adversario"), std::vector<ObjectT>{OBJECT_OPPONENT_5});
}

TEST_F(PasseDiretoSampleTest, ABystanderNearTheKickersSpotIsHeldFiveMetresFromTheLine) {
  // Teammate 9 stands 7 m square to the kicker's spot: inside the 7.5 m circle around it, in
  // neither the wedge nor the target's circle. The clearing rule puts it 5 m from the pass line,
  // nearer the kicker's spot, and keeps it there cycle after cycle.
  PasseDiretoSample sample = medioMedio();
  startPhase();
  std::vector<SeenObject> view = field();
  for (SeenObject& seen : view)
    if (seen.o == OBJECT_TEAMMATE_9) seen.pos = VecPosition(10, 7);
  prepare(sample, 0, view);
  for (int k = 1; k <= 2; ++k) {
    prepare(sample, k, view);
    EXPECT_NE(std::find(moves.begin(), moves.end(), playerMove("Vorlaxa", 9, 10, 5)), moves.end())
        << k;
    for (SeenObject& seen : view)
      if (seen.o == OBJECT_TEAMMATE_9) seen.pos = VecPosition(10, 5);
  }
}

TEST_F(PasseDiretoSampleTest, EachOpponentPointGetsItsOwnNearestOpponent) {
  PasseDiretoSample sample(kInicio, kFim);
  // Two opponents for the same point: the nearer one first, then the next one.
  sample.setDadosAdversarios({DadosJogadorPasseDireto(lpMEDIO, lpMEDIO, lapDIREITA),
                              DadosJogadorPasseDireto(lpMEDIO, lpMEDIO, lapDIREITA)});
  startPhase();
  prepare(sample, 0, field());
  for (int k = 1; k <= 8; ++k) prepare(sample, k, field());
  EXPECT_EQ(sample.getEnvolvidos().GetTagged("Adversario"),
            (std::vector<ObjectT>{OBJECT_OPPONENT_5, OBJECT_OPPONENT_7}));
}

TEST_F(PasseDiretoSampleTest, WhileTheOpponentsGoalieIsUnknownOpponentOneMayBeChosen) {
  std::vector<SeenObject> view = field();
  for (SeenObject& s : view) {
    if (s.o == OBJECT_OPPONENT_1) s.pos = VecPosition(23, 3);  // no goalie near the goal
    if (s.o == OBJECT_OPPONENT_5) s.pos = VecPosition(-20, 20);
  }
  PasseDiretoSample sample = medioMedio();
  startPhase();
  prepare(sample, 0, view);
  for (int k = 1; k <= 8; ++k) prepare(sample, k, view);
  EXPECT_EQ(sample.getEnvolvidos().GetTagged("Adversario"),
            std::vector<ObjectT>{OBJECT_OPPONENT_1});
}

// A scene without a player for every role ends the sample; nothing is moved and nothing
// throws, neither in the preparation nor in an observation that would follow it.
TEST_F(PasseDiretoSampleTest, AMissingPlayerEndsTheSampleWithAnError) {
  auto without = [](std::vector<ObjectT> gone) {
    std::vector<SeenObject> view;
    for (const SeenObject& s : field())
      if (std::find(gone.begin(), gone.end(), s.o) == gone.end()) view.push_back(s);
    return view;
  };
  std::vector<ObjectT> allTeammatesButTwo, allOpponentsButGoalie;
  for (int shirt = 3; shirt <= 11; ++shirt)
    allTeammatesButTwo.push_back(SoccerTypes::getTeammateFromNumber(shirt));
  for (int shirt = 2; shirt <= 11; ++shirt)
    allOpponentsButGoalie.push_back(SoccerTypes::getOpponentFromNumber(shirt));
  struct Case {
    const char* name;
    std::vector<SeenObject> view;
    const char* role;
  };
  const Case cases[] = {
      {"nobody at all", {{OBJECT_BALL, VecPosition(0, 0)}}, "Cobrador"},
      {"only the kicker of the own team", without(allTeammatesButTwo), "Recebedor"},
      {"only the opponents' goalie", without(allOpponentsButGoalie), "Adversario"},
  };
  int iBase = 200;
  for (const Case& c : cases) {
    PasseDiretoSample sample = medioMedio();
    startPhase(iBase += 100);  // what an earlier case showed is stale by now
    prepare(sample, 0, c.view);
    EXPECT_EQ(prepare(sample, 1, c.view), pgERROR) << c.name;
    EXPECT_TRUE(moves.empty()) << c.name;
    EXPECT_NE(out.find(c.role), std::string::npos) << c.name << out;
    EXPECT_TRUE(sample.getEnvolvidos().empty()) << c.name;
    CampoExperimento campo(&wm);
    ProgressT p = pgRUNNING;
    EXPECT_NO_THROW(capturedStdout([&] { p = sample.Avalia(td, campo, wm); })) << c.name;
    EXPECT_EQ(p, pgERROR) << c.name;
  }
}

TEST_F(PasseDiretoSampleTest, APlayerLostInTheLastPreparationCycleEndsTheSample) {
  PasseDiretoSample sample = medioMedio();
  startPhase();
  for (int k = 0; k <= 7; ++k) ASSERT_NE(prepare(sample, k, field()), pgERROR);
  // Twenty cycles later only the goalies, the kicker and the opponents are still seen: the
  // others' records are too old to trust, so there is no receiver.
  std::vector<SeenObject> late;
  for (const SeenObject& s : field())
    if (!SoccerTypes::isTeammate(s.o) || s.o == OBJECT_TEAMMATE_1 || s.o == OBJECT_TEAMMATE_2)
      late.push_back(s);
  seeGlobal(230, late);
  td.setCurrentCycle(208);
  CampoExperimento campo(&wm);
  out = capturedStdout([&] { EXPECT_EQ(sample.Prepara(td, campo, wm), pgERROR); });
  EXPECT_NE(out.find("Recebedor"), std::string::npos) << out;
  EXPECT_TRUE(campo.MessageQueue().empty());
  ProgressT p = pgRUNNING;
  EXPECT_NO_THROW(capturedStdout([&] { p = sample.Avalia(td, campo, wm); }));
  EXPECT_EQ(p, pgERROR);
}

// After the preparation, the observation runs the judge on the tagged players and the report
// carries its verdict and the model's chance.
class PasseDiretoObservationTest : public PasseDiretoSampleTest {
 protected:
  PasseDiretoSample prepared() {
    PasseDiretoSample sample = medioMedio();
    startPhase();
    for (int k = 0; k <= 8; ++k) prepare(sample, k, field());
    return sample;
  }
  // The field with the players in their places and the ball as given.
  std::vector<SeenObject> scene(BallState ball) {
    std::vector<SeenObject> view = field();
    for (SeenObject& s : view) {
      if (s.o == OBJECT_BALL) s = {OBJECT_BALL, ball.pos, ball.vel};
      if (s.o == OBJECT_TEAMMATE_2) s.pos = kInicio;
      if (s.o == OBJECT_TEAMMATE_3) s.pos = kFim;
      if (s.o == OBJECT_OPPONENT_5) s.pos = VecPosition(23.5, 8);
      if (s.o == OBJECT_TEAMMATE_6) s.pos = VecPosition(19, 15);
      if (s.o == OBJECT_OPPONENT_7) s.pos = VecPosition(20, -15);
    }
    return view;
  }
  ProgressT observe(PasseDiretoSample& sample, int cycle, BallState ball) {
    seeGlobal(cycle, scene(ball));
    CampoExperimento campo(&wm);
    ProgressT p;
    out = capturedStdout([&] { p = sample.Avalia(td, campo, wm); });
    return p;
  }
};

TEST_F(PasseDiretoObservationTest, ACorrectPassIsReportedWithTheModel) {
  PasseDiretoSample sample = prepared();
  const VecPosition ballStart(10.5, 0);
  EXPECT_EQ(observe(sample, 300, kickedBall(ballStart, 0, 0, 0)), pgRUNNING);
  EXPECT_NE(out.find("Rodou sem alcançar estado final.\n"), std::string::npos);
  for (int k = 1; k <= 7; ++k)
    EXPECT_EQ(observe(sample, 300 + k, kickedBall(ballStart, 2.7, 0, k)), pgRUNNING) << k;
  EXPECT_EQ(observe(sample, 308, kickedBall(ballStart, 2.7, 0, 8)), pgENDED);
  EXPECT_NE(out.find("Estado final alcançado.\n"), std::string::npos);
  EXPECT_TRUE(sample.isPasseCorreto());

  SampleResult result;
  sample.Finaliza(td, result);
  std::vector<std::pair<std::string, double>> values(result.begin(), result.end());
  ASSERT_EQ(values.size(), 2u);
  EXPECT_EQ(values[0].first, "Modelo");
  EXPECT_NEAR(values[0].second, 0.285132, 1e-6);
  EXPECT_EQ(values[1], (std::pair<std::string, double>("Passe", 1)));
}

TEST_F(PasseDiretoObservationTest, AKickerThatNeverKicksMakesTheSceneUnusable) {
  PasseDiretoSample sample = prepared();
  const BallState resting = kickedBall(VecPosition(10.5, 0), 0, 0, 0);
  for (int k = 0; k < 3; ++k) EXPECT_EQ(observe(sample, 300 + k, resting), pgRUNNING);
  EXPECT_EQ(observe(sample, 303, resting), pgERROR);
  EXPECT_NE(out.find("Estado inválido alcançado.\n"), std::string::npos);

  SampleResult result;
  sample.Finaliza(td, result);
  using Values = std::vector<std::pair<std::string, double>>;
  EXPECT_EQ(Values(result.begin(), result.end())[1], (std::pair<std::string, double>("Passe", 0)));
}

TEST_F(PasseDiretoObservationTest, QuietSamplePrintsNothing) {
  setLabDiagnosticsQuiet(true);
  PasseDiretoSample sample = medioMedio();
  startPhase();
  for (int k = 0; k <= 8; ++k) {
    prepare(sample, k, field());
    EXPECT_EQ(out, "") << k;
  }
  EXPECT_EQ(observe(sample, 300, kickedBall(VecPosition(10.5, 0), 0, 0, 0)), pgRUNNING);
  EXPECT_EQ(out, "");
}

// The whole sample through the experiment's run loop, over a scripted trainer's view: the
// reset, nine preparation cycles, the observed pass, the report.
class PasseDiretoRunTest : public ::testing::Test {
 protected:
  PasseDiretoRunTest() { setLabDiagnosticsQuiet(true); }
  ~PasseDiretoRunTest() override { setLabDiagnosticsQuiet(false); }

  // Experiment E of the series (three quarters along, half off the line), `n` samples.
  std::unique_ptr<IExperiment> experimentE(int n) {
    StaticExperimentReader reader;
    experimento_passe_direto(reader, &world.wm, &world.act, formations);
    std::unique_ptr<IExperiment> e;
    for (int k = 0; k < 5; ++k) e = reader.Read();
    e->setNrSamples(n);
    return e;
  }
  // The next cycle shows `objects`.
  void show(const std::vector<SeenObject>& objects) {
    for (const SeenObject& o : objects)
      worldupdate::processSeeGlobalInfo(world.wm, o.o, Time(world.iCycle + 1, 0), o.pos, o.vel, 0,
                                        0);
    world.nextCycle();
  }
  ExperimentResult step(IExperiment& e, const std::vector<SeenObject>& objects) {
    show(objects);
    ExperimentResult r;
    out += capturedStdout([&] { EXPECT_NO_THROW(r = e.Run()); });
    return r;
  }

  labtest::LabWorld world;
  Formations formations{nullptr, FT_INITIAL, 0};
  std::string out;
};

TEST_F(PasseDiretoRunTest, ACorrectPassFromResetToReport) {
  std::unique_ptr<IExperiment> e = experimentE(1);
  EXPECT_FALSE(step(*e, field()));  // reset
  EXPECT_EQ(world.sent(), (std::vector<std::string>{"(recover)", "(change_mode play_on)"}));
  for (int k = 0; k <= 8; ++k) EXPECT_FALSE(step(*e, field())) << k;  // preparation
  std::vector<std::string> last = world.sent();
  ASSERT_GE(last.size(), 2u);
  EXPECT_EQ(last[last.size() - 2], ballMove(10.5, 0));
  EXPECT_EQ(last.back(), "(change_mode play_on)");

  // The kicker on its spot, the receiver on the target, the others out of the way.
  auto scene = [](BallState ball) {
    std::vector<SeenObject> view{{OBJECT_BALL, ball.pos, ball.vel},
                                 {OBJECT_TEAMMATE_1, VecPosition(-50, 0)},
                                 {OBJECT_TEAMMATE_2, kInicio},
                                 {OBJECT_TEAMMATE_3, kFim},
                                 {OBJECT_OPPONENT_1, VecPosition(50, 0)},
                                 {OBJECT_OPPONENT_5, VecPosition(23.5, 8)}};
    return view;
  };
  const VecPosition ballStart(10.5, 0);
  for (int k = 0; k <= 7; ++k) EXPECT_FALSE(step(*e, scene(kickedBall(ballStart, 2.7, 0, k))));
  EXPECT_FALSE(step(*e, scene(kickedBall(ballStart, 2.7, 0, 8))));
  EXPECT_EQ(world.sent(), std::vector<std::string>{"(change_mode free_kick_l)"});

  ExperimentResult r = step(*e, scene(kickedBall(ballStart, 2.7, 0, 9)));
  ASSERT_TRUE(r);
  std::map<std::string, double> means;
  for (const auto& [key, data] : r) means[key] = data.average();
  EXPECT_EQ(means["Passe"], 1);
  EXPECT_NEAR(means["Modelo"], 0.285132, 1e-6);
  // Quiet: the progress line, and neither the commentary nor the sample's announcement.
  EXPECT_EQ(out, "E 1/1 correct 1.00 model 0.29\n");
}

TEST_F(PasseDiretoRunTest, AFieldWithoutOpponentsFailsEverySampleWithoutEndingTheSeries) {
  std::unique_ptr<IExperiment> e = experimentE(5);
  const std::vector<SeenObject> noOpponents = {{OBJECT_BALL, VecPosition(0, 0)},
                                               {OBJECT_TEAMMATE_2, VecPosition(11, 1)},
                                               {OBJECT_TEAMMATE_3, VecPosition(27, 3)}};
  // Each try: reset, the first preparation cycle, then no opponent for the second.
  for (int k = 0; k < 30; ++k) EXPECT_FALSE(step(*e, noOpponents)) << k;
  EXPECT_EQ(labtest::linesStartingWith(out, "INFO: Sample number 1 from experiment").size(), 10u)
      << out;
  EXPECT_EQ(labtest::linesStartingWith(out, "INFO: Starting sample").size(), 0u) << out;
}

}  // namespace

namespace {

// The formation policy the sample carries: home spots by formation, mirrored for opponents,
// moved through the field only when there is one.
TEST(GenericFormationPolicyTest, MovesPlayersToTheirHomeSpots) {
  ServerSettings ss;
  PlayerSettings ps;
  WorldModel wm{&ss, &ps, nullptr};
  wm.setTeamName("Vorlaxa");
  wm.setOpponentTeamName("Other");
  Formations formations{nullptr, FT_INITIAL, 0};
  const VecPosition home = formations.getFormationTypeInfo().getPosHome(4);
  ASSERT_NE(home.getX(), UnknownDoubleValue);

  PasseDiretoSample sample(kInicio, kFim);
  sample.MovePlayer(OBJECT_TEAMMATE_5);  // no field, no table: nothing, no crash
  EXPECT_EQ(sample.Position(OBJECT_TEAMMATE_5).getX(), UnknownDoubleValue);
  sample.setOwnFormations(&formations);
  sample.setOppFormations(&formations);
  EXPECT_EQ(sample.Position(OBJECT_BALL).getX(), UnknownDoubleValue);

  CampoExperimento campo(&wm);
  sample.setCampo(&campo);
  sample.MovePlayer(OBJECT_TEAMMATE_5);
  sample.MovePlayer(OBJECT_OPPONENT_5);
  sample.MovePlayer(OBJECT_BALL);
  EXPECT_EQ(campo.MessageQueue().AsMessageVector(),
            (std::vector<std::string>{playerMove("Vorlaxa", 5, home.getX(), home.getY()),
                                      playerMove("Other", 5, -home.getX(), -home.getY())}));
}

}  // namespace

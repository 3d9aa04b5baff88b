#include <functional>
#include <vector>

#include "lab/PassTestSupport.h"
#include "lab/directpass/EvaluateDirectPass.h"

namespace {

const VecPosition kKickerSpot(10, 0);
const VecPosition kTarget(28, 0);
const VecPosition kBallSpot(10.5, 0);
constexpr int kActivation = 100;
constexpr ObjectT kKicker = OBJECT_TEAMMATE_2;
constexpr ObjectT kReceiver = OBJECT_TEAMMATE_3;
constexpr ObjectT kOpponent = OBJECT_OPPONENT_5;

// One cycle of a scene: where the ball, the receiver and the opponent are (the kicker stays
// on its spot).
struct Frame {
  VecPosition ball;
  VecPosition ballVel;
  VecPosition receiver = kTarget;
  VecPosition opponent = VecPosition(20, 10);
};

Frame resting() {
  return {kBallSpot, VecPosition(0, 0)};
}
// The ball `cycles` cycles after a kick of `speed` towards `dir` from its spot.
Frame kicked(double speed, AngDeg dir, int cycles) {
  BallState b = kickedBall(kBallSpot, speed, dir, cycles);
  return {b.pos, b.vel};
}
// A kick of `speed` along the pass, seen from its first to its `last` cycle.
std::vector<Frame> flight(double speed, int last) {
  std::vector<Frame> frames{resting()};
  for (int k = 1; k <= last; ++k) frames.push_back(kicked(speed, 0, k));
  return frames;
}
std::vector<Frame> with(std::vector<Frame> frames, const std::function<void(Frame&)>& change) {
  for (Frame& f : frames) change(f);
  return frames;
}
std::vector<Frame> then(std::vector<Frame> frames, Frame last) {
  frames.push_back(last);
  return frames;
}

// A valid kick of 2.7 at 2 degrees, seen one cycle after it.
std::vector<Frame> swerve() {
  return {resting(), kicked(2.7, 2, 1)};
}

struct Scene {
  const char* name;
  std::vector<Frame> frames;  // the first at the activation cycle, one per cycle
  bool lastRun;               // what run answers on the last frame (every earlier one: true)
  StateT finalState;
  const char* line;  // a diagnostic line the scene must print ("" for none in particular)
};

std::vector<Scene> scenes() {
  // A kick of 2.7 along the pass reaches the receiver's spot 8 cycles later at about 1.65.
  return {
      {"kicker keeps the ball too long",
       {resting(), resting(), resting(), resting()},
       false,
       stateCOBRADOR,
       ""},
      {"weak kick (2.2 seen, 2.34 kicked)",
       {resting(), {VecPosition(12.84, 0), VecPosition(2.2, 0)}},
       false,
       stateVALIDATE_PASS,
       ""},
      {"kick outside the target line",
       {resting(), kicked(2.7, 10, 1)},
       false,
       stateVALIDATE_PASS,
       "VelocidadeValida!"},
      {"collision with an opponent right after the kick",
       {resting(), {VecPosition(12.5, 0), VecPosition(-0.1, 0), kTarget, VecPosition(12.8, 0)}},
       true,
       stateINCORRECT,
       "Um passe válido colidiu"},
      {"pass deflected",
       then(flight(2.7, 2),
            {VecPosition(17.4, 1.4), VecPosition::getVecPositionFromPolar(2.2, 40)}),
       true, stateINCORRECT, "Passe desviado ou tempo estourado."},
      {"pass slowed down so much it cannot arrive in time",
       then(flight(2.7, 1), {VecPosition(15.7, 0), VecPosition(0.5, 0)}), true, stateINCORRECT,
       "Passe desviado ou tempo estourado."},
      {"pass arrives too fast",
       with(flight(3.0, 2), [](Frame& f) { f.receiver = VecPosition(16.5, 0); }), true,
       stateINCORRECT, "Bola muito rápida para recepção"},
      {"arrives at exactly 2.4",
       with(then(flight(2.7, 1), {VecPosition(16, 0), VecPosition(2.4, 0)}),
            [](Frame& f) { f.receiver = VecPosition(16.3, 0); }),
       true, stateINCORRECT, "Bola muito rápida para recepção"},
      {"arrives at 2.0",
       with(then(flight(2.7, 1), {VecPosition(16, 0), VecPosition(2.0, 0)}),
            [](Frame& f) { f.receiver = VecPosition(16.3, 0); }),
       true, stateCORRECT, ""},
      {"opponent at the reception",
       with(flight(2.7, 8), [](Frame& f) { f.opponent = VecPosition(28.6, 0.3); }), true,
       stateINCORRECT, ""},
      {"correct pass", flight(2.7, 8), true, stateCORRECT, "ValidandoEstado:PASSE_CORRETO"},
      // The kicker has until the step with elapsed cycles 3: a kick first seen there counts.
      {"kick first seen at elapsed cycle 3",
       [] {
         std::vector<Frame> frames{resting(), resting()};
         std::vector<Frame> rest = flight(2.7, 8);
         frames.insert(frames.end(), rest.begin(), rest.end());
         return frames;
       }(),
       true, stateCORRECT,
       ">TempoPassado: 3\n>EstadoAtual: COBRADOR\nEntrando em transição no estado: COBRADOR\n"
       "Entrando em transição no estado: VALIDA_PASSE"},
      // The ball runs past the target while the receiver has left it: nobody took it.
      {"overshoots the target with the receiver away",
       with(flight(2.7, 8), [](Frame& f) { f.receiver = VecPosition(28, 5); }), true,
       stateINCORRECT, "Bola passou do alvo longe do recebedor"},
      // A receiver still on the target is judged by the ball's speed as before, even when the
      // ball is first seen beyond its reach.
      {"overshoots the target with the receiver on it",
       then(flight(2.7, 7), {VecPosition(29.5, 0), VecPosition(1.6, 0)}), true, stateCORRECT, ""},
      // The tolerance cone follows the heading: after a kick at 2 degrees it spans about 2 +-
      // 3.01 degrees, wider on that side than the target arc (+-3.18).
      {"heading outside the target arc, inside the cone",
       then(swerve(), {swerve().back().ball + swerve().back().ballVel,
                       VecPosition::getVecPositionFromPolar(2.386, 4.5)}),
       true, stateONGOING, ""},
      {"heading just outside the cone",
       then(swerve(), {swerve().back().ball + swerve().back().ballVel,
                       VecPosition::getVecPositionFromPolar(2.386, 5.2)}),
       true, stateINCORRECT, "Passe desviado ou tempo estourado."},
  };
}

class EvaluateDirectPassTest : public LabWorldTest {
 protected:
  void see(int iCycle, const Frame& f) {
    seeGlobal(iCycle, {{OBJECT_BALL, f.ball, f.ballVel},
                       {kKicker, kKickerSpot},
                       {kReceiver, f.receiver},
                       {kOpponent, f.opponent}});
  }
  // Plays the scene cycle by cycle and returns what each run answered.
  std::vector<bool> play(EvaluateDirectPass& judge, const std::vector<Frame>& frames) {
    std::vector<bool> answers;
    judge.Activate(SM_ActivationData(kKicker, kReceiver, kActivation));
    for (size_t i = 0; i < frames.size(); ++i) {
      see(kActivation + static_cast<int>(i), frames[i]);
      answers.push_back(judge.run(wm));
    }
    return answers;
  }
};

TEST_F(EvaluateDirectPassTest, JudgesEveryScene) {
  for (const Scene& scene : scenes()) {
    EvaluateDirectPass judge(kKickerSpot, kTarget);
    std::vector<bool> answers;
    std::string out = capturedStdout([&] { answers = play(judge, scene.frames); });
    std::vector<bool> expected(scene.frames.size(), true);
    expected.back() = scene.lastRun;
    EXPECT_EQ(answers, expected) << scene.name;
    EXPECT_EQ(judge.getState(), scene.finalState) << scene.name;
    EXPECT_NE(out.find(scene.line), std::string::npos) << scene.name << "\n" << out;
    // Outcomes other than a too fast ball carry no such line.
    if (std::string(scene.line) != "Bola muito rápida para recepção") {
      EXPECT_EQ(out.find("Bola muito rápida"), std::string::npos) << scene.name;
    }
  }
}

TEST_F(EvaluateDirectPassTest, FirstRunWithTheBallAtTheKickerTakesOneTransition) {
  EvaluateDirectPass judge(kKickerSpot, kTarget);
  std::string out =
      capturedStdout([&] { EXPECT_EQ(play(judge, {resting()}), std::vector<bool>{true}); });
  EXPECT_EQ(judge.getState(), stateCOBRADOR);
  EXPECT_EQ(out,
            ">>>>>>>>>Rodando: \n>CicloAtual: 100\n>TempoPassado: 0\n>EstadoAtual: INICIAL\n"
            "Entrando em transição no estado: INICIAL\n"
            "Entrando em transição no estado: COBRADOR\n"
            "ValidandoEstado:COBRADOR\n");
}

TEST_F(EvaluateDirectPassTest, AKickerStartingAwayFromTheBallIsNoted) {
  EvaluateDirectPass judge(kKickerSpot, kTarget);
  Frame far = resting();
  far.ball = VecPosition(13, 0);
  std::string out = capturedStdout([&] { play(judge, {far}); });
  EXPECT_NE(out.find(" Comecou em cobrador.\n"), std::string::npos);
  // The ball is away but not moving: no pass yet, and the scene is not usable.
  EXPECT_EQ(judge.getState(), stateVALIDATE_PASS);
}

TEST_F(EvaluateDirectPassTest, AValidKickSetsTheTargetLineAndTheTimeLimit) {
  EvaluateDirectPass judge(kKickerSpot, kTarget);
  capturedStdout([&] { play(judge, flight(2.7, 1)); });
  ASSERT_EQ(judge.getState(), stateONGOING);
  // A half-width of 1 m at 18 m: about 3.18 degrees each side.
  EXPECT_NEAR(judge.getAnguloLimite1(), -3.18, 0.01);
  EXPECT_NEAR(judge.getAnguloLimite2(), 3.18, 0.01);
  EXPECT_NEAR(judge.getPosLimite1().getY(), -1, 1e-9);
  EXPECT_NEAR(judge.getPosLimite2().getY(), 1, 1e-9);
  EXPECT_NEAR(judge.getDestinoPasse().getX(), 28, 1e-9);
  EXPECT_NEAR(judge.getDestinoPasse().getY(), 0, 1e-9);
  // 14.8 m at 2.538 decaying: about 6.96 cycles, plus 20 %: 8.
  EXPECT_EQ(judge.getTempoLimite(), 8);
  EXPECT_EQ(judge.getElapsedCyclesSincePass(), 0);
  // The tolerance cone around the heading: +-0.05 * speed, 135 degrees back, seen from the
  // ball over one cycle of travel.
  EXPECT_LT(judge.getAnguloLimiteVariacao1(), 0);
  EXPECT_GT(judge.getAnguloLimiteVariacao2(), 0);
  EXPECT_NEAR(judge.getAnguloLimiteVariacao1(), -judge.getAnguloLimiteVariacao2(), 1e-9);
}

TEST_F(EvaluateDirectPassTest, FinalStatesAreNeverLeft) {
  EvaluateDirectPass judge(kKickerSpot, kTarget);
  std::vector<Frame> frames = flight(2.7, 8);
  frames.push_back(kicked(2.7, 0, 9));
  frames.push_back(resting());  // whatever happens later
  capturedStdout([&] { play(judge, frames); });
  EXPECT_EQ(judge.getState(), stateCORRECT);
  EXPECT_TRUE(capturedStdout([&] {
                EXPECT_TRUE(judge.isFinalState());
              }).find("Checando estado final: PASSE_CORRETO\n") != std::string::npos);
}

TEST_F(EvaluateDirectPassTest, StateWordsAndCopies) {
  const std::vector<std::pair<StateT, const char*>> words = {
      {stateINITIAL, "INICIAL"},
      {stateCOBRADOR, "COBRADOR"},
      {stateVALIDATE_PASS, "VALIDA_PASSE"},
      {stateONGOING, "ANDAMENTO"},
      {stateVALIDATE_RECEPTION, "VALIDA_RECEPCAO"},
      {stateCORRECT, "PASSE_CORRETO"},
      {stateINCORRECT, "PASSE_INCORRETO"},
      {static_cast<StateT>(7), "DEFAULT"},
      {static_cast<StateT>(-1), "DEFAULT"},
  };
  for (const auto& [state, word] : words) EXPECT_STREQ(EvaluateDirectPass::statePrint(state), word);

  // A copy goes on from where the original stood, independently of it.
  EvaluateDirectPass judge(kKickerSpot, kTarget);
  EXPECT_FALSE(judge.isActive());
  capturedStdout([&] { play(judge, flight(2.7, 1)); });
  EvaluateDirectPass copy = judge;
  EXPECT_TRUE(copy.isActive());
  EXPECT_EQ(copy.getState(), stateONGOING);
  EXPECT_EQ(copy.getCobrador(), kKicker);
  EXPECT_EQ(copy.getRecebedor(), kReceiver);
  EXPECT_EQ(copy.getTempoLimite(), judge.getTempoLimite());
}

TEST_F(EvaluateDirectPassTest, QuietDiagnosticsPrintNothingAndJudgeTheSame) {
  EvaluateDirectPass loud(kKickerSpot, kTarget);
  std::string out = capturedStdout([&] { play(loud, flight(2.7, 8)); });
  EXPECT_FALSE(out.empty());

  setLabDiagnosticsQuiet(true);
  EvaluateDirectPass quiet(kKickerSpot, kTarget);
  std::vector<bool> answers;
  out = capturedStdout([&] {
    answers = play(quiet, flight(2.7, 8));
    quiet.isFinalState();
  });
  EXPECT_EQ(out, "");
  EXPECT_EQ(quiet.getState(), loud.getState());
  EXPECT_EQ(answers, std::vector<bool>(9, true));
}

}  // namespace

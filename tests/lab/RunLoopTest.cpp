/*
 * Drives a SimpleExperiment call by call, with a scripted sample type, to fix how its run loop
 * behaves. Each Run call is one cycle of a test world, and the test reads back the commands sent
 * and the INFO and WARN lines printed. The experiment works on copies of the prototype sample, so
 * a shared Script holds the answers of Prepara and Avalia and records what they saw. The tests fix
 * the four-call life of a sample and the restarts after breaks and failures. They also cover the
 * error-ratio threshold, the result returned only by the last sample, TestDetails timing and
 * prototype copying.
 */
#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "LabTestSupport.h"
#include "lab/LabFileOutputPolicy.h"
#include "lab/SimpleExperiment.h"
#include "lab/TestDetails.h"
#include "worldmodel/WorldUpdate.h"

using labtest::OutputCapture;

namespace {

using Texts = std::vector<std::string>;

// Built at cycle 100. A scheduled change waits until the cycle is next set: at 103 the phase
// becomes labPREPARANDO and its count restarts at 0. At 107 the phase has run 4 cycles (107 - 103)
// and the test 7 (107 - 100). ChangeState switches at once and also resets the phase count.
TEST(TestDetailsTest, ScheduledPhaseStartsAtTheNextCycle) {
  TestDetails td(100);
  EXPECT_FALSE(td.isActive());
  EXPECT_EQ(labPARADO, td.CurrentState());
  td.ScheduleChangeStateOnCycleChange(labPREPARANDO);
  EXPECT_EQ(labPARADO, td.CurrentState());
  td.setCurrentCycle(103);
  EXPECT_EQ(labPREPARANDO, td.CurrentState());
  EXPECT_EQ(0, td.getCiclosDecorridosFaseAtual());
  td.setCurrentCycle(107);
  EXPECT_EQ(labPREPARANDO, td.CurrentState());
  EXPECT_EQ(4, td.getCiclosDecorridosFaseAtual());
  EXPECT_EQ(7, td.getCiclosTotaisDecorridos());
  td.ChangeState(labINICIADO);
  EXPECT_EQ(labINICIADO, td.CurrentState());
  EXPECT_EQ(0, td.getCiclosDecorridosFaseAtual());
}

// What the scripted samples answer and what they saw; shared by every copy of the prototype.
struct Script {
  std::deque<ProgressT> prepara;  // answers in turn; pgENDED once empty
  std::deque<ProgressT> avalia;
  bool bBreakPhase = false;  // Prepara moves the sample into an unhandled phase
  // Cycles elapsed in the current phase at each Prepara call; 0 means Prepara ran on the phase's
  // first cycle.
  std::vector<int> preparaPhaseCycles;
  std::vector<int> avaliaCycles;  // current cycle of each Avalia call
  // Running count of Finaliza calls, which each finished sample records under "n": 1 for the
  // first, 2 for the second.
  int iFinalizados = 0;
};

// Once the script runs dry, every call answers pgENDED, so an empty script ends each phase on its
// first call.
ProgressT next(std::deque<ProgressT>& answers) {
  if (answers.empty()) return pgENDED;
  ProgressT p = answers.front();
  answers.pop_front();
  return p;
}

// Keeps no state of its own: every copy reaches the same Script through the shared_ptr, so the
// test sees what the copies the experiment made did.
class ScriptedSample {
 public:
  ScriptedSample() = default;
  explicit ScriptedSample(std::shared_ptr<Script> script) : m_script(std::move(script)) {}

  // Each call places the ball at (1, 2) and teammate 2 at (3, 4), which are expected to come out
  // as kBallMove and kPlayerMove.
  ProgressT Prepara(TestDetails& td, CampoExperimento& campo, WorldModel&) {
    m_script->preparaPhaseCycles.push_back(td.getCiclosDecorridosFaseAtual());
    if (m_script->bBreakPhase) td.ChangeState(labFINALIZADO);
    campo.PosicionaBola(VecPosition(1, 2));
    campo.PosicionaJogador(OBJECT_TEAMMATE_2, VecPosition(3, 4));
    return next(m_script->prepara);
  }
  ProgressT Avalia(TestDetails& td, CampoExperimento&, WorldModel&) {
    m_script->avaliaCycles.push_back(td.getCurrentCycle());
    return next(m_script->avalia);
  }
  // Ten finished samples record 1 to 10, so "n" averages 5.5.
  void Finaliza(TestDetails&, SampleResult& r) { r("n", ++m_script->iFinalizados); }

 private:
  std::shared_ptr<Script> m_script;
};

// Command texts expected from the two placements in Prepara.
const char* const kBallMove = "(move (ball) 1.000000 2.000000 [0 [0.0 0.0]])";
const char* const kPlayerMove = "(move (player Vorlaxa 2) 3.000000 4.000000 [0 [0.0 0.0]])";

class RunLoopTest : public ::testing::Test {
 protected:
  // Twenty samples by default, so a run reaches its end only if the test lowers the count or the
  // threshold gives up. The prototype shares this fixture's script.
  RunLoopTest() {
    experiment.setName("Scripted");
    experiment.setNrSamples(20);
    experiment.setPrototype(ScriptedSample(script));
    experiment.setWorldModel(&world.wm);
    experiment.setActHandler(&world.act);
  }

  // One call in a new cycle: its result, what it sent and what it printed.
  ExperimentResult step(Texts* pSent = nullptr, std::string* pOut = nullptr) {
    // A new cycle before each Run makes every call a cycle of its own. Taking the sent commands
    // drains them, so the next step sees only its own.
    world.nextCycle();
    OutputCapture out(stdout);
    ExperimentResult r = experiment.Run();
    std::string text = out.text();
    if (pOut != nullptr) *pOut += text;
    Texts sent = world.sent();
    if (pSent != nullptr) *pSent = sent;
    return r;
  }

  // Calls until the experiment returns a result (at most iLimit calls).
  ExperimentResult runToEnd(std::string* pOut, int iLimit = 1000) {
    // Returns the first result that tests true, which Run gives only when the experiment ends or
    // gives up.
    for (int i = 0; i < iLimit; ++i) {
      ExperimentResult r = step(nullptr, pOut);
      if (r) return r;
    }
    ADD_FAILURE() << "no result after " << iLimit << " calls";
    return ExperimentResult();
  }

  labtest::LabWorld world;
  std::shared_ptr<Script> script = std::make_shared<Script>();
  SimpleExperiment<ScriptedSample> experiment;
};

// Call 1 resets (recover, play on) and announces sample 1. Call 2 runs Prepara, which ends at
// once, so it sends the moves and then play on. Call 3 runs Avalia, which ends and sends
// free_kick_l. Call 4 runs Finaliza and sends and prints nothing. Call 5 starts sample 2.
TEST_F(RunLoopTest, ASampleThatEndsAtOnceLivesFourCalls) {
  Texts sent;
  std::string out;
  EXPECT_FALSE(step(&sent, &out));
  EXPECT_EQ((Texts{"(recover)", "(change_mode play_on)"}), sent);
  EXPECT_EQ("INFO: Starting sample number 1 of 20 from experiment 'Scripted'\n", out);
  EXPECT_FALSE(step(&sent));
  EXPECT_EQ((Texts{kBallMove, kPlayerMove, "(change_mode play_on)"}), sent);
  EXPECT_EQ((std::vector<int>{0}), script->preparaPhaseCycles);
  EXPECT_FALSE(step(&sent));
  EXPECT_EQ((Texts{"(change_mode free_kick_l)"}), sent);
  EXPECT_EQ(1u, script->avaliaCycles.size());
  out.clear();
  EXPECT_FALSE(step(&sent, &out));
  EXPECT_TRUE(sent.empty());
  EXPECT_EQ("", out);
  EXPECT_EQ(1, script->iFinalizados);
  out.clear();
  step(&sent, &out);
  EXPECT_EQ("INFO: Starting sample number 2 of 20 from experiment 'Scripted'\n", out);
}

TEST_F(RunLoopTest, PhasesLastAsLongAsTheSampleRuns) {
  // Prepara answers running twice and then runs dry, so it spans three calls with phase cycles 0,
  // 1 and 2, and play on comes only on the last. Avalia spans two calls, and only the ending one
  // sends free_kick_l.
  script->prepara = {pgRUNNING, pgRUNNING};
  script->avalia = {pgRUNNING};
  Texts sent;
  step();
  for (int i = 0; i < 2; ++i) {
    step(&sent);
    EXPECT_EQ((Texts{kBallMove, kPlayerMove}), sent);  // no play on while preparing
  }
  step(&sent);
  EXPECT_EQ((Texts{kBallMove, kPlayerMove, "(change_mode play_on)"}), sent);
  EXPECT_EQ((std::vector<int>{0, 1, 2}), script->preparaPhaseCycles);
  step(&sent);
  EXPECT_TRUE(sent.empty());
  step(&sent);
  EXPECT_EQ((Texts{"(change_mode free_kick_l)"}), sent);
}

// A break (before_kick_off, the clock standing) spoils the sample under way: it starts again,
// uncounted, and its reset sets play on, which restarts the clock. Before kick-off with a
// running clock, or a standing clock in play, nothing is dropped.
TEST_F(RunLoopTest, ASampleStoppedByABreakStartsAgainAndSetsPlayOn) {
  struct Case {
    int iPreparaCalls;  // calls of Prepara before the break (3 or more: observing)
    PlayModeT mode;
    bool bDropped;
  };
  // Each case builds its own world and experiment so that no case affects another; the fixture's
  // members stay untouched for the check after the loop.
  const Case cases[] = {{1, PM_BEFORE_KICK_OFF, true},
                        {4, PM_BEFORE_KICK_OFF, true},
                        {1, PM_PLAY_ON, false},
                        {4, PM_PLAY_ON, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.iPreparaCalls) + " " + std::to_string(c.mode));
    auto script = std::make_shared<Script>();
    script->prepara = {pgRUNNING, pgRUNNING, pgENDED};
    script->avalia = {pgRUNNING, pgRUNNING, pgRUNNING};
    labtest::LabWorld world;
    SimpleExperiment<ScriptedSample> experiment;
    experiment.setName("Scripted");
    experiment.setNrSamples(2);
    experiment.setPrototype(ScriptedSample(script));
    experiment.setWorldModel(&world.wm);
    experiment.setActHandler(&world.act);
    OutputCapture out(stdout);
    for (int i = 0; i <= c.iPreparaCalls; ++i) {  // the reset, then the calls before the break
      world.nextCycle();
      experiment.Run();
    }
    // Drains what was sent so far, so only the break call's commands are compared.
    world.sent();
    worldupdate::setPlayMode(world.wm, c.mode);
    world.wm.refreshView();  // the same cycle again
    experiment.Run();
    const Texts sent = world.sent();
    const std::string dropped =
        "INFO: Sample number 1 from experiment 'Scripted' stopped by a break in play, starting "
        "it again\n";
    // A dropped sample restarts in the same call with the reset commands and is announced again as
    // sample 1.
    if (c.bDropped) {
      EXPECT_EQ((Texts{"(recover)", "(change_mode play_on)"}), sent);
      EXPECT_NE(std::string::npos,
                out.text().find(dropped + "INFO: Starting sample number 1 of 2"));
    } else {
      EXPECT_EQ(std::string::npos, out.text().find("stopped by a break"));
      EXPECT_NE((Texts{"(recover)", "(change_mode play_on)"}), sent);
    }
  }
  // Before kick-off with the clock running (every call a new cycle), samples end as usual.
  std::string out;
  experiment.setNrSamples(2);
  // The fixture's world advances a cycle on every call, so two samples of four calls each end
  // normally.
  ExperimentResult r = runToEnd(&out);
  EXPECT_EQ(2, r.getNumSamples());
  EXPECT_EQ(std::string::npos, out.find("stopped by a break"));
}

// Ten samples of four calls each: the result comes with call 40, when the tenth sample finishes,
// and every earlier call returns a false result. "n" holds 1 to 10: max 10, min 1, avg 5.5.
TEST_F(RunLoopTest, OnlyTheLastCompletedSampleReturnsTheResult) {
  experiment.setNrSamples(10);
  std::string out;
  int iCalls = 0;
  ExperimentResult r;
  while (!(r = step(nullptr, &out)) && iCalls < 100) ++iCalls;
  // Counts the call that returned the result, which the loop condition left uncounted.
  ++iCalls;
  EXPECT_EQ(40, iCalls);
  EXPECT_EQ(10, script->iFinalizados);
  EXPECT_FALSE(r.hasError());
  EXPECT_EQ("Scripted", r.Title());
  EXPECT_EQ(10, r.getNumSamples());
  EXPECT_EQ("Scripted\nvalid samples 10\nkey\tmax\tmin\tavg\n\"n\"\t 10\t1\t5.5\n\n",
            LabFileOutputPolicy::FormatBlock(r));
}

// Sample 1 takes four calls. Sample 2 fails in Avalia on its third call and its retry fails in
// Prepara on its second, and the next retry's reset is the tenth call. Failures do not advance the
// number, so each restart announces sample 2 again.
TEST_F(RunLoopTest, AFailedSampleIsAnnouncedAgainUnderTheSameNumber) {
  script->avalia = {pgENDED, pgERROR};
  script->prepara = {pgENDED, pgENDED, pgERROR};
  std::string out;
  for (int i = 0; i < 4 + 3 + 2 + 1; ++i) step(nullptr, &out);
  EXPECT_EQ((Texts{"INFO: Starting sample number 1 of 20 from experiment 'Scripted'",
                   "INFO: Starting sample number 2 of 20 from experiment 'Scripted'",
                   "INFO: Sample number 2 from experiment 'Scripted' could not complete",
                   "INFO: Starting sample number 2 of 20 from experiment 'Scripted'",
                   "INFO: Sample number 2 from experiment 'Scripted' could not complete",
                   "INFO: Starting sample number 2 of 20 from experiment 'Scripted'"}),
            labtest::linesStartingWith(out, "INFO: "));
}

// Calls 1 and 2 reset and prepare; the failing Avalia on call 3 sends no free_kick_l.
TEST_F(RunLoopTest, AFailureSendsNothingOfItsPhaseEnd) {
  script->avalia = {pgERROR};
  Texts sent;
  step();
  step();
  step(&sent);
  EXPECT_TRUE(sent.empty());
  step(&sent);  // the next sample starts at once
  EXPECT_EQ((Texts{"(recover)", "(change_mode play_on)"}), sent);
}

// The tenth Avalia gives 1/10, which equals 0.1 and does not exceed it, so the run goes on. The
// eleventh gives 2/11 = 0.181818, so the experiment gives up in that call. The result keeps title
// and warning but no keys and no samples.
TEST_F(RunLoopTest, ShareAtTheThresholdGoesOnAndTheNextFailureGivesUpInItsCall) {
  experiment.setErrorThreshold(0.1);
  script->avalia = std::deque<ProgressT>(9, pgENDED);
  script->avalia.push_back(pgERROR);  // 9 completed, 1 failed: share 0.1
  script->avalia.push_back(pgERROR);  // share 2/11
  std::string out;
  ExperimentResult r = runToEnd(&out);
  EXPECT_EQ(9, script->iFinalizados);
  EXPECT_EQ(11u, script->avaliaCycles.size());
  EXPECT_EQ(world.iCycle, script->avaliaCycles.back());  // given up in the failing call
  const std::string warning =
      "WARN: Error ratio of 0.181818 for experiment Scripted exceeds threshold of 0.1 aborting "
      "this experiment";
  EXPECT_EQ(warning, r.getError());
  EXPECT_EQ("Scripted", r.Title());
  EXPECT_TRUE(r.empty());
  EXPECT_EQ(0, r.getNumSamples());
  EXPECT_EQ((Texts{warning}), labtest::linesStartingWith(out, "WARN: "));
}

// After the failures the script runs dry, so the ninth completion comes from the default pgENDED:
// 8 completions, 5 failures and that one make 14 Avalia calls. Shares far above 0.1 did not give
// up while only eight samples had completed.
TEST_F(RunLoopTest, NoGivingUpUntilMoreThanEightCompleted) {
  experiment.setErrorThreshold(0.1);
  script->avalia = std::deque<ProgressT>(8, pgENDED);
  for (int i = 0; i < 5; ++i) script->avalia.push_back(pgERROR);
  std::string out;
  ExperimentResult r = runToEnd(&out);
  // 8 completed and 5 failed went on; the ninth completion (share 5/14) gives up.
  EXPECT_EQ(9, script->iFinalizados);
  EXPECT_EQ(14u, script->avaliaCycles.size());
  EXPECT_EQ(
      "WARN: Error ratio of 0.357143 for experiment Scripted exceeds threshold of 0.1 "
      "aborting this experiment",
      r.getError());
}

// Without setErrorThreshold, 30 failures against 9 completions still do not stop the run. The
// tenth completion comes once the script runs dry, so the result holds 10 samples.
TEST_F(RunLoopTest, DefaultThresholdNeverGivesUp) {
  experiment.setNrSamples(10);
  script->avalia = std::deque<ProgressT>(9, pgENDED);
  for (int i = 0; i < 30; ++i) script->avalia.push_back(pgERROR);
  std::string out;
  ExperimentResult r = runToEnd(&out, 2000);
  EXPECT_FALSE(r.hasError());
  EXPECT_EQ(10, r.getNumSamples());
}

// Prepara moves the sample to labFINALIZADO and answers running, so the next Run finds a phase it
// does not handle and throws. The capture is scoped so stdout is restored before the check.
TEST_F(RunLoopTest, AnUnhandledPhaseThrows) {
  script->bBreakPhase = true;
  script->prepara = {pgRUNNING};
  step();
  step();  // Prepara puts the sample in labFINALIZADO
  world.nextCycle();
  std::string strWhat;
  {
    OutputCapture out(stdout);
    try {
      experiment.Run();
    } catch (const std::runtime_error& e) {
      strWhat = e.what();
    }
  }
  EXPECT_EQ("Unhandled experiment state", strWhat);
}

using RunLoopDeathTest = RunLoopTest;

// With zero samples, Run ends the process with a message containing GenericExperiment::Run; gtest
// runs suites named DeathTest first.
TEST_F(RunLoopDeathTest, RunningWithoutSamplesStopsTheProgram) {
  experiment.setNrSamples(0);
  EXPECT_DEATH(experiment.Run(), "GenericExperiment::Run");
}

// Create gives a copy, so adding to it leaves the stored prototype at {1, 2}.
TEST(PrototypeSampleCreatorTest, CreateReturnsIndependentCopies) {
  PrototypeSampleCreator<std::vector<int>> creator;
  creator.setPrototype({1, 2});
  std::vector<int> made = creator.Create();
  made.push_back(3);
  EXPECT_EQ((std::vector<int>{1, 2}), creator.getPrototype());
}

}  // namespace

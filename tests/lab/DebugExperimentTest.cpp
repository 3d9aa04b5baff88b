/*
 * Runs the debug experiment end to end through the lab manager, then checks DebugSample step by
 * step. The helpers rebuild the expected run from the random sequence, so one seed fixes the whole
 * trace. attemptOutcomes replays the one draw each observation makes, expectedCalls lists what
 * each cycle sends, and expectedInfoLines gives the progress lines. The other tests drive Prepara
 * and Avalia directly, with a TestDetails cycle set by hand, and check the tags, the queued moves
 * and the progress answer.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "LabTestSupport.h"
#include "lab/LabFileOutputPolicy.h"
#include "lab/LaboratorioManager.h"
#include "lab/SimpleExperiment.h"
#include "lab/StaticExperimentReader.h"
#include "lab/debug/DebugSample.h"
#include "runtime/RandomSequence.h"
#include "worldmodel/Formations.h"

using labtest::OutputCapture;
using labtest::readFile;
using support::ScratchDir;

namespace {

using Texts = std::vector<std::string>;

const char* const kPlayOn = "(change_mode play_on)";

// Each attempt's outcome, as the observation's one draw will decide it after seeding with `seed`:
// true when the attempt fails. Draws until ten attempts complete.
std::vector<bool> attemptOutcomes(unsigned seed) {
  // An odd draw fails the attempt, and only completed attempts count toward the ten, so the vector
  // is longer than ten whenever one fails.
  programRandom().seed(seed);
  std::vector<bool> fails;
  for (int iCompleted = 0; iCompleted < 10;) {
    bool bFails = (programRandom().next() & 1) != 0;
    fails.push_back(bFails);
    if (!bFails) ++iCompleted;
  }
  return fails;
}

// What each call of the run sends, attempt after attempt.
std::vector<Texts> expectedCalls(const std::vector<bool>& fails) {
  // Each attempt makes one reset call, 42 preparation calls for phase cycles 0 to 41, and 52
  // observation calls for 0 to 51. A completed attempt adds one report call: 95 calls for a failed
  // attempt, 96 for a completed one.
  std::vector<Texts> calls;
  for (bool bFails : fails) {
    calls.push_back({"(recover)", kPlayOn});  // reset
    for (int d = 0; d <= 41; ++d) {           // preparation
      if (d == 25)
        calls.push_back({"(move (ball) 5.000000 5.000000 [0 [0.0 0.0]])",
                         "(move (player Vorlaxa 2) 11.000000 11.000000 [0 [0.0 0.0]])"});
      else if (d == 41)
        calls.push_back({"(move (ball) 10.000000 10.000000 [0 [0.0 0.0]])",
                         "(move (player Vorlaxa 2) -10.000000 -10.000000 [0 [0.0 0.0]])", kPlayOn});
      else
        calls.push_back({});
    }
    for (int d = 0; d <= 51; ++d) {  // observation
      // Only a completed observation sends the free kick, on its last cycle; a failed one sends
      // nothing there.
      if (d == 51 && !bFails)
        calls.push_back({"(change_mode free_kick_l)"});
      else
        calls.push_back({});
    }
    if (!bFails) calls.push_back({});  // report
  }
  return calls;
}

Texts expectedInfoLines(const std::vector<bool>& fails) {
  Texts lines;
  int iNumber = 1;
  // A failed attempt does not advance the number, so its retry starts again under the same sample
  // number.
  for (bool bFails : fails) {
    std::string n = std::to_string(iNumber);
    lines.push_back("INFO: Starting sample number " + n +
                    " of 10 from experiment 'Debug Normal Case'");
    if (bFails)
      lines.push_back("INFO: Sample number " + n +
                      " from experiment 'Debug Normal Case' could not complete");
    else
      ++iNumber;
  }
  return lines;
}

// Each test gets a fresh lab world, a formation set and a scratch folder for the manager's files.
class DebugExperimentTest : public ::testing::Test {
 protected:
  labtest::LabWorld world;
  Formations formations{nullptr, FT_INITIAL, 0};
  ScratchDir folder;
};

TEST_F(DebugExperimentTest, TenSamplesThroughEveryPhaseToTheResultsBlock) {
  const unsigned seed = 1;
  std::vector<bool> fails = attemptOutcomes(seed);
  // More than ten outcomes means at least one failure, so the retry path is exercised.
  ASSERT_GT(fails.size(), 10u) << "the seed should make some attempt fail";

  StaticExperimentReader reader;
  reader.RegisterFunction(experimento_debug);
  OutputCapture out(stdout);
  reader.Configure(&world.wm, &world.act, formations);
  LaboratorioManager<LabFileOutputPolicy> manager(world.wm, world.act, reader);
  manager.Filename(folder.file("experiment_results.data"));
  manager.setProgressRecord(folder.file(".experiment_temp"));

  // attemptOutcomes used up draws, so the sequence is reseeded for the run to see the same ones.
  programRandom().seed(seed);
  std::vector<Texts> calls;
  bool bMore = true;
  // The 5000-call cap ends the loop if Run keeps returning true; the expected trace has about 96
  // calls per attempt.
  while (bMore && calls.size() < 5000) {
    world.nextCycle();
    bMore = manager.Run();
    calls.push_back(world.sent());
  }
  std::string text = out.text();

  EXPECT_EQ(expectedCalls(fails), calls);
  EXPECT_EQ(expectedInfoLines(fails), labtest::linesStartingWith(text, "INFO: S"));
  EXPECT_EQ((Texts{"Experiment Debug Normal Case ended"}),
            labtest::linesStartingWith(text, "Experiment D"));
  EXPECT_EQ(
      "Debug Normal Case\n"
      "valid samples 10\n"
      "key\tmax\tmin\tavg\n"
      "\"Eficiência\"\t 5\t5\t5\n"
      "\"Esperada\"\t 6\t6\t6\n"
      "\"Interceptações\"\t 15\t15\t15\n"
      "\"Passes corretos\"\t 4\t4\t4\n"
      "\"Passes incorretos\"\t 5\t5\t5\n"
      "\n",
      readFile(folder.file("experiment_results.data")));
  EXPECT_EQ("0\n", readFile(folder.file(".experiment_temp")));
  EXPECT_EQ(1, manager.GetNrFinished());
}

TEST_F(DebugExperimentTest, TagsLiveInTheSampleAndNeverInThePrototype) {
  SimpleExperiment<DebugSample> experiment;
  experiment.setNrSamples(10);
  experiment.setName("Debug Normal Case");
  experiment.setWorldModel(&world.wm);
  experiment.setActHandler(&world.act);
  OutputCapture out(stdout);
  // Runs one reset cycle plus the 42 preparation cycles of the first attempt; afterwards the
  // prototype must still hold no tags.
  for (int i = 0; i < 1 + 42; ++i) {
    world.nextCycle();
    experiment.Run();
  }
  out.text();
  EXPECT_TRUE(experiment.getPrototype().Involved().empty());

  DebugSample sample;
  CampoExperimento campo(&world.wm);
  TestDetails td(0);
  td.setCurrentCycle(25);
  EXPECT_EQ(pgRUNNING, sample.Prepara(td, campo, world.wm));
  // The copy carries the tags set at cycle 25. At cycle 30 its self-test untags Focus in the copy
  // while the original keeps it, so the two are independent.
  DebugSample copy = sample;
  EXPECT_EQ((std::vector<ObjectT>{OBJECT_BALL}), copy.Involved().GetTagged("Focus"));
  EXPECT_EQ((std::vector<ObjectT>{OBJECT_OPPONENT_8, OBJECT_OPPONENT_9, OBJECT_OPPONENT_10}),
            copy.Involved().GetTagged("Others"));
  td.setCurrentCycle(30);
  EXPECT_EQ(pgRUNNING, copy.Prepara(td, campo, world.wm));  // the self-test passes
  EXPECT_FALSE(copy.Involved().IsTagged("Focus"));
  EXPECT_TRUE(sample.Involved().IsTagged("Focus"));
  td.setCurrentCycle(41);
  EXPECT_EQ(pgENDED, copy.Prepara(td, campo, world.wm));
}

// The run loop wakes only for the cycles it sees, so the preparation may skip phase cycles:
// each step then holds at the first cycle at or after its own, once, and tags before it checks.
TEST_F(DebugExperimentTest, PreparationStepsHoldOnTheFirstCycleAtOrAfterTheirOwn) {
  struct SkipCase {
    const char* name;
    std::vector<int> cycles;  // the phase cycles the sample is called for; the last is > 40
  };
  std::vector<int> everyCycle;
  for (int d = 0; d <= 41; ++d) everyCycle.push_back(d);
  const SkipCase cases[] = {
      {"every cycle", everyCycle},
      {"cycle 25 skipped", {0, 24, 26, 29, 30, 41}},
      {"cycles 25 to 30 skipped", {0, 24, 31, 41}},
      {"tagging and check in one cycle", {0, 30, 41}},
      {"straight to the end", {0, 41}},
  };
  const Texts kFirstMoves = {"(move (ball) 5.000000 5.000000 [0 [0.0 0.0]])",
                             "(move (player Vorlaxa 2) 11.000000 11.000000 [0 [0.0 0.0]])"};
  const Texts kLastMoves = {"(move (ball) 10.000000 10.000000 [0 [0.0 0.0]])",
                            "(move (player Vorlaxa 2) -10.000000 -10.000000 [0 [0.0 0.0]])"};
  for (const SkipCase& c : cases) {
    SCOPED_TRACE(c.name);
    DebugSample sample;
    TestDetails td(0);
    // The last listed cycle is above 40, so find_if always stops on an element.
    const int iFirstTagged =
        *std::find_if(c.cycles.begin(), c.cycles.end(), [](int d) { return d >= 25; });
    for (int d : c.cycles) {
      SCOPED_TRACE("phase cycle " + std::to_string(d));
      CampoExperimento campo(&world.wm);
      td.setCurrentCycle(d);
      ProgressT progress = sample.Prepara(td, campo, world.wm);
      Texts expected;
      // The first moves come once, at the first cycle reached at or after 25, and any cycle past
      // 40 adds the final moves and ends preparation. In 'tagging and check in one cycle', cycle
      // 30 does both, so Focus ends untagged there.
      if (d == iFirstTagged) expected = kFirstMoves;
      if (d > 40) expected.insert(expected.end(), kLastMoves.begin(), kLastMoves.end());
      EXPECT_EQ(expected, campo.MessageQueue().AsMessageVector());
      EXPECT_EQ(d > 40 ? pgENDED : pgRUNNING, progress);
      EXPECT_EQ(d >= 25, sample.Involved().IsTagged("Others"));
      EXPECT_EQ(d >= 25 && d < 30, sample.Involved().IsTagged("Focus"));  // the check untags it
    }
    EXPECT_EQ((std::vector<ObjectT>{OBJECT_OPPONENT_8, OBJECT_OPPONENT_9, OBJECT_OPPONENT_10}),
              sample.Involved().GetTagged("Others"));
  }
}

TEST_F(DebugExperimentTest, ObservationDrawsOnlyAtItsEnd) {
  DebugSample sample;
  CampoExperimento campo(&world.wm);
  TestDetails td(0);
  // Seeding with 5 and taking one draw predicts the draw Avalia makes, and reseeding lets Avalia
  // make it. Cycles 0 to 50 must not draw; at 51 an odd draw gives an error and an even one the
  // end.
  programRandom().seed(5);
  int iFirst = programRandom().next();
  programRandom().seed(5);
  for (int d = 0; d <= 50; ++d) {
    td.setCurrentCycle(d);
    EXPECT_EQ(pgRUNNING, sample.Avalia(td, campo, world.wm));
  }
  td.setCurrentCycle(51);
  EXPECT_EQ((iFirst & 1) ? pgERROR : pgENDED, sample.Avalia(td, campo, world.wm));
}

}  // namespace

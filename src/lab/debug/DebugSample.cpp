/*
 * Implements the scripted debug sample. Prepara uses the phase cycle count from the shared
 * TestDetails to drive the tagging, the tag self-test and the placements. Avalia ends after phase
 * cycle 50 with a random outcome, and Finaliza writes fixed figures. experimento_debug wraps a
 * DebugSample prototype in a ten-sample SimpleExperiment and adds it to the reader.
 */
#include "lab/debug/DebugSample.h"

#include <memory>

#include "lab/LabCheck.h"
#include "lab/SimpleExperiment.h"
#include "lab/StaticExperimentReader.h"
#include "runtime/RandomSequence.h"

ProgressT DebugSample::Prepara(TestDetails& td, CampoExperimento& campo, WorldModel&) {
  // Each step holds from its phase cycle on and runs once: the run loop sees only the cycles
  // it is woken for, so a cycle it skipped must not lose (or break) its step.
  const int d = td.getCiclosDecorridosFaseAtual();
  if (d >= 25 && !mTagged) {
    mTagged = true;
    mInvolved.Tag("Focus", OBJECT_BALL);
    mInvolved.Tag("Others", OBJECT_OPPONENT_8);
    mInvolved.Tag("Others", OBJECT_OPPONENT_9);
    mInvolved.Tag("Others", OBJECT_OPPONENT_10);
    campo.PosicionaBola(VecPosition(5, 5));
    campo.PosicionaJogador(OBJECT_TEAMMATE_2, VecPosition(11, 11));
  }
  if (d >= 30 && !mChecked) {
    mChecked = true;
    pCheckTags();
  }
  // Has no once-flag: every call past phase cycle 40, from 41 on, places the ball and teammate 2
  // again and reports ended.
  if (d > 40) {
    campo.PosicionaBola(VecPosition(10, 10));
    campo.PosicionaJogador(OBJECT_TEAMMATE_2, VecPosition(-10, -10));
    return pgENDED;
  }
  return pgRUNNING;
}

void DebugSample::pCheckTags() {
  for (ObjectT o : mInvolved.GetTagged("Others"))
    LAB_REQUIRE(o == OBJECT_OPPONENT_8 || o == OBJECT_OPPONENT_9 || o == OBJECT_OPPONENT_10,
                "DebugSample::Prepara");
  LAB_REQUIRE(mInvolved.GetSingle("Focus") == OBJECT_BALL, "DebugSample::Prepara");
  LAB_REQUIRE(mInvolved.IsTagged("Focus"), "DebugSample::Prepara");
  // Untag must report at least one removed Focus entry, and the next check confirms that none
  // remain.
  LAB_REQUIRE(mInvolved.Untag("Focus") > 0, "DebugSample::Prepara");
  LAB_REQUIRE(!mInvolved.IsTagged("Focus"), "DebugSample::Prepara");
}

ProgressT DebugSample::Avalia(TestDetails& td, CampoExperimento&, WorldModel&) {
  if (td.getCiclosDecorridosFaseAtual() <= 50) return pgRUNNING;
  // Only bit 0 of the draw decides: odd gives an error, even ends normally.
  return (programRandom().next() & 1) ? pgERROR : pgENDED;
}

void DebugSample::Finaliza(TestDetails&, SampleResult& result) {
  result("Eficiência", 5)("Esperada", 6)("Interceptações", 15)("Passes corretos", 4)(
      "Passes incorretos", 5);
}

void experimento_debug(StaticExperimentReader& reader, WorldModel* wm, ActHandler* act,
                       Formations&) {
  auto experiment = std::make_unique<SimpleExperiment<DebugSample>>();
  experiment->setNrSamples(10);
  experiment->setPrototype(DebugSample());
  experiment->setName("Debug Normal Case");
  experiment->setWorldModel(wm);
  experiment->setActHandler(act);
  reader.Add(experiment);
}

#pragma once

#include "lab/CampoExperimento.h"
#include "lab/ExperimentResult.h"
#include "lab/LabPhases.h"
#include "lab/ObjectTagger.h"
#include "lab/TestDetails.h"

class ActHandler;
class Formations;
class StaticExperimentReader;
class WorldModel;

// A scripted sample that exercises the laboratory itself, whatever the players do: it tags
// objects and checks the tag registry, moves the ball and one player at fixed phase cycles,
// fails at random in about half of its observations (the program's random sequence, never seeded)
// and reports fixed values.
//
// The steps of the preparation hold at or after their phase cycle and run once each, in this
// order: a run loop that skips a cycle (it takes only the newest view) still tags before it
// checks, so a missed cycle never ends the program.
//
//   Prepara  phase cycle 25 or later: tag the ball "Focus", opponents 8, 9, 10 "Others"; ball
//                            to (5, 5), teammate 2 to (11, 11)
//            phase cycle 30 or later: self-test of the tags (a failure stops the program)
//            phase cycle > 40: ball to (10, 10), teammate 2 to (-10, -10); ended
//   Avalia   running through phase cycle 50; then one random draw: odd fails, even ends
//   Finaliza "Eficiência" 5, "Esperada" 6, "Interceptações" 15, "Passes corretos" 4,
//            "Passes incorretos" 5
class DebugSample {
 public:
  virtual ~DebugSample() = default;
  virtual ProgressT Prepara(TestDetails& td, CampoExperimento& campo, WorldModel& wm);
  virtual ProgressT Avalia(TestDetails& td, CampoExperimento& campo, WorldModel& wm);
  virtual void Finaliza(TestDetails& td, SampleResult& result);

  const ObjectTagger& Involved() const { return mInvolved; }

 private:
  void pCheckTags();

  ObjectTagger mInvolved;
  bool mTagged = false;   // the phase-25 step has run
  bool mChecked = false;  // the phase-30 self-test has run
};

// Builds the debug experiment: ten DebugSamples named "Debug Normal Case". Not registered; a
// trainer run gets it by registering this function.
void experimento_debug(StaticExperimentReader& reader, WorldModel* wm, ActHandler* act,
                       Formations& formations);

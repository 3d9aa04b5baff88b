#pragma once

#include <memory>
#include <string>
#include <vector>

#include "lab/ExperimentResult.h"
#include "lab/LabPhases.h"
#include "lab/TestDetails.h"
#include "lab/scenario/Scenario.h"
#include "lab/scenario/ScenarioDraw.h"
#include "runtime/RandomSequence.h"
#include "soccer/SoccerTypes.h"

class CampoExperimento;
class WorldModel;

namespace scenario {

// What the samples of one scenario experiment share: the scenario, the random sequence their
// positions are drawn from, and the record of every finished sample (one JSON line each).
struct ScenarioRun {
  ScenarioRun(Scenario s, unsigned seed) : scenario(std::move(s)), random(seed) {}

  Scenario scenario;
  RandomSequence random;
  std::vector<std::string> records;
  int finished = 0;
};

// One sample of a scenario.
//
// Prepara: its first call chooses a player for every role (by shirt, or the nearest of its team
// to the role's point among those not chosen before; a role without a player on the field ends
// the sample with pgERROR) and draws the positions; every call places the roles (with their
// body directions) and, with others = "clear", moves every other player within clear_radius of
// a role's spot or the ball's out to that distance. The ball waits at the point of the field
// farthest from the scene for kSettleCycles phase cycles (the play is on meanwhile, and a
// player next to a resting ball would play it); the next call puts it on its spot with its
// velocity and ends the preparation.
//
// Avalia: its first call sets the start play mode when it is not play on; every call checks
// the outcomes in order on the picture of this cycle (the observation's cycle counted from 0)
// and ends at the first that holds; at the time limit with none holding, the sample ends with
// kTimeLimitLabel.
//
// Finaliza: "outcome LABEL" 1 for the label it ended with and 0 for every other label of the
// scenario, "success" 1 or 0, "cycles" the cycle it ended in; the sample's JSON line joins the
// run's records.
class ScenarioSample {
 public:
  static constexpr int kSettleCycles = 5;

  ScenarioSample() = default;
  explicit ScenarioSample(std::shared_ptr<ScenarioRun> run) : mRun(std::move(run)) {}

  ProgressT Prepara(TestDetails& td, CampoExperimento& campo, WorldModel& wm);
  ProgressT Avalia(TestDetails& td, CampoExperimento& campo, WorldModel& wm);
  void Finaliza(TestDetails& td, SampleResult& result);

  // The players chosen for the roles (by role index), empty before the first Prepara.
  const std::vector<ObjectT>& cast() const { return mCast; }
  const SampleDraw& draw() const { return mDraw; }
  // The label the sample ended with and the observation cycle it ended in.
  const std::string& outcome() const { return mOutcome; }
  int outcomeCycle() const { return mOutcomeCycle; }

 private:
  bool castPlayers(WorldModel& wm);
  void placeScene(CampoExperimento& campo, WorldModel& wm, bool bFinal) const;
  void clearOthers(CampoExperimento& campo, WorldModel& wm) const;
  bool holds(const Outcome& o, WorldModel& wm, int iCycle) const;
  std::string record() const;

  std::shared_ptr<ScenarioRun> mRun;
  std::vector<ObjectT> mCast;
  SampleDraw mDraw;
  bool mDrawn = false;
  bool mStarted = false;
  std::string mOutcome;
  int mOutcomeCycle = 0;
};

}  // namespace scenario

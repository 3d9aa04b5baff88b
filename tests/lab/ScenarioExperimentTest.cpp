// A scenario's samples through the laboratory's run loop, on a world model the test fills
// cycle by cycle: what is drawn, what is sent, which outcome ends a sample, what is recorded.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "LabTestSupport.h"
#include "lab/LabDiagnostics.h"
#include "lab/scenario/ScenarioDraw.h"
#include "lab/scenario/ScenarioExperiment.h"
#include "lab/scenario/ScenarioReader.h"
#include "worldmodel/WorldUpdate.h"

using namespace scenario;
using labtest::LabWorld;
using labtest::readFile;
using labtest::writeFile;
using support::ScratchDir;

namespace {

Scenario scenarioOf(const std::string& text) {
  ScenarioReadResult read = readScenarioText(text);
  EXPECT_TRUE(read.ok()) << read.errorText("test.toml");
  return read.ok() ? *read.scenario : Scenario();
}

TEST(ScenarioDrawTest, EachPlacementDrawsWithinItsShapeAndRepeats) {
  const Scenario s = scenarioOf(R"(name = "draws"
samples = 1
[[role]]
name = "boxed"
team = "own"
shirt = 2
box = { min = [-10.0, 5.0], max = [-6.0, 6.0] }
[[role]]
name = "follower"
team = "own"
shirt = 3
relative = { role = "disc", offset = [2.0, -1.0] }
[[role]]
name = "disc"
team = "opponent"
shirt = 4
circle = { center = [20.0, -10.0], radius = 3.0 }
body = 90.0
[ball]
at_role = "disc"
[end]
time_limit = 5
success = ["time_limit"]
)");
  RandomSequence random(17);
  RandomSequence again(17);
  double dFarthest = 0;
  for (int k = 0; k < 300; ++k) {
    const SampleDraw d = drawSample(s, random);
    ASSERT_EQ(3u, d.roles.size());
    EXPECT_GE(d.roles[0].x, -10.0);
    EXPECT_LT(d.roles[0].x, -6.0);
    EXPECT_GE(d.roles[0].y, 5.0);
    EXPECT_LT(d.roles[0].y, 6.0);
    const double dFromCenter = std::hypot(d.roles[2].x - 20.0, d.roles[2].y + 10.0);
    EXPECT_LE(dFromCenter, 3.0);
    dFarthest = std::max(dFarthest, dFromCenter);
    EXPECT_DOUBLE_EQ(d.roles[2].x + 2.0, d.roles[1].x);  // drawn after its base
    EXPECT_DOUBLE_EQ(d.roles[2].y - 1.0, d.roles[1].y);
    EXPECT_NEAR(d.roles[2].x, d.ball.x, 1e-9);  // half a metre along the body, 90 degrees
    EXPECT_NEAR(d.roles[2].y + kBallAtFeet, d.ball.y, 1e-9);
    const SampleDraw same = drawSample(s, again);
    EXPECT_EQ(d.roles[0].x, same.roles[0].x);
    EXPECT_EQ(d.ball.y, same.ball.y);
  }
  EXPECT_GT(dFarthest, 2.5);  // the whole disc, not its middle
}

// A kicker with the ball at its feet, a keeper, and a teammate standing where the scene is.
const char* const kShot = R"(name = "shot"
samples = 2
clear_radius = 5.0
[[role]]
name = "kicker"
team = "own"
shirt = 7
at = [10.0, 0.0]
body = 0.0
[[role]]
name = "keeper"
team = "opponent"
nearest = [50.0, 0.0]
at = [50.0, 0.0]
[ball]
at_role = "kicker"
[start]
play_mode = "free_kick_l"
[end]
time_limit = 10
success = ["goal"]
[[end.outcome]]
label = "goal"
ball_in_goal = "right"
[[end.outcome]]
label = "kept"
kickable_by = "keeper"
[[end.outcome]]
label = "slow"
ball_slower_than = 0.5
after = 2
)";

class ScenarioExperimentTest : public ::testing::Test {
 protected:
  ScenarioExperimentTest() { setLabDiagnosticsQuiet(true); }
  ~ScenarioExperimentTest() override { setLabDiagnosticsQuiet(false); }

  // Every player on the field (teammate 3 next to the kicker's spot, the opponents' 11 nearest
  // the keeper's) and the ball where `ball` says, moving at `speed` along x.
  void view(VecPosition ball, double speed) {
    const Time time(world.iCycle + 1, 0);
    for (int i = 0; i < 11; ++i) {
      const VecPosition mate = i == 2 ? VecPosition(12, 1) : VecPosition(-40, -30 + 5.0 * i);
      const VecPosition opp = i == 10 ? VecPosition(48, 3) : VecPosition(40, -30 + 5.0 * i);
      worldupdate::processSeeGlobalInfo(world.wm, SoccerTypes::getTeammateObjectFromIndex(i), time,
                                        mate, VecPosition(0, 0), 0, 0);
      worldupdate::processSeeGlobalInfo(world.wm, SoccerTypes::getOpponentObjectFromIndex(i), time,
                                        opp, VecPosition(0, 0), 0, 0);
    }
    worldupdate::processSeeGlobalInfo(world.wm, OBJECT_BALL, time, ball, VecPosition(speed, 0), 0,
                                      0);
    world.nextCycle();
  }

  // Runs the experiment until it returns its result, each call on the view `ballAt` gives for
  // that call (counted from 1); the texts sent by each call.
  ExperimentResult runAll(ScenarioExperiment& experiment,
                          const std::function<std::pair<VecPosition, double>(int)>& ballAt,
                          std::vector<std::vector<std::string>>* pSent) {
    for (int iCall = 1; iCall < 200; ++iCall) {
      const auto [ball, speed] = ballAt(iCall);
      view(ball, speed);
      ExperimentResult r = experiment.Run();
      pSent->push_back(world.sent());
      if (r) return r;
    }
    ADD_FAILURE() << "the experiment did not end";
    return ExperimentResult();
  }

  LabWorld world;
  ScratchDir folder;
  std::string results = folder.file("results.data");
};

double valueOf(const ExperimentResult& r, const std::string& key, std::size_t nValues = 0) {
  for (const auto& [name, data] : r)
    if (name == key) {
      if (nValues > 0) {
        EXPECT_EQ(nValues, static_cast<std::size_t>(data.end() - data.begin()));
      }
      return data.average();
    }
  ADD_FAILURE() << "no key " << key;
  return -1;
}

TEST_F(ScenarioExperimentTest, PlacesStartsWatchesEndsAndRecords) {
  programRandom().seed(3);
  auto experiment = makeScenarioExperiment(scenarioOf(kShot), &world.wm, &world.act, results);
  // Sample 1: the reset (call 1), the preparation (calls 2 to 7), the observation from call 8
  // on: the ball rests at the kicker's feet, then lies in the right goal at call 11 (cycle 3).
  // Sample 2 starts at call 13 and is observed from call 20: the ball rolls fast nowhere near
  // the keeper until the time limit (cycle 10, call 30).
  auto ballAt = [](int iCall) -> std::pair<VecPosition, double> {
    if (iCall == 11) return {VecPosition(53, 0), 2.0};
    if (iCall >= 20) return {VecPosition(0, 20), 1.0};
    return {VecPosition(10.5, 0), 1.0};
  };
  std::vector<std::vector<std::string>> sent;
  const ExperimentResult r = runAll(*experiment, ballAt, &sent);
  ASSERT_EQ(31u, sent.size());

  const std::vector<std::string> firstPlacing = {
      "(move (player Vorlaxa 7) 10.000000 0.000000 0.000000 0 0)",
      "(move (player Other 11) 50.000000 0.000000 [0 [0.0 0.0]])",
      // teammate 3 stood 2.2 m from the kicker's spot, at (12, 1): pushed straight away from
      // it to the clearing radius and a metre, (10, 0) + 6 (2, 1) / sqrt(5)
      "(move (player Vorlaxa 3) 15.366563 2.683282 [0 [0.0 0.0]])",
      // the ball waits at the point of the field farthest from the scene
      "(move (ball) -45.000000 -30.000000 [0 [0.0 0.0]])"};
  EXPECT_EQ((std::vector<std::string>{"(recover)", "(change_mode play_on)"}), sent[0]);
  EXPECT_EQ(firstPlacing, sent[1]);
  std::vector<std::string> lastPlacing(firstPlacing.begin(), firstPlacing.end() - 1);
  lastPlacing.push_back("(move (ball) 10.500000 0.000000 [0 [0.0 0.0]])");
  lastPlacing.push_back("(change_mode play_on)");
  EXPECT_EQ(lastPlacing, sent[6]);
  EXPECT_EQ((std::vector<std::string>{"(change_mode free_kick_l)"}), sent[7]);  // the start
  EXPECT_TRUE(sent[8].empty());
  EXPECT_EQ((std::vector<std::string>{"(change_mode free_kick_l)"}), sent[10]);  // the end

  EXPECT_EQ("Scenario: shot", r.Title());
  EXPECT_EQ(2, r.getNumSamples());
  EXPECT_DOUBLE_EQ(0.5, valueOf(r, "outcome goal", 2));
  EXPECT_DOUBLE_EQ(0.0, valueOf(r, "outcome kept", 2));
  EXPECT_DOUBLE_EQ(0.0, valueOf(r, "outcome slow", 2));
  EXPECT_DOUBLE_EQ(0.5, valueOf(r, "outcome time_limit", 2));
  EXPECT_DOUBLE_EQ(0.5, valueOf(r, "success", 2));
  EXPECT_DOUBLE_EQ(6.5, valueOf(r, "cycles", 2));  // cycles 3 and 10
  // The 95% Wilson interval of 1 in 2, and of 0 in 2.
  EXPECT_NEAR(0.0945, valueOf(r, "success low", 1), 1e-4);
  EXPECT_NEAR(0.9055, valueOf(r, "success high", 1), 1e-4);
  EXPECT_DOUBLE_EQ(0.0, valueOf(r, "outcome kept low", 1));
  EXPECT_NEAR(0.6576, valueOf(r, "outcome kept high", 1), 1e-4);

  const std::vector<std::string> lines =
      labtest::linesStartingWith(readFile(samplesFileOf(results)), "{");
  ASSERT_EQ(2u, lines.size());
  const nlohmann::json first = nlohmann::json::parse(lines[0]);
  EXPECT_EQ("shot", first["scenario"]);
  EXPECT_EQ(1, first["sample"]);
  EXPECT_EQ("goal", first["outcome"]);
  EXPECT_EQ(3, first["cycle"]);
  EXPECT_EQ(true, first["success"]);
  EXPECT_EQ(7, first["roles"]["kicker"]["shirt"]);
  EXPECT_EQ(11, first["roles"]["keeper"]["shirt"]);
  EXPECT_DOUBLE_EQ(10.5, first["ball"]["x"].get<double>());
  const nlohmann::json second = nlohmann::json::parse(lines[1]);
  EXPECT_EQ(2, second["sample"]);
  EXPECT_EQ("time_limit", second["outcome"]);
  EXPECT_EQ(10, second["cycle"]);
}

// The records of a scenario run again (resumed after an interruption) replace its earlier ones;
// those of other scenarios stay.
TEST_F(ScenarioExperimentTest, ARunAgainReplacesItsRecordsAndKeepsTheOthers) {
  writeFile(samplesFileOf(results),
            "{\"scenario\":\"other\",\"sample\":1}\n{\"scenario\":\"shot\",\"sample\":1}\n");
  for (int iRun = 0; iRun < 2; ++iRun) {
    auto experiment = makeScenarioExperiment(scenarioOf(kShot), &world.wm, &world.act, results);
    experiment->setNrSamples(1);
    std::vector<std::vector<std::string>> sent;
    runAll(
        *experiment, [](int) { return std::make_pair(VecPosition(0, 20), 1.0); }, &sent);
  }
  const std::string text = readFile(samplesFileOf(results));
  EXPECT_EQ(1u, labtest::linesStartingWith(text, "{\"scenario\":\"other\"").size()) << text;
  EXPECT_EQ(1u, labtest::linesStartingWith(text, "{\"scenario\":\"shot\"").size()) << text;

  // A run that started its results file anew starts the records anew, once for all its
  // scenarios: what a later scenario of the run finds stays.
  auto fresh = std::make_shared<bool>(true);
  for (int iRun = 0; iRun < 2; ++iRun) {
    auto experiment =
        makeScenarioExperiment(scenarioOf(kShot), &world.wm, &world.act, results, fresh);
    experiment->setNrSamples(1);
    std::vector<std::vector<std::string>> sent;
    runAll(
        *experiment, [](int) { return std::make_pair(VecPosition(0, 20), 1.0); }, &sent);
    if (iRun == 0)
      writeFile(samplesFileOf(results),
                readFile(samplesFileOf(results)) + "{\"scenario\":\"later\"}\n");
  }
  const std::string anew = readFile(samplesFileOf(results));
  EXPECT_FALSE(*fresh);
  EXPECT_EQ(0u, labtest::linesStartingWith(anew, "{\"scenario\":\"other\"").size()) << anew;
  EXPECT_EQ(1u, labtest::linesStartingWith(anew, "{\"scenario\":\"later\"").size()) << anew;
  EXPECT_EQ(1u, labtest::linesStartingWith(anew, "{\"scenario\":\"shot\"").size()) << anew;
}

// A role whose player is not on the field spoils the sample before anything is moved.
TEST_F(ScenarioExperimentTest, ARoleWithoutAPlayerSpoilsTheSampleBeforeAnyMove) {
  const std::string text =
      std::string(kShot).replace(std::string(kShot).find("nearest = [50.0, 0.0]"), 21, "shirt = 5");
  auto experiment = makeScenarioExperiment(scenarioOf(text), &world.wm, &world.act, results);
  // Opponent 5 is never seen.
  const Time time(1, 0);
  worldupdate::processSeeGlobalInfo(world.wm, SoccerTypes::getTeammateObjectFromIndex(6), time,
                                    VecPosition(0, 0), VecPosition(0, 0), 0, 0);
  worldupdate::processSeeGlobalInfo(world.wm, OBJECT_BALL, time, VecPosition(0, 0),
                                    VecPosition(0, 0), 0, 0);
  world.nextCycle();
  labtest::OutputCapture out(stdout);
  EXPECT_FALSE(experiment->Run());
  world.nextCycle();
  EXPECT_FALSE(experiment->Run());
  EXPECT_NE(std::string::npos,
            out.text().find("Sample number 1 from experiment 'Scenario: shot' could not complete"));
  const std::vector<std::string> sent = world.sent();
  EXPECT_EQ((std::vector<std::string>{"(recover)", "(change_mode play_on)"}), sent);
}

}  // namespace

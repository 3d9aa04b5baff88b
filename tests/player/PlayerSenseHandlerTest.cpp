// The message receiver with a player's handler installed: what a player takes from the
// messages a server sends to players, on plain texts without a socket.
#include <sys/time.h>

#include <csignal>
#include <memory>
#include <string>
#include <vector>

#include "PlayerTestSupport.h"
#include "link/Connection.h"
#include "link/SenseHandler.h"
#include "player/PlayerCommandQueue.h"
#include "player/PlayerSenseHandler.h"
#include "support/ReceiverWiring.h"

namespace {

// The world model of a player and its message receiver, the player's handler installed unless
// bPlayerHandler is false.
struct PlayerWorld : support::ReceiverWiring<PlayerWorldModel> {
  explicit PlayerWorld(bool bPlayerHandler = true) {
    if (bPlayerHandler) sense.setPlayerMessageHandler(&playerSteps);
  }
  PlayerSenseHandler playerSteps{&wm};
};

// A player's handlers compare the cycle of a message with earlier cycles. Cycle numbers come
// from the network and may lie anywhere in the int range; the comparisons must neither overflow
// nor be turned around by it.
struct PlayerCycleCase {
  std::vector<std::string> messages;  // after "(init l 5 before_kick_off)"
  bool bMissedSense;                  // "Missed a sense!!" is logged
  Time timeLastHear;                  // what the teammate messages leave
};

class SensePlayerCycleTest : public ::testing::TestWithParam<PlayerCycleCase> {};

const PlayerCycleCase kPlayerCycleCases[] = {
    {{"(sense_body 5 (view_mode high normal))", "(sense_body 7 (view_mode high normal))"},
     true,
     Time(-1, 0)},
    {{"(sense_body 5 (view_mode high normal))", "(sense_body -2147483647 (view_mode high normal))"},
     false,
     Time(-1, 0)},
    {{"(sense_body 5 (view_mode high normal))", "(see 5 ((b) 1 1))",
      "(sense_body -2147483647 (view_mode high normal))", "(see -2147483647 ((b) 1 1))"},
     false,
     Time(-1, 0)},
    {{"(sense_body 5 (view_mode high normal))", "(hear 4 0 our 2 \"abcdef\")"}, false, Time(4, 0)},
    {{"(sense_body 5 (view_mode high normal))", "(hear -2147483647 0 our 2 \"abcdef\")"},
     false,
     Time(-1, 0)},
    {{"(sense_body -2147483647 (view_mode high normal))", "(hear 2147483647 0 our 2 \"abcdef\")"},
     false,
     Time(2147483647, 0)},
};

TEST_P(SensePlayerCycleTest, CyclesAtTheEndsOfTheIntRange) {
  const PlayerCycleCase& c = GetParam();
  PlayerWorld world;
  world.wm.handOver().getServerSettingsForUpdate()->setSynchMode(true);  // no alarm timer
  world.dispatch("(init l 5 before_kick_off)");
  LogCapture log({1});
  for (const std::string& strMsg : c.messages) world.dispatch(strMsg);
  EXPECT_EQ(c.bMissedSense, log.text().find("Missed a sense!!") != std::string::npos) << log.text();
  EXPECT_EQ(c.timeLastHear, world.wm.handOver().getView().timeLastHearMessage);
}

INSTANTIATE_TEST_SUITE_P(Sequences, SensePlayerCycleTest, ::testing::ValuesIn(kPlayerCycleCases));

// Without a player's handler a client with a player number takes no teammate message either:
// the steps that store it are the player's.
TEST(PlayerSenseHandler, TeammateMessagesNeedThePlayersHandler) {
  for (bool bPlayerHandler : {true, false}) {
    SCOPED_TRACE(bPlayerHandler);
    PlayerWorld world(bPlayerHandler);
    world.wm.handOver().getServerSettingsForUpdate()->setSynchMode(true);
    world.dispatch("(init l 5 before_kick_off)");
    world.dispatch("(sense_body 5 (view_mode high normal))");
    EXPECT_TRUE(world.dispatch("(hear 4 0 our 2 \"abcdef\")"));
    EXPECT_EQ(bPlayerHandler ? Time(4, 0) : Time(-1, 0),
              world.wm.handOver().getView().timeLastHearMessage);
  }
}

// ------------------------------------------------------------------ the alarm

// A player whose alarm a test reads back: a simulation step of 10 s and the fractions of the
// rhythm far apart (2, 5 and 8 s), so that the time left on the timer tells which fraction was
// armed however slowly the test runs. The alarm is disarmed at the end.
struct AlarmWorld : support::ReceiverWiring<PlayerWorldModel> {
  AlarmWorld() {
    ss.setSimulatorStep(10000);
    ps.setFractionWaitSeeBegin(0.2);
    ps.setFractionWaitSeeEnd(0.5);
    ps.setFractionWaitNoSee(0.8);
    playerSteps = std::make_unique<PlayerSenseHandler>(&wm);
    sense.setPlayerMessageHandler(playerSteps.get());
    dispatch("(init l 5 before_kick_off)");
  }
  ~AlarmWorld() { disarm(); }

  // The seconds left on the alarm timer (0 when none is armed).
  static double secondsLeft() {
    itimerval timer{};
    getitimer(ITIMER_REAL, &timer);
    return timer.it_value.tv_sec + timer.it_value.tv_usec / 1e6;
  }
  static void disarm() {
    itimerval off{};
    setitimer(ITIMER_REAL, &off, nullptr);
  }

  std::unique_ptr<PlayerSenseHandler> playerSteps;
};

// One message of a sequence; a body message is followed by the player's update when bUpdate
// (so that its view mode is the agent's at the next body message), and the alarm it armed is
// read: dFraction of the step, or none (a visual message arms nothing: 0).
struct AlarmStep {
  const char* strMsg;
  bool bUpdate;
  double dFraction;
};

struct AlarmCase {
  const char* strName;
  std::vector<AlarmStep> steps;
};

void PrintTo(const AlarmCase& c, std::ostream* os) {
  *os << c.strName;
}

class PlayerAlarmTest : public ::testing::TestWithParam<AlarmCase> {};

const AlarmCase kAlarmCases[] = {
    {"normal views follow the three-cycle rhythm",
     {{"(sense_body 1 (view_mode high normal))", false, 0.2},
      {"(sense_body 2 (view_mode high normal))", false, 0.5},
      {"(sense_body 3 (view_mode high normal))", false, 0.8},
      {"(sense_body 4 (view_mode high normal))", false, 0.2}}},
    {"a view two cycles after the last restarts the rhythm at its second step",
     {{"(sense_body 1 (view_mode high normal))", false, 0.2},
      {"(see 1 ((b) 10 0))", false, 0},
      {"(sense_body 2 (view_mode high normal))", false, 0.5},
      {"(sense_body 3 (view_mode high normal))", false, 0.8},
      {"(see 3 ((b) 10 0))", false, 0},
      {"(sense_body 4 (view_mode high normal))", false, 0.5},
      {"(sense_body 5 (view_mode high normal))", false, 0.8}}},
    {"narrow views wait for the late fraction every cycle",
     {{"(sense_body 1 (view_mode high narrow))", true, 0.2},
      {"(sense_body 2 (view_mode high narrow))", true, 0.5},
      {"(sense_body 3 (view_mode high narrow))", true, 0.5}}},
    {"wide or low-quality views expect no view",
     {{"(sense_body 1 (view_mode high wide))", true, 0.2},
      {"(sense_body 2 (view_mode low normal))", true, 0.8},
      {"(sense_body 3 (view_mode low normal))", true, 0.8}}},
};

TEST_P(PlayerAlarmTest, EachBodyMessageArmsTheAlarmAtItsFraction) {
  AlarmWorld world;
  for (const AlarmStep& step : GetParam().steps) {
    SCOPED_TRACE(step.strMsg);
    AlarmWorld::disarm();
    world.dispatch(step.strMsg);
    if (step.bUpdate) world.wm.updateAll();
    const double dExpected = step.dFraction * 10;
    EXPECT_LE(AlarmWorld::secondsLeft(), dExpected);
    EXPECT_GT(AlarmWorld::secondsLeft(), dExpected - 1);
  }
}

INSTANTIATE_TEST_SUITE_P(Rhythms, PlayerAlarmTest, ::testing::ValuesIn(kAlarmCases));

// The alarm's handler is installed with the player's steps, so an armed timer never ends the
// process; in synchronous mode, or for a client without a player number, nothing is armed.
TEST(PlayerAlarm, InstalledWithThePlayersStepsAndArmedOnlyOutsideSynchronousMode) {
  AlarmWorld world;
  struct sigaction installed {};
  sigaction(SIGALRM, nullptr, &installed);
  EXPECT_EQ(&sigalarmHandler, installed.sa_handler);
  EXPECT_NE(0, installed.sa_flags & SA_RESTART);

  world.wm.handOver().getServerSettingsForUpdate()->setSynchMode(true);
  EXPECT_TRUE(world.dispatch("(sense_body 1 (view_mode high normal))"));
  EXPECT_EQ(0, AlarmWorld::secondsLeft());

  world.wm.handOver().getServerSettingsForUpdate()->setSynchMode(false);
  world.dispatch("(init l ok)");  // a coach's init: no player number
  EXPECT_TRUE(world.dispatch("(sense_body 2 (view_mode high normal))"));
  EXPECT_EQ(0, AlarmWorld::secondsLeft());
}

}  // namespace

// The message receiver with a player's handler installed: what a player takes from the
// messages a server sends to players, on plain texts without a socket.
#include <string>
#include <vector>

#include "PlayerTestSupport.h"
#include "link/Connection.h"
#include "link/SenseHandler.h"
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
  world.wm.getServerSettingsForUpdate()->setSynchMode(true);  // no alarm timer
  world.dispatch("(init l 5 before_kick_off)");
  LogCapture log({1});
  for (const std::string& strMsg : c.messages) world.dispatch(strMsg);
  EXPECT_EQ(c.bMissedSense, log.text().find("Missed a sense!!") != std::string::npos) << log.text();
  EXPECT_EQ(c.timeLastHear, world.wm.getTimeLastHearMessage());
}

INSTANTIATE_TEST_SUITE_P(Sequences, SensePlayerCycleTest, ::testing::ValuesIn(kPlayerCycleCases));

// Without a player's handler a client with a player number takes no teammate message either:
// the steps that store it are the player's.
TEST(PlayerSenseHandler, TeammateMessagesNeedThePlayersHandler) {
  for (bool bPlayerHandler : {true, false}) {
    SCOPED_TRACE(bPlayerHandler);
    PlayerWorld world(bPlayerHandler);
    world.wm.getServerSettingsForUpdate()->setSynchMode(true);
    world.dispatch("(init l 5 before_kick_off)");
    world.dispatch("(sense_body 5 (view_mode high normal))");
    EXPECT_TRUE(world.dispatch("(hear 4 0 our 2 \"abcdef\")"));
    EXPECT_EQ(bPlayerHandler ? Time(4, 0) : Time(-1, 0), world.wm.getTimeLastHearMessage());
  }
}

}  // namespace

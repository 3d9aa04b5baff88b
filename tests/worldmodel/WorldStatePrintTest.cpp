/*
 * Pins the printed text of the world state character for character: the whole picture, one object,
 * a set of objects, the per-team vision listing and the log line of one object. The fixture builds
 * a single scene through the update operations and a global view of cycle 7. The helpers give the
 * expected record of a player seen in that view or never seen. Each test prints the reader's view
 * into a string stream and compares the whole text, so any change of spacing or order in the
 * printers fails here.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "runtime/Logger.h"
#include "worldmodel/WorldModelTestSupport.h"
#include "worldmodel/WorldStatePrint.h"

namespace {

// The printed forms of a picture, pinned character for character on one small scene: a team
// named Vorlaxa on the left in play on, three command counters, and a global view of cycle 7
// with the ball, teammates 2 and 9 and opponent 5.
class WorldStatePrintTest : public WorldModelTest {
 protected:
  // The scene is written through the reception path, and the tests read it through getView().
  WorldStatePrintTest() {
    wm.setTeamName("Vorlaxa");
    worldupdate::setSide(wm, SIDE_LEFT);
    worldupdate::setPlayMode(wm, PM_PLAY_ON);
    worldupdate::setNrOfCommands(wm, CMD_KICK, 3);
    worldupdate::setNrOfCommands(wm, CMD_DASH, 5);
    worldupdate::setNrOfCommands(wm, CMD_SAY, 1);
    seeGlobal(7, {{OBJECT_BALL, VecPosition(3, 4), VecPosition(1, 0)},
                  {OBJECT_TEAMMATE_2, VecPosition(-10, 5), VecPosition(0.5, 0), 30, 10},
                  {OBJECT_TEAMMATE_9, VecPosition(12.5, -7.25), VecPosition(0, -0.3), -45, 0},
                  {OBJECT_OPPONENT_5, VecPosition(20, -3), VecPosition(0, 0), -90, 0}});
  }

  static std::string seenPlayer(const std::string& strTeam, int iNr) {
    // The printed neck angle is the body angle plus the neck angle given in the view. Teammate 2,
    // seen with 30 and 10, prints n:40, and teammate 9, seen with -45 and 0, prints n:-45.
    const char* strRest = iNr == 2   ? " conf: 1 pos: ( -10, 5 ),(7,0) vel: ( 0.5, 0 ),(7,0) "
                                       "ang (b:30,n:40),(7,0)"
                          : iNr == 9 ? " conf: 1 pos: ( 12.5, -7.25 ),(7,0) vel: ( 0, -0.3 ),(7,0) "
                                       "ang (b:-45,n:-45),(7,0)"
                                     : " conf: 1 pos: ( 20, -3 ),(7,0) vel: ( 0, 0 ),(7,0) "
                                       "ang (b:-90,n:-90),(7,0)";
    return "(p " + strTeam + " " + std::to_string(iNr) + ")" + strRest +
           "known: 1 lastseenforme:(7,0)\n lastseenforteammate:(-1,0)\n lastheard:(-1,0)\n";
  }
  // A player that was never seen prints confidence 0, times of (-1,0) and angles of -1000.
  static std::string unseenPlayer(const std::string& strTeam, int iNr) {
    return "(p " + strTeam + " " + std::to_string(iNr) +
           ") conf: 0 pos: ( 0, 0 ),(-1,0) vel: ( 0, 0 ),(-1,0) ang (b:-1000,n:-1000),(-1,0)"
           "known: 0 lastseenforme:(-1,0)\n lastseenforteammate:(-1,0)\n lastheard:(-1,0)\n";
  }
  // The ball was only seen globally, so its relative part stays at zero with time (-1,0), while
  // its global position and velocity carry cycle 7.
  static constexpr const char* kBall =
      "(b)r: 0 phi: 0 vel: ( 1, 0 ) (7,0) rel: ( 0, 0 ), (-1,0) global: ( 3, 4 ), (7,0), changes: "
      "-1000, -1000 last seen for me:(7,0) last seen for teammate:(-1,0) last heard:(-1,0) "
      "globalposderived: (7,0)\n";
};

// Only players seen in the view are listed. The opponent's team name prints as Team_R here but as
// Opponent in the single-object printer. The agent's object type was never set, so it prints as
// illegal.
TEST_F(WorldStatePrintTest, TheWholePictureListsFreshPlayersTheAgentAndTheCounters) {
  std::ostringstream os;
  worldprint::show(wm.getView(), os);
  EXPECT_EQ(os.str(), std::string("Worldmodel ((7,0))\n"
                                  "========================\n"
                                  "Teamname: Vorlaxa\n") +
                          kBall + "Teammates: \n" + seenPlayer("Vorlaxa", 2) +
                          seenPlayer("Vorlaxa", 9) + "Opponents: \n" + seenPlayer("Team_R", 5) +
                          "Agent: \n"
                          "illegal: 89 (global(( 0, 0 ), (-1,0)) (vel(( 0, 0 ), (-1,0)) "
                          "(angles(n:-1000, b:-1000) (sta:4000, eff:1, rec: 1)\n"
                          "General Info: \n"
                          "side: l\n"
                          "kicks: 3\n"
                          "turns: 0\n"
                          "dashes: 5\n"
                          "turnnecks: 0\n"
                          "says: 1\n"
                          "playmode: play_on\n"
                          "====================================\n");
}

// A type with no record in the state, illegal or an unknown opponent, prints nothing at all. The
// flag has a record, but it was never seen.
TEST_F(WorldStatePrintTest, OneObjectPrintsItsRecordAndNothingWithoutOne) {
  const struct {
    ObjectT o;
    std::string strText;
  } cases[] = {
      {OBJECT_TEAMMATE_2, seenPlayer("Vorlaxa", 2)},
      {OBJECT_OPPONENT_5, seenPlayer("Opponent", 5)},
      {OBJECT_BALL, kBall},
      {OBJECT_FLAG_C,
       "illegal: 89 rel(( 0, 0 ) r:0 phi:0 t:(-1,0)) seen for me:(-1,0)\n seen for tm:(-1,0)\n"
       " heard:(-1,0)\n"},
      {OBJECT_ILLEGAL, ""},
      {OBJECT_OPPONENT_UNKNOWN, ""},
  };
  for (const auto& c : cases) {
    std::ostringstream os;
    worldprint::show(wm.getView(), c.o, os);
    EXPECT_EQ(os.str(), c.strText) << c.o;
  }
}

// The set lists opponent 5 before teammates 9 and 2, in order from the highest object down.
TEST_F(WorldStatePrintTest, ASetPrintsItsFreshMembersHighestFirstThenAnEmptyLine) {
  std::ostringstream os;
  worldprint::show(wm.getView(), OBJECT_SET_PLAYERS, os);
  EXPECT_EQ(os.str(),
            seenPlayer("Opponent", 5) + seenPlayer("Vorlaxa", 9) + seenPlayer("Vorlaxa", 2) + "\n");
}

// Unlike the whole picture, the vision lists all eleven players of each team, whether seen or not.
TEST_F(WorldStatePrintTest, TheVisionPrintsTheCycleAndEveryPlayerSeenOrNot) {
  std::ostringstream os;
  worldprint::imprimirVisao(wm.getView(), os);
  std::string strExpected = ">>>>> Ciclo:7\n";
  for (int i = 1; i <= 11; ++i)
    strExpected += i == 2 || i == 9 ? seenPlayer("Vorlaxa", i) : unseenPlayer("Vorlaxa", i);
  for (int i = 1; i <= 11; ++i)
    strExpected += i == 5 ? seenPlayer("Opponent", i) : unseenPlayer("Opponent", i);
  EXPECT_EQ(os.str(), strExpected);
}

// Level 456 is registered so that the log line is written at all. The stream is restored to
// std::cout before out goes out of scope, so later tests never write to a destroyed stream.
TEST_F(WorldStatePrintTest, TheLogLineWritesTheObjectTheBallAndEveryPlayerNearby) {
  constexpr int kLevel = 456;
  Log.addLogLevel(kLevel);
  std::ostringstream out;
  Log.setOutputStream(out);
  EXPECT_TRUE(worldprint::logObjectInformation(wm.getView(), kLevel, OBJECT_TEAMMATE_2));
  Log.setOutputStream(std::cout);

  const std::string strMissing =
      "   -10.000000   -10.000000   -10.000000   -10.000000   -10.000000";
  std::string strExpected =
      "(   7,  0)    -10.000000     5.000000     0.500000     0.000000    30.000000    40.000000"
      "     3.000000     4.000000     1.000000     0.000000     1.000000";
  // Players are listed from 22 down to 1. Opponents follow the eleven teammates, so opponent 5
  // appears as 16, and every player who was not seen fills five columns of -10.
  for (int iNr = 22; iNr >= 1; --iNr) {
    strExpected += " " + std::to_string(iNr);
    if (iNr == 16)
      strExpected += "    20.000000    -3.000000     0.000000     0.000000     1.000000";
    else if (iNr == 9)
      strExpected += "    12.500000    -7.250000     0.000000    -0.300000     1.000000";
    else if (iNr == 2)
      strExpected += "   -10.000000     5.000000     0.500000     0.000000     1.000000";
    else
      strExpected += strMissing;
  }
  EXPECT_EQ(out.str(), strExpected + "\n");
}

}  // namespace

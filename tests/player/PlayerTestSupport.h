#pragma once

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "player/PlayerWorldModel.h"
#include "runtime/Logger.h"
#include "runtime/PlayerSettings.h"
#include "runtime/ServerSettings.h"
#include "worldmodel/Formations.h"
#include "worldmodel/WorldUpdate.h"

// One object as a test places it: position, velocity and angles (global).
struct Placed {
  ObjectT o;
  VecPosition pos;
  VecPosition vel = VecPosition(0, 0);
  AngDeg angBody = 0;
  AngDeg angNeck = 0;
};

// The world model of a player client: shirt `iNumber` of team "Vorlaxa" on the left side, with
// the team's formations. A test puts objects on the field cycle by cycle, as the reception
// thread would, and reads after a refresh.
class PlayerWorldModelTest : public ::testing::Test {
 protected:
  explicit PlayerWorldModelTest(int iNumber = 5) {
    ps.setServerTimeOut(0);
    wm.handOver().setTeamName("Vorlaxa");
    worldupdate::setSide(wm.handOver(), SIDE_LEFT);
    worldupdate::setAgentObjectType(wm.handOver(), WorldModel::getTeammateFromNumber(iNumber));
    worldupdate::setPlayerNumber(wm.handOver(), iNumber);
    worldupdate::setPlayMode(wm.handOver(), PM_PLAY_ON);
    formations.setPlayerInFormation(iNumber - 1);
    wm.handOver().refreshView();
  }

  // Cycle `iCycle` begins (a body message) and the objects are seen in it; then the reader
  // takes the picture. Objects are stored as a global view stores them.
  void cycle(int iCycle, const std::vector<Placed>& objects) {
    Time time(iCycle, 0);
    for (const Placed& p : objects)
      worldupdate::processSeeGlobalInfo(wm.handOver(), p.o, time, p.pos, p.vel, p.angBody,
                                        p.angNeck);
    worldupdate::setTimeLastSenseMessage(wm.handOver(), time);
    wm.handOver().refreshView();
  }

  ObjectT agent() const { return wm.getAgentObjectType(); }
  // The reader's picture, as of the last refresh.
  const WorldState& view() const { return wm.handOver().getView(); }

  ServerSettings ss;
  PlayerSettings ps;
  Formations formations{TEST_FIXTURE_DIR "/formations.conf", FT_433_OFFENSIVE, 4};
  PlayerWorldModel wm{&ss, &ps, &formations};
};

// Captures what Log writes at the given levels while it lives.
class LogCapture {
 public:
  explicit LogCapture(std::initializer_list<int> levels) : m_os(&Log.getOutputStream()) {
    Log.setOutputStream(m_text);
    for (int iLevel : levels) Log.addLogLevel(iLevel);
  }
  ~LogCapture() { Log.setOutputStream(*m_os); }
  std::string text() const { return m_text.str(); }

 private:
  std::ostream* m_os;
  std::ostringstream m_text;
};

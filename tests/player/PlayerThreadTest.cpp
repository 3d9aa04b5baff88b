// The two values a player's threads hand to each other outside the picture: the times of the
// queued commands (reading thread to reception thread) and a view change.
#include <atomic>
#include <string>
#include <thread>

#include "PlayerTestSupport.h"
#include "worldmodel/WorldUpdate.h"

namespace {

class PlayerThread : public PlayerWorldModelTest {};

}  // namespace

TEST_F(PlayerThread, QueuedCommandsAndViewChangesCrossTheThreads) {
  wm.handOver().getServerSettingsForUpdate()->setSynchMode(true);
  std::atomic<bool> bDone{false};
  std::atomic<bool> bReaderRunning{false};
  std::thread reception([&] {
    while (!bReaderRunning) std::this_thread::yield();  // overlap the two threads for sure
    for (int iCycle = 1; iCycle <= 300; ++iCycle) {
      std::string strSense = "(sense_body " + std::to_string(iCycle) +
                             " (view_mode high normal) (stamina 8000 1) (speed 0 0)"
                             " (head_angle 0) (dash " +
                             std::to_string(iCycle / 2) + "))";
      wm.handOver().setLastSenseMessage(strSense.c_str());
      worldupdate::setTimeLastSenseMessage(wm.handOver(), Time(iCycle, 0));
      wm.updateAll();
    }
    bDone = true;
  });
  int iRounds = 0;
  while (!bDone) {
    wm.handOver().refreshView();
    SoccerCommand dash(CMD_DASH, 40);
    wm.processQueuedCommands(&dash, 1);
    SoccerCommand view;
    view.makeCommand(CMD_CHANGEVIEW, iRounds % 2 == 0 ? VA_WIDE : VA_NARROW, VQ_HIGH);
    wm.setChangeViewCommand(view);
    ++iRounds;
    bReaderRunning = true;
  }
  reception.join();
  SoccerCommand view;
  view.makeCommand(CMD_CHANGEVIEW, VA_WIDE, VQ_LOW);
  wm.setChangeViewCommand(view);
  wm.updateAll();
  wm.handOver().refreshView();
  EXPECT_GT(iRounds, 0);
  EXPECT_EQ(wm.handOver().getView().timeLastSenseMessage, Time(300, 0));
  EXPECT_EQ(wm.getAgentViewAngle(), VA_WIDE);
  EXPECT_EQ(wm.getAgentViewQuality(), VQ_LOW);
}

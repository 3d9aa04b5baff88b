// The player's bookkeeping of the commands it sends: the queued commands stamped per kind, the
// team message to say, the server's counters as the view holds them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PlayerTestSupport.h"

namespace {

class PlayerCommands : public PlayerWorldModelTest {};

}  // namespace

TEST_F(PlayerCommands, QueuedCommandsAreStampedAndTooManyAreRefused) {
  std::vector<SoccerCommand> commands(15, SoccerCommand(CMD_TURN, 30));
  testing::internal::CaptureStderr();
  EXPECT_FALSE(wm.processQueuedCommands(commands.data(), 15));
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "(WorldModel::setQueuedCommands) queuedCommands array cannot contain so many "
            "commands!\n");
  EXPECT_TRUE(wm.isQueuedActionPerformed());
  EXPECT_TRUE(wm.processQueuedCommands(commands.data(), 14));

  EXPECT_TRUE(wm.setCommunicationString("far too long a text"));
  EXPECT_EQ(std::string(wm.getCommunicationString()), "far too lo");
  EXPECT_TRUE(wm.handOver().setNrOfCommands(CMD_KICK, 3));
  wm.handOver().refreshView();
  EXPECT_EQ(wm.getNrOfCommands(CMD_KICK), 3);
  EXPECT_EQ(wm.getNrOfCommands(static_cast<CommandT>(-2)), UnknownIntValue);
}

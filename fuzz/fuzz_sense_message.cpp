// Fuzz target: one datagram from the network, dispatched by the message receiver into the world
// model, as the reception thread does with everything a server (or anyone else) sends. The
// world model is a player's, with the player's handler installed, so that an "(init l N ...)"
// among the inputs turns the client into a player and its steps are exercised too; before one,
// it is a coach's. The world model lives across inputs, so sequences of messages are exercised.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "link/Connection.h"
#include "link/DatagramSize.h"
#include "link/SenseHandler.h"
#include "player/PlayerSenseHandler.h"
#include "player/PlayerWorldModel.h"
#include "runtime/PlayerSettings.h"
#include "runtime/ServerSettings.h"
#include "support/ReceiverWiring.h"

namespace {

struct Receiver : support::ReceiverWiring<PlayerWorldModel> {
  PlayerSenseHandler playerSteps{&wm};
  Receiver() { sense.setPlayerMessageHandler(&playerSteps); }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Receiver* receiver = new Receiver();  // lives for the whole run, like the real one
  std::size_t length = std::min<std::size_t>(size, kMaxDatagramSize);
  std::vector<char> msg(data, data + length);
  msg.push_back('\0');
  receiver->sense.analyzeMessage(msg.data());
  // A player's world model runs its perception chain on what arrived (a coach's does nothing).
  receiver->wm.updateAll();
  receiver->wm.handOver().refreshView();
  return 0;
}

// Fuzz target: a parameter message (server_param, player_param, player_type) as the server
// sends it, handed to each of the three readers directly, so that their key tables and number
// scans are reached by every input. The parameter sets live across inputs, like the real ones,
// and so do the pairs noted for the provenance records, whose digests are taken of the reading
// side every time.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "link/Connection.h"
#include "link/DatagramSize.h"
#include "link/SenseHandler.h"
#include "runtime/PlayerSettings.h"
#include "runtime/ReceivedParameters.h"
#include "runtime/ServerSettings.h"
#include "support/ReceiverWiring.h"
#include "worldmodel/WorldModel.h"

namespace {

// No team name: the parameter messages do not need one.
struct Receiver : support::ReceiverWiring<WorldModel> {
  Receiver() : ReceiverWiring(nullptr) {}
};

std::vector<char> terminatedCopy(const std::uint8_t* data, std::size_t size) {
  std::size_t length = std::min<std::size_t>(size, kMaxDatagramSize);
  std::vector<char> msg(data, data + length);
  msg.push_back('\0');
  return msg;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Receiver* receiver = new Receiver();
  std::vector<char> msg = terminatedCopy(data, size);
  receiver->sense.analyzeServerParamMessage(msg.data());
  msg = terminatedCopy(data, size);
  receiver->sense.analyzePlayerParamMessage(msg.data());
  msg = terminatedCopy(data, size);
  receiver->sense.analyzePlayerTypeMessage(msg.data());
  receiver->wm.refreshView();
  serverFactsOf(receiver->wm.getReceivedPairs());
  return 0;
}

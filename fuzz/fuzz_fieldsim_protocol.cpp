// Fuzz target: the bundled simulator's protocol on arbitrary datagrams, as an init on both
// well-known ports and as a message of a connected trainer and online coach. Anything must get
// an answer or be dropped; nothing may crash.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "Protocol.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  fieldsim::SimConfig cfg;
  cfg.quiet = true;
  fieldsim::Protocol protocol(cfg);
  std::string reply;
  protocol.onInitPort(fieldsim::Role::Trainer, text, reply);
  protocol.onInitPort(fieldsim::Role::OnlineCoach, text, reply);
  int trainer = protocol.onInitPort(fieldsim::Role::Trainer, "(init (version 12))", reply);
  int coach =
      protocol.onInitPort(fieldsim::Role::OnlineCoach, "(init Vorlaxa (version 12))", reply);
  if (trainer >= 0) protocol.onClientMessage(trainer, text);
  if (coach >= 0) protocol.onClientMessage(coach, text);
  for (int cycle = 0; cycle < 3; ++cycle) protocol.step();
  protocol.outbox().clear();
  return 0;
}

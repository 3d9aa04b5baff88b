// Fuzz target: what another player or the server sends a player, read by the pure readers of the
// player side: the see and sense_body readers, and the team message decoder (ten symbols of
// its table, or a warning and no change). Any text must be read or refused, never used to index
// a table or a record out of its range.
#include <cstddef>
#include <cstdint>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "player/PlayerMessages.h"
#include "player/ProtocoloComunicacao.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  std::vector<char> terminated(text.begin(), text.end());
  terminated.push_back('\0');

  VisualMessage visual;
  parseVisualMessage(terminated.data(), "Vorlaxa", &visual);
  BodyMessage body;
  parseBodyMessage(terminated.data(), &body);

  std::streambuf* pCout = std::cout.rdbuf();
  std::ostringstream silenced;
  std::cout.rdbuf(silenced.rdbuf());  // the decoder warns on the standard output
  MsgComplementoVisaoCoordZaga message;
  if (message.setMensagem(text)) {
    message.getPosCoordenador();
    message.getPosBola();
    message.getPosAdversario(ADVERSARIO_1);
    message.getPosAdversario(ADVERSARIO_2);
    message.getCamisaAdversario(ADVERSARIO_2);
    message.getMensagemTraduzida();
  }
  std::cout.rdbuf(pCout);
  return 0;
}

#pragma once
// The five long-lived objects of a message receiver, wired as the coach program wires them: the
// server and the client parameter sets, a world model over them (no formations), a connection
// and the receiver on it. Tests, benchmarks and fuzz targets build a receiver only through this,
// so that a change of the wiring is made once.
//
// `World` is WorldModel, or PlayerWorldModel for a player's side, whose hand-over the receiver
// writes (the caller installs the player's steps with sense.setPlayerMessageHandler). The
// connection is not connected: a caller
// that sends connects it to a peer of its own. Nothing here starts the reception thread; the
// caller is that thread and hands the texts in through dispatch().

#include <string>
#include <vector>

#include "link/Connection.h"
#include "link/SenseHandler.h"
#include "runtime/PlayerSettings.h"
#include "runtime/ServerSettings.h"
#include "support/HandOverOf.h"
#include "worldmodel/WorldModel.h"

namespace support {

template <class World = WorldModel>
struct ReceiverWiring {
  ServerSettings ss;
  PlayerSettings ps;
  World wm{&ss, &ps, nullptr};
  Connection connection;
  SenseHandler sense{&connection, &handOverOf(wm), &ss};

  // strTeam, when not null, is the world model's own team name.
  explicit ReceiverWiring(const char* strTeam = "Vorlaxa") {
    if (strTeam != nullptr) handOverOf(wm).setTeamName(strTeam);
  }
  ReceiverWiring(const ReceiverWiring&) = delete;
  ReceiverWiring& operator=(const ReceiverWiring&) = delete;

  // The receiver handles a zero-terminated copy of the text (it scans in place); the reader's
  // view is refreshed afterwards, as the coach's next pass would.
  bool dispatch(const std::string& strMsg) {
    std::vector<char> buf(strMsg.begin(), strMsg.end());
    buf.push_back('\0');
    const bool bResult = sense.analyzeMessage(buf.data());
    handOverOf(wm).refreshView();
    return bResult;
  }
};

}  // namespace support

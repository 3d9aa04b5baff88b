#pragma once
// The scripted team on the wire: eleven UDP sockets, one per player, in one thread.
//
// Contract: `runTeam` connects the goalie ("(init TEAM (version 19) (goalie))") and ten players
// ("(init TEAM (version 19))") to the server's players' port, each retrying its init for a few
// seconds while the server starts; a player the server refuses or never answers ends the run
// with 1 and a line on `err` naming the host, the port and the reason. Then it serves every
// datagram: parameters and player types are kept, a teammate's substitution changes that
// shirt's type, each full state is kept per player, and each (think) is answered with the
// player's command (Tactics.h) and (done). A server that sends no (think) (not synchronous) is
// answered on each full state instead. Datagrams are taken only from the server's address (the
// init reply's), so no other process on the host can steer a player. The run ends with 0 when the
// referee calls time_over (every player then says (bye)) or when the server has been silent for
// `quietSeconds`.
#include <ostream>

#include "TeamOptions.h"

namespace team {

int runTeam(const TeamOptions& options, std::ostream& out, std::ostream& err);

}  // namespace team

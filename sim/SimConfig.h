#pragma once
// Everything the command line of fieldsim can set.
#include <cstdint>
#include <string>

namespace fieldsim {

struct SimConfig {
  int coachPort = 6001;    // the trainer's well-known port
  int olcoachPort = 6002;  // the online coaches' well-known port
  std::string leftName = "Vorlaxa";
  std::string rightName = "Other";
  std::uint32_t seed = 1;
  bool synch = false;       // synchronous mode: each cycle waits for (done)
  int stepMs = 100;         // simulator step in milliseconds
  int halfCycles = 3000;    // cycles per half
  int kickoffWait = 100;    // cycles before an automatic kick-off; 0 waits for the trainer
  std::string logFile;      // one line per cycle when not empty
  std::string gameLogFile;  // the match as a server game log when not empty
  bool quiet = false;
  bool reportRate = false;  // print the cycles per second from the first cycle to the end
  // Refusals as a real server gives them, for the clients' handling of them:
  bool refuseTrainer = false;  // every trainer init refused, as without coach mode or
                               // coach_w_referee
  int refuseCoachInits = 0;    // the first N online coach inits refused, as before any player of
                               // the team has connected
};

}  // namespace fieldsim

// fieldsim: the bundled stand-in for the soccer server.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "Options.h"
#include "Protocol.h"
#include "UdpServer.h"

using namespace fieldsim;

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  SimConfig cfg;
  std::string message;
  auto clockSeed =
      static_cast<std::uint32_t>(std::chrono::system_clock::now().time_since_epoch().count() ^
                                 (static_cast<long>(getpid()) << 16));
  // Help prints the usage to stdout and exits 0; Error prints the message and the usage to stderr
  // and exits 2.
  switch (parseOptions(args, cfg, message, clockSeed & 0x7fffffffu)) {
    case OptionsResult::Help:
      std::fputs(usageText().c_str(), stdout);
      return 0;
    case OptionsResult::Error:
      std::fprintf(stderr, "fieldsim: %s\n%s", message.c_str(), usageText().c_str());
      return 2;
    case OptionsResult::Run:
      break;
  }

  std::FILE* log = nullptr;
  if (!cfg.logFile.empty()) {
    log = std::fopen(cfg.logFile.c_str(), "w");
    if (log == nullptr) {
      std::perror(("fieldsim: cannot write " + cfg.logFile).c_str());
      return 2;
    }
  }

  std::FILE* gameLogFile = nullptr;
  if (!cfg.gameLogFile.empty()) {
    gameLogFile = std::fopen(cfg.gameLogFile.c_str(), "w");
    // The text log may already be open here, so it is closed before returning.
    if (gameLogFile == nullptr) {
      std::perror(("fieldsim: cannot write " + cfg.gameLogFile).c_str());
      if (log != nullptr) std::fclose(log);
      return 2;
    }
  }

  Protocol protocol(cfg);
  protocol.setLog(log);
  // The writer is built even without a game log file, but it is attached to the protocol only when
  // a file was opened.
  GameLogWriter gameLog(gameLogFile, cfg, protocol.engine());
  if (gameLogFile != nullptr) protocol.setGameLog(&gameLog);
  UdpServer server(cfg, protocol);
  // If the server cannot open, both files are closed and the program exits 2.
  if (!server.open(message)) {
    std::fprintf(stderr, "fieldsim: %s\n", message.c_str());
    if (log != nullptr) std::fclose(log);
    if (gameLogFile != nullptr) std::fclose(gameLogFile);
    return 2;
  }
  if (!cfg.quiet) {
    std::printf("fieldsim: %s vs %s, trainer port %d, online coach port %d, seed %u%s\n",
                cfg.leftName.c_str(), cfg.rightName.c_str(), cfg.coachPort, cfg.olcoachPort,
                cfg.seed, cfg.synch ? ", synchronous" : "");
    std::fflush(stdout);
  }
  // The server's status becomes the exit code. Nonzero means no (done) arrived for more than
  // kMaxMissedCycles cycles.
  int status = server.run();
  if (log != nullptr) std::fclose(log);
  if (gameLogFile != nullptr) std::fclose(gameLogFile);
  const Engine& e = protocol.engine();
  if (status != 0) {
    std::fprintf(stderr, "fieldsim: no (done) for more than %d cycles, stopping at cycle %d\n",
                 kMaxMissedCycles, e.time());
  } else if (!cfg.quiet) {
    std::printf("fieldsim: time over at cycle %d, %s %d : %d %s\n", e.time(), cfg.leftName.c_str(),
                e.score(Side::Left), e.score(Side::Right), cfg.rightName.c_str());
  }
  // The rate is printed only when the timed seconds are positive, which avoids dividing by zero.
  if (cfg.reportRate && server.secondsTimed() > 0) {
    std::printf("fieldsim: %d cycles in %.3f s, %.0f cycles/s\n", server.cyclesTimed(),
                server.secondsTimed(), server.cyclesTimed() / server.secondsTimed());
  }
  return status;
}

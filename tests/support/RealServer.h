#pragma once
// The real soccer server for the tests that run only when the environment variable RCSSSERVER
// names its start script: the binary, three consecutive free ports, and the server as a child
// process in a scratch folder of its own (it writes its configuration folder there).

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "coach/CoachProcess.h"
#include "sim/SimProcess.h"

namespace support {

// The server's start script, or nullptr when RCSSSERVER names no executable.
inline const char* realServer() {
  const char* strPath = std::getenv("RCSSSERVER");
  return strPath != nullptr && access(strPath, X_OK) == 0 ? strPath : nullptr;
}

// Three consecutive free ports: players, trainer, online coach; -1 when none were found.
inline int freePortTriple() {
  for (int i = 0; i < 50; ++i) {
    int p = simtest::freeUdpPort();
    if (p > 60000) continue;
    bool bFree = true;
    for (int k = 1; k <= 2 && bFree; ++k) {
      int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
      sockaddr_in a{};
      a.sin_family = AF_INET;
      a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
      a.sin_port = htons(static_cast<uint16_t>(p + k));
      bFree = ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
      ::close(fd);
    }
    if (bFree) return p;
  }
  return -1;
}

// The server on iPort (players), iPort + 1 (trainer) and iPort + 2 (online coach), without
// logs; `extra` settings come after these, and the server takes the last value of a key.
class RealServer {
 public:
  RealServer(const std::string& strDir, int iPort, const std::vector<std::string>& extra)
      : mPort(iPort) {
    std::vector<std::string> args = {realServer(),
                                     "server::port=" + std::to_string(iPort),
                                     "server::coach_port=" + std::to_string(iPort + 1),
                                     "server::olcoach_port=" + std::to_string(iPort + 2),
                                     "server::game_logging=false",
                                     "server::text_logging=false"};
    args.insert(args.end(), extra.begin(), extra.end());
    mProcess = std::make_unique<coachtest::CoachProcess>(strDir, [args] {
      std::vector<char*> argv;
      for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
      argv.push_back(nullptr);
      execv(argv[0], argv.data());
      return 127;
    });
  }
  ~RealServer() {
    mProcess->signal(SIGINT);
    mProcess->wait(5000);
  }
  RealServer(const RealServer&) = delete;
  RealServer& operator=(const RealServer&) = delete;
  int port() const { return mPort; }
  // Ends the server (it writes its game log, if any, on the way out); everything it printed on
  // its standard output and error.
  std::string stop(int iTimeoutMs = 5000) {
    mProcess->signal(SIGINT);
    mProcess->wait(iTimeoutMs);
    return mProcess->out() + mProcess->err();
  }

 private:
  int mPort;
  std::unique_ptr<coachtest::CoachProcess> mProcess;
};

}  // namespace support

#pragma once
// The real soccer server for the tests that run only when the environment variable RCSSSERVER
// names its start script: the binary, and the server as a child process in a scratch folder of
// its own (it writes its configuration folder there), on three consecutive free ports.

#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "support/ChildProgram.h"
#include "support/FreePorts.h"

namespace support {

// The server's start script, or nullptr when RCSSSERVER names no executable.
inline const char* realServer() {
  const char* strPath = std::getenv("RCSSSERVER");
  return strPath != nullptr && access(strPath, X_OK) == 0 ? strPath : nullptr;
}

// The server on port() (players), port() + 1 (trainer) and port() + 2 (online coach), without
// logs; `extra` settings come after these, and the server takes the last value of a key. The
// ports are found free and the server started on them until it has bound all three (it ends
// when it cannot bind one): ok() tells whether a try got it listening.
class RealServer {
 public:
  // `launcher`: a command that starts the server given as its first argument (a start script),
  // or nothing to start it directly.
  RealServer(const std::string& strDir, const std::vector<std::string>& extra,
             const std::vector<std::string>& launcher = {}) {
    startOnFreePorts(kAttempts, [&] { return tryStart(strDir, extra, launcher); });
  }
  ~RealServer() {
    if (mProcess) mProcess->stop(SIGINT, 5000);
  }
  RealServer(const RealServer&) = delete;
  RealServer& operator=(const RealServer&) = delete;

  bool ok() const { return mListening; }
  int port() const { return mPort; }
  // Ends the server (it writes its game log, if any, on the way out); everything it printed on
  // its standard output and error.
  std::string stop(int iTimeoutMs = 5000) {
    if (!mProcess) return "";
    mProcess->stop(SIGINT, iTimeoutMs);
    return mProcess->out() + mProcess->err();
  }

 private:
  static constexpr int kAttempts = 5;

  bool tryStart(const std::string& strDir, const std::vector<std::string>& extra,
                const std::vector<std::string>& launcher) {
    mProcess.reset();
    mPort = freePorts(PortKind::kUdp, 3);
    if (mPort <= 0) return false;
    std::vector<std::string> args = launcher;
    std::vector<std::string> server = {realServer(),
                                       "server::port=" + std::to_string(mPort),
                                       "server::coach_port=" + std::to_string(mPort + 1),
                                       "server::olcoach_port=" + std::to_string(mPort + 2),
                                       "server::game_logging=false",
                                       "server::text_logging=false"};
    args.insert(args.end(), server.begin(), server.end());
    args.insert(args.end(), extra.begin(), extra.end());
    ChildOptions options;
    options.dir = strDir;
    mProcess = std::make_unique<ChildProgram>(args, options);
    mListening = waitUntilBound(*mProcess, PortKind::kUdp, {mPort, mPort + 1, mPort + 2}, 10000);
    return mListening;
  }

  int mPort = -1;
  bool mListening = false;
  std::unique_ptr<ChildProgram> mProcess;
};

}  // namespace support

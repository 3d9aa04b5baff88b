#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "link/ActHandler.h"
#include "link/Connection.h"
#include "link/LinkTestSupport.h"
#include "runtime/PlayerSettings.h"
#include "runtime/ServerSettings.h"
#include "support/ScratchDir.h"
#include "worldmodel/WorldModel.h"
#include "worldmodel/WorldUpdate.h"

namespace labtest {

using linktest::OutputCapture;

// A trainer's world model of "Vorlaxa" against "Other" and a command sender whose connection
// goes to a scripted server on loopback. The test is the reception thread: it advances the
// current cycle with a global view and a refresh, and reads what was sent from the peer.
struct LabWorld {
  ServerSettings ss;
  PlayerSettings ps;
  WorldModel wm{&ss, &ps, nullptr};
  linktest::UdpPeer server;
  Connection connection;
  ActHandler act{&connection, &ss};
  int iCycle = 0;

  explicit LabWorld(const char* strOwn = "Vorlaxa", const char* strOpp = "Other") {
    wm.setTeamName(strOwn);
    wm.setOpponentTeamName(strOpp);
    connection.connect("127.0.0.1", server.port());
  }

  // The next cycle's global view reaches the coach's view.
  void nextCycle() {
    ++iCycle;
    worldupdate::setTimeLastSeeGlobalMessage(wm, Time(iCycle, 0));
    wm.refreshView();
  }

  // Every text sent since the last call, in order, without the terminating zero.
  std::vector<std::string> sent() {
    std::vector<std::string> texts;
    for (std::string s; !(s = server.receive(nullptr, false)).empty();)
      texts.push_back(s.substr(0, s.find('\0')));
    return texts;
  }
};

using support::readFile;
using support::writeFile;

inline bool exists(const std::string& filename) {
  struct stat st;
  return stat(filename.c_str(), &st) == 0;
}

// The lines of text (without their line ends) that begin with prefix.
inline std::vector<std::string> linesStartingWith(const std::string& text,
                                                  const std::string& prefix) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);)
    if (line.compare(0, prefix.size(), prefix) == 0) lines.push_back(line);
  return lines;
}

}  // namespace labtest

#pragma once
// What the tests' scripted teams share: players of one team connected to a real soccer server
// (version 19, one UDP socket each, full state on) and one thread that serves them all. Every
// message of a player is read as it comes: its full state is kept, a server parameter message
// is handed to the team's listener, and each (think) is answered with the team's decision for
// that player (if any) followed by (done), so that a server in synchronous mode runs at the pace
// of its clients. The teams differ only in their decisions (tests/coach/PassingTeam.h,
// tests/gamelog/ChasingTeam.h). Shares no code with the client.

#include <poll.h>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "sim/SimProcess.h"
#include "support/FullState.h"

namespace scripted {

// One connected player: its socket, the server's reply to its init and its latest full state.
struct TeamMember {
  simtest::UdpPeer peer;
  InitReply reply{};
  std::optional<FullState> state;
};

class ScriptedTeam {
 public:
  // The text a member sends on a (think), before its (done); nullopt for nothing.
  using Decision = std::function<std::optional<std::string>(const TeamMember&)>;
  // A message other than a full state or a think (the server's parameters, say).
  using Listener = std::function<void(const std::string&)>;

  ScriptedTeam(std::string team, Decision decide, Listener listen = {})
      : mTeam(std::move(team)), mDecide(std::move(decide)), mListen(std::move(listen)) {}
  ~ScriptedTeam() {
    mStop = true;
    if (mThread.joinable()) mThread.join();
  }
  ScriptedTeam(const ScriptedTeam&) = delete;
  ScriptedTeam& operator=(const ScriptedTeam&) = delete;

  // Connects `players` players, the first as goalkeeper when `goalie`, retrying each init while
  // the server may still be starting; `onJoin` runs for each accepted player before the next
  // connects (a move to its spot, say). Then the serving thread starts. False when the server
  // did not accept them all (no thread is started then).
  bool connect(int port, int players, bool goalie,
               const std::function<void(TeamMember&)>& onJoin = {}) {
    for (int i = 0; i < players; ++i) {
      auto member = std::make_unique<TeamMember>();
      const std::string init =
          "(init " + mTeam + " (version 19)" + (goalie && i == 0 ? " (goalie))" : ")");
      std::optional<InitReply> reply;
      std::string text;
      for (int attempt = 0; attempt < 50 && !reply; ++attempt) {
        member->peer.sendTo(port, init);
        if (member->peer.receive(text, 200)) reply = parseInitReply(text);
      }
      if (!reply) return false;
      member->reply = *reply;
      if (onJoin) onJoin(*member);
      mMembers.push_back(std::move(member));
    }
    mThread = std::thread([this] { serveAll(); });
    return true;
  }

 private:
  void serveAll() {
    std::vector<pollfd> fds(mMembers.size());
    while (!mStop) {
      for (std::size_t i = 0; i < mMembers.size(); ++i)
        fds[i] = {mMembers[i]->peer.fd(), POLLIN, 0};
      if (::poll(fds.data(), fds.size(), 50) <= 0) continue;
      for (std::size_t i = 0; i < mMembers.size(); ++i)
        if (fds[i].revents & POLLIN) serve(*mMembers[i]);
    }
  }

  // Everything waiting for one player.
  void serve(TeamMember& m) {
    std::string text;
    while (m.peer.receive(text, 0)) {
      if (text.rfind("(fullstate ", 0) == 0) {
        m.state = parseFullState(text);
      } else if (text == "(think)") {
        if (m.state) {
          std::optional<std::string> act = mDecide(m);
          if (act) m.peer.reply(*act);
        }
        m.peer.reply("(done)");
      } else if (mListen) {
        mListen(text);
      }
    }
  }

  std::string mTeam;
  Decision mDecide;
  Listener mListen;
  std::vector<std::unique_ptr<TeamMember>> mMembers;
  std::atomic<bool> mStop{false};
  std::thread mThread;
};

}  // namespace scripted

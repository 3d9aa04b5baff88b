/*
 * Plays a whole team over UDP from one thread, with one socket per player. Team::run resolves the
 * host, connects the goalie first and then ten players one after another, and only then enters
 * serve; any failed connect ends the run with 1. Each datagram a socket yields goes through
 * handle, which keeps the full state per Member, passes parameters, types and substitutions to the
 * shared TeamKnowledge, and calls act, which sends decide's command back on that player's socket.
 * The side_, synch_, over_ and thinksBlind_ fields are shared by the whole team and are set by
 * whichever player's message arrives first.
 */
#include "TeamClient.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Tactics.h"
#include "TeamKnowledge.h"
#include "TeamMessages.h"

namespace team {

namespace {

constexpr int kPlayers = 11;
constexpr int kInitTries = 25;   // 200 ms apart: five seconds for a server that is starting
constexpr int kInitWaitMs = 200;
constexpr int kNoFullStateWarning = 50;  // thinks without a full state before the warning
constexpr std::size_t kDatagram = 8192;  // the server's largest message

using Clock = std::chrono::steady_clock;

// One player's socket and what it knows.
class Member {
 public:
  // Each Member owns one UDP socket for its whole life. A failed socket leaves fd_ negative, which
  // connect checks before any use. Copying is deleted so the descriptor is closed exactly once.
  Member() : fd_(::socket(AF_INET, SOCK_DGRAM, 0)) {}
  ~Member() {
    if (fd_ >= 0) ::close(fd_);
  }
  Member(const Member&) = delete;
  Member& operator=(const Member&) = delete;

  int fd() const { return fd_; }
  bool send(const std::string& text) const {
    // Each command goes out with a trailing zero byte, the same terminator the server puts after
    // its own texts.
    const std::string datagram = text + '\0';
    return ::sendto(fd_, datagram.data(), datagram.size(), 0,
                    reinterpret_cast<const sockaddr*>(&peer_), sizeof peer_) >= 0;
  }
  void setPeer(const sockaddr_in& a) { peer_ = a; }
  // The next datagram from the server's host (any port while `anyPort`, else the player's own
  // server port), waiting up to `waitMs`; nullopt when none came.
  std::optional<std::string> receive(int waitMs, bool anyPort) {
    pollfd p{fd_, POLLIN, 0};
    // The loop only repeats to skip datagrams from other senders, and each skipped one restarts
    // the full wait. A read error or an elapsed wait gives nullopt.
    while (::poll(&p, 1, waitMs) > 0) {
      char buffer[kDatagram];
      sockaddr_in from{};
      socklen_t len = sizeof from;
      const ssize_t n =
          ::recvfrom(fd_, buffer, sizeof buffer, 0, reinterpret_cast<sockaddr*>(&from), &len);
      if (n < 0) return std::nullopt;
      if (from.sin_addr.s_addr != peer_.sin_addr.s_addr ||
          (!anyPort && from.sin_port != peer_.sin_port))
        continue;  // not the server: dropped
      // The init goes to the players' port, but the reply comes from a port opened for this
      // player. Adopting that port here makes every later send, and the port check in every later
      // receive, use it.
      if (anyPort) peer_.sin_port = from.sin_port;  // the server answers from the player's port
      return std::string(buffer, static_cast<std::size_t>(n));
    }
    return std::nullopt;
  }

  Me me;
  std::optional<FullState> state;

 private:
  int fd_;
  sockaddr_in peer_{};
};

// Takes the first IPv4 address the resolver returns for the host and port, and false when there is
// none.
bool resolve(const std::string& host, int port, sockaddr_in& out) {
  addrinfo hints{};
  hints.ai_family = AF_INET;
  hints.ai_socktype = SOCK_DGRAM;
  addrinfo* found = nullptr;
  if (::getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found) != 0 ||
      found == nullptr)
    return false;
  std::memcpy(&out, found->ai_addr, sizeof out);
  ::freeaddrinfo(found);
  return true;
}

class Team {
 public:
  Team(const TeamOptions& options, std::ostream& out, std::ostream& err)
      : options_(options), out_(out), err_(err) {}

  int run() {
    sockaddr_in server{};
    if (!resolve(options_.host, options_.port, server)) {
      err_ << "scripted_team: cannot resolve the server's host " << options_.host << "\n";
      return 1;
    }
    // Players connect in order and one at a time: index 0 inits as the goalie, and the first
    // failure stops the rest. The sockets already opened close when the Team is destroyed.
    for (int i = 0; i < kPlayers; ++i)
      if (!connect(server, i == 0)) return 1;
    out_ << "scripted_team: " << options_.teamName << " connected as side " << side_
         << " to " << options_.host << ":" << options_.port << "\n"
         << std::flush;
    // side_ holds the side from the last init reply. An options_.side of 0 means no side was asked
    // for, so no warning is given.
    if (options_.side != 0 && options_.side != side_)
      err_ << "scripted_team: warning: the server put " << options_.teamName << " on side "
           << side_ << ", not " << options_.side << "\n";
    return serve();
  }

 private:
  bool connect(const sockaddr_in& server, bool goalie) {
    auto m = std::make_unique<Member>();
    if (m->fd() < 0) {
      err_ << "scripted_team: cannot open a UDP socket: " << std::strerror(errno) << "\n";
      return false;
    }
    m->setPeer(server);
    const std::string init = "(init " + options_.teamName + " (version 19)" +
                             (goalie ? " (goalie))" : ")");
    for (int attempt = 0; attempt < kInitTries; ++attempt) {
      m->send(init);
      std::optional<std::string> reply = m->receive(kInitWaitMs, true);
      if (!reply) continue;
      // An error reply ends this player at once; the quoted reply is cut at its zero byte.
      if (reply->rfind("(error", 0) == 0) {
        err_ << "scripted_team: the server at " << options_.host << ":" << options_.port
             << " refused player " << members_.size() + 1 << ": "
             << reply->substr(0, reply->find('\0')) << "\n";
        return false;
      }
      std::optional<InitReply> r = parseInitReply(*reply);
      // A reply that is not a readable init counts as a lost try, and the loop sends the init
      // again.
      if (!r) continue;
      m->me = Me{r->side, r->shirt, goalie};
      // Every accepted player sets both the team's side and the knowledge's side, so the per-shirt
      // bookkeeping follows the side the server actually gave.
      side_ = r->side;
      knowledge_.setSide(side_);
      members_.push_back(std::move(m));
      return true;
    }
    err_ << "scripted_team: cannot connect to the soccer server at " << options_.host << ":"
         << options_.port << " (no reply to init)\n";
    return false;
  }

  int serve() {
    std::vector<pollfd> fds(members_.size());
    Clock::time_point heard = Clock::now();
    while (!over_) {
      for (std::size_t i = 0; i < members_.size(); ++i) fds[i] = {members_[i]->fd(), POLLIN, 0};
      // Any readable socket counts as hearing the server. The 200 ms poll bounds how late the
      // quiet check and over_ are noticed.
      if (::poll(fds.data(), fds.size(), 200) > 0) heard = Clock::now();
      for (std::size_t i = 0; i < members_.size(); ++i)
        if (fds[i].revents & POLLIN) drain(*members_[i]);
      // With quietSeconds 10, a server that sends nothing for just over 10 s ends the run with 0,
      // and no bye is sent.
      if (Clock::now() - heard > std::chrono::seconds(options_.quietSeconds)) {
        out_ << "scripted_team: the server has been silent for " << options_.quietSeconds
             << " s: done\n";
        return 0;
      }
    }
    // This is reached only once over_ was set, by a time_over play mode or referee word on any
    // socket.
    for (const auto& m : members_) m->send("(bye)");
    out_ << "scripted_team: time over: done\n";
    return 0;
  }

  void drain(Member& m) {
    while (std::optional<std::string> text = m.receive(0, false)) handle(m, *text);
  }

  void handle(Member& m, const std::string& text) {
    if (text.rfind("(fullstate ", 0) == 0) {
      // A full state that fails to parse clears the player's stored state, so act stays silent for
      // that player until a readable one arrives.
      m.state = parseFullState(text);
      if (m.state) {
        knowledge_.noteFullState(*m.state);
        if (m.state->playMode == "time_over") over_ = true;
      }
      // Until a (think) has been seen on any socket, the server is treated as not synchronous and
      // each full state is answered at once. After that, full states only update the state and
      // each think does the acting.
      if (!synch_) act(m);
    } else if (text.rfind("(think)", 0) == 0) {
      synch_ = true;
      act(m);
      // (done) is sent after the command, closing this player's turn for the cycle.
      m.send("(done)");
    } else if (text.rfind("(hear ", 0) == 0) {
      if (std::optional<std::string> word = parseRefereeWord(text))
        if (*word == "time_over") over_ = true;
    } else {
      // Everything not recognized above goes to the knowledge, which ignores what it cannot read.
      knowledge_.hear(text);  // parameters, player types, substitutions
    }
  }

  void act(Member& m) {
    if (!m.state) {
      // The counter is shared by the team and compared for equality, so the warning prints once,
      // on the 50th act without a state, whichever players those were.
      if (++thinksBlind_ == kNoFullStateWarning)
        err_ << "scripted_team: warning: no (fullstate) from the server; start it with "
                "server::fullstate_l=true server::fullstate_r=true\n";
      return;
    }
    const std::string command = decide(*m.state, m.me, knowledge_.shirtTypes(), knowledge_.values());
    if (!command.empty()) m.send(command);
  }

  const TeamOptions& options_;
  std::ostream& out_;
  std::ostream& err_;
  std::vector<std::unique_ptr<Member>> members_;
  TeamKnowledge knowledge_;
  char side_ = 'l';
  bool synch_ = false;
  bool over_ = false;
  int thinksBlind_ = 0;
};

}  // namespace

int runTeam(const TeamOptions& options, std::ostream& out, std::ostream& err) {
  Team team(options, out, err);
  return team.run();
}

}  // namespace team

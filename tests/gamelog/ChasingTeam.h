#pragma once
// A scripted team for a whole match on the real server: eleven version-19 players with full
// state, in synchronous mode, one thread answering every (think). Before the kick-off each
// moves to its spot; then the one of its team nearest the ball runs to it (turn, then dash)
// and, in reach, kicks it towards the other goal, a little to the side its shirt decides, so
// that the match has passes, tackles, set pieces and goals. Shares no code with the client.
#include <poll.h>

#include <atomic>
#include <cmath>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "coach/FullState.h"
#include "sim/SimProcess.h"

namespace scripted {

class ChasingTeam {
 public:
  explicit ChasingTeam(std::string team) : mTeam(std::move(team)) {}
  ~ChasingTeam() {
    mStop = true;
    if (mThread.joinable()) mThread.join();
  }
  ChasingTeam(const ChasingTeam&) = delete;
  ChasingTeam& operator=(const ChasingTeam&) = delete;

  bool connect(int port) {
    for (int i = 0; i < 11; ++i) {
      auto m = std::make_unique<Member>();
      const std::string init = "(init " + mTeam + " (version 19)" + (i == 0 ? " (goalie))" : ")");
      std::string text;
      for (int attempt = 0; attempt < 50 && !m->reply; ++attempt) {
        m->peer.sendTo(port, init);
        if (m->peer.receive(text, 200)) m->reply = parseInitReply(text);
      }
      if (!m->reply) return false;
      // Own half in the player's own frame; shirt 10 beside the centre spot for kick-offs.
      static const double kSpots[11][2] = {{-50, 0},  {-35, -20}, {-35, -7}, {-35, 7},
                                           {-35, 20}, {-20, -15}, {-20, 0},  {-20, 15},
                                           {-8, -20}, {-0.6, 0},  {-8, 20}};
      const int s = m->reply->shirt - 1;
      char move[64];
      std::snprintf(move, sizeof move, "(move %.1f %.1f)", kSpots[s][0], kSpots[s][1]);
      m->peer.reply(move);
      mMembers.push_back(std::move(m));
    }
    mThread = std::thread([this] { play(); });
    return true;
  }

  int kicks() const { return mKicks; }

 private:
  struct Member {
    simtest::UdpPeer peer;
    std::optional<InitReply> reply;
    std::optional<FullState> state;
  };

  static double angleTo(double dx, double dy) {
    return std::atan2(dy, dx) * 180.0 / 3.14159265358979;
  }
  static double normalize(double a) {
    while (a > 180) a -= 360;
    while (a < -180) a += 360;
    return a;
  }

  void play() {
    std::vector<pollfd> fds(mMembers.size());
    while (!mStop) {
      for (std::size_t i = 0; i < mMembers.size(); ++i)
        fds[i] = {mMembers[i]->peer.fd(), POLLIN, 0};
      if (::poll(fds.data(), fds.size(), 50) <= 0) continue;
      for (std::size_t i = 0; i < mMembers.size(); ++i)
        if (fds[i].revents & POLLIN) serve(*mMembers[i]);
    }
  }

  std::optional<std::string> action(const FullState& st, char side, int shirt) const {
    const PlayerState* me = st.find(side, shirt);
    if (me == nullptr || st.playMode == "before_kick_off" || st.playMode == "time_over")
      return std::nullopt;
    const double dx = st.ball.x - me->x, dy = st.ball.y - me->y;
    const double dist = std::hypot(dx, dy);
    if (dist < 1.0) {
      // Towards the other goal (the global frame is the left side's), shirt-dependent aim.
      const double goalX = side == 'l' ? 52.5 : -52.5;
      const double aimY = (shirt % 5 - 2) * 9.0;
      const double dir = normalize(angleTo(goalX - st.ball.x, aimY - st.ball.y) - me->body);
      char text[64];
      std::snprintf(text, sizeof text, "(kick %d %.1f)", 40 + 10 * (shirt % 4), dir);
      return std::string(text);
    }
    // Only the teammate nearest the ball chases it.
    for (const PlayerState& p : st.players)
      if (p.side == side && p.shirt != shirt && std::hypot(st.ball.x - p.x, st.ball.y - p.y) < dist)
        return std::nullopt;
    const double turn = normalize(angleTo(dx, dy) - me->body);
    char text[64];
    if (std::fabs(turn) > 15)
      std::snprintf(text, sizeof text, "(turn %.1f)", turn);
    else
      std::snprintf(text, sizeof text, "(dash 70)");
    return std::string(text);
  }

  void serve(Member& m) {
    std::string text;
    while (m.peer.receive(text, 0)) {
      if (text.rfind("(fullstate ", 0) == 0) {
        m.state = parseFullState(text);
      } else if (text == "(think)") {
        if (m.state) {
          std::optional<std::string> act = action(*m.state, m.reply->side, m.reply->shirt);
          if (act) {
            m.peer.reply(*act);
            if (act->rfind("(kick", 0) == 0) ++mKicks;
          }
        }
        m.peer.reply("(done)");
      }
    }
  }

  std::string mTeam;
  std::vector<std::unique_ptr<Member>> mMembers;
  std::thread mThread;
  std::atomic<bool> mStop{false};
  std::atomic<int> mKicks{0};
};

}  // namespace scripted

#pragma once
// A scripted team for a whole match on the real server (the connection and the serving thread
// are support::ScriptedTeam's): eleven version-19 players with full state, in synchronous mode.
// Before the kick-off each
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

#include "support/FullState.h"
#include "support/ScriptedTeam.h"

namespace scripted {

class ChasingTeam {
 public:
  explicit ChasingTeam(std::string team)
      : mTeam(std::move(team), [this](const TeamMember& m) {
          std::optional<std::string> act = action(*m.state, m.reply.side, m.reply.shirt);
          if (act && act->rfind("(kick", 0) == 0) ++mKicks;
          return act;
        }) {}

  // Eleven players, the first the goalkeeper, each moved to its spot in its own half.
  bool connect(int port) {
    return mTeam.connect(port, 11, true, [](TeamMember& m) {
      // Own half in the player's own frame; shirt 10 beside the centre spot for kick-offs.
      static const double kSpots[11][2] = {{-50, 0},  {-35, -20}, {-35, -7}, {-35, 7},
                                           {-35, 20}, {-20, -15}, {-20, 0},  {-20, 15},
                                           {-8, -20}, {-0.6, 0},  {-8, 20}};
      const int s = m.reply.shirt - 1;
      char move[64];
      std::snprintf(move, sizeof move, "(move %.1f %.1f)", kSpots[s][0], kSpots[s][1]);
      m.peer.reply(move);
    });
  }

  int kicks() const { return mKicks; }

 private:
  static double angleTo(double dx, double dy) {
    return std::atan2(dy, dx) * 180.0 / 3.14159265358979;
  }
  static double normalize(double a) {
    while (a > 180) a -= 360;
    while (a < -180) a += 360;
    return a;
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

  std::atomic<int> mKicks{0};
  ScriptedTeam mTeam;  // last: its thread stops before the members it uses are destroyed
};

}  // namespace scripted

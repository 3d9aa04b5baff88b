#pragma once
// What the scripted team reads from a version-19 soccer server, as pure functions of one
// message's text: the init reply, the full state (every object's global position in the left
// side's frame, for both teams), the player types, the server's parameters it needs, the
// substitutions it hears and the referee's play modes.
//
//   (init l 2 before_kick_off)
//   (fullstate 2 (pmode play_on) (vmode high normal) ... (score 0 0)
//    ((b) 13.1 -0.05 2.44 -0.05)
//    ((p l 2 0) 10 0 0 0 0 0 (focus_point 0 0) (stamina 8000 1 1 130600) k)
//    ((p r 1 g 0) 3 -37 0 0 0 0 ...) ...)
//   (player_type (id 5)(player_speed_max 1.05)(stamina_inc_max 48.79)...)
//   (change_player_type 2 5)         a teammate's substitution (an opponent's has no type)
//   (hear 300 referee time_over)
//
// Every reader returns nullopt for a text that is not its message or is malformed; none
// trusts a number from the network as an index before checking its range.
#include <optional>
#include <string>
#include <vector>

namespace team {

struct InitReply {
  char side = 'l';
  int shirt = 1;
  std::string playMode;
};

struct BallState {
  double x = 0, y = 0, vx = 0, vy = 0;
};

struct PlayerState {
  char side = 'l';
  int shirt = 1;
  bool goalie = false;
  int type = 0;
  double x = 0, y = 0, vx = 0, vy = 0;
  double body = 0;  // degrees, global
  double stamina = 8000;
};

struct FullState {
  int time = 0;
  std::string playMode;
  BallState ball;
  std::vector<PlayerState> players;

  const PlayerState* find(char side, int shirt) const;
};

// A player type's values this team uses.
struct PlayerType {
  int id = 0;
  double speedMax = 1.05;
  double staminaIncMax = 45;
  double decay = 0.4;
  double inertiaMoment = 5;
  double dashPowerRate = 0.006;
  double playerSize = 0.3;
  double kickableMargin = 0.7;
  double kickPowerRate = 0.027;
  double effortMax = 1;
  double catchableAreaLStretch = 1;
};

struct Substitution {
  int shirt = 0;
  int type = 0;
};

constexpr int kMaxPlayerTypes = 64;  // far above the server's player_types (18)

std::optional<InitReply> parseInitReply(const std::string& text);
std::optional<FullState> parseFullState(const std::string& text);
std::optional<PlayerType> parsePlayerType(const std::string& text);
// A teammate's substitution; nullopt for an opponent's (no type given) and for anything else.
std::optional<Substitution> parseChangePlayerType(const std::string& text);
// The play mode a referee message announces ("(hear 300 referee time_over)" gives "time_over").
std::optional<std::string> parseRefereeWord(const std::string& text);
// The value of "(key value)" in a parameter message; `fallback` when absent or not a number.
double paramValue(const std::string& message, const std::string& key, double fallback);

}  // namespace team

#pragma once
// What a scripted test player reads from a version-19 soccer server: the full-state message
// (every object's global position, in the left side's frame for both teams), the reply to its
// init message and single values of the server's parameter message. Pure functions of text.
//
//   (fullstate 2 (pmode play_on) (vmode high normal) (count ...) (arm ...) (score 0 0)
//    ((b) 13.1 -0.05 2.44 -0.05)
//    ((p l 2 0) 10 0 0 0 0 0 (focus_point 0 0) (stamina 8000 1 1 130600) k)
//    ((p r 1 g 0) 3 -37 0 0 0 0 (focus_point 0 0) (stamina 8000 1 1 130600)) ...)
//
// A player is (p SIDE SHIRT [g] TYPE) followed by x, y, vx, vy, body and neck direction (and,
// while it points, the pointing direction), then lists and flags this reader does not need.

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace scripted {

struct BallState {
  double x = 0, y = 0, vx = 0, vy = 0;
};

struct PlayerState {
  char side = '?';  // 'l' or 'r'
  int shirt = 0;
  bool goalie = false;
  int type = 0;
  double x = 0, y = 0, vx = 0, vy = 0;
  double body = 0, neck = 0;  // degrees, global frame
};

struct FullState {
  int time = 0;
  std::string playMode;
  BallState ball;
  std::vector<PlayerState> players;

  const PlayerState* find(char side, int shirt) const {
    for (const PlayerState& p : players)
      if (p.side == side && p.shirt == shirt) return &p;
    return nullptr;
  }
  PlayerState* find(char side, int shirt) {
    return const_cast<PlayerState*>(static_cast<const FullState&>(*this).find(side, shirt));
  }
};

// One node of an S-expression: an atom, or a list of nodes.
struct SNode {
  std::string atom;
  std::vector<SNode> list;
  bool isList = false;
};

// Reads the expression that starts at `pos`; nullopt on an unbalanced text.
inline std::optional<SNode> readSNode(const std::string& text, std::size_t& pos) {
  while (pos < text.size() && text[pos] == ' ') ++pos;
  if (pos >= text.size() || text[pos] == ')') return std::nullopt;
  SNode node;
  if (text[pos] != '(') {
    std::size_t end = text.find_first_of(" ()", pos);
    if (end == std::string::npos) end = text.size();
    node.atom = text.substr(pos, end - pos);
    pos = end;
    return node;
  }
  node.isList = true;
  ++pos;
  for (;;) {
    while (pos < text.size() && text[pos] == ' ') ++pos;
    if (pos >= text.size()) return std::nullopt;
    if (text[pos] == ')') {
      ++pos;
      return node;
    }
    std::optional<SNode> child = readSNode(text, pos);
    if (!child) return std::nullopt;
    node.list.push_back(std::move(*child));
  }
}

inline std::optional<double> number(const SNode& n) {
  if (n.isList || n.atom.empty()) return std::nullopt;
  char* end = nullptr;
  double d = std::strtod(n.atom.c_str(), &end);
  if (*end != '\0') return std::nullopt;
  return d;
}

// The first `count` numbers that follow the head of an object entry; false if fewer.
inline bool numbersAfterHead(const SNode& entry, std::size_t count, std::vector<double>& out) {
  out.clear();
  for (std::size_t i = 1; i < entry.list.size() && out.size() < count; ++i) {
    std::optional<double> d = number(entry.list[i]);
    if (!d) break;
    out.push_back(*d);
  }
  return out.size() == count;
}

inline bool readPlayerHead(const SNode& head, PlayerState& p) {
  // p SIDE SHIRT [g] TYPE
  const std::vector<SNode>& h = head.list;
  if (h.size() < 4 || h[0].atom != "p" || (h[1].atom != "l" && h[1].atom != "r")) return false;
  p.side = h[1].atom[0];
  p.goalie = h.size() >= 5 && h[3].atom == "g";
  std::optional<double> shirt = number(h[2]);
  std::optional<double> type = number(h[p.goalie ? 4 : 3]);
  if (!shirt || !type) return false;
  p.shirt = static_cast<int>(*shirt);
  p.type = static_cast<int>(*type);
  return true;
}

// The full-state message; nullopt when the text is not one or an entry is malformed.
inline std::optional<FullState> parseFullState(const std::string& text) {
  std::size_t pos = 0;
  std::optional<SNode> root = readSNode(text, pos);
  if (!root || !root->isList || root->list.size() < 2 || root->list[0].atom != "fullstate")
    return std::nullopt;
  FullState state;
  std::optional<double> time = number(root->list[1]);
  if (!time) return std::nullopt;
  state.time = static_cast<int>(*time);
  bool bBall = false;
  std::vector<double> v;
  for (std::size_t i = 2; i < root->list.size(); ++i) {
    const SNode& entry = root->list[i];
    if (!entry.isList || entry.list.empty()) return std::nullopt;
    const SNode& head = entry.list[0];
    if (!head.isList) {
      if (head.atom == "pmode" && entry.list.size() == 2) state.playMode = entry.list[1].atom;
      continue;  // vmode, count, arm, score
    }
    if (head.list.size() == 1 && head.list[0].atom == "b") {
      if (!numbersAfterHead(entry, 4, v)) return std::nullopt;
      state.ball = BallState{v[0], v[1], v[2], v[3]};
      bBall = true;
    } else {
      PlayerState p;
      if (!readPlayerHead(head, p) || !numbersAfterHead(entry, 6, v)) return std::nullopt;
      p.x = v[0], p.y = v[1], p.vx = v[2], p.vy = v[3], p.body = v[4], p.neck = v[5];
      state.players.push_back(p);
    }
  }
  if (!bBall) return std::nullopt;
  return state;
}

// The side and shirt of "(init l 2 before_kick_off)"; nullopt for anything else.
struct InitReply {
  char side;
  int shirt;
};
inline std::optional<InitReply> parseInitReply(const std::string& text) {
  std::size_t pos = 0;
  std::optional<SNode> root = readSNode(text, pos);
  if (!root || !root->isList || root->list.size() < 3 || root->list[0].atom != "init")
    return std::nullopt;
  const std::string& side = root->list[1].atom;
  std::optional<double> shirt = number(root->list[2]);
  if ((side != "l" && side != "r") || !shirt || *shirt < 1 || *shirt > 11) return std::nullopt;
  return InitReply{side[0], static_cast<int>(*shirt)};
}

// The value of "(key value)" in a parameter message; `fallback` when absent or not a number.
inline double paramValue(const std::string& message, const std::string& key, double fallback) {
  const std::string pattern = "(" + key + " ";
  std::size_t at = message.find(pattern);
  if (at == std::string::npos) return fallback;
  const char* from = message.c_str() + at + pattern.size();
  char* end = nullptr;
  double d = std::strtod(from, &end);
  return end != from && *end == ')' ? d : fallback;
}

}  // namespace scripted

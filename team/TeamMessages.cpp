/*
 * Parses each server text into a tree of atoms and lists, and the public readers then check the
 * head and shape and pull typed values out of that tree. readMessage cuts the text at its zero
 * byte and requires a list headed by the given atom. number and wholeNumber turn atoms into finite
 * doubles or range-checked integers, and a shape or value a reader does not accept gives nullopt
 * for the whole message. paramValue stands apart: it searches the raw text for one key without
 * building a tree.
 */
#include "TeamMessages.h"

#include <cmath>
#include <cstdlib>

namespace team {

namespace {

// One node of an S-expression: an atom, or a list of nodes.
struct Node {
  std::string atom;
  std::vector<Node> list;
  bool isList = false;
};

// readNode gives up beyond this depth, so a deeply nested message fails instead of recursing
// without bound.
constexpr int kMaxDepth = 16;  // the server's messages nest five deep at most

// Reads one atom or list starting at pos and moves pos past it; only spaces separate items. An
// atom runs to the next space or parenthesis, so "(init l 2 before_kick_off)" becomes a list of
// four atoms. A stray ")" where an item should start, the end of the text inside a list, or a
// depth beyond kMaxDepth gives nullopt.
std::optional<Node> readNode(const std::string& text, std::size_t& pos, int depth) {
  while (pos < text.size() && text[pos] == ' ') ++pos;
  if (pos >= text.size() || text[pos] == ')' || depth > kMaxDepth) return std::nullopt;
  Node node;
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
    std::optional<Node> child = readNode(text, pos, depth + 1);
    if (!child) return std::nullopt;
    node.list.push_back(std::move(*child));
  }
}

// The message as a list whose head is `head`; nullopt otherwise. The server ends its texts
// with a zero byte, which is not part of the expression.
std::optional<Node> readMessage(const std::string& text, const char* head) {
  std::size_t pos = 0;
  std::optional<Node> root = readNode(text.substr(0, text.find('\0')), pos, 0);
  // Only the first complete expression is read; any text after it is ignored.
  if (!root || !root->isList || root->list.empty() || root->list[0].atom != head)
    return std::nullopt;
  return root;
}

std::optional<double> number(const Node& n) {
  if (n.isList || n.atom.empty()) return std::nullopt;
  char* end = nullptr;
  const double d = std::strtod(n.atom.c_str(), &end);
  // The whole atom must be the number: "2x" is rejected, and "nan" and "inf" fail the finiteness
  // check.
  if (*end != '\0' || !std::isfinite(d)) return std::nullopt;
  return d;
}

std::optional<int> wholeNumber(const Node& n, int lo, int hi) {
  std::optional<double> d = number(n);
  // Only whole values in [lo, hi] pass. "2" and "2.0" both give 2; "2.5" gives nullopt, and so
  // does "12" for a shirt, whose range is 1 to 11.
  if (!d || *d != std::floor(*d) || *d < lo || *d > hi) return std::nullopt;
  return static_cast<int>(*d);
}

bool isSide(const Node& n) {
  return !n.isList && (n.atom == "l" || n.atom == "r");
}

// "(p SIDE SHIRT [g] TYPE)" into the player.
bool readPlayerHead(const Node& head, PlayerState& p) {
  const std::vector<Node>& h = head.list;
  if (h.size() < 4 || h[0].atom != "p" || !isSide(h[1])) return false;
  p.side = h[1].atom[0];
  // The goalie mark needs a fifth item. "(p r 1 g 0)" reads its type from the fifth item, and "(p
  // l 2 0)" reads it from the fourth.
  p.goalie = h.size() >= 5 && h[3].atom == "g";
  std::optional<int> shirt = wholeNumber(h[2], 1, 11);
  std::optional<int> type = wholeNumber(h[p.goalie ? 4 : 3], 0, kMaxPlayerTypes - 1);
  if (!shirt || !type) return false;
  p.shirt = *shirt;
  p.type = *type;
  return true;
}

// The numbers that follow an entry's head, up to `count`.
std::vector<double> numbersAfterHead(const Node& entry, std::size_t count) {
  std::vector<double> out;
  // Stops at the first item that is not a number, so the result can be shorter than count; callers
  // check its size.
  for (std::size_t i = 1; i < entry.list.size() && out.size() < count; ++i) {
    std::optional<double> d = number(entry.list[i]);
    if (!d) break;
    out.push_back(*d);
  }
  return out;
}

}  // namespace

// A linear search in which the first match wins; nullptr when that side and shirt are not in this
// state.
const PlayerState* FullState::find(char side, int shirt) const {
  for (const PlayerState& p : players)
    if (p.side == side && p.shirt == shirt) return &p;
  return nullptr;
}

std::optional<InitReply> parseInitReply(const std::string& text) {
  std::optional<Node> root = readMessage(text, "init");
  if (!root || root->list.size() < 4 || !isSide(root->list[1])) return std::nullopt;
  std::optional<int> shirt = wholeNumber(root->list[2], 1, 11);
  if (!shirt) return std::nullopt;
  return InitReply{root->list[1].atom[0], *shirt, root->list[3].atom};
}

std::optional<FullState> parseFullState(const std::string& text) {
  std::optional<Node> root = readMessage(text, "fullstate");
  if (!root || root->list.size() < 2) return std::nullopt;
  std::optional<int> time = wholeNumber(root->list[1], 0, 1 << 30);
  if (!time) return std::nullopt;
  FullState state;
  state.time = *time;
  bool ball = false;
  // Entries after the time: an entry headed by a plain atom is a named entry, and only a two-item
  // pmode is kept; an entry headed by a list is the ball or a player.
  for (std::size_t i = 2; i < root->list.size(); ++i) {
    const Node& entry = root->list[i];
    // One malformed entry rejects the whole state rather than leaving a partial one.
    if (!entry.isList || entry.list.empty()) return std::nullopt;
    const Node& head = entry.list[0];
    if (!head.isList) {
      if (head.atom == "pmode" && entry.list.size() == 2) state.playMode = entry.list[1].atom;
      continue;  // vmode, count, arm, score
    }
    if (head.list.size() == 1 && head.list[0].atom == "b") {
      const std::vector<double> v = numbersAfterHead(entry, 4);
      if (v.size() != 4) return std::nullopt;
      state.ball = BallState{v[0], v[1], v[2], v[3]};
      ball = true;
      continue;
    }
    PlayerState p;
    const std::vector<double> v = numbersAfterHead(entry, 6);
    // A player needs a readable head and six numbers after it; the first five fill position,
    // velocity and body direction.
    if (!readPlayerHead(head, p) || v.size() != 6) return std::nullopt;
    p.x = v[0], p.y = v[1], p.vx = v[2], p.vy = v[3], p.body = v[4];
    // Stamina is the first number of the stamina entry, so "(stamina 8000 1 1 130600)" gives 8000.
    // Without that entry the default stays.
    for (const Node& part : entry.list)
      if (part.isList && part.list.size() >= 2 && part.list[0].atom == "stamina")
        if (std::optional<double> s = number(part.list[1])) p.stamina = *s;
    state.players.push_back(p);
  }
  // A state without the ball is rejected even when its players were read.
  if (!ball) return std::nullopt;
  return state;
}

std::optional<PlayerType> parsePlayerType(const std::string& text) {
  std::optional<Node> root = readMessage(text, "player_type");
  if (!root) return std::nullopt;
  PlayerType t;
  bool id = false;
  for (std::size_t i = 1; i < root->list.size(); ++i) {
    const Node& pair = root->list[i];
    // Every item after the head must be a key with one value. Unknown keys and non-numeric values
    // are skipped, but a type without a valid id is rejected, because the id picks its slot in the
    // table.
    if (!pair.isList || pair.list.size() != 2) return std::nullopt;
    const std::string& key = pair.list[0].atom;
    if (key == "id") {
      std::optional<int> n = wholeNumber(pair.list[1], 0, kMaxPlayerTypes - 1);
      if (!n) return std::nullopt;
      t.id = *n;
      id = true;
      continue;
    }
    std::optional<double> v = number(pair.list[1]);
    if (!v) continue;
    if (key == "player_speed_max") t.speedMax = *v;
    if (key == "stamina_inc_max") t.staminaIncMax = *v;
    if (key == "player_decay") t.decay = *v;
    if (key == "inertia_moment") t.inertiaMoment = *v;
    if (key == "dash_power_rate") t.dashPowerRate = *v;
    if (key == "player_size") t.playerSize = *v;
    if (key == "kickable_margin") t.kickableMargin = *v;
    if (key == "kick_power_rate") t.kickPowerRate = *v;
    if (key == "effort_max") t.effortMax = *v;
    if (key == "catchable_area_l_stretch") t.catchableAreaLStretch = *v;
  }
  if (!id) return std::nullopt;
  return t;
}

std::optional<Substitution> parseChangePlayerType(const std::string& text) {
  std::optional<Node> root = readMessage(text, "change_player_type");
  // Exactly a shirt and a type are required, so an opponent's substitution, which carries no type,
  // fails the size check.
  if (!root || root->list.size() != 3) return std::nullopt;
  std::optional<int> shirt = wholeNumber(root->list[1], 1, 11);
  std::optional<int> type = wholeNumber(root->list[2], 0, kMaxPlayerTypes - 1);
  if (!shirt || !type) return std::nullopt;
  return Substitution{*shirt, *type};
}

std::optional<std::string> parseRefereeWord(const std::string& text) {
  std::optional<Node> root = readMessage(text, "hear");
  // Accepts exactly four items, with "referee" as the sender and a plain atom as the word.
  if (!root || root->list.size() != 4 || root->list[2].atom != "referee" || root->list[3].isList)
    return std::nullopt;
  return root->list[3].atom;
}

double paramValue(const std::string& message, const std::string& key, double fallback) {
  const std::string pattern = "(" + key + " ";
  const std::size_t at = message.find(pattern);
  if (at == std::string::npos) return fallback;
  const char* from = message.c_str() + at + pattern.size();
  char* end = nullptr;
  const double d = std::strtod(from, &end);
  // The number counts only when a ")" follows it directly. "(ball_decay 0.94)" gives 0.94, while a
  // missing key, a non-number or trailing text gives fallback. The space at the end of the pattern
  // keeps the key from matching a longer key that begins with it.
  return end != from && *end == ')' && std::isfinite(d) ? d : fallback;
}

}  // namespace team

/*
 * Fills the type table by id and the per-shirt table from server messages; a shirt copies its
 * type's values as they are when the substitution or full state arrives.
 */
#include "TeamKnowledge.h"

namespace team {

void TeamKnowledge::hear(const std::string& message) {
  if (message.rfind("(player_type ", 0) == 0) {
    if (std::optional<PlayerType> t = parsePlayerType(message))
      types_[static_cast<std::size_t>(t->id)] = *t;
  } else if (message.rfind("(change_player_type ", 0) == 0) {
    // A substitution heard before that type's player_type message gives the shirt default values
    // until the next full state of its own side.
    if (std::optional<Substitution> s = parseChangePlayerType(message))
      shirts_[static_cast<std::size_t>(s->shirt)] = types_[static_cast<std::size_t>(s->type)];
  } else if (message.rfind("(server_param ", 0) == 0) {
    values_ = ServerValues::fromServerParam(message);
  }
}

void TeamKnowledge::noteFullState(const FullState& state) {
  for (const PlayerState& p : state.players)
    if (p.side == side_)
      shirts_[static_cast<std::size_t>(p.shirt)] = types_[static_cast<std::size_t>(p.type)];
}

}  // namespace team

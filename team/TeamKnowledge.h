#pragma once
// What the team has heard beside the full state: the server's parameters, the player types and
// which type each of its shirts plays. Pure: messages in, tables out.
//
// Contract: `hear` takes any message the server sent a player; a `player_type` message fills
// that type, a teammate's `change_player_type` gives the shirt that type's values at once, a
// full state of the team's side gives every shirt the type it names (the server's word,
// whether the substitution was heard or not), `server_param` sets the values the tactics use.
// Indices from the network are range-checked by the readers before they reach a table.
#include <array>
#include <string>

#include "Tactics.h"
#include "TeamMessages.h"

namespace team {

class TeamKnowledge {
 public:
  explicit TeamKnowledge(char side = 'l') : side_(side) {}
  void setSide(char side) { side_ = side; }

  void hear(const std::string& message);
  void noteFullState(const FullState& state);

  const TeamTypes& shirtTypes() const { return shirts_; }
  const PlayerType& type(int id) const { return types_[static_cast<std::size_t>(id)]; }
  const ServerValues& values() const { return values_; }

 private:
  char side_;
  std::array<PlayerType, kMaxPlayerTypes> types_{};
  TeamTypes shirts_{};
  ServerValues values_;
};

}  // namespace team

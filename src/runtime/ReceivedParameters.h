#pragma once

#include <map>
#include <string>
#include <string_view>

#include "runtime/ParameterDigest.h"
#include "runtime/ProvenanceRecord.h"

// The parameter messages as the server sent them, for the provenance records: the pairs of
// server_param and player_param, and of each player_type by its id. A later message replaces
// the earlier one of its head (of its head and id for a type), so what is kept never grows
// beyond one message per head and type, whatever a peer sends, and the order of the different
// messages does not matter.
//
// A plain value, owned by one thread at a time: the program's set travels on the world model's
// settings hand-over (a reception-side copy the parameter handlers note into, published with
// the server parameters and taken into the reading side by the refresh), so that whoever writes
// a record reads it without a lock.
struct ReceivedPairs {
  static constexpr int kMaxTypeId = 255;  // ids of the types kept: 0 to this

  parameterdigest::Pairs serverParam;
  parameterdigest::Pairs playerParam;
  std::map<int, parameterdigest::Pairs> playerTypes;  // by the type's id

  // Takes one message's pairs; messages of any other head, and a player_type whose id is
  // missing or not a whole number from 0 to kMaxTypeId, are left out. Whether it was taken.
  bool take(const parameterdigest::ParameterMessage& message);
  // Any message's text: a server_param, player_param or player_type message is read and taken;
  // any other is left alone without being read. Whether it was taken.
  bool noteMessage(std::string_view text);
};

// The names left out of the parameters' digest: where the server listens and where it writes
// its logs change from run to run without changing the match, and the seed is recorded apart.
bool isLeftOutOfDigest(std::string_view name);

// What the received pairs say about the match (pure):
// - serverParamsHash: the digest of server_param's and player_param's pairs, each name
//   prefixed by its head and a slash ("server_param/ball_decay"), less those left out; empty
//   when neither message came;
// - playerTypesHash: the digest of every type's pairs, named "<id>/<name>" ("3/player_decay"),
//   the id itself not repeated; empty when no type came;
// - randomSeed: random_seed of player_param (where the server sends it), else of server_param,
//   when it is an integer;
// - serverVersion: a "version" pair of server_param, should a server send one;
// - gameLog: with game_logging and game_log_fixed on, game_log_dir joined with
//   game_log_fixed_name and ".rcg" (".rcg.gz" with game_log_compression), quotes removed: the
//   name the server writes, relative to its working folder when the folder is relative.
ServerFacts serverFactsOf(const ReceivedPairs& received);

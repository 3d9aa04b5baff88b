#pragma once

#include <array>

#include "runtime/HeteroPlayerSettings.h"

// Number of heterogeneous player types the server announces (ids 0 to 17).
constexpr int kPlayerTypeCount = 18;

// Where the line-up search reads the parameters of a player type from.
class PlayerTypeSource {
 public:
  virtual ~PlayerTypeSource() = default;
  // The parameters of type `id` (0 to 17).
  virtual HeteroPlayerSettings getInfoHeteroPlayer(int id) const = 0;
};

// A fixed table of the eighteen player types.
class PlayerTypeTable : public PlayerTypeSource {
 public:
  PlayerTypeTable() = default;
  explicit PlayerTypeTable(const std::array<HeteroPlayerSettings, kPlayerTypeCount>& types)
      : mTypes(types) {}

  HeteroPlayerSettings getInfoHeteroPlayer(int id) const override { return mTypes[id]; }
  void setType(int id, const HeteroPlayerSettings& type) { mTypes[id] = type; }

 private:
  std::array<HeteroPlayerSettings, kPlayerTypeCount> mTypes{};
};

/*
 * Builds the eighteen player types the lineup tests rate. They are parsed from the player_type
 * messages of a server transcript, or drawn from a seeded std::mt19937. Parsing reads each
 * message's key/value pairs into a map, then copies the needed keys into the slot its id names.
 */
#include "PlayerTypeFixture.h"

#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <stdexcept>

namespace {

// Reads every "(key value)" pair of one message.
std::map<std::string, double> readPairs(const std::string& line) {
  std::map<std::string, double> pairs;
  // The search starts at 1 to skip the message's own opening parenthesis.
  std::size_t open = line.find('(', 1);
  while (open != std::string::npos) {
    const std::size_t close = line.find(')', open);
    // With no closing parenthesis, substr takes the rest of the line, and the next find returns
    // npos.
    std::istringstream pair(line.substr(open + 1, close - open - 1));
    std::string key;
    double value = 0;
    // Pairs without a number are dropped, and a repeated key keeps its last value.
    if (pair >> key >> value) pairs[key] = value;
    open = line.find('(', close);
  }
  return pairs;
}

}  // namespace

PlayerTypes loadPlayerTypes(const std::string& transcript) {
  std::ifstream in(transcript);
  if (!in) throw std::runtime_error("cannot open " + transcript);
  PlayerTypes types{};
  int found = 0;
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("(player_type ", 0) != 0) continue;
    auto p = readPairs(line);
    // at() throws std::out_of_range on a missing key or an id outside 0 to 17.
    HeteroPlayerSettings& t = types.at(static_cast<std::size_t>(p.at("id")));
    t.dPlayerSpeedMax = p.at("player_speed_max");
    t.dStaminaIncMax = p.at("stamina_inc_max");
    t.dPlayerDecay = p.at("player_decay");
    t.dInertiaMoment = p.at("inertia_moment");
    t.dDashPowerRate = p.at("dash_power_rate");
    t.dPlayerSize = p.at("player_size");
    t.dKickableMargin = p.at("kickable_margin");
    t.dKickRand = p.at("kick_rand");
    t.dExtraStamina = p.at("extra_stamina");
    t.dEffortMax = p.at("effort_max");
    t.dEffortMin = p.at("effort_min");
    found++;
  }
  // found counts lines, so a repeated id still counts.
  if (found != kPlayerTypeCount)
    throw std::runtime_error("expected 18 player types in " + transcript);
  return types;
}

PlayerTypes randomPlayerTypes(unsigned seed) {
  std::mt19937 gen(seed);
  auto in = [&gen](double lo, double hi) {
    return std::uniform_real_distribution<double>(lo, hi)(gen);
  };
  PlayerTypes types{};
  // Fields not drawn here keep what types{} gave them.
  for (auto& t : types) {
    t.dPlayerDecay = in(0.28, 0.52);
    t.dInertiaMoment = in(2.3, 7.7);
    t.dDashPowerRate = in(0.0046, 0.0070);
    t.dStaminaIncMax = in(39.5, 53.0);
    t.dKickableMargin = in(0.58, 0.82);
    t.dKickRand = in(-0.01, 0.21);
    t.dExtraStamina = in(48, 102);
    t.dEffortMax = in(0.78, 1.02);
  }
  return types;
}

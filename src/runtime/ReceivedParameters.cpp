/*
 * Keeps the latest pairs of each server_param, player_param and player_type message and turns them
 * into the facts a provenance record needs. noteMessage screens raw text by its opening,
 * readParameterMessage parses it, and take files the pairs under their head, replacing what was
 * there. serverFactsOf then reads the stored maps without changing them: it digests prefixed
 * names, filtering out the kLeftOutOfDigest names from server and player parameters only, and
 * pulls the seed, version and fixed game log path from single pairs.
 */
#include "runtime/ReceivedParameters.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>

namespace {

// In byte order, so that a name is found by a binary search.
constexpr std::array<std::string_view, 18> kLeftOutOfDigest = {
    "coach_port",       "game_log_dated",      "game_log_dir",
    "game_log_fixed",   "game_log_fixed_name", "keepaway_log_dated",
    "keepaway_log_dir", "keepaway_log_fixed",  "keepaway_log_fixed_name",
    "log_date_format",  "olcoach_port",        "port",
    "random_seed",      "text_log_dated",      "text_log_dir",
    "text_log_fixed",   "text_log_fixed_name", "version",
};

// The test is strict, so a repeated name fails the build as well as a misplaced one;
// std::binary_search gives wrong answers on an unsorted table.
constexpr bool isInByteOrder() {
  for (std::size_t i = 1; i < kLeftOutOfDigest.size(); ++i)
    if (!(kLeftOutOfDigest[i - 1] < kLeftOutOfDigest[i])) return false;
  return true;
}
static_assert(isInByteOrder(), "kLeftOutOfDigest must be in byte order");

const std::string* find(const parameterdigest::Pairs& pairs, const std::string& name) {
  auto it = pairs.find(name);
  return it != pairs.end() ? &it->second : nullptr;
}

// Strips one pair of enclosing quotes only: "\"logs\"" becomes "logs", while a lone "\"" (size 1)
// or an unquoted value comes back unchanged.
std::string unquoted(const std::string& value) {
  if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
    return value.substr(1, value.size() - 2);
  return value;
}

// Only a base-10 whole number filling the entire string counts: "12" gives 12, while "12x" and
// "1.5" give nothing, and an out-of-range value fails through errno. The empty check matters
// because strtoll reads "" as 0 with pEnd already at the terminator.
std::optional<long long> integerOf(const std::string* value) {
  if (value == nullptr || value->empty()) return std::nullopt;
  errno = 0;
  char* pEnd = nullptr;
  long long n = std::strtoll(value->c_str(), &pEnd, 10);
  if (errno != 0 || *pEnd != '\0') return std::nullopt;
  return n;
}

// A missing or non-integer value counts as off, so "true" is off while any nonzero integer, "-1"
// included, is on.
bool isOn(const parameterdigest::Pairs& pairs, const std::string& name) {
  std::optional<long long> n = integerOf(find(pairs, name));
  return n && *n != 0;
}

void addPrefixed(parameterdigest::Pairs& into, const std::string& prefix,
                 const parameterdigest::Pairs& pairs, bool bLeaveOut) {
  for (const auto& [name, value] : pairs)
    if (!bLeaveOut || !isLeftOutOfDigest(name)) into[prefix + name] = value;
}

// With game_log_dir "\"/tmp\"" and game_log_fixed_name "\"m\"" this gives "/tmp/m.rcg", or
// "/tmp/m.rcg.gz" with compression; an empty directory gives "m.rcg" with no slash added.
std::optional<std::string> gameLogOf(const parameterdigest::Pairs& server) {
  const std::string* dir = find(server, "game_log_dir");
  const std::string* name = find(server, "game_log_fixed_name");
  if (!isOn(server, "game_logging") || !isOn(server, "game_log_fixed") || dir == nullptr ||
      name == nullptr)
    return std::nullopt;
  std::string path = unquoted(*dir);
  if (!path.empty() && path.back() != '/') path += '/';
  path += unquoted(*name) + ".rcg";
  if (isOn(server, "game_log_compression")) path += ".gz";
  return path;
}

}  // namespace

bool isLeftOutOfDigest(std::string_view name) {
  return std::binary_search(kLeftOutOfDigest.begin(), kLeftOutOfDigest.end(), name);
}

bool ReceivedPairs::take(const parameterdigest::ParameterMessage& message) {
  parameterdigest::Pairs* into = nullptr;
  if (message.head == "server_param") {
    into = &serverParam;
  } else if (message.head == "player_param") {
    into = &playerParam;
  } else if (message.head == "player_type") {
    auto id = std::find_if(message.pairs.begin(), message.pairs.end(),
                           [](const auto& pair) { return pair.first == "id"; });
    std::optional<long long> iId =
        id != message.pairs.end() ? integerOf(&id->second) : std::nullopt;
    // An unusable id returns before clear, so every type stored earlier stays as it was.
    if (!iId || *iId < 0 || *iId > kMaxTypeId) return false;
    into = &playerTypes[static_cast<int>(*iId)];
  } else {
    return false;
  }
  // Clearing first makes a later message replace, not merge with, the earlier one; within one
  // message a repeated name keeps its last value.
  into->clear();
  for (const auto& [name, value] : message.pairs)
    if (!(message.head == "player_type" && name == "id")) (*into)[name] = value;
  return true;
}

ServerFacts serverFactsOf(const ReceivedPairs& received) {
  ServerFacts facts;
  if (!received.serverParam.empty() || !received.playerParam.empty()) {
    parameterdigest::Pairs all;
    addPrefixed(all, "server_param/", received.serverParam, true);
    addPrefixed(all, "player_param/", received.playerParam, true);
    facts.serverParamsHash = parameterdigest::digest(all);
  }
  if (!received.playerTypes.empty()) {
    parameterdigest::Pairs all;
    // Type pairs are not filtered; the id prefix keeps equal names of different types apart, as
    // "0/player_decay" and "3/player_decay".
    for (const auto& [id, pairs] : received.playerTypes)
      addPrefixed(all, std::to_string(id) + "/", pairs, false);
    facts.playerTypesHash = parameterdigest::digest(all);
  }
  facts.randomSeed = integerOf(find(received.playerParam, "random_seed"));
  if (!facts.randomSeed) facts.randomSeed = integerOf(find(received.serverParam, "random_seed"));
  if (const std::string* version = find(received.serverParam, "version"))
    facts.serverVersion = unquoted(*version);
  facts.gameLog = gameLogOf(received.serverParam);
  return facts;
}

bool ReceivedPairs::noteMessage(std::string_view text) {
  // rfind at position 0 is a prefix test, so text with leading whitespace is turned away before
  // any parsing.
  if (text.rfind("(server_param", 0) != 0 && text.rfind("(player_param", 0) != 0 &&
      text.rfind("(player_type", 0) != 0)
    return false;
  return take(parameterdigest::readParameterMessage(text));
}

#pragma once
// Start commands as templates: a command is a list of words, and each word may hold
// placeholders in braces that the runner fills in for each match, word by word. A filled word
// stays one word of the program's argument vector whatever it holds, so no text of the season
// file ever reaches a shell.
//
//   {host} {port}        the server's host and its players' port (fieldsim: the online coach's)
//   {team} {side}        the name of the team the command starts, and its side: l or r
//   {opponent}           the other team's name
//   {seed}               the pair's seed
//   {match}              the match's folder (absolute)
//   {build} {season}     the folder of the built programs, the season's folder (absolute)
//   {env:NAME}           the environment variable NAME (empty when unset)
//   {{ and }}            a brace

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

enum PlaceholderT {
  PH_HOST,
  PH_PORT,
  PH_TEAM,
  PH_SIDE,
  PH_OPPONENT,
  PH_SEED,
  PH_MATCH,
  PH_BUILD,
  PH_SEASON,
  PH_MAX
};

inline constexpr std::array<std::string_view, PH_MAX> kPlaceholderNames = {
    "host", "port", "team", "side", "opponent", "seed", "match", "build", "season"};
static_assert(kPlaceholderNames.size() == PH_MAX, "one name per placeholder");

// The values of one match, indexed by PlaceholderT.
struct PlaceholderValues {
  std::array<std::string, PH_MAX> values;
  std::string& operator[](PlaceholderT p) { return values[p]; }
  const std::string& operator[](PlaceholderT p) const { return values[p]; }
};

// What is wrong with a word as a template ("unknown placeholder {x}", "a '{' without its '}'"),
// empty when nothing is.
std::string templateFault(std::string_view word);

// Every word with its placeholders filled; `environment` answers {env:NAME} (nullptr: unset).
// The words must be free of faults (templateFault).
using EnvironmentLookup = std::function<const char*(const std::string&)>;
std::vector<std::string> expandWords(const std::vector<std::string>& words,
                                     const PlaceholderValues& values,
                                     const EnvironmentLookup& environment);
std::string expandWord(std::string_view word, const PlaceholderValues& values,
                       const EnvironmentLookup& environment);

// Fuzz target: the season file, which people write by hand. Any text gives a season or one
// fault with its reason (and a line within the text when it names one), never a crash; a
// season read has sound values: two different team names, bounds that make a test, and
// command words that are sound templates.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "season/CommandTemplate.h"
#include "season/SeasonFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const SeasonFileResult result = readSeasonText(text);
  if (!result.ok()) {
    if (result.strReason.empty() || result.iLine < 0) std::abort();
    return 0;
  }
  const SeasonSpec& s = *result.season;
  if (!isTeamName(s.strTeamName) || !isTeamName(s.strOpponentName) ||
      s.strTeamName == s.strOpponentName)
    std::abort();
  if (!(s.dElo1 > s.dElo0) || !(s.dAlpha > 0 && s.dAlpha < 0.5) || !(s.dBeta > 0 && s.dBeta < 0.5))
    std::abort();
  if (s.iMaxPairs < 1 || s.iTries < 1 || (s.engine == EngineKind::kSsh && s.hosts.empty()))
    std::abort();
  for (const std::vector<std::string>* words :
       {&s.a.coachArgs, &s.b.coachArgs, &s.a.teamCommand, &s.b.teamCommand, &s.opponentCommand,
        &s.serverArgs})
    for (const std::string& word : *words)
      if (!templateFault(word).empty()) std::abort();
  if (s.server == ServerKind::kRealServer &&
      (s.a.teamCommand.empty() || s.b.teamCommand.empty() || s.opponentCommand.empty()))
    std::abort();
  return 0;
}

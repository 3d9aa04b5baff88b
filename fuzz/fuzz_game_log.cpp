// Fuzz target: the game-log reader and the statistics counted from it, on arbitrary text split
// into lines as a log file is. Every accepted show must hold at most 22 players with shirts 1 to
// 11; whatever was accepted, both sides' lines must have sixteen fields and count at most the
// match's 6000 cycles.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "gamelog/GameLogReader.h"
#include "gamelog/GameLogStatistics.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  GameLogStatistics statistics;
  GameLogLine line;
  std::string strError;
  bool bFirst = true;
  std::size_t iStart = 0;
  while (iStart <= text.size()) {
    std::size_t iEnd = text.find('\n', iStart);
    if (iEnd == std::string_view::npos) iEnd = text.size();
    std::string_view strLine = text.substr(iStart, iEnd - iStart);
    iStart = iEnd + 1;
    if (bFirst) {
      bFirst = false;
      if (!statistics.readFirstLine(strLine, &strError) && strError.empty()) std::abort();
      continue;
    }
    if (readGameLogLine(strLine, line, &strError) && line.kind == GameLogLineKind::Show) {
      if (line.show.iPlayers < 0 || line.show.iPlayers > GameLogShow::kMaxPlayers) std::abort();
      for (int i = 0; i < line.show.iPlayers; ++i)
        if (line.show.players[i].iUnum < 1 || line.show.players[i].iUnum > 11) std::abort();
    }
    strError.clear();
    if (!statistics.readLine(strLine, &strError) && strError.empty()) std::abort();
  }
  for (char side : {'l', 'r'}) {
    const std::string strStats = statistics.linhaResumo(side);
    if (std::count(strStats.begin(), strStats.end(), '\t') != 15) std::abort();
  }
  if (statistics.getCyclesCounted() < 0 || statistics.getCyclesCounted() > 6000) std::abort();
  return 0;
}

// Fuzz target: the statistics-line reader on arbitrary file contents, with the comparison's
// sidecars. The input is the statistics text, then optionally a NUL and the validity sidecar,
// then optionally another NUL and the provenance sidecar. A refusal must name a line of the
// text at fault; an accepted season is compared with itself and drawn, and the picture must
// hold no control characters.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <sstream>
#include <string>

#include "matchreport/SeasonComparison.h"
#include "matchreport/SeasonReport.h"

namespace {

long linesIn(const std::string& text) {
  return static_cast<long>(std::count(text.begin(), text.end(), '\n')) + 1;
}

// The line number N of "...: line N: ..." (0 when the fault names no line).
long faultLine(const std::string& strError) {
  const std::size_t at = strError.find(": line ");
  return at == std::string::npos ? 0 : std::atol(strError.c_str() + at + 7);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  const std::size_t first = input.find('\0');
  const std::string statistics = input.substr(0, first);
  std::optional<std::string> validity, provenance;
  if (first != std::string::npos) {
    const std::size_t second = input.find('\0', first + 1);
    validity = input.substr(first + 1, second == std::string::npos ? second : second - first - 1);
    if (second != std::string::npos) provenance = input.substr(second + 1);
  }

  const StatisticsFile file = readStatisticsText(statistics, "s.tsv");
  if (!file.ok()) {
    const long line = faultLine(file.strError);
    if (!file.matches.empty() || file.strError.rfind("s.tsv: ", 0) != 0 || line < 0 ||
        line > linesIn(statistics))
      std::abort();
  } else if (static_cast<long>(file.matches.size()) > linesIn(statistics)) {
    std::abort();
  }

  const ConfigurationSeasonRead read =
      readConfigurationSeasonText("s.tsv", statistics, validity, provenance);
  if (!read.ok()) {
    if (read.season) std::abort();
    return 0;
  }
  if (!file.ok() || read.season->matches.size() != file.matches.size()) std::abort();
  const SeasonComparison comparison = compareSeasons(*read.season, *read.season, GsprtBounds{});
  if (!comparison.ok()) return 0;  // every pair left out
  // A season against itself: no difference, and never "B better".
  if (std::fabs(comparison.dMeanD) > 1e-12 || comparison.verdict == GsprtVerdict::kAcceptH1)
    std::abort();
  std::ostringstream table;
  writeComparisonTable(table, comparison);
  const std::string svg = comparisonChartSvg(comparison);
  for (char c : svg)
    if (static_cast<unsigned char>(c) < 0x20 && c != '\n' && c != '\t') std::abort();
  return 0;
}

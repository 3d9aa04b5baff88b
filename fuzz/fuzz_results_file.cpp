// Fuzz target: the laboratory results reader on arbitrary file contents, and the series
// picture drawn from whatever it accepts. A refusal must name a line of the text; an accepted
// text must draw without control characters leaking into the picture.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "labreport/ResultsFile.h"
#include "labreport/SeriesChart.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const ResultsFileContents contents = readResultsText(text);
  if (!contents.ok()) {
    const long lines = static_cast<long>(std::count(text.begin(), text.end(), '\n')) + 1;
    if (contents.iErrorLine < 1 || contents.iErrorLine > lines || !contents.records.empty())
      std::abort();
    return 0;
  }
  for (const ExperimentRecord& record : contents.records)
    if (record.strTitle.empty()) std::abort();
  const std::string svg = seriesChartSvg(contents.records, text.substr(0, 40));
  for (char c : svg)
    if (static_cast<unsigned char>(c) < 0x20 && c != '\n' && c != '\t') std::abort();
  return 0;
}

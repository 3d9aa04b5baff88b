// match_stats on the real server's recorded match (about 18 MB, 6000 cycles), against a plain
// read of the same file's lines in the same run: the goal is at least a quarter of the plain
// read's rate, a ratio of 4 or less.
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "BaselineRatio.h"
#include "gamelog/GameLogFile.h"
#include "gamelog/GameLogStatistics.h"

namespace {

const std::string kPacked = std::string(TEST_FIXTURE_DIR) + "/gamelog/match-v19.rcg.gz";

// The fixture unpacked once into the temporary folder.
const std::string& plainLog() {
  static const std::string strPath = [] {
    std::string strOut =
        (std::filesystem::temp_directory_path() / "coach_bench_match.rcg").string();
    gzFile in = gzopen(kPacked.c_str(), "rb");
    std::ofstream out(strOut, std::ios::binary | std::ios::trunc);
    char buffer[1 << 16];
    int iRead;
    while (in != nullptr && (iRead = gzread(in, buffer, sizeof buffer)) > 0)
      out.write(buffer, iRead);
    if (in != nullptr) gzclose(in);
    return strOut;
  }();
  return strPath;
}

// The plain read: every line of the file through the standard library, its bytes summed.
std::size_t readLines(const std::string& strPath) {
  std::ifstream in(strPath, std::ios::binary);
  std::size_t iBytes = 0;
  for (std::string strLine; std::getline(in, strLine);) iBytes += strLine.size();
  return iBytes;
}

// The same for a compressed file: its lines through the log reader's own file, unparsed.
std::size_t readPackedLines(const std::string& strPath) {
  GameLogFile file;
  std::size_t iBytes = 0;
  if (!file.open(strPath, nullptr)) return 0;
  std::string_view line;
  while (file.nextLine(line)) iBytes += line.size();
  return iBytes;
}

void BM_MatchStatsAgainstPlainRead(benchmark::State& state) {
  const std::string& strPath = plainLog();
  if (readLines(strPath) == 0) {
    state.SkipWithError("the fixture could not be unpacked");
    return;
  }
  reportRatio(
      state, "stats_over_read",
      [&] { benchmark::DoNotOptimize(readGameLogFileStatistics(strPath).iCycles); },
      [&] { benchmark::DoNotOptimize(readLines(strPath)); }, 1.0);
  state.counters["MB"] = static_cast<double>(std::filesystem::file_size(strPath)) / 1e6;
}
BENCHMARK(BM_MatchStatsAgainstPlainRead)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_MatchStatsAgainstPlainReadCompressed(benchmark::State& state) {
  reportRatio(
      state, "stats_over_read",
      [&] { benchmark::DoNotOptimize(readGameLogFileStatistics(kPacked).iCycles); },
      [&] { benchmark::DoNotOptimize(readPackedLines(kPacked)); }, 1.0);
}
BENCHMARK(BM_MatchStatsAgainstPlainReadCompressed)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

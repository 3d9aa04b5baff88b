// match_stats on the real server's recorded match (about 18 MB, 6000 cycles), against a plain
// read of the same file's lines in the same run: the goal is at least a quarter of the plain
// read's rate, a ratio of 4 or less. The same for the JSON form of the version-17 server's log
// (45 MB), and its records read by the project's own reader against nlohmann-json.
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "BaselineRatio.h"
#include "gamelog/GameLogFile.h"
#include "gamelog/GameLogJsonReader.h"
#include "gamelog/GameLogStatistics.h"
#include "gamelog/NlohmannGameLogRecord.h"

namespace {

const std::string kPacked = std::string(TEST_FIXTURE_DIR) + "/gamelog/match-v19.rcg.gz";
const std::string kPackedJson =
    std::string(TEST_FIXTURE_DIR) + "/gamelog/v17-json/match-v17.rcg.gz";

// A fixture unpacked once into the temporary folder.
std::string unpacked(const std::string& strPacked, const char* strName) {
  std::string strOut = (std::filesystem::temp_directory_path() / strName).string();
  gzFile in = gzopen(strPacked.c_str(), "rb");
  std::ofstream out(strOut, std::ios::binary | std::ios::trunc);
  char buffer[1 << 16];
  int iRead;
  while (in != nullptr && (iRead = gzread(in, buffer, sizeof buffer)) > 0) out.write(buffer, iRead);
  if (in != nullptr) gzclose(in);
  return strOut;
}

const std::string& plainJsonLog() {
  static const std::string strPath = unpacked(kPackedJson, "coach_bench_match_json.rcg");
  return strPath;
}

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

// match_stats on an unpacked log against reading its lines alone, and the log's size.
void statsAgainstPlainRead(benchmark::State& state, const std::string& strPath) {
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

void BM_MatchStatsAgainstPlainRead(benchmark::State& state) {
  statsAgainstPlainRead(state, plainLog());
}
BENCHMARK(BM_MatchStatsAgainstPlainRead)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_MatchStatsAgainstPlainReadCompressed(benchmark::State& state) {
  reportRatio(
      state, "stats_over_read",
      [&] { benchmark::DoNotOptimize(readGameLogFileStatistics(kPacked).iCycles); },
      [&] { benchmark::DoNotOptimize(readPackedLines(kPacked)); }, 1.0);
}
BENCHMARK(BM_MatchStatsAgainstPlainReadCompressed)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_MatchStatsJsonAgainstPlainRead(benchmark::State& state) {
  statsAgainstPlainRead(state, plainJsonLog());
}
BENCHMARK(BM_MatchStatsJsonAgainstPlainRead)->Iterations(1)->Unit(benchmark::kMillisecond);

// Every record of the JSON log (its lines in memory) read by the project's reader, against the
// same lines read by nlohmann-json into the same records: below 1, the project's is faster.
void BM_JsonRecordsOwnReaderAgainstNlohmann(benchmark::State& state) {
  static const std::vector<std::string> lines = [] {
    std::vector<std::string> out;
    GameLogFile file;
    std::string_view line;
    if (file.open(kPackedJson, nullptr) && file.nextLine(line))
      while (file.nextLine(line)) out.emplace_back(line);
    return out;
  }();
  if (lines.empty()) {
    state.SkipWithError("the fixture could not be read");
    return;
  }
  GameLogLine record;
  std::string strError;
  reportRatio(
      state, "own_over_nlohmann",
      [&] {
        for (const std::string& strLine : lines) {
          readGameLogJsonLine(strLine, record, &strError);
          benchmark::DoNotOptimize(record.show.iPlayers);
        }
      },
      [&] {
        for (const std::string& strLine : lines) {
          nlohmannlog::readRecord(strLine, record);
          benchmark::DoNotOptimize(record.show.iPlayers);
        }
      },
      1.0);
}
BENCHMARK(BM_JsonRecordsOwnReaderAgainstNlohmann)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

// The provenance records of whole runs: the online coach executable against the bundled
// simulator, three matches at once, two of them under equal parameters with different seeds.

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "CoachRun.h"
#include "CoachTestSupport.h"
#include "runtime/Version.h"
#include "sim/SimProcess.h"

namespace {

using coachtest::coachCommand;
using coachtest::inFolder;
using coachtest::ScratchDir;
using nlohmann::json;
using support::ChildProgram;
using support::ChildStatus;

// Matches 0 and 1 differ only in seed, 0 and 2 only in half length, which the digest checks at the
// end rely on.
struct Match {
  int iSeed;
  int iHalfCycles;
};

// One match: its folder, its simulator and its coach.
struct MatchRun {
  ScratchDir dir;
  std::unique_ptr<simtest::SimProcess> sim;
  std::unique_ptr<ChildProgram> coach;
  std::vector<std::string> args;

  // The simulator starts here, while the coach waits for startCoach, so every simulator can be up
  // before any coach connects.
  explicit MatchRun(const Match& match) {
    std::filesystem::copy_file(std::string(SOURCE_ROOT) + "/formations.conf",
                               dir.file("formations.conf"));
    // Gives the coach a 3-second server time-out.
    std::ofstream(dir.file("client.conf")) << "server_time_out : 3\n";
    sim = std::make_unique<simtest::SimProcess>(std::vector<std::string>{
        "--synch", "--step", "10", "--half-cycles", std::to_string(match.iHalfCycles),
        "--kickoff-wait", "300", "--seed", std::to_string(match.iSeed)});
  }
  void startCoach() {
    // Kept, so the record's command_line can be compared with coachCommand(args).
    args = {"-h", "127.0.0.1",  "-p", std::to_string(sim->olcoachPort()),
            "-y", "Other Team", "-c", "client.conf"};
    coach = std::make_unique<ChildProgram>(coachCommand(args), inFolder(dir.path()));
  }
};

// Every record's keys, in the order the coach writes them.
const std::vector<std::string> kFields = {
    "kind", "line",           "coach_version",      "command_line",      "host",        "start",
    "end",  "server_version", "server_params_hash", "player_types_hash", "random_seed", "game_log"};

TEST(ProvenanceEndToEnd, EachStatisticsLineHasItsRecordWithTheSeedAndTheParametersDigest) {
  // Held in unique_ptr, so each MatchRun keeps its address once in the vector.
  const std::array<Match, 3> matches = {Match{5, 50}, Match{6, 50}, Match{5, 150}};
  std::vector<std::unique_ptr<MatchRun>> runs;
  for (const Match& match : matches) {
    runs.push_back(std::make_unique<MatchRun>(match));
    ASSERT_FALSE(runs.back()->sim->banner().empty()) << "simulator did not start";
  }
  // Only after all three simulators started, so the three matches run at the same time.
  for (auto& run : runs) run->startCoach();

  std::vector<json> records;
  for (std::size_t k = 0; k < runs.size(); ++k) {
    MatchRun& run = *runs[k];
    // Each coach must end by itself, with status 0, within 30 s.
    ASSERT_EQ(ChildStatus::exited(0), run.coach->wait(30000)) << run.coach->err();
    const std::vector<std::string> lines = coachtest::readLines(run.dir.file("estatisticas.tsv"));
    const std::vector<std::string> recordLines =
        coachtest::readLines(run.dir.file("estatisticas.tsv.provenance.jsonl"));
    // One statistics line per match, and one provenance record for that line.
    ASSERT_EQ(1u, lines.size());
    ASSERT_EQ(1u, recordLines.size());
    const json record = json::parse(recordLines[0]);
    // Parsed a second time because nlohmann::json keeps its keys sorted; ordered_json keeps them
    // in file order, which kFields checks.
    const nlohmann::ordered_json ordered = nlohmann::ordered_json::parse(recordLines[0]);
    std::vector<std::string> keys;
    for (const auto& item : ordered.items()) keys.push_back(item.key());
    EXPECT_EQ(kFields, keys);
    EXPECT_EQ("statistics", record["kind"]);
    EXPECT_EQ(lines[0], record["line"]);
    EXPECT_EQ(coachBuildDescription(), record["coach_version"]);
    std::vector<std::string> commandLine = coachCommand(run.args);
    EXPECT_EQ(json(commandLine), record["command_line"]);
    EXPECT_FALSE(record["host"].get<std::string>().empty());
    // Compared as text.
    EXPECT_LE(record["start"].get<std::string>(), record["end"].get<std::string>());
    EXPECT_TRUE(record["server_version"].is_null()) << "the simulator does not say";
    // Both digests are 16 characters long.
    EXPECT_EQ(16u, record["server_params_hash"].get<std::string>().size());
    EXPECT_EQ(16u, record["player_types_hash"].get<std::string>().size());
    // The record's seed must be the one given to this match's simulator.
    EXPECT_EQ(matches[k].iSeed, record["random_seed"]);
    EXPECT_TRUE(record["game_log"].is_null()) << "the simulator names no game log";
    records.push_back(record);
  }
  // Other ports and another seed are the same parameters; a longer half (half_time 2 s instead
  // of 1 s) is not. The player
  // types are drawn from the seed.
  EXPECT_EQ(records[0]["server_params_hash"], records[1]["server_params_hash"]);
  EXPECT_NE(records[0]["server_params_hash"], records[2]["server_params_hash"]);
  EXPECT_NE(records[0]["player_types_hash"], records[1]["player_types_hash"]);
  EXPECT_EQ(records[0]["player_types_hash"], records[2]["player_types_hash"]);
}

}  // namespace

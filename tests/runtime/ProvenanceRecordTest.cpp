// The provenance record as JSON, the log that appends records beside a data file, and the whole
// append that the statistics line and the records are written with.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "runtime/ProvenanceLog.h"
#include "runtime/ProvenanceRecord.h"
#include "runtime/ReceivedParameters.h"
#include "runtime/Version.h"
#include "runtime/WholeAppend.h"
#include "support/ChildProgram.h"
#include "support/ScratchDir.h"
#include "support/TextFiles.h"

namespace {

using nlohmann::json;
using support::readFile;

// The twelve keys in the order a statistics record writes them. The results test copies this list
// and swaps only the second key, so the two kinds differ in that one name.
const std::vector<std::string> kFieldOrder = {
    "kind", "line",           "coach_version",      "command_line",      "host",        "start",
    "end",  "server_version", "server_params_hash", "player_types_hash", "random_seed", "game_log"};

// A run with every field filled, shared by the record and log tests; its strings are compared
// verbatim after the round trip through JSON.
RunFacts someRun() {
  RunFacts run;
  run.coachVersion = "v1-2-gabc";
  run.commandLine = {"coach", "-p", "6001"};
  run.host = "node7";
  run.start = "2026-12-17T23:00:00Z";
  return run;
}

// Parses with ordered_json because plain json keeps its keys in a sorted map, which would hide the
// written order that the tests compare.
std::vector<std::string> keysOf(const std::string& record) {
  const nlohmann::ordered_json j = nlohmann::ordered_json::parse(record);
  std::vector<std::string> keys;
  for (const auto& item : j.items()) keys.push_back(item.key());
  return keys;
}

TEST(ProvenanceRecord, EveryFieldInItsPlaceWithNullForWhatIsUnknown) {
  ServerFacts server;
  server.serverParamsHash = "0123456789abcdef";
  server.randomSeed = 1797298957;
  // Only two server facts are set, so the other three must come out as JSON null rather than as
  // empty strings or zero.
  const std::string record = provenanceRecord(RecordKind::Statistics, "Other\tN\t1", someRun(),
                                              server, "2026-12-17T23:05:00Z");
  // A record has to be a single line, because the log keeps one record per line and the log test
  // reads it back line by line.
  EXPECT_EQ(std::string::npos, record.find('\n'));
  EXPECT_EQ(kFieldOrder, keysOf(record));
  const json j = json::parse(record);
  EXPECT_EQ("statistics", j["kind"]);
  EXPECT_EQ("Other\tN\t1", j["line"]);
  EXPECT_EQ("v1-2-gabc", j["coach_version"]);
  EXPECT_EQ(json({"coach", "-p", "6001"}), j["command_line"]);
  EXPECT_EQ("node7", j["host"]);
  EXPECT_EQ("2026-12-17T23:00:00Z", j["start"]);
  EXPECT_EQ("2026-12-17T23:05:00Z", j["end"]);
  EXPECT_TRUE(j["server_version"].is_null());
  EXPECT_EQ("0123456789abcdef", j["server_params_hash"]);
  EXPECT_TRUE(j["player_types_hash"].is_null());
  EXPECT_EQ(1797298957, j["random_seed"]);
  EXPECT_TRUE(j["game_log"].is_null());

  // A results record keeps the same order with "experiment" in place of "line", and that key holds
  // the text passed as the second argument.
  std::vector<std::string> resultsOrder = kFieldOrder;
  resultsOrder[1] = "experiment";
  const std::string results =
      provenanceRecord(RecordKind::Results, "PD A", someRun(), ServerFacts(), "t");
  EXPECT_EQ(resultsOrder, keysOf(results));
  EXPECT_EQ("results", json::parse(results)["kind"]);
  EXPECT_EQ("PD A", json::parse(results)["experiment"]);
}

// Each hostile text is put in three places at once: the line, the last command-line argument and
// the game log. All three must read back alike.
TEST(ProvenanceRecord, AnyTextFromOutsideStaysValidJson) {
  struct Case {
    std::string text;
    std::string readBack;
  };
  const Case cases[] = {
      {"tab\tquote\"backslash\\newline\ncontrol\x01",
       "tab\tquote\"backslash\\newline\ncontrol\x01"},
      {"caf\xc3\xa9", "caf\xc3\xa9"},
      {"bad \xff byte", "bad \xef\xbf\xbd byte"},  // not UTF-8: the byte becomes U+FFFD
  };
  for (const Case& c : cases) {
    RunFacts run = someRun();
    run.commandLine.push_back(c.text);
    ServerFacts server;
    server.gameLog = c.text;
    const std::string record = provenanceRecord(RecordKind::Statistics, c.text, run, server, "t");
    // The embedded newline must be escaped inside the JSON string, so the record still takes up
    // one line.
    EXPECT_EQ(std::string::npos, record.find('\n'));
    const json j = json::parse(record);
    EXPECT_EQ(c.readBack, j["line"]);
    EXPECT_EQ(c.readBack, j["command_line"].back());
    EXPECT_EQ(c.readBack, j["game_log"]);
  }
}

TEST(ProvenanceRecord, PathsTimesAndTheRunsFacts) {
  // provenancePath appends ".provenance.jsonl" to the whole data path, keeping its directory and
  // its own extension.
  EXPECT_EQ("estatisticas.tsv.provenance.jsonl", provenancePath("estatisticas.tsv"));
  EXPECT_EQ("/a/b/experiment_results.data.provenance.jsonl",
            provenancePath("/a/b/experiment_results.data"));
  EXPECT_EQ("1970-01-01T00:00:00Z", isoUtc(0));
  EXPECT_EQ("2026-12-17T23:59:59Z", isoUtc(1797551999));

  const char* argv[] = {"coach", "-y", "Other Team"};
  // runFactsNow copies argv as given, so "Other Team" stays one element despite its space.
  const RunFacts run = runFactsNow(3, argv);
  EXPECT_EQ(std::vector<std::string>({"coach", "-y", "Other Team"}), run.commandLine);
  EXPECT_EQ(coachBuildDescription(), run.coachVersion);
  EXPECT_FALSE(run.coachVersion.empty());
  EXPECT_FALSE(run.host.empty());
  // Twenty characters is the length of the "YYYY-MM-DDThh:mm:ssZ" form that isoUtc returns.
  EXPECT_EQ(20u, run.start.size()) << run.start;
}

TEST(ProvenanceLog, RecordsFollowTheirDataInOrderAndStartAnewWithIt) {
  support::ScratchDir dir;
  const std::string data = dir.file("results.data");
  ReceivedPairs received;
  // The seed noted here shows up in later records, because the log is given the received pairs and
  // reads the server's facts from them when it writes.
  received.noteMessage("(player_param (random_seed 42))");
  std::ostringstream err;
  ProvenanceLog log(someRun(), &received, err);
  ASSERT_TRUE(log.recordResults(data, "A"));
  ASSERT_TRUE(log.recordResults(data, "B"));
  // Each call appends one line to the file beside the data, in call order.
  const std::vector<std::string> lines = support::readLines(provenancePath(data));
  ASSERT_EQ(2u, lines.size());
  EXPECT_EQ("A", json::parse(lines[0])["experiment"]);
  EXPECT_EQ("B", json::parse(lines[1])["experiment"]);
  EXPECT_EQ(42, json::parse(lines[1])["random_seed"]) << "the server's facts at writing time";

  // startAnew empties the provenance file, so the next record is its only line.
  ASSERT_TRUE(log.startAnew(data));
  EXPECT_EQ("", readFile(provenancePath(data)));
  ASSERT_TRUE(log.recordStatistics(data, "line"));
  EXPECT_EQ("line", json::parse(readFile(provenancePath(data)))["line"]);
  // Successful writes report nothing on the error stream.
  EXPECT_EQ("", err.str());
}

TEST(ProvenanceLog, ARecordThatCannotBeWrittenIsReportedAndTouchesNothingElse) {
  support::ScratchDir dir;
  const std::string data = dir.file("estatisticas.tsv");
  std::ofstream(data) << "a line\n";
  std::filesystem::create_directory(provenancePath(data));  // stops root too
  std::ostringstream err;
  // A null pointer for the received pairs is accepted; the log then has no server facts to draw
  // on.
  ProvenanceLog log(someRun(), nullptr, err);
  // A failed write returns false and puts exactly one line on err. The line names the provenance
  // path, the failing step with its system message, and says that the data file is unchanged.
  EXPECT_FALSE(log.recordStatistics(data, "a line"));
  EXPECT_EQ("(ProvenanceLog) Cannot write the provenance record to " + provenancePath(data) +
                " (open: Is a directory); " + data + " itself is unchanged\n",
            err.str());
  EXPECT_EQ("a line\n", readFile(data));
}

TEST(WholeAppend, TheTextGoesWholeOrTheFailureIsSaid) {
  support::ScratchDir dir;
  struct Case {
    std::string path;
    bool bStartAnew;
    std::string error;  // empty: success
    std::string after;  // the file's text afterwards (for a file of the folder)
  };
  // Errors are "step: system message" strings and empty on success. The cases cover a plain
  // append, bStartAnew truncating first, a missing file being created, a failing write on
  // /dev/full and a failing open in a missing folder.
  const Case cases[] = {
      {dir.file("held"), false, "", "before\nnew\n"},
      {dir.file("held-anew"), true, "", "new\n"},
      {dir.file("missing"), false, "", "new\n"},
      {"/dev/full", false, "write: No space left on device", ""},
      {dir.file("no-folder/file"), false, "open: No such file or directory", ""},
  };
  for (const Case& c : cases) {
    // "held-anew" also contains "held", so it is pre-filled too; that is how its case shows the
    // old text being dropped.
    if (c.path.find("held") != std::string::npos) std::ofstream(c.path) << "before\n";
    EXPECT_EQ(c.error, appendWholeText(c.path, "new\n", c.bStartAnew)) << c.path;
    // Contents are checked only for successful files inside the scratch folder; /dev/full is not
    // read, and a failed path has no file to read.
    if (c.path.rfind(dir.path(), 0) == 0 && c.error.empty()) {
      EXPECT_EQ(c.after, readFile(c.path)) << c.path;
    }
  }
}

// A disk that fills in the middle of the text (a file size limit stands for it): what went in
// comes out again, so the file ends with its last whole line.
TEST(WholeAppend, ATextThatWentInPartIsCutOffAgain) {
  support::ScratchDir dir;
  const std::string path = dir.file("estatisticas.tsv");
  std::ofstream(path) << "earlier match\n";
  support::ChildOptions options;
  options.outFile = dir.file("out");
  options.bErrWithOut = true;
  // The size limit and the ignored signal are set in a child process, so they never reach the test
  // process itself.
  support::ChildProgram child(
      [&path] {
        signal(SIGXFSZ, SIG_IGN);  // the write then fails with EFBIG
        // The file already holds 14 bytes ("earlier match\n"), so at most 6 of the 101 new bytes
        // fit before the write fails. The test then expects those bytes to be cut off again.
        rlimit limit{20, 20};
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0) return 2;
        const std::string error = appendWholeText(path, std::string(100, 'x') + "\n");
        // The exit codes tell cases apart: 0 for the expected error, 1 for any other result, and 2
        // when the limit could not be set.
        return error == "write: File too large" ? 0 : 1;
      },
      options);
  // The wait is bounded, so a child that hangs fails the test instead of stalling it.
  EXPECT_EQ(support::ChildStatus::exited(0), child.wait(10000));
  EXPECT_EQ("earlier match\n", readFile(path));
}

}  // namespace

// The season program on fieldsim, as a user runs it: a season to its verdict with the
// comparison's table last, a rerun that doubles nothing, a malformed file that starts nothing,
// the runner killed mid-batch and run again, and a match whose server is killed judged invalid
// and played again.

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <set>
#include <string>
#include <thread>

#include "SeasonRun.h"
#include "support/ScratchDir.h"

namespace {

using namespace seasontest;
using support::ChildProgram;
using support::ChildStatus;

ChildStatus runSeason(const std::vector<std::string>& args, std::string* pOut, std::string* pErr,
                      int iTimeoutMs = 280000) {
  std::vector<std::string> argv = {seasonProgram()};
  argv.insert(argv.end(), args.begin(), args.end());
  support::ChildOptions options;
  ChildProgram season(argv, options);
  const ChildStatus status = season.wait(iTimeoutMs);
  *pOut = season.out();
  *pErr = season.err();
  return status;
}

// Waits until `done` holds, looking every 50 ms.
template <typename Done>
bool waitFor(Done done, int iTimeoutMs) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(iTimeoutMs);
  while (!done()) {
    if (std::chrono::steady_clock::now() >= end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return true;
}

int countValid(const std::map<std::string, std::string>& verdicts) {
  int n = 0;
  for (const auto& [dir, verdict] : verdicts) n += verdict == "valid\n";
  return n;
}

TEST(SeasonEndToEnd, ASeasonOnFieldsimRunsToItsVerdictAndARerunDoublesNothing) {
  support::ScratchDir dir("season-e2e");
  const std::string season = dir.file("lineup"), out = dir.file("out");
  writeFieldsimSeason(season, 6, 600, kForcedTest);
  std::string stdOut, stdErr;
  ASSERT_EQ(ChildStatus::exited(0), runSeason({season, "-o", out, "-j", "4"}, &stdOut, &stdErr))
      << stdOut << stdErr;

  const std::vector<std::string> lines = linesOf(stdOut);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(0u, lines.back().find("verdict: H0 accepted")) << stdOut;
  EXPECT_NE(std::string::npos, stdOut.find("batch 1: ")) << stdOut;
  EXPECT_NE(std::string::npos, stdOut.find(" pairs done, ")) << stdOut;
  EXPECT_NE(std::string::npos, stdOut.find("; LLR ")) << stdOut;
  EXPECT_NE(std::string::npos, stdOut.find("season: H0 accepted after ")) << stdOut;
  EXPECT_NE(std::string::npos, readFile(out + "/comparison.svg").find("<svg")) << stdErr;

  // Whole pairs, in order, every match valid, and the sidecars line for line.
  const std::vector<std::string> a = linesOf(readFile(out + "/A.tsv"));
  const std::vector<std::string> b = linesOf(readFile(out + "/B.tsv"));
  ASSERT_FALSE(a.empty());
  EXPECT_EQ(0u, a.size() % 2);
  EXPECT_EQ(a.size(), b.size());
  EXPECT_EQ(std::vector<std::string>(a.size(), "valid"),
            linesOf(readFile(out + "/A.tsv.validity")));
  EXPECT_EQ(a.size(), linesOf(readFile(out + "/B.tsv.provenance.jsonl")).size());
  const int pairs = static_cast<int>(a.size() / 2);
  EXPECT_NE(std::string::npos, stdOut.find("after " + std::to_string(pairs) + " pairs")) << stdOut;

  // Each match in its folder: pair k's four matches on one seed, the sides swapped between the
  // legs, A's coach with default types and B's with its search.
  for (int k = 1; k <= pairs; ++k) {
    for (const char* match : {"A-1", "A-2", "B-1", "B-2"}) {
      char pair[16];
      std::snprintf(pair, sizeof pair, "pair-%04d", k);
      const std::string tryDir = out + "/matches/" + pair + "/" + match + "/try-1";
      SCOPED_TRACE(tryDir);
      EXPECT_EQ("valid\n", readFile(tryDir + "/verdict"));
      for (const char* file : {"match.rcg.gz", "estatisticas.tsv", "server.out", "coach.out",
                               "estatisticas.tsv.provenance.jsonl", "check.out"})
        EXPECT_TRUE(fs::exists(tryDir + "/" + file)) << file;
      const std::string commands = readFile(tryDir + "/commands.txt");
      EXPECT_NE(std::string::npos, commands.find("--seed " + std::to_string(499 + k) + " "));
      const bool leg1 = match[2] == '1';
      EXPECT_NE(std::string::npos, commands.find(leg1 ? "--left Vorlaxa --right Other"
                                                      : "--left Other --right Vorlaxa"));
      EXPECT_EQ(match[0] == 'A', commands.find(" -d 1") != std::string::npos);
      EXPECT_NE(std::string::npos, commands.find(std::string("--check -s ") + (leg1 ? "l" : "r")));
    }
  }

  // Run again: everything is there already, nothing is played twice.
  const std::map<std::string, std::string> before = tryVerdicts(out);
  const std::string aBefore = readFile(out + "/A.tsv");
  ASSERT_EQ(ChildStatus::exited(0), runSeason({season, "-o", out, "-j", "4"}, &stdOut, &stdErr))
      << stdOut << stdErr;
  EXPECT_NE(std::string::npos, stdOut.find("resumed: " + std::to_string(pairs) + " pairs"))
      << stdOut;
  EXPECT_EQ(before, tryVerdicts(out));
  EXPECT_EQ(aBefore, readFile(out + "/A.tsv"));
  EXPECT_EQ(0u, linesOf(stdOut).back().find("verdict: H0 accepted"));

  // A changed season file is not mixed into the season begun in that folder.
  std::ofstream(season + "/season.toml", std::ios::app) << "# another season\n";
  EXPECT_EQ(ChildStatus::exited(2), runSeason({season, "-o", out}, &stdOut, &stdErr));
  EXPECT_NE(std::string::npos, stdErr.find("differs from the season begun in")) << stdErr;
}

TEST(SeasonEndToEnd, AMalformedSeasonOrCommandLineStartsNothing) {
  support::ScratchDir dir("season-refused");
  const std::string season = dir.file("bad"), out = dir.file("out");
  writeFieldsimSeason(season, 2, 100, "[test]\nelo0 = 10\nelo1 = 5\n");
  struct Case {
    std::vector<std::string> args;
    std::string error;
  };
  const std::vector<Case> cases = {
      {{season, "-o", out}, season + "/season.toml: line 19: test.elo1 must be above test.elo0"},
      {{season}, "name the season's folder and the output folder (-o DIR)"},
      {{season, "-o", out, "--max-pairs", "0"}, "--max-pairs needs a whole number of at least 1"},
      {{season, "-o", out, "-j", "x"}, "-j needs a whole number of at least 1"},
      {{dir.file("none"), "-o", out}, "cannot read " + dir.file("none") + "/season.toml"},
  };
  for (const Case& c : cases) {
    std::string stdOut, stdErr;
    EXPECT_EQ(ChildStatus::exited(2), runSeason(c.args, &stdOut, &stdErr));
    EXPECT_NE(std::string::npos, stdErr.find(c.error)) << stdErr;
  }
  EXPECT_FALSE(fs::exists(out)) << "nothing starts before the season is read";

  // The output folder inside the season's own folder would write into it (the repository's
  // examples among them).
  writeFieldsimSeason(season, 2, 100, kForcedTest);
  std::string stdOut, stdErr;
  EXPECT_EQ(ChildStatus::exited(2), runSeason({season, "-o", season + "/out"}, &stdOut, &stdErr));
  EXPECT_NE(std::string::npos, stdErr.find("lies inside the season's folder")) << stdErr;
}

TEST(SeasonEndToEnd, TheRunnerKilledMidBatchLosesAndDoublesNothingWhenRunAgain) {
  support::ScratchDir dir("season-kill");
  const std::string season = dir.file("lineup"), out = dir.file("out");
  // Wide bounds no run of three pairs reaches: every pair is played.
  writeFieldsimSeason(season, 3, 300, "[test]\nelo0 = 0\nelo1 = 5\nalpha = 0.01\nbeta = 0.01\n");
  ChildProgram runner({seasonProgram(), season, "-o", out, "-j", "2"}, quietOptions(dir.path()));
  // Killed once a match has its verdict and others are under way.
  ASSERT_TRUE(waitFor([&] { return countValid(tryVerdicts(out)) >= 1; }, 120000))
      << runner.out() << runner.err();
  std::map<std::string, int> running;
  for (const auto& [tryDir, verdict] : tryVerdicts(out))
    if (verdict.empty())
      for (const auto& [role, pid] : processesOf(tryDir)) running[tryDir + " " + role] = pid;
  ::kill(runner.pid(), SIGKILL);
  ASSERT_EQ(ChildStatus::killedBy(SIGKILL), runner.wait(5000));
  // Its workers, servers and coaches go with it.
  for (const auto& [what, pid] : running)
    EXPECT_TRUE(waitFor([pid = pid] { return !isAlive(pid); }, 5000)) << what << " still runs";

  const std::map<std::string, std::string> kept = tryVerdicts(out);
  std::map<std::string, ino_t> inodes;
  for (const auto& [tryDir, verdict] : kept)
    if (!verdict.empty()) inodes[tryDir] = inodeOf(tryDir + "/verdict");
  ASSERT_FALSE(inodes.empty());

  std::string stdOut, stdErr;
  ASSERT_EQ(ChildStatus::exited(0), runSeason({season, "-o", out, "-j", "2"}, &stdOut, &stdErr))
      << stdOut << stdErr;
  // What was judged before the kill stands as it was; a try cut short is judged invalid.
  const std::map<std::string, std::string> after = tryVerdicts(out);
  for (const auto& [tryDir, inode] : inodes) {
    EXPECT_EQ(inode, inodeOf(tryDir + "/verdict")) << tryDir;
    EXPECT_EQ(kept.at(tryDir), after.at(tryDir)) << tryDir;
  }
  for (const auto& [tryDir, verdict] : kept) {
    if (verdict.empty()) {
      EXPECT_EQ("invalid\tcut short: the try ended before its verdict\n", after.at(tryDir));
    }
  }
  // Every match of the three pairs once: one valid try each, and three pairs in each file.
  std::map<std::string, int> validTries;
  for (const auto& [tryDir, verdict] : after)
    if (verdict == "valid\n") ++validTries[fs::path(tryDir).parent_path().string()];
  EXPECT_EQ(12u, validTries.size());
  for (const auto& [match, count] : validTries) EXPECT_EQ(1, count) << match;
  EXPECT_EQ(6u, linesOf(readFile(out + "/A.tsv")).size());
  EXPECT_EQ(6u, linesOf(readFile(out + "/B.tsv")).size());
  EXPECT_EQ(std::vector<std::string>(6, "valid"), linesOf(readFile(out + "/B.tsv.validity")));
  EXPECT_EQ(0u, linesOf(stdOut).back().find("verdict: continue")) << stdOut;
}

TEST(SeasonEndToEnd, AMatchWhoseServerIsKilledIsJudgedInvalidAndPlayedAgain) {
  support::ScratchDir dir("season-server-kill");
  const std::string season = dir.file("lineup"), out = dir.file("out");
  writeFieldsimSeason(season, 1, 1000, kForcedTest);
  ChildProgram runner({seasonProgram(), season, "-o", out, "-j", "1"}, quietOptions(dir.path()));
  const std::string first = out + "/matches/pair-0001/A-1/try-1";
  // The server killed once the match is under way (its game log has begun).
  ASSERT_TRUE(waitFor(
      [&] {
        return processesOf(first).count("coach") == 1 && fs::exists(first + "/match.rcg") &&
               fs::file_size(first + "/match.rcg") > 10000;
      },
      30000))
      << runner.out() << runner.err();
  ASSERT_EQ(0, ::kill(processesOf(first).at("server"), SIGKILL));
  ASSERT_EQ(ChildStatus::exited(0), runner.wait(280000)) << runner.out() << runner.err();

  EXPECT_EQ(0u, readFile(first + "/verdict").find("invalid\tthe server ended by signal 9"))
      << readFile(first + "/verdict");
  EXPECT_EQ("valid\n", readFile(out + "/matches/pair-0001/A-1/try-2/verdict"));
  EXPECT_FALSE(fs::exists(out + "/matches/pair-0001/A-1/try-3"));
  EXPECT_EQ(std::vector<std::string>(2, "valid"), linesOf(readFile(out + "/A.tsv.validity")));
  EXPECT_EQ(2u, linesOf(readFile(out + "/A.tsv")).size());
}

}  // namespace

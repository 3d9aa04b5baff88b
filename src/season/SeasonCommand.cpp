/*
 * Runs the season program from its command line, either as a worker (--play-match) or as the
 * runner. The runner reads and checks the season file, makes its paths absolute, and refuses an
 * output folder inside the season folder or missing helper programs. It then makes the output
 * folder, takes DIR/runner.lock, keeps or compares DIR/season.toml, and only then installs the
 * stop handlers and hands off to runSeason. Workers read that copy rather than the season folder's
 * file.
 */
#include "season/SeasonCommand.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "season/ChildProcess.h"
#include "season/MatchPlan.h"
#include "season/MatchPlayer.h"
#include "season/SeasonFile.h"
#include "season/SeasonRunner.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kUsage =
    "usage: season FOLDER -o DIR [--max-pairs N] [-j N]\n"
    "  FOLDER       a season: FOLDER/season.toml\n"
    "  -o DIR       where the matches and the season's files go (made when missing)\n"
    "  --max-pairs  at most N pairs (default: the season's pairs.max)\n"
    "  -j N         matches at a time (default: the season's engine.jobs, else the cores)\n";

// Reads the whole file as bytes; false only when it cannot be opened.
bool readText(const std::string& path, std::string* text) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::stringstream buffer;
  buffer << in.rdbuf();
  *text = buffer.str();
  return true;
}

// Accepts 1 to 7 decimal digits, so atoi cannot overflow. For example, "12" gives 12, "0" is
// refused by the final check, and "-3" or "1e3" are refused by the digit test.
bool readCount(const std::string& text, int* target) {
  if (text.empty() || text.size() > 7 || text.find_first_not_of("0123456789") != std::string::npos)
    return false;
  *target = std::atoi(text.c_str());
  return *target >= 1;
}

std::string absolute(const std::string& path) {
  std::error_code ec;
  // weakly_canonical resolves symlinks in the part of the path that exists. On error the path is
  // only normalized lexically, so "out/../x" still ends as ".../x".
  const fs::path full = fs::weakly_canonical(fs::absolute(path), ec);
  return ec ? fs::absolute(path).lexically_normal().string() : full.string();
}

// The season read from its text, or the fault on err (status 2).
bool readSeason(const std::string& path, const std::string& text, SeasonSpec* spec,
                std::ostream& err) {
  const SeasonFileResult result = readSeasonText(text);
  if (!result.ok()) {
    err << "season: " << path << ": " << result.errorText() << std::endl;
    return false;
  }
  *spec = *result.season;
  return true;
}

std::string buildFolder() {
  const std::string self = ownExecutable();
  // The folder of the running executable, or "." when ownExecutable gives nothing.
  return self.empty() ? std::string(".") : fs::path(self).parent_path().string();
}

int runWorker(const std::vector<std::string>& args, std::ostream& err) {
  // --play-match SEASON_DIR OUT (KEY... | --key-file FILE)
  if (args.size() < 4) {
    err << "season: --play-match SEASON_DIR OUT KEY... | --key-file FILE" << std::endl;
    return 2;
  }
  // Unlike the runner, the worker uses SEASON_DIR and OUT exactly as given.
  SeasonPaths paths{args[1], args[2], buildFolder()};
  std::vector<std::string> keys(args.begin() + 3, args.end());
  // The key-file form is chosen only when exactly two words follow OUT.
  if (keys.size() == 2 && keys[0] == "--key-file") {
    const char* task = std::getenv("SLURM_ARRAY_TASK_ID");
    std::string list;
    int index = -1;
    if (task == nullptr || !readText(keys[1], &list)) {
      err << "season: --key-file needs SLURM_ARRAY_TASK_ID and a readable " << keys[1] << std::endl;
      return 2;
    }
    index = std::atoi(task);
    std::istringstream lines(list);
    keys.clear();
    std::string line;
    // Lines count from 0. With SLURM_ARRAY_TASK_ID=2 the third line is the only key, and an index
    // past the last line leaves no keys, so the status is 0.
    for (int n = 0; std::getline(lines, line); ++n)
      if (n == index) keys.push_back(line);
  }
  std::string text;
  SeasonSpec spec;
  // The copy in OUT holds the season the runner fixed, so every worker plays the same season even
  // if the folder's file changes later.
  const std::string copy = paths.strOut + "/season.toml";
  if (!readText(copy, &text)) {
    err << "season: cannot read " << copy << std::endl;
    return 2;
  }
  if (!readSeason(copy, text, &spec, err)) return 2;
  installStopHandlers();
  int status = 0;
  for (const std::string& word : keys) {
    const std::optional<MatchKey> key = parseKey(word);
    if (!key) {
      err << "season: not a match: " << word << std::endl;
      return 2;
    }
    // A failed match sets status 1 and the loop goes on to the next key; a malformed key still
    // returns 2, even after earlier matches were played.
    if (playMatch(spec, paths, *key) != 0) status = 1;
    // A stop request ends the worker after the current match, with status 1.
    if (stopRequested()) return 1;
  }
  return status;
}

}  // namespace

int runSeasonProgram(int argc, const char* const argv[], std::ostream& out, std::ostream& err) {
  // argv[0], the program's own name, is left out.
  std::vector<std::string> args(argv + 1, argv + argc);
  if (!args.empty() && args[0] == "--play-match") return runWorker(args, err);

  std::string folder, outDir;
  RunnerOptions options;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& word = args[i];
    // An option given last, without its value, falls through to the "unexpected" branch.
    const bool hasValue = i + 1 < args.size();
    if (word == "-h" || word == "--help") {
      out << kUsage;
      return 0;
    } else if (word == "-o" && hasValue) {
      outDir = args[++i];
    } else if (word == "--max-pairs" && hasValue) {
      if (!readCount(args[++i], &options.iMaxPairs)) {
        err << "season: --max-pairs needs a whole number of at least 1\n" << kUsage;
        return 2;
      }
    } else if (word == "-j" && hasValue) {
      if (!readCount(args[++i], &options.iJobs)) {
        err << "season: -j needs a whole number of at least 1\n" << kUsage;
        return 2;
      }
    } else if (folder.empty() && !word.empty() && word[0] != '-') {
      folder = word;
    } else {
      err << "season: unexpected " << word << "\n" << kUsage;
      return 2;
    }
  }
  if (folder.empty() || outDir.empty()) {
    err << "season: name the season's folder and the output folder (-o DIR)\n" << kUsage;
    return 2;
  }
  const std::string seasonFile = folder + "/season.toml";
  std::string text;
  if (!readText(seasonFile, &text)) {
    err << "season: cannot read " << seasonFile << std::endl;
    return 2;
  }
  SeasonSpec spec;
  if (!readSeason(seasonFile, text, &spec, err)) return 2;

  SeasonPaths paths{absolute(folder), absolute(outDir), buildFolder()};
  // Season /s with output /s/runs gives "runs" and output /s gives ".", both refused; output /t
  // gives "../t" and is accepted.
  const fs::path relative = fs::path(paths.strOut).lexically_relative(paths.strSeasonDir);
  if (!relative.empty() && *relative.begin() != "..") {
    err << "season: the output folder " << paths.strOut
        << " lies inside the season's folder; name one outside it" << std::endl;
    return 2;
  }
  // Both helper programs are checked before anything is made or written in the output folder.
  for (const char* program : {"match_stats", "match_report"}) {
    const std::string path = resolveProgram(program, paths);
    if (::access(path.c_str(), X_OK) != 0) {
      err << "season: " << path << " is missing: build it first" << std::endl;
      return 2;
    }
  }
  std::error_code ec;
  fs::create_directories(paths.strOut, ec);
  if (ec) {
    err << "season: cannot make " << paths.strOut << ": " << ec.message() << std::endl;
    return 2;
  }
  const int lock =
      ::open((paths.strOut + "/runner.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  // The descriptor is never closed here, so the lock lasts as long as the process; LOCK_NB makes a
  // second runner fail at once.
  if (lock < 0 || ::flock(lock, LOCK_EX | LOCK_NB) != 0) {
    err << "season: another runner works in " << paths.strOut << std::endl;
    return 2;
  }
  // The season's copy: every worker reads it, and a later run must bring the same season.
  const std::string copy = paths.strOut + "/season.toml";
  std::string kept;
  if (readText(copy, &kept)) {
    // The comparison is byte for byte against the text read above.
    if (kept != text) {
      err << "season: " << seasonFile << " differs from the season begun in " << paths.strOut
          << " (its copy " << copy << "); name another output folder, or restore the file"
          << std::endl;
      return 2;
    }
  } else {
    // Writing to .part and then renaming means a later run never compares against a half-written
    // copy.
    const std::string temporary = copy + ".part";
    std::ofstream(temporary, std::ios::binary) << text;
    fs::rename(temporary, copy, ec);
    if (ec) {
      err << "season: cannot write " << copy << ": " << ec.message() << std::endl;
      return 2;
    }
  }
  // Stop handlers are installed only once every check has passed.
  installStopHandlers();
  return runSeason(spec, paths, options, out, err);
}

/*
 * Plays one try of one match and writes its verdict. playMatch takes the match folder's lock,
 * reads the tries already there, marks each try without a verdict as cut short, and, while the
 * match is still pending, makes the next try folder and hands it to MatchTry. MatchTry::play
 * starts the server on leased ports, starts both teams when the server is a real one, starts the
 * coach, waits for the coach to end, stops every process and then judges the try. gStop, set by
 * the signal handlers, is checked in every wait loop, and a stopped try is left without a verdict.
 * Once the verdict is written, the game log may be gzipped.
 */
#include "season/MatchPlayer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>

#include "season/ChildProcess.h"
#include "season/CommandTemplate.h"
#include "season/MatchRecord.h"
#include "season/PortLease.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Set only from the signal handler; every wait, sleep and lock loop below checks it, so one signal
// ends the whole try.
std::atomic<bool> gStop{false};

void onStopSignal(int) {
  gStop = true;
}

constexpr int kServerStartTries = 5;
constexpr int kServerStartMs = 10000;
constexpr int kServerEndMs = 30000;
constexpr int kPollMs = 10;
constexpr const char* kHost = "127.0.0.1";
// The coach's wait for a silent server, in seconds: a server killed mid-match ends the coach
// soon after.
constexpr const char* kClientConf = "server_time_out : 5\n";

void sleepMs(int ms) {
  // 10 ms gives {0, 10000000}. After an interruption, nanosleep leaves the remaining time in t, so
  // the sleep resumes unless a stop was asked.
  timespec t{ms / 1000, (ms % 1000) * 1000000L};
  while (::nanosleep(&t, &t) != 0 && errno == EINTR && !gStop) {
  }
}

std::string readText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string firstLine(const std::string& text) {
  std::string line = text.substr(0, text.find('\n'));
  // Caps a verdict reason taken from program output at 300 characters plus "...".
  return line.size() > 300 ? line.substr(0, 300) + "..." : line;
}

// The words as a person would read them in commands.txt (not for a shell: nothing runs it).
std::string shown(const std::vector<std::string>& argv) {
  std::string text;
  for (const std::string& word : argv) {
    if (!text.empty()) text += ' ';
    // An empty word, or one holding a blank, quote, backslash, dollar or backtick, is shown in
    // single quotes.
    const bool plain = !word.empty() && word.find_first_of(" \t\n'\"\\$`") == std::string::npos;
    text += plain ? word : "'" + word + "'";
  }
  return text;
}

// One try's processes and what it learnt about them.
class MatchTry {
 public:
  // In leg 1 the team under test is the left team. mValues holds the placeholders that every
  // command of the try expands; the server start adds PH_PORT to them.
  MatchTry(const SeasonSpec& spec, const SeasonPaths& paths, const MatchKey& key,
           std::string strDir)
      : mSpec(spec), mPaths(paths), mKey(key), mDir(std::move(strDir)) {
    const bool left = key.iLeg == 1;
    mLeftName = left ? spec.strTeamName : spec.strOpponentName;
    mRightName = left ? spec.strOpponentName : spec.strTeamName;
    mValues[PH_HOST] = kHost;
    mValues[PH_SEED] = std::to_string(seedOfPair(spec.lSeed, key.iPair));
    mValues[PH_MATCH] = mDir;
    mValues[PH_BUILD] = paths.strBuild;
    mValues[PH_SEASON] = paths.strSeasonDir;
  }

  TryVerdict play() {
    const Clock::time_point started = Clock::now();
    const TryVerdict verdict = playAndJudge();
    // "match" is the time from the start to mMatchEnded, which every path of playAndJudge sets;
    // "check" is the time spent judging after it.
    std::ofstream(mDir + "/timing.txt")
        << "match\t" << std::chrono::duration<double>(mMatchEnded - started).count() << "\n"
        << "check\t" << std::chrono::duration<double>(Clock::now() - mMatchEnded).count() << "\n";
    return verdict;
  }

 private:
  TryVerdict playAndJudge() {
    // The coach is given "-c client.conf", a path taken from the try folder, which is its working
    // directory.
    std::ofstream(mDir + "/client.conf") << kClientConf;
    const bool real = mSpec.server == ServerKind::kRealServer;
    // Each step runs only when the one before it gave no fault. The teams are started only for a
    // real server, since the bundled simulator plays both teams itself.
    std::string fault = real ? startRealServer() : startFieldsim();
    if (fault.empty()) fault = real ? startTeams() : "";
    if (fault.empty()) fault = startCoach();
    // A start fault becomes the try's verdict without any judging, after every process already
    // started has been stopped.
    if (!fault.empty()) {
      stopAll();
      mMatchEnded = Clock::now();
      return {false, fault};
    }
    const std::string ended = waitForTheEnd();
    stopAll();
    mMatchEnded = Clock::now();
    // A timeout, a stop or a server that outlived the coach makes the try invalid before the logs
    // are read.
    if (!ended.empty()) return {false, ended};
    return judge();
  }

  const TeamConfiguration& configuration() const {
    return mKey.cConfiguration == 'A' ? mSpec.a : mSpec.b;
  }
  EnvironmentLookup environment() const {
    return [](const std::string& name) { return std::getenv(name.c_str()); };
  }
  // Placeholders and environment variables are expanded before the word is resolved, so a season
  // may name a program through either.
  std::string program(const std::string& word) const {
    return resolveProgram(expandWord(word, mValues, environment()), mPaths);
  }
  void record(const std::string& what, const std::vector<std::string>& argv) {
    std::ofstream(mDir + "/commands.txt", std::ios::app) << what << ": " << shown(argv) << "\n";
  }
  // The command is recorded before it starts, so commands.txt also lists a command that failed to
  // start; processes.txt lists only the ones that started.
  bool start(ChildProcess* child, const std::string& what, ChildSpec spec, std::string* fault) {
    record(what, spec.argv);
    if (child->start(spec)) {
      std::ofstream(mDir + "/processes.txt", std::ios::app) << what << "\t" << child->pid() << "\n";
      return true;
    }
    *fault = what + ": " + child->error();
    return false;
  }

  std::string startFieldsim() {
    // Each attempt takes a fresh lease of two ports, the coach port and the online coach port
    // (port + 1).
    for (int attempt = 1; attempt <= kServerStartTries && !gStop; ++attempt) {
      mLease = PortLease::take(2, PortLease::defaultLockDir());
      if (!mLease) return "no free ports for the server";
      const int port = mLease->first();
      // PH_PORT is the online coach port here, the one the coach connects to.
      mValues[PH_PORT] = std::to_string(port + 1);
      ChildSpec spec;
      spec.argv = {program(mSpec.strServerProgram),
                   "--synch",
                   "--kickoff-wait",
                   "3000",
                   "--seed",
                   mValues[PH_SEED],
                   "--left",
                   mLeftName,
                   "--right",
                   mRightName,
                   "--game-log",
                   mDir + "/match.rcg"};
      for (const std::string& word : expandWords(mSpec.serverArgs, mValues, environment()))
        spec.argv.push_back(word);
      // The ports last: the leased ones hold whatever the season's options say.
      for (const std::string& word : {std::string("--coach-port"), std::to_string(port),
                                      std::string("--olcoach-port"), std::to_string(port + 1)})
        spec.argv.push_back(word);
      spec.strDir = mDir;
      spec.strOutFile = mDir + "/server.out";
      mServer = std::make_unique<ChildProcess>();
      std::string fault;
      if (!start(mServer.get(), "server", spec, &fault)) return fault;
      // It prints its first line once both ports are bound, and ends when it cannot bind one.
      const Clock::time_point end = Clock::now() + std::chrono::milliseconds(kServerStartMs);
      while (Clock::now() < end && !gStop) {
        if (readText(spec.strOutFile).find("online coach port") != std::string::npos) {
          mCoachPort = port + 1;
          return "";
        }
        if (mServer->poll()) break;
        sleepMs(kPollMs);
      }
      mServer->stop();
      // Output that mentions "bind" means a leased port was taken anyway, so the next attempt
      // retries on new ports. Any other failed start is final.
      if (readText(spec.strOutFile).find("bind") == std::string::npos)
        return "the server did not start: " + firstLine(readText(spec.strOutFile));
    }
    return gStop ? "stopped" : "the server found no free ports";
  }

  std::string startRealServer() {
    const std::string home = mDir + "/server";
    fs::create_directories(home);
    for (int attempt = 1; attempt <= kServerStartTries && !gStop; ++attempt) {
      // Three ports: the player port, the coach port (port + 1) and the online coach port (port +
      // 2).
      mLease = PortLease::take(3, PortLease::defaultLockDir());
      if (!mLease) return "no free ports for the server";
      const int port = mLease->first();
      mValues[PH_PORT] = std::to_string(port);
      ChildSpec spec;
      spec.argv = {program(mSpec.strServerProgram)};
      for (const std::string& word : expandWords(mSpec.serverArgs, mValues, environment()))
        spec.argv.push_back(word);
      // The server takes the last value of a key: the ports and the game log are the runner's.
      for (const std::string& word :
           {"server::port=" + std::to_string(port),
            "server::coach_port=" + std::to_string(port + 1),
            "server::olcoach_port=" + std::to_string(port + 2),
            std::string("server::game_logging=true"), "server::game_log_dir=" + mDir,
            std::string("server::game_log_fixed=true"),
            std::string("server::game_log_fixed_name=match"),
            std::string("server::game_log_compression=0"),
            std::string("server::text_logging=false")})
        spec.argv.push_back(word);
      // It writes its configuration folder into its home: the try's own folder.
      spec.strDir = home;
      // HOME is the try's server folder, so the configuration the server writes stays inside the
      // try.
      spec.environment = {"HOME=" + home};
      spec.strOutFile = mDir + "/server.out";
      mServer = std::make_unique<ChildProcess>();
      std::string fault;
      if (!start(mServer.get(), "server", spec, &fault)) return fault;
      const Clock::time_point end = Clock::now() + std::chrono::milliseconds(kServerStartMs);
      // Also ends early when the server exits, which is then followed by stop() and another
      // attempt.
      while (Clock::now() < end && !gStop && !mServer->poll()) {
        // The server counts as ready only once canBindUdp fails for all three leased ports. The
        // coach then uses the online coach port, port + 2.
        if (!canBindUdp(port) && !canBindUdp(port + 1) && !canBindUdp(port + 2)) {
          mCoachPort = port + 2;
          std::ofstream(mDir + "/server.conf")
              << "coach_port : " << port + 1 << "\nolcoach_port : " << port + 2 << "\n";
          return "";
        }
        sleepMs(kPollMs);
      }
      mServer->stop();
    }
    return gStop
               ? "stopped"
               : "the server did not bind its ports: " + firstLine(readText(mDir + "/server.out"));
  }

  // The left team first (the server gives the first team the left side), then the right one.
  std::string startTeams() {
    // For leg 2, sideOfLeg gives 'r': the left side runs the opponent's command and the right side
    // runs the configuration's team command.
    for (char side : {'l', 'r'}) {
      const bool underTest = sideOfLeg(mKey.iLeg) == side;
      // Each team gets its own copy, so PH_TEAM, PH_OPPONENT and PH_SIDE name that team's point of
      // view.
      PlaceholderValues values = mValues;
      values[PH_TEAM] = side == 'l' ? mLeftName : mRightName;
      values[PH_OPPONENT] = side == 'l' ? mRightName : mLeftName;
      values[PH_SIDE] = std::string(1, side);
      const std::vector<std::string>& words =
          underTest ? configuration().teamCommand : mSpec.opponentCommand;
      ChildSpec spec;
      spec.argv = expandWords(words, values, environment());
      // Only the program word is resolved; the arguments stay as expanded.
      spec.argv[0] = resolveProgram(spec.argv[0], mPaths);
      spec.strDir = mDir;
      spec.strOutFile = mDir + "/team-" + side + ".out";
      std::unique_ptr<ChildProcess>& team = side == 'l' ? mLeftTeam : mRightTeam;
      team = std::make_unique<ChildProcess>();
      std::string fault;
      if (!start(team.get(), side == 'l' ? "left team" : "right team", spec, &fault)) return fault;
      // After dTeamStartWaitS seconds, a team that has already ended spoils the try before the
      // next one starts.
      sleepMs(static_cast<int>(mSpec.dTeamStartWaitS * 1000));
      if (team->poll())
        return std::string(side == 'l' ? "the left team " : "the right team ") +
               team->end().describe() + " at its start";
    }
    return gStop ? "stopped" : "";
  }

  std::string startCoach() {
    // For the simulator, mCoachPort is port + 1, so this writes coach_port = port and olcoach_port
    // = port + 1. A real server's server.conf was written when it bound its ports.
    if (mSpec.server == ServerKind::kFieldsim)
      std::ofstream(mDir + "/server.conf")
          << "coach_port : " << mCoachPort - 1 << "\nolcoach_port : " << mCoachPort << "\n";
    PlaceholderValues values = mValues;
    values[PH_TEAM] = mSpec.strTeamName;
    values[PH_OPPONENT] = mSpec.strOpponentName;
    // The coach is told the side of the team under test; its names never swap between legs.
    values[PH_SIDE] = std::string(1, sideOfLeg(mKey.iLeg));
    ChildSpec spec;
    spec.argv = {program(mSpec.strCoachProgram),
                 "-h",
                 kHost,
                 "-p",
                 std::to_string(mCoachPort),
                 "-s",
                 "server.conf",
                 "-c",
                 "client.conf",
                 "-t",
                 mSpec.strTeamName,
                 "-y",
                 mSpec.strOpponentName};
    for (const std::string& word : expandWords(configuration().coachArgs, values, environment()))
      spec.argv.push_back(word);
    spec.strDir = mDir;
    spec.strOutFile = mDir + "/coach.out";
    spec.strErrFile = mDir + "/coach.err";
    mCoach = std::make_unique<ChildProcess>();
    std::string fault;
    // fault stays empty when the coach started.
    start(mCoach.get(), "coach", spec, &fault);
    return fault;
  }

  // Waits for the coach, which ends at time over, then lets the server end; a fault when the
  // match ran out of time or was stopped.
  std::string waitForTheEnd() {
    // The timeout runs from the coach's start, not from the server's.
    const Clock::time_point end = Clock::now() + std::chrono::seconds(mSpec.iMatchTimeoutS);
    while (!mCoach->poll()) {
      if (gStop) return "stopped";
      if (Clock::now() >= end)
        return "the match took longer than " + std::to_string(mSpec.iMatchTimeoutS) + " s";
      // A team that dies during the match spoils it whatever the log shows later.
      for (ChildProcess* team : {mLeftTeam.get(), mRightTeam.get()})
        if (team != nullptr && team->poll() && team->end().bSignalled && mTeamFault.empty())
          mTeamFault = std::string(team == mLeftTeam.get() ? "the left team " : "the right team ") +
                       team->end().describe() + " during the match";
      sleepMs(kPollMs);
    }
    // Kept for judge(): a real server that ended before the coach must have exited with 0.
    mServerEndedFirst = mServer->poll();
    if (mSpec.server == ServerKind::kFieldsim) {
      // It ends at time over, after half a second of listening, and writes the rest of its
      // game log on the way out: one stopped before that leaves a log cut short.
      if (!mServer->wait(kServerEndMs))
        return "the server did not end within " + std::to_string(kServerEndMs / 1000) +
               " s of the coach";
    } else if (!mServerEndedFirst) {
      mServer->signal(SIGINT);  // the real server writes its game log on its way out
      mServer->wait(kServerEndMs);
    }
    return "";
  }

  void stopAll() {
    // The coach goes first and the server last, after the clients that talk to it.
    for (ChildProcess* child : {mCoach.get(), mLeftTeam.get(), mRightTeam.get(), mServer.get()})
      if (child != nullptr) child->stop();
  }

  TryVerdict judge() {
    const bool real = mSpec.server == ServerKind::kRealServer;
    if (mServer->ended()) {
      const ChildEnd& end = mServer->end();
      // A real server that the runner ended may end in any way. One that ended on its own, and the
      // simulator always, must exit with 0.
      const bool fine = real ? !mServerEndedFirst || end.exitedWith(0) : end.exitedWith(0);
      if (!fine) return {false, "the server " + end.describe()};
    }
    if (!mTeamFault.empty()) return {false, mTeamFault};
    if (!mCoach->end().exitedWith(0))
      return {false, "the coach " + mCoach->end().describe() + ": " +
                         firstLine(readText(mDir + "/coach.err"))};
    const std::string statistics = readText(mDir + "/estatisticas.tsv");
    if (statistics.empty()) return {false, "the coach wrote no statistics line"};
    // Accepted only when the first newline is the file's last character: "x\n" gives 1 + 1 == 2 ==
    // its size.
    if (statistics.find('\n') + 1 != statistics.size())
      return {false, "the coach's statistics file holds more than one line"};
    return check();
  }

  // match_stats --check on the game log and the coach's line: 0 valid, 3 invalid.
  TryVerdict check() {
    ChildSpec spec;
    spec.argv = {resolveProgram("match_stats", mPaths),
                 "--check",
                 "-s",
                 std::string(1, sideOfLeg(mKey.iLeg)),
                 "--line",
                 mDir + "/estatisticas.tsv",
                 mDir + "/match.rcg"};
    // The tolerance goes in right after "--check", at index 2, before the side and the files.
    if (mSpec.iCheckTolerance >= 0)
      spec.argv.insert(spec.argv.begin() + 2,
                       {"--tolerance", std::to_string(mSpec.iCheckTolerance)});
    spec.strOutFile = mDir + "/check.out";
    ChildProcess checker;
    std::string fault;
    if (!start(&checker, "check", spec, &fault)) return {false, fault};
    checker.wait(-1);
    const std::string said = readText(spec.strOutFile);
    if (checker.end().exitedWith(0)) return {true, ""};
    // For exit 3 the reason is the text after the last "invalid: " (9 characters), or else the
    // first line of the output. Any exit other than 0 or 3 is a failure of the checker itself.
    if (checker.end().exitedWith(3)) {
      const std::size_t at = said.rfind("invalid: ");
      return {false, at == std::string::npos ? firstLine(said) : firstLine(said.substr(at + 9))};
    }
    return {false, "match_stats --check " + checker.end().describe() + ": " + firstLine(said)};
  }

  // mSpec and mPaths are references, so a MatchTry must not outlive the spec and paths it was
  // given; playMatch keeps it as a temporary.
  const SeasonSpec& mSpec;
  const SeasonPaths& mPaths;
  MatchKey mKey;
  std::string mDir;
  std::string mLeftName, mRightName;
  PlaceholderValues mValues;
  // Reassigned on each server start attempt; the try keeps its current lease while it plays.
  std::optional<PortLease> mLease;
  // The port the coach connects to: port + 1 for the simulator, port + 2 for a real server.
  int mCoachPort = 0;
  std::unique_ptr<ChildProcess> mServer, mLeftTeam, mRightTeam, mCoach;
  bool mServerEndedFirst = false;
  std::string mTeamFault;
  Clock::time_point mMatchEnded;
};

// A fieldsim game log takes about 28 MB a match, a tenth of it compressed: a season of
// hundreds of pairs would otherwise fill a disk. After the verdict, so a stop meanwhile leaves
// the whole plain log (gzip removes it only once the compressed one is complete).
void compressGameLog(const std::string& strTryDir) {
  const std::string log = strTryDir + "/match.rcg";
  // A try that never produced a log, or whose log was already compressed, is skipped.
  if (::access(log.c_str(), R_OK) != 0) return;
  ChildSpec spec;
  // -1 is gzip's fastest level; -f replaces a match.rcg.gz left by an earlier run.
  spec.argv = {"gzip", "-1", "-f", log};
  spec.strOutFile = strTryDir + "/gzip.out";
  ChildProcess gzip;
  if (gzip.start(spec)) gzip.wait(-1);
}

// The match's lock, held until the worker ends (the kernel lets go of it when it dies).
int lockMatch(const std::string& strMatchDir) {
  // The lock file is kept between runs; only the flock on it counts.
  const int fd = ::open((strMatchDir + "/lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) return -1;
  // Blocks while another worker holds the match. An interruption retries the lock unless a stop
  // was asked.
  while (::flock(fd, LOCK_EX) != 0) {
    if (errno != EINTR || gStop) {
      ::close(fd);
      return -1;
    }
  }
  return fd;
}

}  // namespace

void installStopHandlers() {
  // sa_flags stays zero, so there is no SA_RESTART: blocking calls return EINTR after a signal,
  // and the loops above then see gStop.
  struct sigaction action {};
  action.sa_handler = onStopSignal;
  sigemptyset(&action.sa_mask);
  for (int sig : {SIGTERM, SIGINT, SIGHUP}) ::sigaction(sig, &action, nullptr);
}

bool stopRequested() {
  return gStop;
}

// "coach" becomes BUILD/coach when that file is executable, else stays "coach". "bin/x" becomes
// SEASON/bin/x. An absolute path or an empty word is returned unchanged.
std::string resolveProgram(const std::string& strProgram, const SeasonPaths& paths) {
  if (strProgram.empty() || strProgram[0] == '/') return strProgram;
  if (strProgram.find('/') == std::string::npos) {
    const std::string built = paths.strBuild + "/" + strProgram;
    return ::access(built.c_str(), X_OK) == 0 ? built : strProgram;
  }
  return paths.strSeasonDir + "/" + strProgram;
}

int playMatch(const SeasonSpec& spec, const SeasonPaths& paths, const MatchKey& key) {
  const std::string dir = matchFolder(paths.strOut, key);
  std::error_code ec;
  fs::create_directories(dir, ec);
  // The lock is taken only when the match folder exists.
  const int lock = ec ? -1 : lockMatch(dir);
  if (lock < 0) {
    std::cerr << keyText(key) << ": cannot lock " << dir << "/lock" << std::endl;
    return 1;
  }
  MatchState state = readMatchState(dir, spec.iTries);
  std::string error;
  // A try without a verdict was cut short: its worker, a server or a team was stopped.
  for (const std::string& unfinished : state.unfinished)
    if (!writeVerdict(unfinished, {false, "cut short: the try ended before its verdict"}, &error)) {
      std::cerr << keyText(key) << ": " << error << std::endl;
      ::close(lock);
      return 1;
    }
  if (!state.unfinished.empty()) state = readMatchState(dir, spec.iTries);
  // A valid or failed match needs no more tries, and the worker succeeds without playing.
  if (state.status != MatchStatus::kPending) {
    ::close(lock);
    return 0;
  }
  // iNextTry is the first missing number, so try folders stay without gaps.
  const std::string tryDir = tryFolder(dir, state.iNextTry);
  fs::create_directories(tryDir, ec);
  if (ec) {
    std::cerr << keyText(key) << ": cannot make " << tryDir << ": " << ec.message() << std::endl;
    ::close(lock);
    return 1;
  }
  const TryVerdict verdict = MatchTry(spec, paths, key, tryDir).play();
  // Stopped from outside, the try is left without a verdict, as a kill would leave it.
  const bool written = gStop || writeVerdict(tryDir, verdict, &error);
  if (!written) std::cerr << keyText(key) << ": " << error << std::endl;
  // Compression runs only after the verdict is on disk and no stop was asked.
  if (written && !gStop && spec.bCompressLogs) compressGameLog(tryDir);
  ::close(lock);
  // A stop during the try makes the worker report 1 even when the verdict was written.
  return written && !gStop ? 0 : 1;
}

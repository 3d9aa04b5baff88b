// The built scripted_team as a process: its refusals without a server, and, when RCSSSERVER
// names the real server, a short synchronous match of two scripted teams with the online coach
// beside one of them.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "coach/CoachRun.h"
#include "support/ChildProgram.h"
#include "support/FreePorts.h"
#include "support/RealServer.h"
#include "support/ScratchDir.h"

namespace {

using support::ChildOptions;
using support::ChildProgram;
using support::ChildStatus;

// The command line of the built program at SCRIPTED_TEAM_PATH, followed by the given arguments.
std::vector<std::string> team(const std::vector<std::string>& args) {
  std::vector<std::string> command = {SCRIPTED_TEAM_PATH};
  command.insert(command.end(), args.begin(), args.end());
  return command;
}

// Runs the child in the scratch folder with its standard output and error going to name.out and
// name.err there, the files the waits and failure messages below read.
ChildOptions capture(const support::ScratchDir& dir, const std::string& name) {
  ChildOptions options;
  options.dir = dir.path();
  options.outFile = dir.file(name + ".out");
  options.errFile = dir.file(name + ".err");
  return options;
}

TEST(ScriptedTeamProgram, RefusesABadCommandLine) {
  struct Case {
    std::vector<std::string> args;
    const char* message;
  };
  // Each bad command line must end the program with exit status 2 and put the quoted message in
  // its standard error; a team name carrying parentheses is refused like one with a space.
  const Case cases[] = {
      {{"--port", "0"}, "--port needs a port from 1 to 65535"},
      {{"--port", "http"}, "--port needs a port from 1 to 65535"},
      {{"--team", "a b"}, "--team needs 1 to 32 letters"},
      {{"--team", "x)(init evil"}, "--team needs 1 to 32 letters"},
      {{"--side", "left"}, "--side needs l or r"},
      {{"--host"}, "--host needs a value"},
      {{"--goalies", "2"}, "unknown argument --goalies"},
  };
  for (const Case& c : cases) {
    support::ScratchDir dir("teamtest");
    ChildProgram p(team(c.args), capture(dir, "team"));
    EXPECT_EQ(ChildStatus::exited(2), p.wait(10000)) << c.message;
    EXPECT_NE(std::string::npos, p.err().find(c.message)) << p.err();
  }
}

TEST(ScriptedTeamProgram, NoServerIsAClearFailure) {
  // A port held by a socket that never answers: the init goes unanswered.
  const int fd = support::bindLoopback(support::PortKind::kUdp, 0);
  ASSERT_GE(fd, 0);
  sockaddr_in a{};
  socklen_t len = sizeof a;
  ASSERT_EQ(0, ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len));
  const std::string port = std::to_string(ntohs(a.sin_port));
  support::ScratchDir dir("teamtest");
  ChildProgram p(team({"--host", "127.0.0.1", "--port", port, "--team", "Nobody"}),
                 capture(dir, "team"));
  // Exit status 1 and a message naming host, port and the missing reply; the wait is longer than
  // the refusals' 10 seconds, since the program first waits for an answer.
  EXPECT_EQ(ChildStatus::exited(1), p.wait(30000));
  EXPECT_NE(std::string::npos, p.err().find("cannot connect to the soccer server at 127.0.0.1:" +
                                            port + " (no reply to init)"))
      << p.err();
  ::close(fd);
}

// The players and the ball of every show line of a ULG6 game log: the shirts seen per side and
// the ball's distinct places.
struct LoggedMatch {
  // Shirt numbers seen per side, and ball places kept as the "x y" text so each distinct place
  // counts once.
  std::set<int> left, right;
  std::set<std::string> ballPlaces;
  int shows = 0;
};

LoggedMatch readShows(const std::string& path) {
  LoggedMatch m;
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("(show ", 0) != 0) continue;
    ++m.shows;
    const std::size_t b = line.find("((b) ");
    if (b != std::string::npos) {
      std::istringstream ball(line.substr(b + 5));
      std::string x, y;
      ball >> x >> y;
      m.ballPlaces.insert(x + " " + y);
    }
    // Each "((l " in the line, searched again from one past the last hit; atoi reads the shirt
    // after it, so "((l 7 ..." adds 7.
    for (std::size_t at = line.find("((l "); at != std::string::npos;
         at = line.find("((l ", at + 1))
      m.left.insert(std::atoi(line.c_str() + at + 4));
    for (std::size_t at = line.find("((r "); at != std::string::npos;
         at = line.find("((r ", at + 1))
      m.right.insert(std::atoi(line.c_str() + at + 4));
  }
  return m;
}

TEST(ScriptedTeamProgram, TwoTeamsPlayAShortMatchOnTheRealServer) {
  if (support::realServer() == nullptr)
    GTEST_SKIP() << "RCSSSERVER does not name the soccer server: skipped";
  support::ScratchDir serverDir("teamserver"), dir("teammatch");
  // Synchronous mode, full state for both sides, automatic start after a short kick-off wait,
  // short halves without extra halves or penalties, and a game log fixed as match in the match
  // folder, read as match.rcg below.
  support::RealServer server(
      serverDir.path(),
      {"server::game_logging=true", "server::game_log_dir=" + dir.path(),
       "server::game_log_fixed=true", "server::game_log_fixed_name=match",
       "server::synch_mode=true", "server::fullstate_l=true", "server::fullstate_r=true",
       "server::auto_mode=true", "server::kick_off_wait=20", "server::half_time=30",
       "server::nr_extra_halfs=0", "server::penalty_shoot_outs=false"});
  ASSERT_TRUE(server.ok()) << "the server did not start";
  const std::string port = std::to_string(server.port());

  ChildProgram ours(team({"--host", "127.0.0.1", "--port", port, "--team", "Vorlaxa"}),
                    capture(dir, "ours"));
  // Our team must be on side l before the coach starts.
  ASSERT_TRUE(ours.waitForText(dir.file("ours.out"), "connected as side l", 20000))
      << ours.out() << ours.err();
  // formations.conf and the two files written next go into the coach's folder; server.conf gives
  // the online coach port as the server's port plus 2, the port passed with -p.
  std::filesystem::copy_file(std::string(SOURCE_ROOT) + "/formations.conf",
                             dir.file("formations.conf"));
  std::ofstream(dir.file("server.conf"))
      << "coach_port : " << server.port() + 1 << "\nolcoach_port : " << server.port() + 2
      << "\nsynch_mode : 1\n";
  std::ofstream(dir.file("client.conf")) << "server_time_out : 3\n";
  ChildProgram coach(
      coachtest::coachCommand({"-h", "127.0.0.1", "-p", std::to_string(server.port() + 2), "-s",
                               "server.conf", "-c", "client.conf", "-y", "Other"}),
      coachtest::inFolder(dir.path()));
  // The opponents join only after the coach has printed "End escalacao" to its out file.
  ASSERT_TRUE(coach.waitForText("out", "End escalacao", 30000)) << coach.out() << coach.err();
  ChildProgram theirs(
      team({"--host", "127.0.0.1", "--port", port, "--team", "Other", "--side", "r"}),
      capture(dir, "theirs"));

  // Ours is given the whole match; the others' wait starts only after ours ends, so 30 seconds
  // more is enough.
  EXPECT_EQ(ChildStatus::exited(0), ours.wait(120000)) << ours.err();
  EXPECT_EQ(ChildStatus::exited(0), theirs.wait(30000)) << theirs.err();
  EXPECT_NE(std::string::npos, ours.out().find("time over")) << ours.out();
  // An empty error output from the right-side team means it played on the side it asked for.
  EXPECT_EQ("", theirs.err()) << "on the side it expected";
  EXPECT_EQ(ChildStatus::exited(0), coach.wait(60000)) << coach.err();
  server.stop(10000);

  // The coach's statistics file must have a first line with more than 10 tabs, that is at least 12
  // fields.
  std::ifstream stats(dir.file("estatisticas.tsv"));
  std::string line;
  ASSERT_TRUE(std::getline(stats, line)) << coach.out() << coach.err();
  EXPECT_GT(std::count(line.begin(), line.end(), '\t'), 10) << line;

  const LoggedMatch m = readShows(dir.file("match.rcg"));
  // More than 500 show lines, all 11 shirts of each side, and over 100 distinct ball places show a
  // match that was played.
  EXPECT_GT(m.shows, 500) << "two halves of 300 cycles";
  EXPECT_EQ(11u, m.left.size());
  EXPECT_EQ(11u, m.right.size());
  EXPECT_GT(m.ballPlaces.size(), 100u) << "the ball moved";
}

}  // namespace

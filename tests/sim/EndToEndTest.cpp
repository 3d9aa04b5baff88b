/*
 * Drives the simulator as a separate process over UDP, acting as trainer, online coach and
 * stranger, and checks its replies against the recorded transcripts in trainer.txt and
 * online-coach.txt. Each test starts a fresh SimProcess, and a non-empty banner is taken as a
 * successful start. shortMatch supplies synchronous mode, a step of 10, twenty-cycle halves, no
 * kick-off wait and a fixed seed. expectGreeting must run right after an init, because it consumes
 * the reply and the twenty parameter messages that follow it. playMatchAsTrainer plays a match
 * through to silence and is shared by the match-end and log tests.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "SimProcess.h"
#include "SimTestUtil.h"

using simtest::shape;
using simtest::SimProcess;
using simtest::UdpPeer;
using support::ChildStatus;

namespace {

// Extra options go after the defaults, so the determinism test's second --seed comes later on the
// command line and must take effect for seeds 77 and 78 to give different logs.
std::vector<std::string> shortMatch(std::vector<std::string> extra = {}) {
  std::vector<std::string> args = {
      "--synch", "--step", "10", "--half-cycles", "20", "--kickoff-wait", "0", "--seed", "5"};
  args.insert(args.end(), extra.begin(), extra.end());
  return args;
}

// The init reply and the 20 parameter messages; checks they come from a port of their own.
void expectGreeting(UdpPeer& peer, int wellKnownPort, const std::string& initReply) {
  std::string text;
  ASSERT_TRUE(peer.receive(text));
  EXPECT_EQ(text, initReply);
  EXPECT_TRUE(peer.lastWasZeroTerminated());
  EXPECT_NE(peer.lastPort(), wellKnownPort) << "a client gets a port of its own";
  const auto transcript = simtest::fixtureLines("trainer.txt");
  for (int i = 1; i <= 20; ++i) {
    ASSERT_TRUE(peer.receive(text));
    auto ours = simtest::paramPairs(text);
    auto theirs = simtest::paramPairs(transcript[static_cast<std::size_t>(i)]);
    ASSERT_EQ(ours.size(), theirs.size()) << text.substr(0, 40);
    // Only each pair's first element is compared, position by position, so the second elements may
    // differ from the transcript.
    for (std::size_t k = 0; k < ours.size(); ++k) EXPECT_EQ(ours[k].first, theirs[k].first);
  }
}

TEST(EndToEndTest, TrainerSessionAnswersLikeTheTranscript) {
  SimProcess sim(shortMatch());
  ASSERT_FALSE(sim.banner().empty()) << "simulator did not start";
  UdpPeer trainer;
  trainer.sendTo(sim.coachPort(), "(init (version 12))");
  expectGreeting(trainer, sim.coachPort(), "(init ok)");

  // The transcript's trainer commands, each answered in the transcript's form.
  const auto transcript = simtest::fixtureLines("trainer.txt");
  struct Step {
    std::string command;
    std::string expectedLine;  // the transcript's answer
  };
  const std::vector<Step> steps = {
      {"(eye on)", "(ok eye on)"},
      {"(start)", "(ok start)"},
      {"(move (ball) 52.600000 0.000000 [0 [0.0 0.0]])", "(ok move)"},
      {"(change_mode free_kick_r)", "(ok change_mode)"},
      {"(change_mode no_such_mode)", "(error illegal_mode)"},
      {"(move (player Vorlaxa 7) -3.000000 12.500000 [0 [0.0 0.0]])", "(ok move)"},
      {"(no_such_command)", "(error unknown_command)"},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.command);
    // Guards the fixture itself: each expected answer must appear verbatim in the transcript, so
    // the list cannot drift away from it.
    ASSERT_NE(std::find(transcript.begin(), transcript.end(), s.expectedLine), transcript.end());
    trainer.reply(s.command);
    std::string text;
    ASSERT_TRUE(trainer.receiveOther(text));
    // Both texts pass through shape before comparing, so whatever shape leaves out is not checked.
    EXPECT_EQ(shape(text), shape(s.expectedLine));
  }

  // Global views have the transcript's form and arrive with (think) in synchronous mode.
  std::string text;
  ASSERT_TRUE(trainer.receive(text));
  // A (think) may arrive before the view; it is answered with (done) and one more message is read.
  if (text == "(think)") {
    trainer.reply("(done)");
    ASSERT_TRUE(trainer.receive(text));
  }
  auto views = simtest::linesStartingWith(transcript, "(see_global");
  // Only the first 60 characters of the shaped texts are compared, against the transcript's first
  // see_global line.
  EXPECT_EQ(shape(text).substr(0, 60), shape(views.front()).substr(0, 60));
  // Kept because the next exchange reads a message from the well-known port, after which lastPort
  // no longer names the trainer's own port.
  int ownPort = trainer.lastPort();

  // The well-known port now only answers that it takes inits.
  trainer.sendTo(sim.coachPort(), "(eye on)");
  // Messages from the trainer's own port keep arriving; the loop stops at the first one from the
  // well-known port and answers each (think) on the own port meanwhile. If receive fails first,
  // text still holds the last message read and the check below fails.
  while (trainer.receive(text) && trainer.lastPort() != sim.coachPort()) {
    if (text == "(think)") trainer.sendTo(ownPort, "(done)");
  }
  EXPECT_EQ(text, "(error only_init_allowed_on_init_port)");

  // A stranger writing to the trainer's own port is not heard.
  UdpPeer stranger;
  stranger.sendTo(ownPort, "(change_mode play_on)");
  // A reply of any kind fails this check; the wait of 300 passed to receive keeps it short.
  EXPECT_FALSE(stranger.receive(text, 300));
}

TEST(EndToEndTest, OnlineCoachSubstitutesAndHearsTheReferee) {
  SimProcess sim(shortMatch());
  ASSERT_FALSE(sim.banner().empty());
  UdpPeer coach;
  coach.sendTo(sim.olcoachPort(), "(init Vorlaxa (version 12))");
  // This coach joins team Vorlaxa, and the reply names its side as l.
  expectGreeting(coach, sim.olcoachPort(), "(init l ok)");

  // A second coach for the same team is refused, and so is a team name that is not playing, each
  // with its own error.
  UdpPeer other;
  other.sendTo(sim.olcoachPort(), "(init Vorlaxa (version 12))");
  std::string text;
  ASSERT_TRUE(other.receive(text));
  EXPECT_EQ(text, "(error already_have_coach)");
  other.sendTo(sim.olcoachPort(), "(init Nobody (version 12))");
  ASSERT_TRUE(other.receive(text));
  EXPECT_EQ(text, "(error no_such_team)");

  // The transcript's substitution answers, in its order.
  const std::vector<std::pair<std::string, std::vector<std::string>>> subs = {
      {"(change_player_type 2 5)", {"(change_player_type 2 5)", "(ok change_player_type 2 5)"}},
      {"(change_player_type 3 5)", {"(warning no_left_of_that_type)"}},
      {"(change_player_type 3 18)", {"(error out_of_range_player_type)"}},
      {"(change_player_type 1 3)", {"(change_player_type 1 3)", "(ok change_player_type 1 3)"}},
  };
  const auto transcript = simtest::fixtureLines("online-coach.txt");
  coach.reply("(eye on)");
  ASSERT_TRUE(coach.receiveOther(text));
  EXPECT_EQ(text, "(ok eye on)");
  // An accepted change yields two messages, the echoed command and then its ok, while a refusal
  // yields one, so the inner loop reads exactly as many as listed.
  for (const auto& [command, answers] : subs) {
    coach.reply(command);
    for (const std::string& expected : answers) {
      ASSERT_NE(std::find(transcript.begin(), transcript.end(), expected), transcript.end());
      ASSERT_TRUE(coach.receiveOther(text));
      EXPECT_EQ(text, expected);
    }
  }

  UdpPeer trainer;
  trainer.sendTo(sim.coachPort(), "(init (version 12))");
  expectGreeting(trainer, sim.coachPort(), "(init ok)");
  trainer.reply("(change_mode free_kick_r)");
  ASSERT_TRUE(trainer.receiveOther(text));
  // The trainer's own answer is read and dropped; the coach must then hear the referee call the
  // trainer caused.
  ASSERT_TRUE(coach.receiveOther(text));
  EXPECT_EQ(shape(text), shape("(hear 240 referee free_kick_r)"));
  // The shape check ties the message to the transcript's form, while the exact text pins the time
  // to 0, as nothing in this session has sent (start).
  EXPECT_EQ(text, "(hear 0 referee free_kick_r)");
}

// Plays a whole short match as the trainer, answering every (think) at once and starting each
// half, and returns the referee messages heard.
std::vector<std::string> playMatchAsTrainer(SimProcess& sim) {
  UdpPeer trainer;
  trainer.sendTo(sim.coachPort(), "(init (version 12))");
  std::string text;
  std::vector<std::string> heard;
  // Drops the init reply and the 20 parameter messages unchecked, ignoring whether each receive
  // succeeded.
  for (int i = 0; i < 21; ++i) trainer.receive(text);
  // The trainer's hear messages have the form (hear referee TIME WORDS), unlike the online coach's
  // (hear TIME referee WORDS).
  trainer.reply("(ear on)");
  trainer.reply("(eye on)");
  trainer.reply("(start)");
  // The loop ends only when a receive with a wait of 2000 fails, so the simulator must fall silent
  // after the match ends.
  while (trainer.receive(text, 2000)) {
    if (text == "(think)") {
      trainer.reply("(done)");
    } else if (text.rfind("(hear referee ", 0) == 0) {
      heard.push_back(text);
      // Every before_kick_off is answered with (start), which the second half needs for kick_off_r
      // to follow half_time.
      if (text.find(" before_kick_off)") != std::string::npos) trainer.reply("(start)");
    }
  }
  return heard;
}

TEST(EndToEndTest, MatchEndsWithTimeOverSilenceAndExitStatusZero) {
  SimProcess sim(shortMatch());
  ASSERT_FALSE(sim.banner().empty());
  auto heard = playMatchAsTrainer(sim);
  ASSERT_FALSE(heard.empty());
  // With shortMatch's 20-cycle halves, half time and the second kick-off fall at 20 and time over
  // at 40.
  EXPECT_EQ(heard.front(), "(hear referee 0 kick_off_l)");
  EXPECT_NE(std::find(heard.begin(), heard.end(), "(hear referee 20 half_time)"), heard.end());
  EXPECT_NE(std::find(heard.begin(), heard.end(), "(hear referee 20 kick_off_r)"), heard.end());
  EXPECT_EQ(heard.back(), "(hear referee 40 time_over)");
  // The process must exit by itself with status 0 once the match is over.
  EXPECT_EQ(sim.wait(5000), ChildStatus::exited(0));
}

TEST(EndToEndTest, SameSeedInSynchronousModeGivesTheSameLog) {
  auto runLogged = [](const std::string& path, const std::string& seed) {
    auto args = shortMatch({"--log", path, "--seed", seed});
    SimProcess sim(args);
    EXPECT_FALSE(sim.banner().empty());
    playMatchAsTrainer(sim);
    EXPECT_EQ(sim.wait(5000), ChildStatus::exited(0));
    std::ifstream in(path);
    std::stringstream all;
    all << in.rdbuf();
    // The log is removed as soon as it is read, before any comparison.
    std::remove(path.c_str());
    return all.str();
  };
  // The process id keeps concurrent runs from sharing log files.
  const std::string base = ::testing::TempDir() + "fieldsim_log_" + std::to_string(::getpid());
  std::string first = runLogged(base + "_a", "77");
  std::string second = runLogged(base + "_b", "77");
  std::string other = runLogged(base + "_c", "78");
  // 40 newline characters, one for each of the two 20-cycle halves' cycles.
  EXPECT_EQ(std::count(first.begin(), first.end(), '\n'), 40);
  EXPECT_EQ(first, second);
  EXPECT_NE(first, other);
}

TEST(EndToEndTest, BadCommandLineIsRefused) {
  // A non-numeric step, the same name for both teams and an unknown option must each print no
  // banner and exit with status 2.
  for (const std::vector<std::string>& args : {std::vector<std::string>{"--step", "abc"},
                                               {"--left", "Same", "--right", "Same"},
                                               {"--bogus"}}) {
    SimProcess sim(args, 1);
    EXPECT_TRUE(sim.banner().empty());
    EXPECT_EQ(sim.wait(3000), ChildStatus::exited(2));
  }
}

TEST(EndToEndTest, NormalModeRunsOnTheClockAndKicksOffByItself) {
  // Without --synch no client answers a (think), and with a kick-off wait of 5 the match must kick
  // off with no (start) from anyone.
  SimProcess sim({"--step", "10", "--half-cycles", "15", "--kickoff-wait", "5", "--seed", "9"});
  ASSERT_FALSE(sim.banner().empty());
  UdpPeer coach;
  // Other is the second team, so this coach is answered with side r.
  coach.sendTo(sim.olcoachPort(), "(init Other (version 12))");
  std::string text;
  ASSERT_TRUE(coach.receive(text));
  EXPECT_EQ(text, "(init r ok)");
  coach.reply("(eye on)");
  int lastTime = -1, views = 0, thinks = 0;
  std::vector<std::string> heard;
  while (coach.receive(text, 2000)) {
    if (text == "(think)") ++thinks;
    if (text.rfind("(hear ", 0) == 0) heard.push_back(text);
    if (text.rfind("(see_global ", 0) != 0) continue;
    // The time follows "(see_global ", which is 12 characters long; stoi reads the leading digits.
    int t = std::stoi(text.substr(12));
    EXPECT_GE(t, lastTime) << "time never runs backwards";
    lastTime = t;
    ++views;
  }
  EXPECT_EQ(thinks, 0) << "no (think) outside synchronous mode";
  // Two 15-cycle halves end at time 30, with at least one view for each of those cycles.
  EXPECT_EQ(lastTime, 30);
  EXPECT_GE(views, 30);
  ASSERT_GE(heard.size(), 3u);
  EXPECT_EQ(heard.front(), "(hear 0 referee kick_off_l)");
  EXPECT_NE(std::find(heard.begin(), heard.end(), "(hear 15 referee kick_off_r)"), heard.end())
      << "the second half starts by itself too";
  EXPECT_EQ(heard.back(), "(hear 30 referee time_over)");
  EXPECT_EQ(sim.wait(5000), ChildStatus::exited(0));
}

}  // namespace

/*
 * Tests the dispatch of server messages to their handlers and what each handler does to the world
 * model. Table-driven suites pin the return value and the exact stdout and stderr text for each
 * message kind, init reply, referee word and check-ball answer. Replayed version-19 transcripts
 * check the final state after a whole session. Further tests cover global views with cut or
 * overfull input, player type changes, mirrored full-state positions for the right side, and which
 * signal and timer state a coach's receiver leaves untouched. Each test builds a fresh CoachWorld,
 * and most tests send text through its dispatch.
 */
#include <gtest/gtest.h>
#include <sys/time.h>

#include <csignal>
#include <string>
#include <vector>

#include "LinkTestSupport.h"

using linktest::CoachWorld;
using linktest::OutputCapture;

namespace {

// ------------------------------------------------------------------ dispatch table

struct DispatchCase {
  // The message dispatched, as the server would send it.
  const char* strMsg;
  // What dispatch must return for this message.
  bool bResult;
  const char* strOut;  // exactly what the standard output gets
  const char* strErr;  // exactly what the error stream gets
};

class SenseDispatchTest : public ::testing::TestWithParam<DispatchCase> {};

// One message per row of the dispatch table, with the result and the text lines each writes.
// Every message comes from a version-19 server or has the form one would send.
const DispatchCase kDispatchCases[] = {
    {"(change_player_type 2 5)", true, "", ""},
    {"(clang (ver 7 8))", false, "", ""},
    {"(error out_of_range_player_type)", false, "(-1,0) (error out_of_range_player_type)\n", ""},
    {"(error only_init_allowed_on_init_port)", false,
     "(-1,0) (error only_init_allowed_on_init_port)\n", ""},
    {"(fullstate 7 (pmode play_on) ((b) 1 2 0 0))", true, "", ""},
    {"(hear 246 referee play_on)", true, "", ""},
    {"(init l ok)", true, "", "\n"},
    {"(ok eye on)", true, "", ""},
    {"(ok change_player_type 2 5)", true, "", ""},
    {"(ok check_ball 350 goal_l)", true, "", ""},
    {"(player_type (id 3)(player_speed_max 1.05)(stamina_inc_max 48.0591)(player_decay 0.305514)"
     "(inertia_moment 2.63786)(dash_power_rate 0.00549014)(player_size 0.3)(kickable_margin "
     "0.677297)(kick_rand 0.077297)(extra_stamina 66.5945)(effort_max 0.933622)(effort_min "
     "0.533622))",
     true, "", ""},
    {"(server_param (audio_cut_dist 50))", true, "", nullptr},  // many keys missing
    {"(player_param (subs_max 3))", true, "", nullptr},
    {"(see_global 5 ((b) 0 0 0 0))", true, "", ""},
    {"(see 5 ((b) 10 0))", false, "",
     "(SenseHandler:analyzeSeeMessage) see and different time as sense: 5 -1\n"},
    {"(score 10 1 0)", false, "", ""},
    {"(think)", false, "", ""},
    {"(warning no_left_of_that_type)", false, "",
     "((-1,0), 0) (SenseHandler::analyzeMessage) ignored message: (warning "
     "no_left_of_that_type)\n"},
    {"(done)", false, "", "((-1,0), 0) (SenseHandler::analyzeMessage) ignored message: (done)\n"},
    {"(goal)", false, "", "((-1,0), 0) (SenseHandler::analyzeMessage) ignored message: (goal)\n"},
    {"(abc)", false, "", "((-1,0), 0) (SenseHandler::analyzeMessage) ignored message: (abc)\n"},
    {"(", false, "", "((-1,0), 0) (SenseHandler::analyzeMessage) ignored message: (\n"},
    {"(s", false, "", "((-1,0), 0) (SenseHandler::analyzeMessage) ignored message: (s\n"},
    {"(o", false, "", "((-1,0), 0) (SenseHandler::analyzeMessage) ignored message: (o\n"},
    {"(p", false, "", "((-1,0), 0) (SenseHandler::analyzeMessage) ignored message: (p\n"},
};

// A fresh world per row, so no earlier message changes the side, the time or the printed stamps.
TEST_P(SenseDispatchTest, ResultAndOutputOfEachMessageKind) {
  const DispatchCase& c = GetParam();
  CoachWorld world;
  bool bResult;
  std::string strOut, strErr;
  {
    OutputCapture out(stdout);
    OutputCapture err(stderr);
    // Both captures end with the scope, so the texts are read before the streams are restored.
    bResult = world.dispatch(c.strMsg);
    strOut = out.text();
    strErr = err.text();
  }
  EXPECT_EQ(c.bResult, bResult);
  EXPECT_EQ(c.strOut, strOut);
  // A null expectation skips the stderr check, used for parameter messages whose missing keys each
  // get their own line.
  if (c.strErr != nullptr) {
    EXPECT_EQ(c.strErr, strErr);
  }
}

INSTANTIATE_TEST_SUITE_P(EveryRow, SenseDispatchTest, ::testing::ValuesIn(kDispatchCases));

// The same see that the table row reports as mistimed is dropped silently once full state is on
// for the left side.
TEST(SenseDispatch, SeeIsIgnoredWhenFullStateIsOn) {
  CoachWorld world;
  world.dispatch("(init l ok)");
  world.wm.getServerSettingsForUpdate()->setFullStateLeft(true);
  OutputCapture err(stderr);
  EXPECT_FALSE(world.dispatch("(see 5 ((b) 10 0))"));
  EXPECT_EQ("", err.text());
}

// A think message returns false in the table, yet it still sets the world model's think flag.
TEST(SenseDispatch, ThinkIsPassedOn) {
  CoachWorld world;
  world.dispatch("(think)");
  EXPECT_TRUE(world.wm.getRecvThink());
}

TEST(SenseDispatch, BodyMessageSetsTheSenseTimeOfAPlayer) {
  CoachWorld world;
  // Synchronous mode: no alarm timer is armed for the player's commands.
  world.wm.getServerSettingsForUpdate()->setSynchMode(true);
  {
    OutputCapture err(stderr);
    // A player's init, so the following body and see messages are handled as a player's.
    world.dispatch("(init l 5 before_kick_off)");
  }
  EXPECT_TRUE(world.dispatch("(sense_body 12 (view_mode high normal) (stamina 8000 1 130600))"));
  // The sense time is taken from the body message's cycle, 12.
  EXPECT_EQ(Time(12, 0), world.wm.getTimeLastRecvSenseMessage());
  // A see of the same cycle is accepted once.
  EXPECT_TRUE(world.dispatch("(see 12 ((b) 10 0))"));
  // The second see of cycle 12 is refused: only one see is accepted per sense cycle.
  EXPECT_FALSE(world.dispatch("(see 12 ((b) 10 0))"));
}

// A coach's receiver leaves the alarm signal alone: no handler installed, no timer armed.
TEST(SenseDispatch, BodyMessageToACoachArmsNoAlarm) {
  CoachWorld world;
  world.dispatch("(init l ok)");
  world.dispatch("(sense_body 12 (view_mode high normal) (stamina 8000 1 130600))");
  // A zeroed timer value means no real-time interval timer is running in this process.
  itimerval timer{};
  getitimer(ITIMER_REAL, &timer);
  EXPECT_EQ(0, timer.it_value.tv_sec);
  EXPECT_EQ(0, timer.it_value.tv_usec);
  struct sigaction alarm {};
  sigaction(SIGALRM, nullptr, &alarm);
  // SIGALRM still has its default disposition, so no handler has been installed.
  EXPECT_EQ(SIG_DFL, alarm.sa_handler);
}

TEST(SenseDispatch, MessagesWithPercentSignsAreLoggedUnchanged) {
  const std::string strMsg = "(hear 5 online_coach_left \"%s%n%d %x\")";
  CoachWorld world;
  linktest::LogCapture log(1);
  world.dispatch(strMsg);
  // The logged text must contain the message unchanged, with the percent sequences left as they
  // are.
  EXPECT_NE(std::string::npos, log.text().find(strMsg)) << log.text();
}

TEST(SenseDispatch, IgnoredMessageWithPercentSignsIsReportedUnchanged) {
  CoachWorld world;
  OutputCapture err(stderr);
  world.dispatch("(warning %s%n)");
  // Same check for the ignored-message line on stderr.
  EXPECT_NE(std::string::npos, err.text().find("ignored message: (warning %s%n)\n"));
}

// ------------------------------------------------------------------ whole transcripts

// Every line a version-19 server sent, in order, through the dispatch.
// Dispatches every line in order and collects what the handlers wrote to the two streams.
void replay(CoachWorld& world, const std::vector<std::string>& lines, std::string* pOut,
            std::string* pErr) {
  // The captures cover the whole replay, so the texts collect every line any handler wrote.
  OutputCapture err(stderr);
  OutputCapture out(stdout);
  for (const std::string& strLine : lines) world.dispatch(strLine);
  *pOut = out.text();
  *pErr = err.text();
}

TEST(SenseTranscript, OnlineCoachSessionOfAVersion19Server) {
  CoachWorld world;
  // Every line that starts with an open parenthesis, in file order.
  std::vector<std::string> lines = linktest::transcriptLines("online-coach.txt", "(");
  // Pins the line count, so a changed transcript fails here instead of in the state checks below.
  ASSERT_EQ(98u, lines.size());
  std::string strOut, strErr;
  replay(world, lines, &strOut, &strErr);
  // Only the server's error and warning are reported, stamped with the last view's cycle; the
  // init reply writes its empty rest.
  EXPECT_EQ("(202,0) (error out_of_range_player_type)\n", strOut);
  EXPECT_EQ(
      "\n((198,0), 0) (SenseHandler::analyzeMessage) ignored message: (warning "
      "no_left_of_that_type)\n",
      strErr);

  // The final state comes from the whole session: the side from the init, the time and play mode
  // from the last messages, and types from the change_player_type lines.
  EXPECT_EQ(SIDE_LEFT, world.wm.getSide());
  EXPECT_EQ(Time(258, 0), world.wm.getCurrentTime());
  EXPECT_EQ(PM_GOAL_KICK_LEFT, world.wm.getPlayMode());
  EXPECT_EQ(5, world.wm.getHeteroPlayerType(OBJECT_TEAMMATE_2));
  EXPECT_EQ(3, world.wm.getHeteroPlayerType(OBJECT_TEAMMATE_1));
  EXPECT_DOUBLE_EQ(8000, world.ss.getStaminaMax());
  // The ball stands at x 52.6 in the last global view of the session.
  EXPECT_EQ(VecPosition(52.6, 0), world.wm.getGlobalPosition(OBJECT_BALL));
}

TEST(SenseTranscript, TrainerSessionOfAVersion19Server) {
  CoachWorld world;
  std::vector<std::string> lines = linktest::transcriptLines("trainer.txt", "(");
  // Pins the trainer transcript's line count.
  ASSERT_EQ(90u, lines.size());
  std::string strOut, strErr;
  replay(world, lines, &strOut, &strErr);
  EXPECT_EQ(1, linktest::countOccurrences(strOut, ") (error illegal_mode)\n")) << strOut;
  EXPECT_EQ(1, linktest::countOccurrences(strOut, ") (error unknown_command)\n")) << strOut;
  // Two newlines means the two error lines are all that stdout gets.
  EXPECT_EQ(2, linktest::countOccurrences(strOut, "\n"));
  // The only stderr output is the newline written by the init reply.
  EXPECT_EQ("\n", strErr);
  // A trainer's init carries no side, so the side stays illegal and the player number 0.
  EXPECT_EQ(SIDE_ILLEGAL, world.wm.getSide());
  EXPECT_EQ(0, world.wm.getPlayerNumber());
  EXPECT_EQ(Time(267, 0), world.wm.getCurrentTime());
}

// ------------------------------------------------------------------ init

struct InitCase {
  // The init reply as the server would send it.
  const char* strMsg;
  // The side the world model must hold afterwards.
  SideT side;
  // The player number the world model must hold afterwards.
  int iPlayerNumber;
  // OBJECT_ILLEGAL means the agent's object is not checked.
  ObjectT agent;
  // The play mode the world model must hold afterwards.
  PlayModeT playMode;
  // What dispatch must return for the reply.
  bool bResult;
  // Exactly what stderr must receive.
  const char* strErr;
};

class SenseInitTest : public ::testing::TestWithParam<InitCase> {};

// Coach replies with ok write one newline to stderr; player replies write nothing; out-of-range
// numbers are refused with one line and leave the number at 0 and the side as sent.
const InitCase kInitCases[] = {
    {"(init l ok)", SIDE_LEFT, 0, OBJECT_ILLEGAL, PM_BEFORE_KICK_OFF, true, "\n"},
    {"(init r ok)", SIDE_RIGHT, 0, OBJECT_ILLEGAL, PM_BEFORE_KICK_OFF, true, "\n"},
    {"(init ok)", SIDE_ILLEGAL, 0, OBJECT_ILLEGAL, PM_BEFORE_KICK_OFF, true, "\n"},
    {"(init l 5 before_kick_off)", SIDE_LEFT, 5, OBJECT_TEAMMATE_5, PM_BEFORE_KICK_OFF, true, ""},
    {"(init r 11 play_on)", SIDE_RIGHT, 11, OBJECT_TEAMMATE_11, PM_PLAY_ON, true, ""},
    // A player number outside the team is refused before it names a record.
    {"(init l 12 play_on)", SIDE_LEFT, 0, OBJECT_ILLEGAL, PM_BEFORE_KICK_OFF, false,
     "(SenseHandler::analyzeInitMessage) player number 12 outside 1..11, ignored\n"},
    {"(init l -3 play_on)", SIDE_LEFT, 0, OBJECT_ILLEGAL, PM_BEFORE_KICK_OFF, false,
     "(SenseHandler::analyzeInitMessage) player number -3 outside 1..11, ignored\n"},
    {"(init)", SIDE_ILLEGAL, 0, OBJECT_ILLEGAL, PM_BEFORE_KICK_OFF, true, "\n"},
};

TEST_P(SenseInitTest, SideNumberAndPlayMode) {
  const InitCase& c = GetParam();
  CoachWorld world;
  OutputCapture err(stderr);
  EXPECT_EQ(c.bResult, world.dispatch(c.strMsg));
  EXPECT_EQ(c.side, world.wm.getSide());
  EXPECT_EQ(c.iPlayerNumber, world.wm.getPlayerNumber());
  EXPECT_EQ(c.playMode, world.wm.getPlayMode());
  // The agent object is checked only for player replies that set a valid number.
  if (c.agent != OBJECT_ILLEGAL) {
    EXPECT_EQ(c.agent, world.wm.getView().getAgentObjectType());
  }
  // Compared exactly, so even the single newline from an ok reply is part of the expectation.
  EXPECT_EQ(c.strErr, err.text());
}

INSTANTIATE_TEST_SUITE_P(Replies, SenseInitTest, ::testing::ValuesIn(kInitCases));

// ------------------------------------------------------------------ referee messages

struct RefereeCase {
  const char* strInit;  // the init reply that fixes the side
  const char* strHear;
  PlayModeT playMode;  // PM_ILLEGAL: unchanged
  int iOwnGoals;
  int iOppGoals;
  bool bBallToCentre;
  bool bUnknownWord;  // prints "?? ref msg" and changes nothing
};

class SenseRefereeTest : public ::testing::TestWithParam<RefereeCase> {};

// Goals are counted from the own side: with side l, goal_r scores for the opponent; with side r,
// goal_r scores for the own team. With no side, as after a bare init ok, both goal_l and goal_r
// count for the opponent.
const RefereeCase kRefereeCases[] = {
    {"(init l ok)", "(hear 0 referee goal_r_1)", PM_GOAL_RIGHT, 0, 1, true, false},
    {"(init l ok)", "(hear 80 referee goal_l_2)", PM_GOAL_LEFT, 1, 0, true, false},
    {"(init r ok)", "(hear 80 referee goal_r_3)", PM_GOAL_RIGHT, 1, 0, true, false},
    {"(init ok)", "(hear 80 referee goal_l_1)", PM_GOAL_LEFT, 0, 1, true, false},
    {"(init ok)", "(hear 80 referee goal_r_1)", PM_GOAL_RIGHT, 0, 1, true, false},
    {"(init l ok)", "(hear 3000 referee time_up)", PM_ILLEGAL, 0, 0, false, false},
    {"(init l ok)", "(hear 240 referee free_kick_r)", PM_FREE_KICK_RIGHT, 0, 0, false, false},
    {"(init l ok)", "(hear 246 referee play_on)", PM_PLAY_ON, 0, 0, false, false},
    {"(init l ok)", "(hear 252 referee goal_kick_l)", PM_GOAL_KICK_LEFT, 0, 0, false, false},
    {"(init l ok)", "(hear 90 referee penalty_miss_l)", PM_FROZEN, 0, 0, false, false},
    {"(init l ok)", "(hear 90 referee penalty_score_r)", PM_FROZEN, 0, 0, false, false},
    {"(init l ok)", "(hear 90 referee foul_charge_l)", PM_ILLEGAL, 0, 0, false, true},
    {"(init l ok)", "(hear 90 referee yellow_card_l_5)", PM_ILLEGAL, 0, 0, false, true},
    {"(init l ok)", "(hear 90 referee illegal_defense_r)", PM_ILLEGAL, 0, 0, false, true},
    // A trainer hears the referee with the sender before the time.
    {"(init ok)", "(hear referee 80 goal_l_1)", PM_GOAL_LEFT, 0, 1, true, false},
    {"(init ok)", "(hear referee 252 goal_kick_r)", PM_GOAL_KICK_RIGHT, 0, 0, false, false},
    {"(init ok)", "(hear referee 3000 time_up)", PM_ILLEGAL, 0, 0, false, false},
    {"(init ok)", "(hear referee 90 foul_charge_l)", PM_ILLEGAL, 0, 0, false, true},
};

TEST_P(SenseRefereeTest, PlayModeGoalsAndBall) {
  const RefereeCase& c = GetParam();
  CoachWorld world;
  std::string strOut;
  bool bResult;
  {
    OutputCapture err(stderr);
    OutputCapture out(stdout);
    world.dispatch(c.strInit);
    // The ball is placed at (20, 10), so the test can tell a goal's reset to the centre from no
    // change.
    world.dispatch("(see_global 70 ((b) 20 10 1 1))");
    // Sets the play mode to kick_off_l at time 71; rows whose play mode is PM_ILLEGAL expect this
    // mode to remain.
    world.dispatch("(hear 71 referee kick_off_l)");
    bResult = world.dispatch(c.strHear);
    strOut = out.text();
  }
  EXPECT_TRUE(bResult);
  // PM_ILLEGAL in the table stands for the kick-off mode set just above.
  PlayModeT expected = c.playMode != PM_ILLEGAL ? c.playMode : PM_KICK_OFF_LEFT;
  EXPECT_EQ(expected, world.wm.getPlayMode());
  EXPECT_EQ(c.iOwnGoals, world.wm.getGolsVorlaxa());
  EXPECT_EQ(c.iOppGoals, world.wm.getGolsOponente());
  EXPECT_EQ(c.iOwnGoals - c.iOppGoals, world.wm.getGoalDiff());

  // The first integer is the time in both sender orders: "(hear 80 referee goal_l_2)" and "(hear
  // referee 80 goal_l_1)" both give 80.
  char* p = const_cast<char*>(c.strHear);
  Time timeHear(Parse::parseFirstInt(&p), 0);
  // A goal puts the ball at the centre, at rest, stamped with the hear time.
  if (c.bBallToCentre) {
    EXPECT_EQ(VecPosition(0, 0), world.wm.getGlobalPosition(OBJECT_BALL));
    EXPECT_EQ(VecPosition(0, 0), world.wm.getGlobalVelocity(OBJECT_BALL));
    EXPECT_EQ(timeHear, world.wm.getTimeGlobalPosition(OBJECT_BALL));
  } else {
    EXPECT_EQ(VecPosition(20, 10), world.wm.getGlobalPosition(OBJECT_BALL));
  }
  // Unknown words print one line to stdout and leave the last referee time at 71, from the
  // kick-off message.
  if (c.bUnknownWord) {
    EXPECT_EQ(1, linktest::countOccurrences(strOut, "?? ref msg"));
    EXPECT_EQ(Time(71, 0), world.wm.getTimeLastRefereeMessage());
  } else {
    EXPECT_EQ("", strOut);
    EXPECT_EQ(timeHear, world.wm.getTimeLastRefereeMessage());
  }
}

INSTANTIATE_TEST_SUITE_P(Words, SenseRefereeTest, ::testing::ValuesIn(kRefereeCases));

// The init is inside the capture only because it writes a newline to stderr.
TEST(SenseReferee, PenaltySideAndGoalieCatch) {
  CoachWorld world;
  {
    OutputCapture err(stderr);
    world.dispatch("(init r ok)");
  }
  world.dispatch("(see_global 30 ((b) 40 5 2 1))");
  world.dispatch("(hear 31 referee penalty_onfield_r)");
  // penalty_onfield_r sets the penalty side to right.
  EXPECT_EQ(SIDE_RIGHT, world.wm.getSidePenalty());
  world.dispatch("(hear 32 referee goalie_catch_ball_r)");
  // The catch by the right side's goalie, the own side after init r, stamps the catch time 32 and
  // stops the ball.
  EXPECT_EQ(Time(32, 0), world.wm.getView().timeLastCatch);
  EXPECT_EQ(VecPosition(0, 0), world.wm.getGlobalVelocity(OBJECT_BALL));
  world.dispatch("(hear 33 referee goalie_catch_ball_l)");
  // A catch by the left goalie leaves the catch time at 32.
  EXPECT_EQ(Time(32, 0), world.wm.getView().timeLastCatch);
}

// A body message in full-state mode runs a player's body update only where a player's handler
// is installed; a coach installs none, so its picture keeps what the global views put there.
TEST(SenseBody, ACoachInFullStateModeRunsNoBodyUpdate) {
  CoachWorld world;
  world.wm.getServerSettingsForUpdate()->setFullStateLeft(true);
  // Publishes the full-state setting before the init is dispatched.
  world.wm.publishServerSettings();
  {
    OutputCapture err(stderr);
    world.dispatch("(init l ok)");
  }
  const double dStaminaBefore =
      world.wm.getView().getMoving().agentObject.getStamina().getStamina();
  // Both values are taken before the body message, so the checks below can show they stay the
  // same.
  const Time timeProcessedBefore = world.wm.getTimeLastSenseMessage();
  EXPECT_TRUE(world.dispatch(
      "(sense_body 12 (view_mode high normal) (stamina 7950 1 130600) (speed 0.5 10))"));
  EXPECT_EQ(Time(12, 0), world.wm.getTimeLastRecvSenseMessage());
  // A body update would have taken the message: its time, the agent's stamina and speed.
  EXPECT_EQ(timeProcessedBefore, world.wm.getTimeLastSenseMessage());
  const AgentObject& agent = world.wm.getView().getMoving().agentObject;
  EXPECT_EQ(dStaminaBefore, agent.getStamina().getStamina());
  // Speed stays 0, although the message gave 0.5.
  EXPECT_EQ(0, agent.getSpeed());
}

TEST(SenseHear, OtherSendersChangeNothingForACoach) {
  CoachWorld world;
  {
    OutputCapture err(stderr);
    world.dispatch("(init l ok)");
  }
  // Covers the own echo, the other coach, a teammate and an opponent. Each is accepted, and only
  // the last hear text is stored.
  const char* kMessages[] = {"(hear 10 self \"abcd\")", "(hear 10 online_coach_right (info))",
                             "(hear 10 -30 our 5 \"abcdef\")", "(hear 10 45 opp \"abcdef\")"};
  for (const char* strMsg : kMessages) {
    SCOPED_TRACE(strMsg);
    EXPECT_TRUE(world.dispatch(strMsg));
    EXPECT_EQ(PM_BEFORE_KICK_OFF, world.wm.getPlayMode());
    // Neither hear time moves from its initial (-1, 0).
    EXPECT_EQ(Time(-1, 0), world.wm.getTimeLastHearMessage());
    EXPECT_EQ(Time(-1, 0), world.wm.getTimeLastRefereeMessage());
    EXPECT_STREQ(strMsg, world.wm.getLastHearMessage());
  }
  std::vector<char> buf(kMessages[2], kMessages[2] + strlen(kMessages[2]) + 1);
  // Called directly, the player-message reader returns false for a teammate's message.
  EXPECT_FALSE(world.sense.analyzePlayerMessage(10, buf.data()));
}

// ------------------------------------------------------------------ global views

TEST(SenseSeeGlobal, RealViewStoresBallAndAllPlayers) {
  CoachWorld world;
  // A recorded view in which player i of each team stands at x 3i, to the opponent's side or the
  // own side: for i 4, the teammate is at (-12, -37) and the opponent at (12, -37).
  std::string strView = linktest::coachLine("(see_global 192");
  ASSERT_FALSE(strView.empty());
  EXPECT_TRUE(world.dispatch(strView));

  EXPECT_EQ(Time(192, 0), world.wm.getCurrentTime());
  EXPECT_EQ(VecPosition(10.5, 0), world.wm.getGlobalPosition(OBJECT_BALL));
  EXPECT_EQ(VecPosition(0, 0), world.wm.getGlobalVelocity(OBJECT_BALL));
  for (int i = 1; i <= 11; ++i) {
    SCOPED_TRACE(i);
    ObjectT mate = WorldModel::getTeammateFromNumber(i);
    ObjectT opp = WorldModel::getOpponentFromNumber(i);
    EXPECT_EQ(VecPosition(-3.0 * i, -37), world.wm.getGlobalPosition(mate));
    EXPECT_EQ(VecPosition(3.0 * i, -37), world.wm.getGlobalPosition(opp));
    EXPECT_EQ(Time(192, 0), world.wm.getTimeGlobalPosition(opp));
    EXPECT_DOUBLE_EQ(0.0, world.wm.getGlobalBodyAngle(mate));
    EXPECT_DOUBLE_EQ(1.0, world.wm.getConfidence(opp));
  }
  // The same cycle again counts one more stopped message.
  world.dispatch(strView);
  EXPECT_EQ(Time(192, 1), world.wm.getCurrentTime());
}

TEST(SenseSeeGlobal, ViewWakesTheReader) {
  CoachWorld world;
  char strView[] = "(see_global 5 ((b) 0 0 0 0))";
  // Calls the reader directly, without the dispatch's refresh, to test the wake signal alone.
  world.sense.analyzeMessage(strView);
  // The signal is kept for the next wait, which returns at once with the view.
  world.ps.setServerTimeOut(20);
  EXPECT_TRUE(world.wm.waitForNewInformation());
  EXPECT_EQ(world.wm.getCurrentCycle(), 5);
}

// One element of a global view and what it must set for its object.
struct SeeGlobalPlayerCase {
  const char* strElement;
  ObjectT o;
  VecPosition pos;
  VecPosition vel;
  AngDeg angBody;
  AngDeg angNeck;  // global: body plus the neck angle relative to it
};

class SenseSeeGlobalElementTest : public ::testing::TestWithParam<SeeGlobalPlayerCase> {};

// A ball given only a position leaves the velocity at (-1000, -1000). A player with position and
// velocity but no angles gets body -1000 and neck normalizeAngle(-2000). The neck adds to the
// body: 170 + 20 = 190, which normalizes to -170.
const SeeGlobalPlayerCase kElementCases[] = {
    {"((b) 1.5 -3.25)", OBJECT_BALL, VecPosition(1.5, -3.25), VecPosition(-1000, -1000), 0, 0},
    {"((b) 1.5 -3.25 0.5 -0.25)", OBJECT_BALL, VecPosition(1.5, -3.25), VecPosition(0.5, -0.25), 0,
     0},
    {"((p \"Other\" 1) 3 -37 0 0 0 0 t)", OBJECT_OPPONENT_1, VecPosition(3, -37), VecPosition(0, 0),
     0, 0},
    {"((p \"Other\" 2) 6 -37 0.5 0 10 20 45 k)", OBJECT_OPPONENT_2, VecPosition(6, -37),
     VecPosition(0.5, 0), 10, 30},
    {"((p \"Vorlaxa\" 1 goalie) -50 2 0 0 170 20)", OBJECT_TEAMMATE_1, VecPosition(-50, 2),
     VecPosition(0, 0), 170, -170},
    {"((p \"Vorlaxa\" 9) 12 7 0.1 -0.2 -45 -30 y)", OBJECT_TEAMMATE_9, VecPosition(12, 7),
     VecPosition(0.1, -0.2), -45, -75},
    {"((p \"Vorlaxa\" 3) 5 6 1 2)", OBJECT_TEAMMATE_3, VecPosition(5, 6), VecPosition(1, 2), -1000,
     VecPosition::normalizeAngle(-2000)},
};

// Each case uses a fresh world, so the values checked come only from this view.
TEST_P(SenseSeeGlobalElementTest, ElementReachesTheWorldModelAndTheNextOneToo) {
  const SeeGlobalPlayerCase& c = GetParam();
  CoachWorld world;
  // The element stands between two others; the last one must still be read right.
  std::string strView = std::string("(see_global 40 ((g r) 52.5 0) ") + c.strElement +
                        " ((p \"Other\" 11) 33 -37 0.25 0 90 -10))";
  EXPECT_TRUE(world.dispatch(strView));
  EXPECT_EQ(c.pos, world.wm.getGlobalPosition(c.o));
  EXPECT_EQ(c.vel, world.wm.getGlobalVelocity(c.o));
  if (c.o != OBJECT_BALL) {
    EXPECT_DOUBLE_EQ(c.angBody, world.wm.getGlobalBodyAngle(c.o));
    EXPECT_DOUBLE_EQ(c.angNeck, world.wm.getGlobalNeckAngle(c.o));
  }
  EXPECT_EQ(VecPosition(33, -37), world.wm.getGlobalPosition(OBJECT_OPPONENT_11));
  EXPECT_EQ(VecPosition(0.25, 0), world.wm.getGlobalVelocity(OBJECT_OPPONENT_11));
  // The trailing opponent 11's neck is 90 + (-10) = 80, which shows that parsing resumed in the
  // right place after the element under test.
  EXPECT_DOUBLE_EQ(80, world.wm.getGlobalNeckAngle(OBJECT_OPPONENT_11));
}

INSTANTIATE_TEST_SUITE_P(Forms, SenseSeeGlobalElementTest, ::testing::ValuesIn(kElementCases));

TEST(SenseSeeGlobal, MalformedViewsEndSafely) {
  // Each is cut or mangled; the handler must stop at the end of the text and keep what it read.
  const char* kViews[] = {
      "(see_global 8 ((b) 1 2",
      "(see_global 8 ((b) 1 2 3",
      "(see_global 8 ((b",
      "(see_global 8 ((",
      "(see_global 8 (",
      "(see_global",
      "(see_global 8 ((b) 1 2) ((x) 5 5) ((p \"Other\" 14) 1 1)",
      "(see_global 8 ((b) 1 2) ((p \"Other\" 0) 1 1) ((p \"Vorlaxa\" -2) 1 1)",
  };
  // Each cut or mangled view must still return true, without reading past the end of the text.
  for (const char* strView : kViews) {
    SCOPED_TRACE(strView);
    CoachWorld world;
    OutputCapture err(stderr);
    EXPECT_TRUE(world.dispatch(strView));
  }
  CoachWorld world;
  OutputCapture err(stderr);
  // The view with an unknown kind and out-of-range shirt numbers still keeps the ball and the time
  // it read before them.
  world.dispatch(kViews[6]);
  EXPECT_EQ(VecPosition(1, 2), world.wm.getGlobalPosition(OBJECT_BALL));
  EXPECT_EQ(Time(8, 0), world.wm.getCurrentTime());
}

TEST(SenseSeeGlobal, UnknownNamesAreReportedInTheLogAndOnTheErrorStream) {
  const std::string strView = "(see_global 8 ((b) 1 2) ((x) 5 5) ((p \"Other\" 14) 1 1))";
  CoachWorld world;
  linktest::LogCapture log(4);
  OutputCapture err(stderr);
  EXPECT_TRUE(world.dispatch(strView));
  // A name whose kind is unknown is reported by the name reader's words; every unknown name
  // goes to the log with the whole message and the rest from its list on.
  EXPECT_EQ("(SoccerTypes::getObjectFromStr) Unknown msg: (x) 5 5) ((p \"Other\" 14) 1 1))\n",
            err.text());
  const std::string strLog = log.text();
  const std::size_t iFirst = strLog.find("rest of message: ((x) 5 5)");
  const std::size_t iSecond = strLog.find("rest of message: ((p \"Other\" 14) 1 1))");
  EXPECT_NE(std::string::npos, iFirst) << strLog;
  EXPECT_NE(std::string::npos, iSecond) << strLog;
  // Each unknown name gets its own log entry, in message order.
  EXPECT_LT(iFirst, iSecond);
  // The log also records the whole view once.
  EXPECT_NE(std::string::npos, strLog.find("total messages: " + strView)) << strLog;
  EXPECT_EQ(VecPosition(1, 2), world.wm.getGlobalPosition(OBJECT_BALL));
}

TEST(SenseSeeGlobal, ObjectsBeyondTheViewsRoomAreLeftOutWithALine) {
  std::string strView = "(see_global 9 ((b) 1 2)";
  // The ball plus kMaxObjects - 1 goals fill the view exactly, so the two opponents after them do
  // not fit.
  for (int i = 1; i < GlobalView::kMaxObjects; ++i) strView += " ((g r) 52.5 0)";
  strView += " ((p \"Other\" 3) 5 5) ((p \"Other\" 4) 6 6))";
  CoachWorld world;
  OutputCapture err(stderr);
  EXPECT_TRUE(world.dispatch(strView));
  // The line gives the limit, 128, and the number of objects left out, 2.
  EXPECT_EQ(
      "(SenseHandler::analyzeSeeGlobalMessage) global view of more than 128 objects: 2 left "
      "out\n",
      err.text());
  // The objects read are applied and the view ends as any view does.
  EXPECT_EQ(VecPosition(1, 2), world.wm.getGlobalPosition(OBJECT_BALL));
  EXPECT_EQ(Time(9, 0), world.wm.getCurrentTime());
  // Opponent 3 was left out, so its position was never set to (5, 5).
  EXPECT_NE(VecPosition(5, 5), world.wm.getGlobalPosition(OBJECT_OPPONENT_3));
}

// ------------------------------------------------------------------ player types and check ball

TEST(SenseChangePlayerType, OwnPlayerGetsTheTypeOpponentIsMarked) {
  CoachWorld world;
  // A change with both numbers assigns the type to the own player with that shirt number.
  EXPECT_TRUE(world.dispatch("(change_player_type 7 4)"));
  EXPECT_EQ(4, world.wm.getHeteroPlayerType(OBJECT_TEAMMATE_7));
  EXPECT_EQ(OBJECT_ILLEGAL, world.wm.getSubstitutedOpp());

  // A change without a type marks the opponent with that number as substituted and leaves its type
  // at 0.
  EXPECT_TRUE(world.dispatch("(change_player_type 7)"));
  EXPECT_EQ(OBJECT_OPPONENT_7, world.wm.getSubstitutedOpp());
  EXPECT_EQ(0, world.wm.getHeteroPlayerType(OBJECT_OPPONENT_7));

  // The server's confirmation afterwards changes nothing more.
  EXPECT_TRUE(world.dispatch("(ok change_player_type 7 4)"));
  EXPECT_EQ(4, world.wm.getHeteroPlayerType(OBJECT_TEAMMATE_7));
}

TEST(SenseChangePlayerType, NumbersOutsideTheTablesAreRefused) {
  // Shirt numbers outside 1..11, types outside 0..17, and a number too large for an int. Each is
  // refused with one ignored line.
  const char* kMessages[] = {"(change_player_type 12 3)", "(change_player_type 0 3)",
                             "(change_player_type -1 3)", "(change_player_type 2 18)",
                             "(change_player_type 2 -1)", "(change_player_type 12)",
                             "(change_player_type 0)",    "(change_player_type 99999999999)"};
  for (const char* strMsg : kMessages) {
    SCOPED_TRACE(strMsg);
    CoachWorld world;
    OutputCapture err(stderr);
    EXPECT_FALSE(world.dispatch(strMsg));
    EXPECT_EQ(1, linktest::countOccurrences(err.text(), "ignored\n")) << err.text();
    // No teammate's type changed, and no opponent was marked as substituted.
    for (int i = 1; i <= 11; ++i)
      EXPECT_EQ(0, world.wm.getHeteroPlayerType(WorldModel::getTeammateFromNumber(i)));
    EXPECT_EQ(OBJECT_ILLEGAL, world.wm.getSubstitutedOpp());
  }
}

// A check_ball answer and the time and status it must store.
struct CheckBallCase {
  const char* strMsg;
  Time time;
  BallStatusT status;
};

class SenseCheckBallTest : public ::testing::TestWithParam<CheckBallCase> {};

const CheckBallCase kCheckBallCases[] = {
    {"(ok check_ball 350 goal_l)", Time(350, 0), BS_GOAL_LEFT},
    {"(ok check_ball 12 goal_r)", Time(12, 0), BS_GOAL_RIGHT},
    {"(ok check_ball 0 in_field)", Time(0, 0), BS_IN_FIELD},
    {"(ok check_ball 7 out_of_field)", Time(7, 0), BS_OUT_OF_FIELD},
};

// Each answer stores its cycle and the status named by its word.
TEST_P(SenseCheckBallTest, TimeAndStatus) {
  CoachWorld world;
  EXPECT_TRUE(world.dispatch(GetParam().strMsg));
  EXPECT_EQ(GetParam().time, world.wm.getTimeCheckBall());
  EXPECT_EQ(GetParam().status, world.wm.getCheckBallStatus());
}

INSTANTIATE_TEST_SUITE_P(Answers, SenseCheckBallTest, ::testing::ValuesIn(kCheckBallCases));

TEST(SenseCheckBall, OtherOkAnswersChangeNothing) {
  CoachWorld world;
  EXPECT_TRUE(world.dispatch("(ok eye on)"));
  EXPECT_TRUE(world.dispatch("(ok move)"));
  // Other ok answers leave the check-ball time at (-1, 0) and the status at BS_ILLEGAL.
  EXPECT_EQ(Time(-1, 0), world.wm.getTimeCheckBall());
  EXPECT_EQ(BS_ILLEGAL, world.wm.getCheckBallStatus());
}

// ------------------------------------------------------------------ full state (player side)

TEST(SenseFullState, RightSideSeesMirroredPositionsAndChecksShirtNumbers) {
  CoachWorld world;
  {
    OutputCapture err(stderr);
    world.dispatch("(init r 3 before_kick_off)");
  }
  // The player plays on side r, so every position and velocity is mirrored: ball (10, 5) becomes
  // (-10, -5), and velocity (1, 0.5) becomes (-1, -0.5). Shirt numbers 14 and 0 lie outside the
  // team, yet the dispatch still returns true.
  EXPECT_TRUE(
      world.dispatch("(fullstate 20 (pmode play_on) (vmode high normal) (count 1 2 3 0 4 0 1 0) "
                     "(arm (movable 0) (expires 0) (target 0 0) (count 0)) "
                     "((b) 10 5 1 0.5) ((p l 2) -20 4 0 0 30 10) ((p r 4 12) 5 -6 0 0 -90 0) "
                     "((p r 14) 1 1 0 0 0 0) ((p l 0) 1 1 0 0 0 0))"));
  EXPECT_EQ(PM_PLAY_ON, world.wm.getPlayMode());
  // The count list fills the command counters; the checks show that the second value goes to
  // CMD_DASH and the fifth to CMD_TURNNECK.
  EXPECT_EQ(2, world.wm.getView().iCommandCounters[CMD_DASH]);
  EXPECT_EQ(4, world.wm.getView().iCommandCounters[CMD_TURNNECK]);
  EXPECT_EQ(VecPosition(-10, -5), world.wm.getGlobalPosition(OBJECT_BALL));
  EXPECT_EQ(VecPosition(-1, -0.5), world.wm.getGlobalVelocity(OBJECT_BALL));
  // Left player 2 is an opponent for side r: (-20, 4) mirrors to (20, -4), and its body of 30
  // turns into 30 - 180 = -150.
  EXPECT_EQ(VecPosition(20, -4), world.wm.getGlobalPosition(OBJECT_OPPONENT_2));
  EXPECT_DOUBLE_EQ(-150, world.wm.getGlobalBodyAngle(OBJECT_OPPONENT_2));
  EXPECT_EQ(VecPosition(-5, 6), world.wm.getGlobalPosition(OBJECT_TEAMMATE_4));
  // Right player 4 is teammate 4: (5, -6) becomes (-5, 6), and its body of -90 becomes 90.
  EXPECT_DOUBLE_EQ(90, world.wm.getGlobalBodyAngle(OBJECT_TEAMMATE_4));
}

}  // namespace

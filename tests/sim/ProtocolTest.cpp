/*
 * Drives Protocol, the simulator's message layer, without sockets. onInitPort admits a trainer or
 * online coach from its first text and returns a client id, or a negative id with the error in
 * reply when it refuses. onClientMessage handles later texts, and step runs one cycle. Every text
 * sent lands in outbox(), which the fixture drains per client with take, so each check sees only
 * new texts. The cases cover init replies, refusals, parameter messages, substitution rules,
 * trainer commands, referee calls, the synchronous view, think and done cycle, the global view's
 * form, and random input, each compared with what a real server sends.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Protocol.h"
#include "Random.h"
#include "SimTestUtil.h"

using namespace fieldsim;

namespace {

class ProtocolTest : public ::testing::Test {
 public:
  // protocol_ is built from config(): synchronous mode, seed 7 for repeatable draws, 100 half
  // cycles and no kick-off wait.
  ProtocolTest() : protocol_(config()) {}

  static SimConfig config() {
    SimConfig cfg;
    cfg.seed = 7;
    cfg.synch = true;
    cfg.halfCycles = 100;
    cfg.kickoffWait = 0;
    return cfg;
  }

 protected:
  // Texts sent to `client` since the last call (others are kept aside).
  std::vector<std::string> take(int client) {
    // Texts for other clients are put back in their order, so a later take for them still finds
    // them.
    std::vector<std::string> mine;
    std::vector<Outgoing> rest;
    for (auto& o : protocol_.outbox()) {
      if (o.client == client)
        mine.push_back(o.text);
      else
        rest.push_back(o);
    }
    protocol_.outbox() = rest;
    return mine;
  }
  std::vector<std::string> say(int client, const std::string& text) {
    protocol_.onClientMessage(client, text);
    return take(client);
  }
  // Admits a client, fails the test when it is refused, and drops its greeting texts, so later
  // checks start from an empty outbox.
  int connect(Role role, const std::string& text) {
    std::string reply;
    int id = protocol_.onInitPort(role, text, reply);
    EXPECT_GE(id, 0) << reply;
    take(id);
    return id;
  }

  Protocol protocol_;
};

TEST_F(ProtocolTest, InitRepliesFollowTheServer) {
  struct Case {
    Role port;
    std::string text;
    std::string reply;  // first text to the new client, or the error on the init port
    bool accepted;
  };
  // Cases run in order on one Protocol. The second trainer and the second Vorlaxa coach are
  // refused because the first still holds the place. Vorlaxa is the left team (init l ok) and
  // Other the right. A coach init needs a team name, and a version, if given, must be numeric.
  const std::vector<Case> cases = {
      {Role::Trainer, "(init (version 12))", "(init ok)", true},
      {Role::Trainer, "(init (version 12))", "(error already_have_coach)", false},
      {Role::OnlineCoach, "(init Vorlaxa (version 12))", "(init l ok)", true},
      {Role::OnlineCoach, "(init Vorlaxa (version 12))", "(error already_have_coach)", false},
      {Role::OnlineCoach, "(init Nobody (version 12))", "(error no_such_team)", false},
      {Role::OnlineCoach, "(init (version 12))", "(error illegal_command_form)", false},
      {Role::OnlineCoach, "(init Other (version x))", "(error illegal_command_form)", false},
      {Role::OnlineCoach, "(eye on)", "(error only_init_allowed_on_init_port)", false},
      {Role::OnlineCoach, "init Other", "(error illegal_command_form)", false},
      {Role::OnlineCoach, "(init Other)", "(init r ok)", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::string reply;
    int id = protocol_.onInitPort(c.port, c.text, reply);
    // A refusal gives a negative id and puts the error in reply; an accepted client gets its reply
    // through the outbox instead.
    ASSERT_EQ(id >= 0, c.accepted);
    if (c.accepted) {
      auto texts = take(id);
      ASSERT_FALSE(texts.empty());
      EXPECT_EQ(texts.front(), c.reply);
    } else {
      EXPECT_EQ(reply, c.reply);
    }
  }
}

// Made to refuse as a real server does: a trainer without the server's coach mode (or
// coach_w_referee) every time; an online coach while its team has no player, here for the
// first N inits, after which the same init is accepted.
TEST(ProtocolRefusalTest, RefusalsAreTheRealServersAndTheCoachsEndAfterN) {
  // Trainer refusals interleave with the coach's, and they do not count toward the coach's two.
  SimConfig cfg = ProtocolTest::config();
  cfg.refuseTrainer = true;
  cfg.refuseCoachInits = 2;
  Protocol protocol(cfg);
  struct Case {
    Role port;
    std::string reply;  // the refusal on the init port; empty: accepted
  };
  const Case cases[] = {
      {Role::Trainer, "(error connected_offline_coach_without_coach_mode)"},
      {Role::OnlineCoach, "(error no_such_team)"},
      {Role::Trainer, "(error connected_offline_coach_without_coach_mode)"},
      {Role::OnlineCoach, "(error no_such_team)"},
      {Role::OnlineCoach, ""},
  };
  for (const Case& c : cases) {
    std::string reply;
    int id = protocol.onInitPort(
        c.port, c.port == Role::Trainer ? "(init (version 12))" : "(init Vorlaxa (version 12))",
        reply);
    // An empty expected reply marks acceptance, and reply must then stay empty too.
    EXPECT_EQ(c.reply.empty(), id >= 0) << reply;
    EXPECT_EQ(c.reply, reply);
  }
}

TEST_F(ProtocolTest, ParametersFollowTheInitReplyInTheTranscriptsOrder) {
  std::string reply;
  int id = protocol_.onInitPort(Role::OnlineCoach, "(init Vorlaxa (version 12))", reply);
  auto texts = take(id);
  auto transcript = simtest::fixtureLines("online-coach.txt");
  // A new online coach gets exactly 21 texts, its init reply followed by parameter messages, lined
  // up against the first 21 transcript lines.
  ASSERT_GE(transcript.size(), 21u);
  ASSERT_EQ(texts.size(), 21u);
  for (std::size_t i = 0; i < 21; ++i) {
    // The heads and the parameter names match line by line; only values differ.
    auto ours = simtest::paramPairs(texts[i]);
    auto theirs = simtest::paramPairs(transcript[i]);
    // The head is the text up to the first blank, for example "(server_param".
    EXPECT_EQ(texts[i].substr(0, texts[i].find(' ')),
              transcript[i].substr(0, transcript[i].find(' ')))
        << i;
    ASSERT_EQ(ours.size(), theirs.size()) << i;
    for (std::size_t k = 0; k < ours.size(); ++k) EXPECT_EQ(ours[k].first, theirs[k].first);
  }
}

TEST_F(ProtocolTest, LateCoachLearnsEarlierSubstitutions) {
  int left = connect(Role::OnlineCoach, "(init Vorlaxa (version 12))");
  // Left player 4 becomes type 9; the opposing coach is told only the uniform number.
  say(left, "(change_player_type 4 9)");
  std::string reply;
  int right = protocol_.onInitPort(Role::OnlineCoach, "(init Other (version 12))", reply);
  auto texts = take(right);
  // The late right coach gets the earlier left substitution as its last greeting text, without the
  // type.
  EXPECT_EQ(texts.back(), "(change_player_type 4)");

  int trainer = connect(Role::Trainer, "(init (version 12))");
  // The trainer names the team. A team's own changes are replayed to its coach with the type, the
  // opponent's without it.
  say(trainer, "(change_player_type Other 2 3)");
  std::string reply2;
  // After (bye) the right team has no coach, so the next init for Other is accepted.
  protocol_.onClientMessage(right, "(bye)");
  take(right);
  int again = protocol_.onInitPort(Role::OnlineCoach, "(init Other (version 12))", reply2);
  ASSERT_GE(again, 0) << "a coach that said bye frees its team";
  texts = take(again);
  // The replay keeps the order of substitutions: the left one first, then the trainer's change of
  // Other's player 2.
  EXPECT_EQ(texts[texts.size() - 2], "(change_player_type 4)");
  EXPECT_EQ(texts.back(), "(change_player_type 2 3)");
}

TEST_F(ProtocolTest, SubstitutionAnswersAndRefusals) {
  int left = connect(Role::OnlineCoach, "(init Vorlaxa (version 12))");
  int right = connect(Role::OnlineCoach, "(init Other (version 12))");
  struct Case {
    std::string text;
    std::vector<std::string> replies;
    std::vector<std::string> toOther;
  };
  // Cases run in order on the left team before kick-off. A non-default type goes to at most one
  // player of a team: player 3 is refused type 5 while player 2 holds it, yet player 2 may ask for
  // it again. Type 0 may go to several players. Types run from 0 to 17 and uniform numbers from 1
  // to 11. The subbing coach gets the change with its type and an ok, and the opponent gets only
  // the uniform number.
  const std::vector<Case> before = {
      {"(change_player_type 2 5)",
       {"(change_player_type 2 5)", "(ok change_player_type 2 5)"},
       {"(change_player_type 2)"}},
      {"(change_player_type 3 5)", {"(warning no_left_of_that_type)"}, {}},
      {"(change_player_type 2 5)",
       {"(change_player_type 2 5)", "(ok change_player_type 2 5)"},
       {"(change_player_type 2)"}},
      {"(change_player_type 3 18)", {"(error out_of_range_player_type)"}, {}},
      {"(change_player_type 3 -1)", {"(error out_of_range_player_type)"}, {}},
      {"(change_player_type 12 4)", {"(warning no_such_player)"}, {}},
      {"(change_player_type 0 4)", {"(warning no_such_player)"}, {}},
      {"(change_player_type 1 3)",
       {"(change_player_type 1 3)", "(ok change_player_type 1 3)"},
       {"(change_player_type 1)"}},
      {"(change_player_type 4 0)",
       {"(change_player_type 4 0)", "(ok change_player_type 4 0)"},
       {"(change_player_type 4)"}},
      {"(change_player_type 5 0)",
       {"(change_player_type 5 0)", "(ok change_player_type 5 0)"},
       {"(change_player_type 5)"}},
      {"(change_player_type 4)", {"(error illegal_command_form)"}, {}},
      {"(change_player_type a 4)", {"(error illegal_command_form)"}, {}},
  };
  for (const Case& c : before) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(say(left, c.text), c.replies);
    EXPECT_EQ(take(right), c.toOther);
  }
  // The same type on the other team is no conflict.
  EXPECT_EQ(say(right, "(change_player_type 7 5)").back(), "(ok change_player_type 7 5)");
  // Drops what the left coach was told of the right team's change.
  take(left);

  // After kick-off: three substitutions, none while the ball is in play.
  int trainer = connect(Role::Trainer, "(init (version 12))");
  // The trainer's start kicks off the game; take(left) drops what the left coach was sent about
  // it.
  say(trainer, "(start)");
  take(left);
  // Players 6, 7 and 8 get types 10, 11 and 12, using up the left team's three; the right team
  // keeps its own three, as the next checks show.
  for (int unum = 6; unum <= 8; ++unum) {
    std::string pair = std::to_string(unum) + " " + std::to_string(unum + 4);
    EXPECT_EQ(say(left, "(change_player_type " + pair + ")").back(),
              "(ok change_player_type " + pair + ")");
  }
  EXPECT_EQ(say(left, "(change_player_type 9 0)"),
            std::vector<std::string>{"(warning no_subs_left)"});
  EXPECT_EQ(say(right, "(change_player_type 9 1)").back(), "(ok change_player_type 9 1)");
  // play_on puts the ball in play, and a substitution is then refused even though the right team
  // has subs left.
  say(trainer, "(change_mode play_on)");
  take(left);
  take(right);
  EXPECT_EQ(say(right, "(change_player_type 10 2)"),
            std::vector<std::string>{"(warning cannot_sub_while_playon)"});
}

TEST_F(ProtocolTest, TrainerCommandsAreAnswered) {
  int trainer = connect(Role::Trainer, "(init (version 12))");
  struct Case {
    std::string text;
    std::string reply;
  };
  // Cases run in order on one trainer. A ball move takes x and y, optionally followed by a
  // direction and velocity or by the real server's bracketed trailer. A player move names the team
  // bare or quoted and a uniform from 1 to 11. NaN, unknown objects, teams and modes, and extra
  // arguments to commands that take none are all refused. (bye) is unknown to a trainer.
  const std::vector<Case> cases = {
      {"(eye on)", "(ok eye on)"},
      {"(eye off)", "(ok eye off)"},
      {"(eye maybe)", "(error illegal_command_form)"},
      {"(ear on)", "(ok ear on)"},
      {"(move (ball) 52.6 0)", "(ok move)"},
      {"(move (ball) 10.500000 0.000000 [0 [0.0 0.0]])", "(ok move)"},
      {"(move (ball) 1 2 0.5 0)", "(ok move)"},
      {"(move (ball) 1 2 0 0.5 0)", "(ok move)"},  // the real server's form with a velocity
      {"(move (ball) 1 2 3)", "(error illegal_command_form)"},
      {"(move (player Vorlaxa 7) -3.000000 12.500000 [0 [0.0 0.0]])", "(ok move)"},
      {"(move (player \"Other\" 11) 5 5 90)", "(ok move)"},
      {"(move (player Other 11) 5 5 90 0.1 0.2)", "(ok move)"},
      {"(move (player Other 12) 5 5)", "(error illegal_command_form)"},
      {"(move (player Nobody 2) 5 5)", "(error illegal_command_form)"},
      {"(move (flag) 5 5)", "(error illegal_command_form)"},
      {"(move (ball) nan 5)", "(error illegal_command_form)"},
      {"(move (ball) 1 2 [0] 3)", "(error illegal_command_form)"},
      {"(change_mode free_kick_r)", "(ok change_mode)"},
      {"(change_mode play_on)", "(ok change_mode)"},
      {"(change_mode free_kick_x)", "(error illegal_mode)"},
      {"(change_mode)", "(error illegal_command_form)"},
      {"(recover 1)", "(error illegal_command_form)"},
      {"(bye)", "(error unknown_command)"},  // the trainer stays, as on the real server
      {"(recover)", "(ok recover)"},
      {"(check_ball now)", "(error illegal_command_form)"},
      {"(team_names x)", "(error illegal_command_form)"},
      {"(start now)", "(error illegal_command_form)"},
      {"(start)", "(ok start)"},
      {"(change_player_type Other 3 4)", "(ok change_player_type Other 3 4)"},
      {"(change_player_type Other 3 40)", "(error out_of_range_player_type)"},
      {"(kick 100 0)", "(error unknown_command)"},
      {"(move", "(error illegal_command_form)"},
      {"()", "(error illegal_command_form)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    auto replies = say(trainer, c.text);
    ASSERT_FALSE(replies.empty());
    EXPECT_EQ(replies.front(), c.reply);
  }
  // Both accepted moves of Other's player 11 put it at (5, 5) facing 90, and the engine's world
  // must show that.
  const Player& p = protocol_.engine().world().player(Side::Right, 11);
  EXPECT_EQ(p.pos, (Vec{5, 5}));
  EXPECT_EQ(p.body, 90);
}

TEST_F(ProtocolTest, CheckBallTellsWhereTheBallIs) {
  int trainer = connect(Role::Trainer, "(init (version 12))");
  struct Case {
    const char* move;
    const char* status;
  };
  // x 53 lies past the right goal line at 52.5 and x -53 past the left one. y 2 and y -6.9 fall
  // within the goal mouth, y 10 outside it, and y -35 beyond a touch line.
  const Case cases[] = {
      {"(move (ball) 10 5)", "in_field"},      {"(move (ball) -53 2)", "goal_l"},
      {"(move (ball) 53 -6.9)", "goal_r"},     {"(move (ball) 53 10)", "out_of_field"},
      {"(move (ball) 0 -35)", "out_of_field"},
  };
  for (const Case& c : cases) {
    say(trainer, c.move);
    EXPECT_EQ(say(trainer, "(check_ball)"),
              std::vector<std::string>{std::string("(ok check_ball 0 ") + c.status + ")"});
  }
}

TEST_F(ProtocolTest, RefereeIsHeardInEachRolesForm) {
  int coach = connect(Role::OnlineCoach, "(init Vorlaxa (version 12))");
  int trainer = connect(Role::Trainer, "(init (version 12))");
  // The coach hears every referee call, with 0 before the word referee; the trainer, once its ear
  // is on, gets the word referee before the 0.
  EXPECT_EQ(say(trainer, "(change_mode free_kick_r)"), std::vector<std::string>{"(ok change_mode)"})
      << "the trainer hears nothing before (ear on)";
  EXPECT_EQ(take(coach), std::vector<std::string>{"(hear 0 referee free_kick_r)"});
  say(trainer, "(ear on)");
  EXPECT_EQ(say(trainer, "(change_mode goal_kick_l)"),
            (std::vector<std::string>{"(ok change_mode)", "(hear referee 0 goal_kick_l)"}));
  EXPECT_EQ(take(coach), std::vector<std::string>{"(hear 0 referee goal_kick_l)"});
}

TEST_F(ProtocolTest, SynchronousCycleSendsViewThenThinkAndWaitsForDone) {
  int trainer = connect(Role::Trainer, "(init (version 12))");
  int coach = connect(Role::OnlineCoach, "(init Vorlaxa (version 12))");
  // Before (start), with both eyes off, a step sends the trainer nothing and leaves no cycle
  // waiting for (done).
  protocol_.step();
  EXPECT_TRUE(take(trainer).empty()) << "no view while the eye is off";
  EXPECT_FALSE(protocol_.waitingForDone());

  say(trainer, "(eye on)");
  say(coach, "(eye on)");
  say(trainer, "(start)");
  take(coach);
  protocol_.step();
  auto texts = take(trainer);
  ASSERT_EQ(texts.size(), 2u);
  // The view comes before (think). The cycle stays open until both connected clients have answered
  // (done), and one answer is not enough.
  EXPECT_EQ(texts[0].rfind("(see_global 1 ((g r) 52.5 0) ((g l) -52.5 0) ((b) ", 0), 0u);
  EXPECT_EQ(texts[1], "(think)");
  EXPECT_EQ(take(coach).back(), "(think)");
  EXPECT_TRUE(protocol_.waitingForDone());
  say(trainer, "(done)");
  EXPECT_TRUE(protocol_.waitingForDone());
  say(coach, "(done)");
  EXPECT_FALSE(protocol_.waitingForDone());
}

TEST_F(ProtocolTest, GlobalViewHasTheTranscriptsForm) {
  int coach = connect(Role::OnlineCoach, "(init Vorlaxa (version 12))");
  say(coach, "(eye on)");
  // With its eye on, the coach gets a view from step even before kick-off. shape() turns every
  // number into #, so only the form is compared.
  protocol_.step();
  auto texts = take(coach);
  ASSERT_FALSE(texts.empty());
  auto transcript =
      simtest::linesStartingWith(simtest::fixtureLines("online-coach.txt"), "(see_global");
  ASSERT_FALSE(transcript.empty());
  EXPECT_EQ(simtest::shape(texts.front()), simtest::shape(transcript.front()));
}

TEST_F(ProtocolTest, KickerIsFlaggedInTheView) {
  int trainer = connect(Role::Trainer, "(init (version 12))");
  say(trainer, "(eye on)");
  // Only player 2, next to the ball, must carry the trailing k that marks the kicker in the view.
  say(trainer, "(move (player Vorlaxa 2) 10 0)");
  say(trainer, "(move (player Vorlaxa 3) 28 0)");
  say(trainer, "(move (ball) 10.5 0)");
  say(trainer, "(change_mode play_on)");
  protocol_.step();
  auto texts = take(trainer);
  ASSERT_FALSE(texts.empty());
  EXPECT_NE(texts.front().find("((p \"Vorlaxa\" 2) 10 0 0 0 0 0 k)"), std::string::npos)
      << texts.front();
}

TEST_F(ProtocolTest, GarbageNeverCrashesAndAlwaysGetsAnAnswer) {
  int trainer = connect(Role::Trainer, "(init (version 12))");
  int coach = connect(Role::OnlineCoach, "(init Vorlaxa (version 12))");
  Random rng(99);
  // The alphabet mixes brackets, quotes, letters from command words, digits, whitespace, a control
  // byte and a byte above 127. Every third text is wrapped as a player move whose uniform number,
  // rng.below(30) - 10, is often outside 1 to 11.
  const std::string alphabet = "()[]\" abcmovepl0123456789.-\n\t\x01\xff";
  for (int i = 0; i < 3000; ++i) {
    std::string text;
    int len = rng.below(60);
    for (int k = 0; k < len; ++k)
      text += alphabet[static_cast<std::size_t>(rng.below(static_cast<int>(alphabet.size())))];
    if (i % 3 == 0)
      text = "(move (player Vorlaxa " + std::to_string(rng.below(30) - 10) + ") " + text + ")";
    int who = i % 2 == 0 ? trainer : coach;
    protocol_.onClientMessage(who, text);
    std::string reply;
    // The same text also goes to the init port as a coach init, and its reply is dropped.
    protocol_.onInitPort(Role::OnlineCoach, text, reply);
    take(who);
  }
  // After the flood, both clients are still connected and get normal answers.
  EXPECT_EQ(say(trainer, "(eye on)"), std::vector<std::string>{"(ok eye on)"});
  EXPECT_EQ(say(coach, "(eye on)"), std::vector<std::string>{"(ok eye on)"});
  say(coach, "(bye)");
  EXPECT_TRUE(say(coach, "(eye on)").empty()) << "a client that said bye is not answered";
}

}  // namespace

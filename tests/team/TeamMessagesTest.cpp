// The scripted team's readers on what the real server sent (recorded transcripts) and on
// malformed texts.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "TeamMessages.h"

using namespace team;

namespace {

// The server's messages in a recorded transcript, the lines starting with '('; no '\0' is appended
// here, so the full-state test appends its own.
std::vector<std::string> messages(const std::string& file) {
  std::ifstream in(std::string(TEST_FIXTURE_DIR) + "/" + file);
  std::vector<std::string> out;
  for (std::string line; std::getline(in, line);)
    if (!line.empty() && line[0] == '(') out.push_back(line);
  return out;
}

// The first line starting with head, or an empty text when there is none.
std::string firstWith(const std::vector<std::string>& lines, const std::string& head) {
  for (const std::string& l : lines)
    if (l.rfind(head, 0) == 0) return l;
  return "";
}

TEST(TeamMessages, RecordedFullStateGivesBallPlayersTypesAndMode) {
  const std::vector<std::string> lines = messages("player/fullstate-v19.txt");
  std::vector<FullState> states;
  for (const std::string& l : lines)
    if (l.rfind("(fullstate", 0) == 0) {
      std::optional<FullState> s = parseFullState(l + '\0');  // as the server ends its texts
      ASSERT_TRUE(s) << l;
      states.push_back(*s);
    }
  // The recording holds at least three full states: the first before kick-off, the third at cycle
  // 2 in play.
  ASSERT_GE(states.size(), 3u);
  EXPECT_EQ("before_kick_off", states[0].playMode);
  const FullState& kicked = states[2];
  EXPECT_EQ(2, kicked.time);
  EXPECT_EQ("play_on", kicked.playMode);
  EXPECT_DOUBLE_EQ(13.1018, kicked.ball.x);
  EXPECT_DOUBLE_EQ(2.44573, kicked.ball.vx);
  // Five players in that state; the right goalie at y -37, and no left shirt 9, which find answers
  // with nullptr.
  ASSERT_EQ(5u, kicked.players.size());
  const PlayerState* goalie = kicked.find('r', 1);
  ASSERT_NE(nullptr, goalie);
  EXPECT_TRUE(goalie->goalie);
  EXPECT_DOUBLE_EQ(-37, goalie->y);
  const PlayerState* turned = kicked.find('r', 2);
  ASSERT_NE(nullptr, turned);
  EXPECT_FALSE(turned->goalie);
  EXPECT_DOUBLE_EQ(95.4589, turned->body);
  EXPECT_DOUBLE_EQ(8000, turned->stamina);
  EXPECT_EQ(nullptr, kicked.find('l', 9));
}

TEST(TeamMessages, RecordedPlayerTypesAndSubstitution) {
  const std::vector<std::string> lines = messages("team/player-types-v19.txt");
  // Type 0, and type 5, the type the recorded substitution gives shirt 2.
  std::optional<PlayerType> zero = parsePlayerType(firstWith(lines, "(player_type (id 0)"));
  std::optional<PlayerType> five = parsePlayerType(firstWith(lines, "(player_type (id 5)"));
  ASSERT_TRUE(zero && five);
  EXPECT_EQ(0, zero->id);
  EXPECT_DOUBLE_EQ(0.006, zero->dashPowerRate);
  EXPECT_EQ(5, five->id);
  EXPECT_DOUBLE_EQ(48.7949, five->staminaIncMax);
  EXPECT_DOUBLE_EQ(0.379247, five->decay);
  EXPECT_DOUBLE_EQ(4.48118, five->inertiaMoment);
  EXPECT_DOUBLE_EQ(0.639895, five->kickableMargin);
  EXPECT_DOUBLE_EQ(1.19206, five->catchableAreaLStretch);
  std::optional<Substitution> sub = parseChangePlayerType(firstWith(lines, "(change_player_type"));
  ASSERT_TRUE(sub);
  EXPECT_EQ(2, sub->shirt);
  EXPECT_EQ(5, sub->type);
}

// Short texts: an init reply, referee words (a player's message is no referee word), an opponent's
// substitution with no type, and a server parameter read, or left at the fallback 9 when it is
// nan.
TEST(TeamMessages, ShortMessages) {
  std::optional<InitReply> init = parseInitReply(std::string("(init r 7 before_kick_off)") + '\0');
  ASSERT_TRUE(init);
  EXPECT_EQ('r', init->side);
  EXPECT_EQ(7, init->shirt);
  EXPECT_EQ("time_over", parseRefereeWord("(hear 6000 referee time_over)").value_or(""));
  EXPECT_EQ("goal_l_1", parseRefereeWord("(hear 812 referee goal_l_1)").value_or(""));
  EXPECT_FALSE(parseRefereeWord("(hear 812 self \"hello\")"));
  EXPECT_FALSE(parseChangePlayerType("(change_player_type 4)")) << "an opponent's: no type";
  EXPECT_DOUBLE_EQ(1.2,
                   paramValue("(server_param (catchable_area_l 1.2)(x 1))", "catchable_area_l", 9));
  EXPECT_DOUBLE_EQ(9, paramValue("(server_param (catchable_area_l nan))", "catchable_area_l", 9));
}

// Whatever arrives, a reader either refuses it or gives values in range: a shirt or a type
// from the network is an index into the team's tables.
TEST(TeamMessages, MalformedOrOutOfRangeTextsAreRefused) {
  // Each full state breaks one rule the reader keeps: a ball, a shirt and a type in range, side l
  // or r, enough numbers per player, whole shirts, a time, balanced brackets and a nesting limit.
  const char* const fullStates[] = {
      "(fullstate 3 (pmode play_on) ((p l 2 0) 1 2 3 4 5 6))",                  // no ball
      "(fullstate 3 ((b) 0 0 0 0) ((p l 12 0) 1 2 3 4 5 6))",                   // shirt 12
      "(fullstate 3 ((b) 0 0 0 0) ((p l 2 99) 1 2 3 4 5 6))",                   // type 99
      "(fullstate 3 ((b) 0 0 0 0) ((p x 2 0) 1 2 3 4 5 6))",                    // side x
      "(fullstate 3 ((b) 0 0 0 0) ((p l 2 0) 1 2 3))",                          // too few numbers
      "(fullstate 3 ((b) 0 0 0 0) ((p l 2.5 0) 1 2 3 4 5 6))",                  // half a shirt
      "(fullstate x ((b) 0 0 0 0))",                                            // no time
      "(fullstate 3 ((b) 0 0 0 0)",                                             // unbalanced
      "(fullstate 3 ((b) 0 0 0 0) ((((((((((((((((((((x)))))))))))))))))))))",  // too deep
  };
  for (const char* text : fullStates) EXPECT_FALSE(parseFullState(text)) << text;
  // Shirts 0 and 12 fall outside 1 to 11, z is no side, and an error reply is no init.
  const char* const others[] = {"(init l 0 before_kick_off)", "(init l 12 play_on)",
                                "(init z 1 play_on)", "(error no_more_team_or_player_or_goalie)"};
  for (const char* text : others) EXPECT_FALSE(parseInitReply(text)) << text;
  // Type id 64 is out of range and a type without an id is refused, as are a substitution to shirt
  // 0 and one to type -1.
  EXPECT_FALSE(parsePlayerType("(player_type (id 64)(player_speed_max 1))"));
  EXPECT_FALSE(parsePlayerType("(player_type (player_speed_max 1))")) << "no id";
  EXPECT_FALSE(parseChangePlayerType("(change_player_type 0 3)"));
  EXPECT_FALSE(parseChangePlayerType("(change_player_type 3 -1)"));
}

}  // namespace

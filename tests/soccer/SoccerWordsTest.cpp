/*
 * Checks the SoccerTypes tables that turn server words into referee messages, play modes, view
 * angles, view qualities, sides and ball statuses, and back into words. Most tests are tables of
 * cases run in one loop, with each failure tagged by its input. Round-trip tests walk a whole enum
 * range and expect each value's word to read back as that value. Unknown words should give their
 * enum's ILLEGAL value, and for referee messages and ball statuses also one exact line on standard
 * output.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "soccer/SoccerTypes.h"
#include "support/TranscriptLines.h"

namespace {

using ST = SoccerTypes;

// The word read is the longest one the text begins with, and the rest is ignored: "goal_l_2)"
// reads as a left goal, "goal_kick_l)" as a goal kick rather than a goal, and
// "time_up_without_a_team" is not cut short at "time_up".
TEST(RefereeWords, LongestWordThatBeginsTheText) {
  struct Case {
    const char* text;
    RefereeMessageT expected;
  };
  const Case cases[] = {
      {"goal_l_2)", REFC_GOAL_LEFT},
      {"goal_r_1", REFC_GOAL_RIGHT},
      {"goal_kick_l)", REFC_GOAL_KICK_LEFT},
      {"time_up_without_a_team", REFC_TIME_UP_WITHOUT_A_TEAM},
      {"time_up", REFC_TIME_UP},
      {"time_over", REFC_TIME_OVER},
      {"penalty_winner_r", REFC_PENALTY_WINNER_RIGHT},
      {"play_off", REFC_FROZEN},
      {"free_kick_fault_r", REFC_FREE_KICK_FAULT_RIGHT},
      {"free_kick_r)", REFC_FREE_KICK_RIGHT},
      {"indirect_free_kick_l", REFC_INDIRECT_FREE_KICK_LEFT},
      {"foul_l", REFC_FOUL_LEFT},
      {"goalie_catch_ball_r", REFC_GOALIE_CATCH_BALL_RIGHT},
      // The server's own penalty words, and the long forms some peers write.
      {"penalty_setup_l", REFC_PENALTY_SETUP_LEFT},
      {"penalty_taken_r)", REFC_PENALTY_TAKEN_RIGHT},
      {"penalty_score_l", REFC_PENALTY_SCORE_LEFT},
      {"penalty_setup_left", REFC_PENALTY_SETUP_LEFT},
      {"penalty_onfield_right", REFC_PENALTY_ONFIELD_RIGHT},
  };
  for (const auto& c : cases) EXPECT_EQ(ST::getRefereeMessageFromStr(c.text), c.expected) << c.text;
}

// A partial word such as "goa", the empty string, or text that shares only a beginning with a
// known word ("foul_charge_l" against "foul_l") gives REFC_ILLEGAL. The captured output must be
// exactly the prefixed line plus one newline.
TEST(RefereeWords, UnknownTextIsReportedOnStandardOutput) {
  const char* unknown[] = {"yellow_card_l", "foul_charge_l", "", "goa"};
  for (const char* text : unknown) {
    testing::internal::CaptureStdout();
    EXPECT_EQ(ST::getRefereeMessageFromStr(text), REFC_ILLEGAL) << text;
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              std::string("(SoccerTypes::getRefereeMessageFromStr) ?? ref msg ") + text + "\n");
  }
}

TEST(RefereeWords, EveryWordReadsBackAsItsMessage) {
  // Assumes the messages from REFC_BEFORE_KICK_OFF to REFC_PENALTY_DRAW are consecutive. Each must
  // have a word that reads back both bare and with the closing parenthesis the server writes after
  // it.
  for (int i = REFC_BEFORE_KICK_OFF; i <= REFC_PENALTY_DRAW; ++i) {
    RefereeMessageT rm = static_cast<RefereeMessageT>(i);
    const char* word = ST::getRefereeMessageStr(rm);
    ASSERT_NE(word, nullptr) << i;
    EXPECT_EQ(ST::getRefereeMessageFromStr(word), rm) << word;
    EXPECT_EQ(ST::getRefereeMessageFromStr((std::string(word) + ")").c_str()), rm) << word;
  }
  // Values outside that range, 0 included, have no word and lead to no play mode.
  for (int bad : {0, REFC_PENALTY_DRAW + 1, -1, 1000}) {
    EXPECT_EQ(ST::getRefereeMessageStr(static_cast<RefereeMessageT>(bad)), nullptr) << bad;
    EXPECT_EQ(ST::getPlayModeFromRefereeMessage(static_cast<RefereeMessageT>(bad)), PM_ILLEGAL);
  }
}

// A foul names the side that committed it and gives the other side the free kick. Half time, drop
// ball, a goalie catch and a missed penalty lead to no play mode.
TEST(RefereeWords, PlayModesTheMessagesLeadTo) {
  struct Case {
    RefereeMessageT rm;
    PlayModeT pm;
  };
  const Case cases[] = {
      {REFC_FOUL_LEFT, PM_FREE_KICK_RIGHT},
      {REFC_FOUL_RIGHT, PM_FREE_KICK_LEFT},
      {REFC_HALF_TIME, PM_ILLEGAL},
      {REFC_DROP_BALL, PM_ILLEGAL},
      {REFC_GOALIE_CATCH_BALL_LEFT, PM_ILLEGAL},
      {REFC_PENALTY_MISS_RIGHT, PM_ILLEGAL},
      {REFC_INDIRECT_FREE_KICK_RIGHT, PM_INDIRECT_FREE_KICK_RIGHT},
      {REFC_INDIRECT_FREE_KICK_LEFT, PM_INDIRECT_FREE_KICK_LEFT},
      {REFC_OFFSIDE_RIGHT, PM_OFFSIDE_RIGHT},
      {REFC_FROZEN, PM_FROZEN},
      {REFC_PENALTY_TAKEN_LEFT, PM_PENALTY_TAKEN_LEFT},
      {REFC_GOAL_RIGHT, PM_GOAL_RIGHT},
  };
  for (const auto& c : cases) EXPECT_EQ(ST::getPlayModeFromRefereeMessage(c.rm), c.pm) << c.rm;
}

TEST(PlayModeWords, EveryPlayModeReadsBackFromItsWord) {
  for (int i = PM_BEFORE_KICK_OFF; i < PM_ILLEGAL; ++i) {
    PlayModeT pm = static_cast<PlayModeT>(i);
    const char* word = ST::getPlayModeStr(pm);
    ASSERT_NE(word, nullptr) << i;
    EXPECT_EQ(ST::getPlayModeFromStr(word), pm) << word;
  }
  // "play_off" is also the word the referee table reads as REFC_FROZEN.
  EXPECT_STREQ(ST::getPlayModeStr(PM_FROZEN), "play_off");
  EXPECT_STREQ(ST::getPlayModeStr(PM_INDIRECT_FREE_KICK_RIGHT), "indirect_free_kick_r");
  for (int bad : {static_cast<int>(PM_ILLEGAL), -1, 32, 999})
    EXPECT_EQ(ST::getPlayModeStr(static_cast<PlayModeT>(bad)), nullptr) << bad;
}

// Every referee message of the recorded match, "(hear 240 referee free_kick_r)".
TEST(RefereeWords, RecordedServerMessages) {
  auto lines = transcriptLines("online-coach.txt", "(hear ");
  ASSERT_FALSE(lines.empty());
  const PlayModeT expected[] = {PM_FREE_KICK_RIGHT, PM_PLAY_ON, PM_GOAL_KICK_LEFT};
  ASSERT_EQ(lines.size(), std::size(expected));
  for (size_t i = 0; i < lines.size(); ++i) {
    const char* word = std::strstr(lines[i].c_str(), "referee ");
    ASSERT_NE(word, nullptr) << lines[i];
    word += std::strlen("referee ");
    EXPECT_EQ(ST::getPlayModeFromStr(word), expected[i]) << lines[i];
    // Only the closing parenthesis follows the play mode word, so the text after "referee " must
    // equal that word plus ")".
    EXPECT_EQ(std::string(ST::getPlayModeStr(expected[i])) + ")", word) << lines[i];
  }
}

TEST(OtherWords, ViewQualitySideAndBallStatus) {
  struct Case {
    const char* text;
    ViewAngleT va;
    ViewQualityT vq;
    SideT side;
  };
  // View angle goes by the second character, so "high" reads as wide and "low" as normal. Quality
  // and side go by the first, so "l" gives a low quality and the left side but, lacking a second
  // character, no view angle. Empty and null text give ILLEGAL in all three.
  const Case cases[] = {
      {"narrow", VA_NARROW, VQ_ILLEGAL, SIDE_ILLEGAL},
      {"normal", VA_NORMAL, VQ_ILLEGAL, SIDE_ILLEGAL},
      {"wide", VA_WIDE, VQ_ILLEGAL, SIDE_ILLEGAL},
      {"high", VA_WIDE, VQ_HIGH, SIDE_ILLEGAL},  // only the second character counts
      {"low", VA_NORMAL, VQ_LOW, SIDE_LEFT},
      {"l", VA_ILLEGAL, VQ_LOW, SIDE_LEFT},
      {"r", VA_ILLEGAL, VQ_ILLEGAL, SIDE_RIGHT},
      {"", VA_ILLEGAL, VQ_ILLEGAL, SIDE_ILLEGAL},
      {nullptr, VA_ILLEGAL, VQ_ILLEGAL, SIDE_ILLEGAL},
  };
  for (const auto& c : cases) {
    const char* name = c.text ? c.text : "(null)";
    EXPECT_EQ(ST::getViewAngleFromStr(c.text), c.va) << name;
    EXPECT_EQ(ST::getViewQualityFromStr(c.text), c.vq) << name;
    EXPECT_EQ(ST::getSideFromStr(c.text), c.side) << name;
  }
  EXPECT_STREQ(ST::getViewAngleStr(VA_WIDE), "wide");
  EXPECT_STREQ(ST::getViewQualityStr(VQ_LOW), "low");
  EXPECT_STREQ(ST::getSideStr(SIDE_RIGHT), "r");
  EXPECT_EQ(ST::getViewAngleStr(VA_ILLEGAL), nullptr);
  EXPECT_EQ(ST::getViewQualityStr(VQ_ILLEGAL), nullptr);
  EXPECT_EQ(ST::getSideStr(SIDE_ILLEGAL), nullptr);

  struct BallCase {
    const char* text;
    BallStatusT bs;
  };
  // Short and long goal words are both accepted, and the bare "g" is expected to read as
  // BS_GOAL_RIGHT.
  const BallCase balls[] = {{"in_field", BS_IN_FIELD}, {"out_of_field", BS_OUT_OF_FIELD},
                            {"goal_l", BS_GOAL_LEFT},  {"goal_left", BS_GOAL_LEFT},
                            {"goal_r", BS_GOAL_RIGHT}, {"goal_right", BS_GOAL_RIGHT},
                            {"g", BS_GOAL_RIGHT}};
  for (const auto& c : balls) EXPECT_EQ(ST::getBallStatusFromStr(c.text), c.bs) << c.text;
  for (int bs = BS_IN_FIELD; bs <= BS_OUT_OF_FIELD; ++bs)
    EXPECT_EQ(ST::getBallStatusFromStr(ST::getBallStatusStr(static_cast<BallStatusT>(bs))), bs);
  EXPECT_EQ(ST::getBallStatusStr(BS_ILLEGAL), nullptr);

  testing::internal::CaptureStdout();
  EXPECT_EQ(ST::getBallStatusFromStr("xyz"), BS_ILLEGAL);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "(SoccerTypes::getBallStatusFromStr) illegal status xyz\n");
}

}  // namespace

/*
 * Tests the reader of the text form of the game log. readGameLogVersion accepts only the headers
 * ULG5 and ULG6 and says why it refuses any other. readGameLogLine parses one parenthesised record
 * per call into GameLogLine: shows with the ball and each player's side, number, state and motion,
 * play modes, team names and scores, server parameters, messages, other records and blank lines. A
 * parameterised suite pins the message for each malformed line. A randomised test requires every
 * decimal shape in a show to read bit for bit as std::from_chars reads it.
 */
#include <gtest/gtest.h>

#include <charconv>
#include <cstring>
#include <string>

#include "gamelog/GameLogReader.h"

namespace {

// Lines as the version-19 server writes them (the fixture's first show, cut to two players).
const char kShow[] =
    "(show 1 ((b) 1.5143 -0.942 1.4234 -0.8855) ((l 1) 0 0x9 -49 0 0 0 0 0 (v h 90) (fp 0 0) "
    "(s 8000 1 1 130600) (c 0 0 0 0 1 0 0 0 0 0 0 0)) ((r 10) 9 0x3 0.6 -0.25 0.1 0 -156.694 "
    "12.5 (v h 90) (fp 0 0) (s 8000 0.99 1 130600) (c 0 0 0 0 1 0 0 0 0 0 0 0)))";

TEST(GameLogVersion, ReadsVersionsFiveAndSixAndRefusesOthersSayingWhy) {
  std::string strError;
  EXPECT_EQ(readGameLogVersion("ULG6", &strError), 6);
  // A trailing carriage return after the header is ignored.
  EXPECT_EQ(readGameLogVersion("ULG5\r", &strError), 5);
  EXPECT_EQ(readGameLogVersion("ULG4", &strError), 0);
  EXPECT_EQ(strError, "game log version 4 is not read (versions 5 and 6 are)");
  EXPECT_EQ(readGameLogVersion("ULG3", &strError), 0);
  // The header's length and prefix are right here, but its last byte is not a digit character, so
  // it is refused as well.
  EXPECT_EQ(readGameLogVersion(std::string("ULG\x03", 4), &strError), 0);
  EXPECT_EQ(readGameLogVersion("(show 1 ((b) 0 0 0 0))", &strError), 0);
  // strError is overwritten by each refusal, so this checks the message of the last call only.
  EXPECT_EQ(strError, "not a text game log: the first line is not \"ULG5\" or \"ULG6\"");
}

TEST(GameLogLines, AShowGivesTheBallAndEveryPlayerWithSideNumberStateAndMotion) {
  GameLogLine line;
  std::string strError;
  // Each version-19 player is read as (side unum), type, state in hex, then x y vx vy body neck.
  // The (v), (fp), (s) and (c) parts after them are passed over.
  ASSERT_TRUE(readGameLogLine(kShow, line, &strError)) << strError;
  EXPECT_EQ(line.kind, GameLogLineKind::Show);
  EXPECT_EQ(line.iCycle, 1);
  EXPECT_DOUBLE_EQ(line.show.ballPos.getX(), 1.5143);
  EXPECT_DOUBLE_EQ(line.show.ballVel.getY(), -0.8855);
  ASSERT_EQ(line.show.iPlayers, 2);
  const GameLogPlayer& right = line.show.players[1];
  EXPECT_EQ(right.side, 'r');
  EXPECT_EQ(right.iUnum, 10);
  EXPECT_EQ(right.iState, 3);
  EXPECT_DOUBLE_EQ(right.pos.getX(), 0.6);
  EXPECT_DOUBLE_EQ(right.vel.getX(), 0.1);
  EXPECT_DOUBLE_EQ(right.dBody, -156.694);
  EXPECT_DOUBLE_EQ(right.dNeck, 12.5);
  EXPECT_EQ(line.show.players[0].iState, 9);
}

// A version-5 player has no (fp) part, and its count list is one value shorter; the numbers read
// before them are unaffected.
TEST(GameLogLines, AVersionFivePlayerWithoutFocusPointReadsTheSame) {
  GameLogLine line;
  std::string strError;
  ASSERT_TRUE(
      readGameLogLine("(show 7 ((b) 0 0 0 0) ((l 2) 3 0x1 -36 -20 0 0 0 0 (v h 90) "
                      "(s 8000 1 1 130600) (c 0 0 0 0 1 0 0 0 0 0 0)))",
                      line, &strError))
      << strError;
  ASSERT_EQ(line.show.iPlayers, 1);
  EXPECT_DOUBLE_EQ(line.show.players[0].pos.getY(), -20);
}

TEST(GameLogLines, PlayModeTeamAndServerParametersAreRead) {
  GameLogLine line;
  std::string strError;
  ASSERT_TRUE(readGameLogLine("(playmode 371 back_pass_l)", line, &strError));
  EXPECT_EQ(line.kind, GameLogLineKind::PlayMode);
  EXPECT_EQ(line.iCycle, 371);
  EXPECT_EQ(line.strPlayMode, "back_pass_l");

  ASSERT_TRUE(readGameLogLine("(team 3268 Vorlaxa Other 1 0)", line, &strError));
  EXPECT_EQ(line.kind, GameLogLineKind::Team);
  EXPECT_EQ(line.strTeamLeft, "Vorlaxa");
  EXPECT_EQ(line.strTeamRight, "Other");
  EXPECT_EQ(line.iScoreLeft, 1);
  EXPECT_EQ(line.iScoreRight, 0);
  // Numbers after the two scores are accepted and leave the scores as they were: the right score
  // is still 2.
  ASSERT_TRUE(readGameLogLine("(team 6000 A B 2 2 4 3)", line, &strError)) << strError;
  EXPECT_EQ(line.iScoreRight, 2);

  // The '(' inside the quoted file name must not count towards the nesting of the record.
  ASSERT_TRUE(
      readGameLogLine("(server_param (audio_cut_dist 50)(ball_size 0.1)(coach_msg_file "
                      "\"a (b\")(fullstate_l 1)(fullstate_r 0)(player_size 0.4))",
                      line, &strError))
      << strError;
  EXPECT_EQ(line.kind, GameLogLineKind::ServerParam);
  EXPECT_DOUBLE_EQ(line.params.dBallSize, 0.1);
  EXPECT_DOUBLE_EQ(line.params.dPlayerSize, 0.4);
  EXPECT_TRUE(line.params.bFullStateLeft);
  EXPECT_FALSE(line.params.bFullStateRight);

  // The parentheses inside the quoted message must not close the record early.
  ASSERT_TRUE(readGameLogLine("(msg 6000 1 \"(result 2026 A_1-vs-B_2)\")", line, &strError));
  EXPECT_EQ(line.kind, GameLogLineKind::Message);
  ASSERT_TRUE(readGameLogLine("(draw 5 (circle 1 2 3))", line, &strError));
  EXPECT_EQ(line.kind, GameLogLineKind::Other);
  ASSERT_TRUE(readGameLogLine("  ", line, &strError));
  EXPECT_EQ(line.kind, GameLogLineKind::Blank);
}

struct MalformedCase {
  const char* strLine;
  const char* strError;
};

class GameLogMalformed : public ::testing::TestWithParam<MalformedCase> {};

TEST_P(GameLogMalformed, IsRefusedSayingWhatWasExpected) {
  GameLogLine line;
  std::string strError;
  EXPECT_FALSE(readGameLogLine(GetParam().strLine, line, &strError));
  EXPECT_EQ(strError, GetParam().strError);
}

// 2147483647 minus -1 would overflow an int, hence the score range. The cycles 99999999999 and
// 4294967296 do not fit in 32 bits; they are still refused with their digits echoed exactly as
// written, which shows the range check happens before any narrowing.
INSTANTIATE_TEST_SUITE_P(
    Lines, GameLogMalformed,
    ::testing::Values(
        MalformedCase{"show 1", "expected a record beginning with '('"},
        MalformedCase{"(show x ((b) 0 0 0 0))", "expected the cycle after \"(show\""},
        MalformedCase{"(show 1 ((b) 0 0 0))", "expected the ball as \"((b) X Y VX VY)\""},
        MalformedCase{"(show 1 ((b) 0 0 0 0) ((l 12) 0 0x1 0 0 0 0 0 0))",
                      "expected a player \"((l N)\" or \"((r N)\" with N from 1 to 11"},
        MalformedCase{"(show 1 ((b) 0 0 0 0) ((l 0) 0 0x1 0 0 0 0 0 0))",
                      "expected a player \"((l N)\" or \"((r N)\" with N from 1 to 11"},
        MalformedCase{"(show 1 ((b) 0 0 0 0) ((l 1) 0 0x1 0 0 nan 0 0 0))",
                      "expected a player's X Y VX VY BODY NECK"},
        MalformedCase{"(show 1 ((x) 0 0 0 0))", "expected an object named b, l or r"},
        MalformedCase{"(show 1 ((l 1) 0 0x1 0 0 0 0 0 0))", "a show without the ball"},
        // A line cut where a killed server stopped writing.
        MalformedCase{"(show 1 ((b) 0 0 0 0) ((l 1) 0 0x1 -49 0 0 0 0 0 (v h 9",
                      "an object of the show is not closed"},
        MalformedCase{"(show 1 ((b) 0 0 0 0)", "the show is not closed"},
        MalformedCase{"(playmode 5)", "expected \"(playmode T MODE)\""},
        MalformedCase{"(team 5 A B 1)", "expected \"(team T LEFT RIGHT SCORE_L SCORE_R)\""},
        // Scores whose difference would be no number.
        MalformedCase{"(team 5 A B 2147483647 -1)", "expected a score from 0 to 1000000"},
        MalformedCase{"(team 5 A B 0 1000001)", "expected a score from 0 to 1000000"},
        MalformedCase{"(playmode 5 play_on) x", "text after the end of the record"},
        MalformedCase{"(msg 5 1 \"open", "the record is not closed"},
        // Cycles no match holds, which the counting of the cycles between shows must not meet.
        MalformedCase{"(show 2147483647 ((b) 0 0 0 0))",
                      "the cycle 2147483647 is outside a match (0 to 1000000000)"},
        MalformedCase{"(show 1000000001 ((b) 0 0 0 0))",
                      "the cycle 1000000001 is outside a match (0 to 1000000000)"},
        MalformedCase{"(playmode -1 play_on)", "the cycle -1 is outside a match (0 to 1000000000)"},
        MalformedCase{"(team 99999999999 A B 0 0)",
                      "the cycle 99999999999 is outside a match (0 to 1000000000)"},
        MalformedCase{"(msg 4294967296 1 \"x\")",
                      "the cycle 4294967296 is outside a match (0 to 1000000000)"}));

}  // namespace

namespace {

// Every shape of decimal a show may hold (lengths 1 to 17, the point anywhere or nowhere, a
// sign or none, the line ending right after the number or later) reads as from_chars reads it,
// bit for bit.
TEST(GameLogLines, ShowNumbersOfEveryShapeReadAsFromCharsReadsThem) {
  GameLogLine line;
  std::string strError;
  // A fixed-seed linear congruential generator, so that every run tests the same 20000 numbers.
  unsigned seed = 12345;
  auto next = [&] { return seed = seed * 1103515245u + 12345u; };
  for (int i = 0; i < 20000; ++i) {
    // The upper bits of the generator are used, since its low bits repeat with a short period.
    const int iLength = 1 + static_cast<int>(next() >> 8) % 17;
    std::string strDigits;
    for (int k = 0; k < iLength; ++k) strDigits += static_cast<char>('0' + (next() >> 12) % 10);
    // Values 1 to iLength insert the point, iLength itself giving a trailing point: length 3 with
    // iPoint 3 gives "123.". Zero and iLength + 1 leave the number without a point.
    const int iPoint = static_cast<int>(next() >> 8) % (iLength + 2);  // past the end: none
    if (iPoint <= iLength && iPoint > 0) strDigits.insert(static_cast<std::size_t>(iPoint), ".");
    if (next() & 0x100) strDigits = "-" + strDigits;
    // bLast puts the number just before the closing parentheses of the line; otherwise a player
    // follows it.
    const bool bLast = next() & 0x200;
    // The random digits stand as the ball's VY, the fourth of its numbers.
    const std::string strShow = "(show 1 ((b) 1 2 3 " + strDigits +
                                (bLast ? ")" : ") ((l 1) 0 0x1 0 0 0 0 0 0 (v h 90))") + ")";
    ASSERT_TRUE(readGameLogLine(strShow, line, &strError)) << strShow << ": " << strError;
    double dExpected = 0;
    // from_chars on the same digits is the reference, the minus sign included.
    std::from_chars(strDigits.data(), strDigits.data() + strDigits.size(), dExpected);
    const double dRead = line.show.ballVel.getY();
    // memcmp compares the bits, so "-0" must give -0.0, which == would not tell apart from 0.0.
    EXPECT_EQ(std::memcmp(&dRead, &dExpected, sizeof dRead), 0)
        << strDigits << ": " << dRead << " against " << dExpected;
  }
}

}  // namespace

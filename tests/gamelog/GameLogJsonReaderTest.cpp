/*
 * Tests the reader of the JSON form of the game log, one record per line. Each line goes through
 * readGameLogJsonLine into the same GameLogLine the text reader fills: shows, play modes, teams,
 * server parameters, other record kinds and the bare '[' and ']' lines around the records. A
 * parameterised suite pins the exact message each malformed line is refused with. The last test
 * walks the whole version-17 fixture with GameLogFile, reading every line both with this reader
 * and with nlohmannlog::readRecord, and requires the two results to agree field by field.
 */
#include <gtest/gtest.h>

#include <string>

#include "gamelog/GameLogFile.h"
#include "gamelog/GameLogJsonReader.h"
#include "gamelog/NlohmannGameLogRecord.h"

namespace {

// TEST_FIXTURE_DIR comes from the build; the fixture is the compressed log of a whole match
// written in the JSON form.
const std::string kFixture = std::string(TEST_FIXTURE_DIR) + "/gamelog/v17-json/match-v17.rcg.gz";

// A show as the version-17 server writes it (the fixture's first show, cut to two players).
const char kShow[] =
    R"({"type":"show","time":1,"ball":{"x":1.0425,"y":-0.6963,"vx":0.98,"vy":-0.6545},)"
    R"("players":[{"side":"l","unum":1,"type":0,"state":9,"x":-49,"y":0,"vx":0,"vy":0,)"
    R"("body":0,"neck":0,"vq":"h","vw":90,"stamina":8000,"effort":1,"recovery":1,)"
    R"("capacity":130600,"count":{"kick":0,"dash":0,"move":1}},)"
    R"({"side":"r","unum":10,"type":9,"state":3,"x":0.6,"y":-0.25,"vx":0.1,"vy":0,)"
    R"("body":-156.694,"neck":12.5,"vq":"h","vw":90,"stamina":8000,"count":{"kick":1}}]},)";

// The sample keeps members the reader skips (type, vq, stamina, count and others) and ends with
// the ',' that separates array elements. The second player lacks effort, recovery and capacity,
// and the line must still be read.
TEST(GameLogJsonLines, AShowGivesTheBallAndEveryPlayerAsTheTextFormDoes) {
  GameLogLine line;
  std::string strError;
  // ASSERT rather than EXPECT, so that the checks below never read a line the reader refused; the
  // reader's own message is streamed into the failure.
  ASSERT_TRUE(readGameLogJsonLine(kShow, line, &strError)) << strError;
  EXPECT_EQ(line.kind, GameLogLineKind::Show);
  EXPECT_EQ(line.iCycle, 1);
  // The cycle is expected twice: once on the line for every kind, and once inside the show itself.
  EXPECT_EQ(line.show.iCycle, 1);
  EXPECT_DOUBLE_EQ(line.show.ballPos.getX(), 1.0425);
  EXPECT_DOUBLE_EQ(line.show.ballVel.getY(), -0.6545);
  ASSERT_EQ(line.show.iPlayers, 2);
  // In JSON the state is a plain integer; the text form writes the same value as 0x9.
  EXPECT_EQ(line.show.players[0].iState, 9);
  const GameLogPlayer& right = line.show.players[1];
  EXPECT_EQ(right.side, 'r');
  EXPECT_EQ(right.iUnum, 10);
  EXPECT_EQ(right.iState, 3);
  EXPECT_DOUBLE_EQ(right.pos.getX(), 0.6);
  EXPECT_DOUBLE_EQ(right.vel.getX(), 0.1);
  EXPECT_DOUBLE_EQ(right.dBody, -156.694);
  EXPECT_DOUBLE_EQ(right.dNeck, 12.5);

  // The members in another order, the type last, blanks between the tokens, an exponent.
  ASSERT_TRUE(readGameLogJsonLine(
      R"( { "players" : [ ] , "ball" : { "vy":0,"vx":0,"y":2.5e1,"x":-1E-1 }, "time" : 7 ,)"
      R"( "type" : "show" } )",
      line, &strError))
      << strError;
  // The line object is reused from the first read. An empty players array must bring iPlayers back
  // from 2 to 0, and the type can only be known once the whole object has been read, because it
  // comes last.
  EXPECT_EQ(line.show.iCycle, 7);
  EXPECT_EQ(line.show.iPlayers, 0);
  // -1E-1 (capital E, negative exponent) gives -0.1, and 2.5e1 gives 25.
  EXPECT_DOUBLE_EQ(line.show.ballPos.getX(), -0.1);
  EXPECT_DOUBLE_EQ(line.show.ballPos.getY(), 25);
}

TEST(GameLogJsonLines, PlayModeTeamParametersAndTheArrayAreRead) {
  GameLogLine line;
  std::string strError;
  // stime is ignored, and the trailing ',' is accepted after a play mode too.
  ASSERT_TRUE(readGameLogJsonLine(R"({"type":"playmode","time":5715,"stime":1,)"
                                  R"("mode":"back_pass_l"},)",
                                  line, &strError));
  EXPECT_EQ(line.kind, GameLogLineKind::PlayMode);
  EXPECT_EQ(line.iCycle, 5715);
  EXPECT_EQ(line.strPlayMode, "back_pass_l");

  ASSERT_TRUE(readGameLogJsonLine(R"({"type":"team","time":3205,"teams":[{"side":"l","name":)"
                                  R"("Vorlaxa","score":0},{"side":"r","name":"Oth\"er\u00e9",)"
                                  R"("score":1}]})",
                                  line, &strError))
      << strError;
  EXPECT_EQ(line.kind, GameLogLineKind::Team);
  EXPECT_EQ(line.strTeamLeft, "Vorlaxa");
  EXPECT_EQ(line.strTeamRight, "Oth\"er\xc3\xa9");
  EXPECT_EQ(line.iScoreLeft, 0);
  EXPECT_EQ(line.iScoreRight, 1);
  // A side the server has no team for yet.
  ASSERT_TRUE(readGameLogJsonLine(R"({"type":"team","time":0,"teams":[{"side":"l","name":null,)"
                                  R"("score":0},{"side":"r","score":0}]})",
                                  line, &strError))
      << strError;
  EXPECT_EQ(line.strTeamLeft, "");
  EXPECT_EQ(line.strTeamRight, "");
  // A member given twice: the last counts, as nlohmann-json takes it.
  ASSERT_TRUE(readGameLogJsonLine(R"({"type":"team","time":0,"teams":[{"side":"l","name":"A",)"
                                  R"("name":null,"score":0},{"side":"r","name":null,"name":"B",)"
                                  R"("score":3,"score":1}]})",
                                  line, &strError))
      << strError;
  // For the left team, "A" and then null gives empty. For the right team, null and then "B" gives
  // "B", and score 3 and then 1 gives 1.
  EXPECT_EQ(line.strTeamLeft, "");
  EXPECT_EQ(line.strTeamRight, "B");
  EXPECT_EQ(line.iScoreRight, 1);

  // Unknown members have to be skipped whole. That includes a string holding '}' and '[' and an
  // object nested inside an array, and a mistake there would put ball_size, player_size or the
  // fullstate flags out of step.
  ASSERT_TRUE(readGameLogJsonLine(
      R"({"type":"server_param","params":{"audio_cut_dist":50,"ball_size":0.1,)"
      R"("coach_msg_file":"a } [b","fullstate_l":true,"fullstate_r":false,"half_time":60,)"
      R"("player_size":0.4,"nested":{"a":[1,{"b":[]}]},"simulator_step":50}},)",
      line, &strError))
      << strError;
  EXPECT_EQ(line.kind, GameLogLineKind::ServerParam);
  EXPECT_DOUBLE_EQ(line.params.dBallSize, 0.1);
  EXPECT_DOUBLE_EQ(line.params.dPlayerSize, 0.4);
  EXPECT_TRUE(line.params.bFullStateLeft);
  EXPECT_FALSE(line.params.bFullStateRight);
  // 2400 agrees with two halves of half_time 60 s at simulator_step 50 ms: 60 × 1000 / 50 = 1200
  // cycles each.
  EXPECT_EQ(line.params.matchEndCycle(), 2400);

  // Lines for which only the kind is checked. The header and the player type have no fields in
  // GameLogLine, and " ]\r" shows that a leading blank and a trailing carriage return are
  // tolerated around a bracket.
  const struct {
    const char* strLine;
    GameLogLineKind kind;
  } kinds[] = {
      {R"j({"type":"msg","time":6000,"stime":2,"board":1,"message":"(result x)"})j",
       GameLogLineKind::Message},
      {R"({"type":"header","version":"17.0.1","timestamp":"2026-12-17T14:40:20+0000"},)",
       GameLogLineKind::Other},
      {R"({"type":"player_type","id":0,"params":{"player_speed_max":1.05}},)",
       GameLogLineKind::PlayerType},
      {"[", GameLogLineKind::ArrayOpen},
      {" ]\r", GameLogLineKind::ArrayClose},
      {"  ", GameLogLineKind::Blank},
  };
  for (const auto& c : kinds) {
    // The failing line is printed with the error, so that a failure names its case in the table.
    ASSERT_TRUE(readGameLogJsonLine(c.strLine, line, &strError)) << c.strLine << ": " << strError;
    EXPECT_EQ(line.kind, c.kind) << c.strLine;
  }
  // The form is told by the first character that is not a blank: '[' means JSON, '(' means the
  // text form.
  EXPECT_TRUE(isGameLogJsonStart(" ["));
  EXPECT_FALSE(isGameLogJsonStart("(server_param (a 1))"));
}

// A line together with the exact text its refusal must leave in strError.
struct MalformedCase {
  const char* strLine;
  const char* strError;
};

class GameLogJsonMalformed : public ::testing::TestWithParam<MalformedCase> {};

// Only the false result and the message are checked; what the line holds after a refusal is not.
TEST_P(GameLogJsonMalformed, IsRefusedSayingWhatWasExpected) {
  GameLogLine line;
  std::string strError;
  EXPECT_FALSE(readGameLogJsonLine(GetParam().strLine, line, &strError));
  EXPECT_EQ(strError, GetParam().strError);
}

// The cycle is range-checked after it has been read as a whole number, so 1.5 fails earlier as "a
// whole number". "01" stops the number after its leading 0, which leaves the parser waiting for
// ',' or '}'. 1e999 overflows to an infinity and is refused as not finite, while NaN is not a JSON
// number at all. The two cut shows stand for a log whose writer stopped mid-line. A second ',' is
// text after the record, and a record sharing its line with '[' is refused.
INSTANTIATE_TEST_SUITE_P(
    Lines, GameLogJsonMalformed,
    ::testing::Values(
        MalformedCase{"(show 1 ((b) 0 0 0 0))", "expected a record beginning with '{'"},
        MalformedCase{R"({"time":1})", "a record without \"type\""},
        MalformedCase{R"({"type":"show","ball":{"x":0,"y":0,"vx":0,"vy":0}})",
                      "a show without \"time\""},
        MalformedCase{R"({"type":"show","time":1,"players":[]})", "a show without the ball"},
        MalformedCase{R"({"type":"show","time":1,"ball":{"x":0,"y":0,"vx":0}})",
                      "expected the ball as {\"x\",\"y\",\"vx\",\"vy\"}"},
        MalformedCase{R"({"type":"show","time":2147483647,"ball":{}})",
                      "the cycle 2147483647 is outside a match (0 to 1000000000)"},
        MalformedCase{R"({"type":"show","time":-1,"ball":{}})",
                      "the cycle -1 is outside a match (0 to 1000000000)"},
        MalformedCase{R"({"type":"show","time":1.5,"ball":{}})", "expected a whole number"},
        MalformedCase{R"({"type":"show","time":1,"ball":{"x":01,"y":0,"vx":0,"vy":0}})",
                      "expected ',' or '}' in an object"},
        MalformedCase{R"({"type":"show","time":1,"ball":{"x":1e999,"y":0,"vx":0,"vy":0}})",
                      "expected a finite number"},
        MalformedCase{R"({"type":"show","time":1,"ball":{"x":NaN,"y":0,"vx":0,"vy":0}})",
                      "expected a number"},
        MalformedCase{R"({"type":"show","time":1,"ball":{"x":0,"y":0,"vx":0,"vy":0},)"
                      R"("players":[{"side":"l","unum":12,"state":1}]})",
                      "expected a player's unum from 1 to 11"},
        MalformedCase{R"({"type":"show","time":1,"ball":{"x":0,"y":0,"vx":0,"vy":0},)"
                      R"("players":[{"side":"x","unum":1}]})",
                      "expected a player's side \"l\" or \"r\""},
        MalformedCase{R"({"type":"show","time":1,"ball":{"x":0,"y":0,"vx":0,"vy":0},)"
                      R"("players":[{"side":"l","unum":1,"state":1,"x":0,"y":0}]})",
                      "expected a player with side, unum, state, x, y, vx, vy, body and neck"},
        MalformedCase{R"({"type":"playmode","time":5})",
                      "expected a playmode with \"time\" and \"mode\""},
        MalformedCase{R"({"type":"team","time":5,"teams":[{"side":"l","name":"A"}]})",
                      "expected a team with side and score"},
        MalformedCase{R"({"type":"team","time":5,"teams":[{"side":"l","name":"A\tB","score":0}]})",
                      "a team name with a blank or a control character"},
        MalformedCase{R"({"type":"team","time":5,"teams":[{"side":"r","name":"A\nB","score":0}]})",
                      "a team name with a blank or a control character"},
        MalformedCase{R"({"type":"team","time":5,"teams":[{"side":"r","name":"A B","score":0}]})",
                      "a team name with a blank or a control character"},
        MalformedCase{R"({"type":"msg","time":5,"message":"open)", "a string is not closed"},
        MalformedCase{R"({"type":"msg","time":5,"message":"\q"})", "an unknown escape in a string"},
        MalformedCase{R"({"type":"msg","time":5,"message":"\ud800"})", "a lone surrogate"},
        MalformedCase{R"({"type":"msg","time":5,"x":[1,{"a":2]}})",
                      "a bracket that does not match"},
        MalformedCase{
            R"({"type":"msg","time":5,"x":[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[)"
            R"([[[[[[[[[[[[[[[[[[[[[[[[]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]})",
            "values nested too deeply"},
        // A line cut where a killed server stopped writing.
        MalformedCase{
            R"({"type":"show","time":1,"ball":{"x":0,"y":0,"vx":0,"vy":0},"players":[{"s)",
            "a string is not closed"},
        MalformedCase{R"({"type":"show","time":1,"ball":{"x":0,"y":0,"vx":0,"vy":0})",
                      "expected ',' or '}' in an object"},
        MalformedCase{R"({"type":"msg","time":5},,)", "text after the end of the record"},
        MalformedCase{"[ {\"type\":\"msg\",\"time\":5}",
                      "expected one record a line, and '[' or ']' alone"}));

// Every line of the real server's log read by this reader and by nlohmann-json: the same
// records, field for field.
TEST(GameLogJsonLines, EveryRecordOfTheRealServersLogReadsAsNlohmannJsonReadsIt) {
  GameLogFile file;
  std::string strError;
  ASSERT_TRUE(file.open(kFixture, &strError)) << strError;
  std::string_view text;
  ASSERT_TRUE(file.nextLine(text));
  // The first line of the fixture is the version header; every line after it is a JSON record or a
  // bracket.
  ASSERT_EQ(text, "ULG6");
  GameLogLine ours, theirs;
  int iShows = 0, iPlayers = 0;
  while (file.nextLine(text)) {
    // The physical line number from GameLogFile, put in front of every failure message.
    const std::string strWhere = "line " + std::to_string(file.lineNumber());
    ASSERT_TRUE(readGameLogJsonLine(text, ours, &strError)) << strWhere << ": " << strError;
    // nlohmannlog::readRecord is the reference reader, and it fills a second GameLogLine for
    // comparison.
    ASSERT_TRUE(nlohmannlog::readRecord(text, theirs)) << strWhere;
    ASSERT_EQ(ours.kind, theirs.kind) << strWhere;
    switch (ours.kind) {
      case GameLogLineKind::Show: {
        ++iShows;
        const GameLogShow &a = ours.show, &b = theirs.show;
        ASSERT_EQ(a.iCycle, b.iCycle) << strWhere;
        // Exact equality rather than EXPECT_DOUBLE_EQ: both readers must produce the same double
        // from the same digits.
        ASSERT_EQ(a.ballPos.getX(), b.ballPos.getX()) << strWhere;
        ASSERT_EQ(a.ballPos.getY(), b.ballPos.getY()) << strWhere;
        ASSERT_EQ(a.ballVel.getX(), b.ballVel.getX()) << strWhere;
        ASSERT_EQ(a.ballVel.getY(), b.ballVel.getY()) << strWhere;
        ASSERT_EQ(a.iPlayers, b.iPlayers) << strWhere;
        for (int i = 0; i < a.iPlayers; ++i, ++iPlayers) {
          const GameLogPlayer &p = a.players[i], &q = b.players[i];
          // All the fields of a player are tested in one assertion, so that a mismatch is reported
          // once, with the index of the player.
          ASSERT_TRUE(p.side == q.side && p.iUnum == q.iUnum && p.iState == q.iState &&
                      p.pos.getX() == q.pos.getX() && p.pos.getY() == q.pos.getY() &&
                      p.vel.getX() == q.vel.getX() && p.vel.getY() == q.vel.getY() &&
                      p.dBody == q.dBody && p.dNeck == q.dNeck)
              << strWhere << ", player " << i;
        }
        break;
      }
      case GameLogLineKind::PlayMode:
        ASSERT_EQ(ours.iCycle, theirs.iCycle) << strWhere;
        ASSERT_EQ(ours.strPlayMode, theirs.strPlayMode) << strWhere;
        break;
      case GameLogLineKind::Team:
        ASSERT_EQ(ours.iCycle, theirs.iCycle) << strWhere;
        // Both names are joined around "/" so that a single assertion covers the pair.
        ASSERT_EQ(ours.strTeamLeft + "/" + ours.strTeamRight,
                  theirs.strTeamLeft + "/" + theirs.strTeamRight)
            << strWhere;
        // Both scores are packed into one number, e.g. 2 and 1 give 201; pairs stay apart as long
        // as the right score is below 100.
        ASSERT_EQ(ours.iScoreLeft * 100 + ours.iScoreRight,
                  theirs.iScoreLeft * 100 + theirs.iScoreRight)
            << strWhere;
        break;
      case GameLogLineKind::ServerParam:
        EXPECT_EQ(ours.params.dPlayerSize, theirs.params.dPlayerSize);
        EXPECT_EQ(ours.params.dBallSize, theirs.params.dBallSize);
        // This fixture has fullstate on for both sides, so the flag must be true in both readers'
        // results.
        EXPECT_TRUE(ours.params.bFullStateLeft && theirs.params.bFullStateLeft);
        EXPECT_TRUE(ours.params.bFullStateRight && theirs.params.bFullStateRight);
        // The full match is 6000 cycles, against 2400 for the shortened parameters of the earlier
        // test.
        EXPECT_EQ(ours.params.matchEndCycle(), 6000);
        EXPECT_EQ(theirs.params.matchEndCycle(), 6000);
        break;
      default:
        break;
    }
  }
  EXPECT_EQ(iShows, 6129);
  // Every show in this fixture holds all 22 players.
  EXPECT_EQ(iPlayers, 6129 * 22);
  // An empty cut reason means the file ended cleanly, not inside a record or the compressed
  // stream.
  EXPECT_EQ(file.cutReason(), "");
}

}  // namespace

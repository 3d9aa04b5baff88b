/*
 * Tests the conversion between object enumerators and the server's parenthesised object names in
 * both directions. getObjectStr writes a name into a caller buffer of MaxObjectStr bytes and
 * returns it; getObjectFromStr reads a name at a position pointer that it advances, sets a goalie
 * flag and decides teammate or opponent by comparing the quoted or bare team name with the own
 * team name. The read cases pin where the pointer stops: on the closing parenthesis of the name,
 * or at the end of a cut-off text. Round trips and recorded see_global lines from transcript files
 * then exercise both directions together.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "soccer/SoccerTypes.h"
#include "support/TranscriptLines.h"

namespace {

using ST = SoccerTypes;

// The returned pointer is copied into a std::string before the stack buffer goes out of scope.
std::string objectStr(ObjectT o, const char* team) {
  char buf[ST::MaxObjectStr];
  return ST::getObjectStr(buf, o, team);
}

TEST(ObjectNames, WrittenAsTheServerNamesThem) {
  struct Case {
    ObjectT o;
    const char* team;
    const char* expected;
  };
  // With a null or empty team name an opponent falls back to the side letter "r" and a teammate to
  // "l"; an unknown teammate keeps the team name, an unknown player ignores it, and illegal values
  // print "illegal: " with their number, 89 for OBJECT_ILLEGAL.
  const Case cases[] = {
      {OBJECT_BALL, nullptr, "(b)"},
      {OBJECT_GOAL_L, "Vorlaxa", "(g l)"},
      {OBJECT_GOAL_R, nullptr, "(g r)"},
      {OBJECT_GOAL_UNKNOWN, nullptr, "(g ?)"},
      {OBJECT_LINE_T, nullptr, "(l t)"},
      {OBJECT_FLAG_T_L_50, nullptr, "(f t l 50)"},
      {OBJECT_FLAG_C, nullptr, "(f c)"},
      {OBJECT_FLAG_G_R_B, nullptr, "(f g r b)"},
      {OBJECT_FLAG_P_L_C, nullptr, "(f p l c)"},
      {OBJECT_FLAG_R_0, nullptr, "(f r 0)"},
      {OBJECT_OPPONENT_7, "Other", "(p Other 7)"},
      {OBJECT_OPPONENT_7, nullptr, "(p r 7)"},
      {OBJECT_OPPONENT_7, "", "(p r 7)"},
      {OBJECT_TEAMMATE_11, nullptr, "(p l 11)"},
      {OBJECT_TEAMMATE_UNKNOWN, "Vorlaxa", "(p Vorlaxa)"},
      {OBJECT_PLAYER_UNKNOWN, "Vorlaxa", "(p)"},
      {OBJECT_UNKNOWN, nullptr, "(unknown)"},
      {OBJECT_ILLEGAL, nullptr, "illegal: 89"},
      {static_cast<ObjectT>(-3), nullptr, "illegal: -3"},
  };
  for (const auto& c : cases) EXPECT_EQ(objectStr(c.o, c.team), c.expected) << c.o;
}

TEST(ObjectNames, LongTeamNameStaysInsideTheBuffer) {
  std::string team(300, 'x');
  // A 300-character team name is cut so the result has MaxObjectStr - 1 characters, the buffer
  // size less the terminator.
  std::string name = objectStr(OBJECT_OPPONENT_3, team.c_str());
  EXPECT_EQ(name.size(), ST::MaxObjectStr - 1);
  // A 63-character name still fits whole: "(p " plus 63 plus " 3)" is 69 characters, so
  // MaxObjectStr is at least 70.
  EXPECT_EQ(objectStr(OBJECT_OPPONENT_3, std::string(63, 'x').c_str()),
            "(p " + std::string(63, 'x') + " 3)");
}

struct ReadCase {
  const char* text;
  const char* ownTeam;
  ObjectT expected;
  bool goalie;
  const char* rest;  // the text from where the read stops
};

TEST(ObjectNames, ReadFromTheServerText) {
  // The letter after "(" is read without case for b, g, f and p; flags outside the table, with too
  // many parts or too long, and shirt numbers outside 1 to 11, even one too large for an int, give
  // OBJECT_ILLEGAL, yet the pointer still stops on ")". A team that is a prefix or extension of
  // the own name counts as the opponent.
  const ReadCase cases[] = {
      {"(b) 10.5 0", "Vorlaxa", OBJECT_BALL, false, ") 10.5 0"},
      {"(B) 3", "Vorlaxa", OBJECT_BALL, false, ") 3"},
      {"(g r) 52.5 0", "Vorlaxa", OBJECT_GOAL_R, false, ") 52.5 0"},
      {"(g l) -52.5 0", "Vorlaxa", OBJECT_GOAL_L, false, ") -52.5 0"},
      {"(G) 1", "Vorlaxa", OBJECT_GOAL_UNKNOWN, false, ") 1"},
      {"(F) 1", "Vorlaxa", OBJECT_UNKNOWN, false, ") 1"},
      {"(l b) 1", "Vorlaxa", OBJECT_LINE_B, false, ") 1"},
      {"(l x) 1", "Vorlaxa", OBJECT_ILLEGAL, false, ") 1"},
      {"(f t l 50) 1", "Vorlaxa", OBJECT_FLAG_T_L_50, false, ") 1"},
      {"(f c) 1", "Vorlaxa", OBJECT_FLAG_C, false, ") 1"},
      {"(f g l t) 1", "Vorlaxa", OBJECT_FLAG_G_L_T, false, ") 1"},
      {"(f t l 60) 1", "Vorlaxa", OBJECT_ILLEGAL, false, ") 1"},
      {"(f t l 50 50 50 50 50) 1", "Vorlaxa", OBJECT_ILLEGAL, false, ") 1"},
      {"(f abcdefghijklmnop) 1", "Vorlaxa", OBJECT_ILLEGAL, false, ") 1"},
      {"(p \"Vorlaxa\" 1 goalie) 3.0 1", "Vorlaxa", OBJECT_TEAMMATE_1, true, ") 3.0 1"},
      {"(p \"Vorlaxa\" 1 goalie) 3.0", "Vor", OBJECT_OPPONENT_1, true, ") 3.0"},
      {"(p \"Vorlaxa\" 10) -30", "Vorlaxa", OBJECT_TEAMMATE_10, false, ") -30"},
      {"(p \"Other\" 1 goalie) 3", "Vorlaxa", OBJECT_OPPONENT_1, true, ") 3"},
      {"(p \"Other\" 11) 33", "Vorlaxa", OBJECT_OPPONENT_11, false, ") 33"},
      {"(p \"Other\" 12) 33", "Vorlaxa", OBJECT_ILLEGAL, false, ") 33"},
      {"(p \"Other\" 0) 33", "Vorlaxa", OBJECT_ILLEGAL, false, ") 33"},
      {"(p \"Other\" -3) 33", "Vorlaxa", OBJECT_ILLEGAL, false, ") 33"},
      {"(p \"Other\" 99999999999999999999) 1", "Vorlaxa", OBJECT_ILLEGAL, false, ") 1"},
      // The whole name decides: a longer or shorter name is the other team.
      {"(p \"Vorlaxa2\" 4) 1", "Vorlaxa", OBJECT_OPPONENT_4, false, ") 1"},
      {"(p \"Vorlax\" 4) 1", "Vorlaxa", OBJECT_OPPONENT_4, false, ") 1"},
      {"(p Other 5) 1", "Vorlaxa", OBJECT_OPPONENT_5, false, ") 1"},
      {"(p Vorlaxa 5 goalie) 1", "Vorlaxa", OBJECT_TEAMMATE_5, true, ") 1"},
      {"(p \"Other\") 1", "Vorlaxa", OBJECT_OPPONENT_UNKNOWN, false, ") 1"},
      {"(p \"Vorlaxa\") 1", "Vorlaxa", OBJECT_TEAMMATE_UNKNOWN, false, ") 1"},
      {"(p) 1", "Vorlaxa", OBJECT_PLAYER_UNKNOWN, false, ") 1"},
      {"(P) 1", "Vorlaxa", OBJECT_PLAYER_UNKNOWN, false, ") 1"},
      // Cut-off texts end the read at the end of the text.
      {"(p \"Vorl", "Vorlaxa", OBJECT_OPPONENT_UNKNOWN, false, ""},
      {"(p \"Other\" 3 go", "Vorlaxa", OBJECT_OPPONENT_3, true, ""},
      {"(f t l", "Vorlaxa", OBJECT_ILLEGAL, false, ""},
      {"(g", "Vorlaxa", OBJECT_GOAL_R, false, ""},
      {"(p", "Vorlaxa", OBJECT_PLAYER_UNKNOWN, false, ""},
  };
  for (const auto& c : cases) {
    const char* pos = c.text;
    // The flag starts opposite to the expected value, so a read that leaves it untouched fails the
    // check.
    bool goalie = !c.goalie;  // must be cleared or set by the read
    EXPECT_EQ(ST::getObjectFromStr(&pos, &goalie, c.ownTeam), c.expected) << c.text;
    EXPECT_EQ(goalie, c.goalie) << c.text;
    EXPECT_STREQ(pos, c.rest) << c.text;
  }
}

TEST(ObjectNames, UnknownKindIsReportedOnStandardError) {
  // An unknown kind letter, a lone "(" and an empty text each give OBJECT_ILLEGAL, print the whole
  // text in the message, and clear a goalie flag that started true.
  const char* texts[] = {"(x 1 2)", "(", ""};
  for (const char* text : texts) {
    const char* pos = text;
    bool goalie = true;
    testing::internal::CaptureStderr();
    EXPECT_EQ(ST::getObjectFromStr(&pos, &goalie, "Vorlaxa"), OBJECT_ILLEGAL) << text;
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              std::string("(SoccerTypes::getObjectFromStr) Unknown msg: ") + text + "\n");
    EXPECT_FALSE(goalie);
  }
}

TEST(ObjectNames, WrittenNamesReadBack) {
  // Ball, goals, lines and flags are the enumerators from OBJECT_BALL up to OBJECT_FLAG_C, 60;
  // players start at 61.
  for (int i = OBJECT_BALL; i <= OBJECT_FLAG_C; ++i) {
    ObjectT o = static_cast<ObjectT>(i);
    if (o == OBJECT_GOAL_UNKNOWN) continue;  // the server writes it "(G)"
    std::string name = objectStr(o, nullptr);
    const char* pos = name.c_str();
    bool goalie = false;
    EXPECT_EQ(ST::getObjectFromStr(&pos, &goalie, "Vorlaxa"), o) << name;
    EXPECT_STREQ(pos, ")") << name;
  }
  for (int shirt = 1; shirt <= 11; ++shirt) {
    // The index is the shirt number less one; each name is read with the own team name, so only
    // the team in the text decides teammate or opponent.
    ObjectT mate = ST::getTeammateObjectFromIndex(shirt - 1);
    ObjectT opp = ST::getOpponentObjectFromIndex(shirt - 1);
    std::string mateName = objectStr(mate, "Vorlaxa"), oppName = objectStr(opp, "Other");
    // A writable char pointer is also accepted as the position.
    char* pos = &mateName[0];
    bool goalie = false;
    EXPECT_EQ(ST::getObjectFromStr(&pos, &goalie, "Vorlaxa"), mate) << mateName;
    pos = &oppName[0];
    EXPECT_EQ(ST::getObjectFromStr(&pos, &goalie, "Vorlaxa"), opp) << oppName;
    // Only the opponent read is checked for stopping on the closing parenthesis.
    EXPECT_EQ(*pos, ')');
  }
}

// Walks every object of every recorded global view as the coach does: the two
// goals, the ball and 22 players, each goalkeeper marked.
TEST(ObjectNames, RecordedGlobalViews) {
  for (const char* file : {"online-coach.txt", "trainer.txt"}) {
    auto lines = transcriptLines(file, "(see_global ");
    ASSERT_FALSE(lines.empty()) << file;
    for (const std::string& line : lines) {
      int seen[OBJECT_MAX_OBJECTS] = {};
      int goalies = 0;
      const char* pos = line.c_str();
      // Every object entry in a see_global line starts with "((": the outer parenthesis opens the
      // entry and the inner one the name, so the increment moves the read onto the name.
      while ((pos = std::strstr(pos, "((")) != nullptr) {
        ++pos;
        bool goalie = false;
        ObjectT o = ST::getObjectFromStr(&pos, &goalie, "Vorlaxa");
        ASSERT_NE(o, OBJECT_ILLEGAL) << line;
        // The read leaves pos on the name's ")", so the next search for "((" starts past this
        // entry.
        ASSERT_EQ(*pos, ')');
        // OBJECT_ILLEGAL was ruled out above, so the enumerator indexes inside the
        // OBJECT_MAX_OBJECTS counters.
        seen[o]++;
        if (goalie) {
          ++goalies;
          // In these recordings the goalie mark appears only on shirt number 1.
          EXPECT_EQ(ST::getNrCamisa(o), 1) << line;
        }
      }
      EXPECT_EQ(seen[OBJECT_BALL], 1);
      EXPECT_EQ(seen[OBJECT_GOAL_L], 1);
      EXPECT_EQ(seen[OBJECT_GOAL_R], 1);
      for (int i = 0; i < 11; ++i) {
        // Teammates are found only because one team in the recordings carries the own team name
        // given to each read.
        EXPECT_EQ(seen[ST::getTeammateObjectFromIndex(i)], 1) << file << " teammate " << i + 1;
        EXPECT_EQ(seen[ST::getOpponentObjectFromIndex(i)], 1) << file << " opponent " << i + 1;
      }
      EXPECT_EQ(goalies, 2);
    }
  }
}

}  // namespace

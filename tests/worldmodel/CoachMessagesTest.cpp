// The global view read into a plain value, without a world model: literal lines of every form
// the server writes and of the damaged forms a datagram can bring, and the recorded views of a
// real server.
#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <string>
#include <vector>

#include "runtime/Parse.h"
#include "support/TranscriptLines.h"
#include "worldmodel/CoachMessages.h"

namespace {

// The value the reader leaves in every field the text does not give, used in the expected rows
// below.
constexpr double U = UnknownDoubleValue;

// One object as a test expects it.
struct Expected {
  // An object's kind, position, velocity, body and neck angles, with U where the view gives none.
  ObjectT o;
  double x, y, vx, vy, body, neck;
};

// One form of see_global text, the cycle and objects it should give in text order, and the unknown
// names it should report.
struct ReadCase {
  const char* strName;
  std::string strMsg;
  int iCycle;
  std::vector<Expected> objects;
  // The unknown names the result reports: where each object's list begins, and whether its kind
  // letter is unknown too.
  std::vector<std::pair<std::string, bool>> unknownNames;
};

// "Vorlaxa" is passed as our team's name, so a player of that exact name is a teammate and any
// other, even "Vorlaxa2", an opponent; numbers absent at the end of a list stay U and nan gives U;
// an object whose name is unknown is kept as OBJECT_ILLEGAL with its numbers read and reported by
// the offset of its list, with bUnknownKind set only where the kind letter itself is unknown, as
// for "(x)" but not for a player with shirt 14 or -2.
std::vector<ReadCase> readCases() {
  // A text cut short keeps what was read, so "((b" gives a ball with every field U and "((" an
  // illegal object of unknown kind; a bare word between lists ends the view and the lists after it
  // are not read.
  return {
      {"ball and players with every number",
       "(see_global 192 ((b) 10.5 0 0.25 -0.5) ((p \"Vorlaxa\" 1 goalie) -50 2 0 0 170 20) "
       "((p \"Other\" 2) 6 -37 0.5 0 10 20 45 k))",
       192,
       {{OBJECT_BALL, 10.5, 0, 0.25, -0.5, U, U},
        {OBJECT_TEAMMATE_1, -50, 2, 0, 0, 170, 20},
        {OBJECT_OPPONENT_2, 6, -37, 0.5, 0, 10, 20}},
       {}},
      {"missing values are unknown",
       "(see_global 40 ((b) 1.5 -3.25) ((p \"Vorlaxa\" 3) 5 6 1 2) ((p \"Other\" 1) 3 -37 0 0 0 0 "
       "t) ((p \"Other\" 4) 7))",
       40,
       {{OBJECT_BALL, 1.5, -3.25, U, U, U, U},
        {OBJECT_TEAMMATE_3, 5, 6, 1, 2, U, U},
        {OBJECT_OPPONENT_1, 3, -37, 0, 0, 0, 0},
        {OBJECT_OPPONENT_4, 7, U, U, U, U, U}},
       {}},
      {"goals, lines and flags keep their names",
       "(see_global 3 ((g r) 52.5 0) ((g l) -52.5 0) ((f c) 0 0) ((f t l 50) -50 -39) ((l b) 0 "
       "34))",
       3,
       {{OBJECT_GOAL_R, 52.5, 0, U, U, U, U},
        {OBJECT_GOAL_L, -52.5, 0, U, U, U, U},
        {OBJECT_FLAG_C, 0, 0, U, U, U, U},
        {OBJECT_FLAG_T_L_50, -50, -39, U, U, U, U},
        {OBJECT_LINE_B, 0, 34, U, U, U, U}},
       {}},
      {"the server's nan and exponents",
       "(see_global 9 ((b) nan 1e-05 -0 2.5e+01))",
       9,
       {{OBJECT_BALL, U, 0.00001, 0, 25, U, U}},
       {}},
      {"a team name like ours is an opponent",
       "(see_global 5 ((p \"Vorlaxa2\" 7) 1 2 0 0 0 0))",
       5,
       {{OBJECT_OPPONENT_7, 1, 2, 0, 0, 0, 0}},
       {}},
      {"unknown names stay in the view as illegal objects",
       "(see_global 8 ((b) 1 2) ((x) 5 5) ((p \"Other\" 14) 1 1) ((p \"Vorlaxa\" -2) 3 3))",
       8,
       {{OBJECT_BALL, 1, 2, U, U, U, U},
        {OBJECT_ILLEGAL, 5, 5, U, U, U, U},
        {OBJECT_ILLEGAL, 1, 1, U, U, U, U},
        {OBJECT_ILLEGAL, 3, 3, U, U, U, U}},
       {{"((x) 5 5)", true}, {"((p \"Other\" 14)", false}, {"((p \"Vorlaxa\" -2)", false}}},
      {"an empty view", "(see_global 17)", 17, {}, {}},
      {"no cycle", "(see_global)", 0, {}, {}},
      {"cut inside an object's numbers",
       "(see_global 8 ((b) 1 2 3",
       8,
       {{OBJECT_BALL, 1, 2, 3, U, U, U}},
       {}},
      {"cut after an object's name", "(see_global 8 ((b", 8, {{OBJECT_BALL, U, U, U, U, U, U}}, {}},
      {"cut inside an object's name",
       "(see_global 8 ((",
       8,
       {{OBJECT_ILLEGAL, U, U, U, U, U, U}},
       {{"((", true}}},
      {"cut at an object's start",
       "(see_global 8 (",
       8,
       {{OBJECT_ILLEGAL, U, U, U, U, U, U}},
       {{"(", true}}},
      {"anything but a list ends the view",
       "(see_global 8 ((b) 1 2) x ((p \"Other\" 3) 1 1))",
       8,
       {{OBJECT_BALL, 1, 2, U, U, U, U}},
       {}},
  };
}

// A row is listed by its name (not by its bytes, which hold addresses).
void PrintTo(const ReadCase& c, std::ostream* os) {
  *os << c.strName;
}

class ReadGlobalViewTest : public ::testing::TestWithParam<ReadCase> {};

TEST_P(ReadGlobalViewTest, CycleObjectsAndUnknownNames) {
  const ReadCase& c = GetParam();
  GlobalView view;
  GlobalViewResult result = readGlobalView(c.strMsg.c_str(), "Vorlaxa", &view);

  EXPECT_EQ(c.iCycle, view.iCycle);
  // ASSERT stops here before the loop could index past the expected rows.
  ASSERT_EQ(static_cast<int>(c.objects.size()), view.iObjects);
  for (int i = 0; i < view.iObjects; ++i) {
    SCOPED_TRACE(i);
    const Expected& e = c.objects[static_cast<std::size_t>(i)];
    const GlobalViewObject& got = view.objects[i];
    EXPECT_EQ(e.o, got.o);
    EXPECT_EQ(VecPosition(e.x, e.y), got.pos);
    EXPECT_EQ(VecPosition(e.vx, e.vy), got.vel);
    EXPECT_EQ(e.body, got.angBody);
    EXPECT_EQ(e.neck, got.angNeck);
  }

  // No row holds more objects than the view has room for, so none is left out, and ok() then holds
  // just when no unknown name is reported.
  EXPECT_EQ(0, result.iObjectsLeftOut);
  EXPECT_EQ(c.unknownNames.empty(), result.ok());
  ASSERT_EQ(static_cast<int>(c.unknownNames.size()), result.iUnknownNames);
  for (int i = 0; i < result.iUnknownNames; ++i) {
    const UnknownGlobalViewName& name = result.unknownNames[i];
    const std::string& strList = c.unknownNames[static_cast<std::size_t>(i)].first;
    // iOffset is the byte offset in the message where the object's list begins; e.g. for "((x) 5
    // 5)" the text at that offset must start with "((x) 5 5)".
    EXPECT_EQ(strList, c.strMsg.substr(static_cast<std::size_t>(name.iOffset), strList.size()));
    EXPECT_EQ(c.unknownNames[static_cast<std::size_t>(i)].second, name.bUnknownKind);
  }
}

// The row name, with each character other than a letter or digit made '_', names the test, since
// test names allow only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Forms, ReadGlobalViewTest, ::testing::ValuesIn(readCases()),
                         [](const ::testing::TestParamInfo<ReadCase>& info) {
                           std::string strName = info.param.strName;
                           for (char& ch : strName)
                             if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           return strName;
                         });

// memcmp compares the bits, so a read 0 where the scanner gives -0, or a different nan, fails
// where EXPECT_EQ would pass or could never pass.
TEST(ReadGlobalView, NumbersAreTheScanningFunctionsToTheBit) {
  // Every form a number of a view can take, the short common ones and those the scanning
  // function reads in its other ways (long digit runs, long fractions, exponents, nan): the
  // value is the scanning function's, and the reading goes on where it leaves off.
  const char* kNumbers[] = {"0",
                            "-0",
                            "7",
                            "-37",
                            "52.5",
                            "-52.5",
                            "10.5",
                            "0.25",
                            "-0.0",
                            "0.1",
                            "0.2",
                            "0.3",
                            ".5",
                            "-.5",
                            "5.",
                            "-",
                            ".",
                            "1.23456789",
                            "0.12345678",
                            "-0.123456789",
                            "123456789012345",
                            "1234567890123456",
                            "12345678901234567890",
                            "123456789012345.75",
                            "9.99999999999",
                            "0.000001",
                            "1e-05",
                            "-2.5e+01",
                            "3e+400",
                            "1e5",
                            "nan",
                            "-nan",
                            "NaN",
                            "33.3333",
                            "-0.00001",
                            "4.94065645841246544e-324"};
  for (const char* strNumber : kNumbers) {
    SCOPED_TRACE(strNumber);
    std::string strNumberText = strNumber;
    char* p = strNumberText.data();
    // parseFirstDouble leaves p where it stopped reading; only when it stopped at the end of the
    // text is the y checked, since otherwise where the view reader resumes is not fixed by this
    // test.
    const double dExpected = Parse::parseFirstDouble(&p);
    const bool bNextIsRead = *p == '\0';  // the scanning function took the whole text

    // The number is the ball's x and 7 its y.
    const std::string strMsg = std::string("(see_global 1 ((b) ") + strNumber + " 7))";
    GlobalView view;
    readGlobalView(strMsg.c_str(), "Vorlaxa", &view);
    ASSERT_EQ(1, view.iObjects);
    const double dRead = view.objects[0].pos.getX();
    EXPECT_EQ(0, std::memcmp(&dExpected, &dRead, sizeof(double))) << dExpected << " " << dRead;
    if (bNextIsRead) {
      EXPECT_EQ(7, view.objects[0].pos.getY());
    }
  }
}

TEST(ReadGlobalView, ObjectsBeyondTheRoomAreCountedNotRead) {
  std::string strMsg = "(see_global 12";
  // kMaxObjects goals fill the room; the ball and the unknown (x) after them are counted as left
  // out, not read, so (x) is not reported and ok() is false for the left-out objects alone.
  for (int i = 0; i < GlobalView::kMaxObjects; ++i) strMsg += " ((g r) 52.5 0)";
  strMsg += " ((b) 1 2) ((x) 3 4))";
  GlobalView view;
  GlobalViewResult result = readGlobalView(strMsg.c_str(), "Vorlaxa", &view);

  EXPECT_EQ(GlobalView::kMaxObjects, view.iObjects);
  EXPECT_EQ(2, result.iObjectsLeftOut);
  EXPECT_EQ(0, result.iUnknownNames);  // names beyond the room are not looked at
  EXPECT_FALSE(result.ok());
  for (const GlobalViewObject& object : view) EXPECT_EQ(OBJECT_GOAL_R, object.o);
}

// Fields the second text does not give must come out U, so the first object's velocity is not the
// old ball's 3 and 4, and the count drops to 1.
TEST(ReadGlobalView, AViewReadIntoAUsedValueLeavesNothingOfTheOldOne) {
  GlobalView view;
  readGlobalView("(see_global 5 ((b) 1 2 3 4) ((p \"Other\" 2) 1 1 0 0 30 40))", "Vorlaxa", &view);
  readGlobalView("(see_global 6 ((p \"Other\" 3) 7 8))", "Vorlaxa", &view);
  EXPECT_EQ(6, view.iCycle);
  ASSERT_EQ(1, view.iObjects);
  EXPECT_EQ(OBJECT_OPPONENT_3, view.objects[0].o);
  EXPECT_EQ(VecPosition(U, U), view.objects[0].vel);
  EXPECT_EQ(U, view.objects[0].angBody);
  EXPECT_EQ(U, view.objects[0].angNeck);
}

TEST(ReadGlobalView, RecordedViewsOfARealServer) {
  // Every see_global line of both recorded transcripts must read with no unknown name or left-out
  // object, each with 25 objects.
  for (const char* strFile : {"online-coach.txt", "trainer.txt"}) {
    SCOPED_TRACE(strFile);
    std::vector<std::string> lines = transcriptLines(strFile, "(see_global ");
    ASSERT_FALSE(lines.empty());
    for (const std::string& strLine : lines) {
      GlobalView view;
      GlobalViewResult result = readGlobalView(strLine.c_str(), "Vorlaxa", &view);
      EXPECT_TRUE(result.ok()) << strLine;
      EXPECT_EQ(25, view.iObjects) << strLine;  // two goals, the ball and 22 players
    }
  }

  // The first view of the online coach, object by object.
  GlobalView view;
  // Objects come in the order the server wrote them: goal r, goal l, the ball, then shirts 1 to 11
  // of our team and then of the other.
  std::string strLine = firstTranscriptLine("online-coach.txt", "(see_global 192 ");
  ASSERT_FALSE(strLine.empty());
  readGlobalView(strLine.c_str(), "Vorlaxa", &view);
  EXPECT_EQ(192, view.iCycle);
  ASSERT_EQ(25, view.iObjects);
  EXPECT_EQ(OBJECT_GOAL_R, view.objects[0].o);
  EXPECT_EQ(VecPosition(52.5, 0), view.objects[0].pos);
  EXPECT_EQ(OBJECT_GOAL_L, view.objects[1].o);
  EXPECT_EQ(OBJECT_BALL, view.objects[2].o);
  EXPECT_EQ(VecPosition(10.5, 0), view.objects[2].pos);
  EXPECT_EQ(VecPosition(0, 0), view.objects[2].vel);
  // Shirt i stands at x -3i for us and 3i for them, y -37; e.g. shirt 4 at (-12, -37) and (12,
  // -37).
  for (int i = 1; i <= 11; ++i) {
    SCOPED_TRACE(i);
    const GlobalViewObject& mate = view.objects[2 + i];
    const GlobalViewObject& opp = view.objects[13 + i];
    EXPECT_EQ(SoccerTypes::getTeammateObjectFromIndex(i - 1), mate.o);
    EXPECT_EQ(VecPosition(-3.0 * i, -37), mate.pos);
    EXPECT_EQ(SoccerTypes::getOpponentObjectFromIndex(i - 1), opp.o);
    EXPECT_EQ(VecPosition(3.0 * i, -37), opp.pos);
    EXPECT_EQ(0, opp.angBody);
    EXPECT_EQ(0, opp.angNeck);
  }
}

// The reader gets a writable buffer holding a text with an unknown name and an unclosed list;
// after reading, the buffer must still hold the same text.
TEST(ReadGlobalView, TheTextIsLeftAsItWas) {
  const std::string strMsg = "(see_global 8 ((b) 1 2) ((x) 5 5) ((p \"Other\" 3) 1 1 0 0 5 6 t)";
  std::vector<char> text(strMsg.begin(), strMsg.end());
  text.push_back('\0');
  GlobalView view;
  readGlobalView(text.data(), "Vorlaxa", &view);
  EXPECT_EQ(strMsg, std::string(text.data()));
}

}  // namespace

/*
 * Checks that Formations reads the block format of a formation file and computes strategic
 * positions from it, by writing small files to the test temp directory and building a Formations
 * from each. uniformBlock and blockForCase produce the text of one block: the formation number,
 * eleven home x values, eleven home y values, eleven role types, then nine role-type columns for x
 * attraction, y attraction, behind-ball flag, minimum x and maximum x, and an eleven-entry
 * coordination line. CerrCapture swaps the error stream's buffer so expected diagnostics can be
 * compared word for word. The last tests read formations.conf under SOURCE_ROOT and check that it
 * keeps every team on the field.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "worldmodel/Formations.h"

namespace {

// Collects what is written to the error stream while it lives.
class CerrCapture {
 public:
  // The buffer member is declared before old, so it is already constructed when this initializer
  // hands its rdbuf to std::cerr; the declaration order of the two fields matters.
  CerrCapture() : old(std::cerr.rdbuf(buffer.rdbuf())) {}
  // Restores the saved buffer; without it std::cerr would keep pointing into the destroyed
  // ostringstream once the capture's scope ends.
  ~CerrCapture() { std::cerr.rdbuf(old); }
  std::string text() const { return buffer.str(); }

 private:
  std::ostringstream buffer;
  std::streambuf* old;
};

std::string writeTempFile(const std::string& name, const std::string& text) {
  std::string path = testing::TempDir() + "formations_test_" + name;
  // The temporary ofstream is destroyed at the end of this statement, which flushes and closes the
  // file before the path is returned. Names are reused across loop iterations, each write
  // truncating the previous file, which is fine because each Formations is built right after its
  // write.
  std::ofstream(path) << text;
  return path;
}

// A block in which every role type behaves the same and player k has home (k, -k), role 2
// for players 2..11, and the given coordination line.
std::string uniformBlock(int iFormation, const std::string& coordination) {
  // Example: uniformBlock(2, NoCoordination) gives player index 10 the home (11, -11), index 0
  // role 1 and the rest role 2; the behind-ball flag is 1 only in the third column (role type 2),
  // and every role gets minimum x -40 and maximum x 30.
  std::ostringstream os;
  os << iFormation << "\n";
  for (int k = 1; k <= 11; ++k) os << k << " ";
  os << "\n";
  for (int k = 1; k <= 11; ++k) os << -k << " ";
  os << "\n1 2 2 2 2 2 2 2 2 2 2\n"
     << "0.5 0.5 0.5 0.5 0.5 0.5 0.5 0.5 0.5\n"
     << "0.25 0.25 0.25 0.25 0.25 0.25 0.25 0.25 0.25\n"
     << "0 0 1 0 0 0 0 0 0\n"
     << "-40 -40 -40 -40 -40 -40 -40 -40 -40\n"
     << "30 30 30 30 30 30 30 30 30\n"
     << coordination << "\n";
  return os.str();
}

// Eleven zeros: no player is marked 1 (coordinator) or 2 (relay), so both getters return 0.
const std::string NoCoordination = "0 0 0 0 0 0 0 0 0 0 0";

// Renders the whole object so two Formations can be compared as text, as the reading tests do for
// plain against noisy or CRLF files.
std::string showText(const Formations& f) {
  std::ostringstream os;
  f.show(os);
  return os.str();
}

// ------------------------------------------------------------------ strategic position

// One role type (2) is described by the case; player 2 (index 1) has that role.
struct StrategicCase {
  const char* name;
  VecPosition home;
  double dAttrX, dAttrY, dMinX, dMaxX;
  bool bBehindBall;
  VecPosition ball;
  double dMaxXInPlayMode;
  double dMaxYPercentage;
  VecPosition expected;
};

// Block number 2 is read as FT_433_OFFENSIVE, the formation the test constructs with. Only player
// index 1 gets the case's home; roles are 1 for index 0, 2 for index 1 and 4 for the rest, and
// only the third column (role type 2) carries the case's attraction, flag and bounds.
std::string blockForCase(const StrategicCase& c) {
  std::ostringstream os;
  os << "2\n0 " << c.home.getX() << " 0 0 0 0 0 0 0 0 0\n"
     << "0 " << c.home.getY() << " 0 0 0 0 0 0 0 0 0\n"
     << "1 2 4 4 4 4 4 4 4 4 4\n"
     << "0 0 " << c.dAttrX << " 0 0 0 0 0 0\n"
     << "0 0 " << c.dAttrY << " 0 0 0 0 0 0\n"
     << "0 0 " << (c.bBehindBall ? 1 : 0) << " 0 0 0 0 0 0\n"
     << "0 0 " << c.dMinX << " 0 0 0 0 0 0\n"
     << "0 0 " << c.dMaxX << " 0 0 0 0 0 0\n"
     << NoCoordination << "\n";
  return os.str();
}

TEST(FormationsStrategicPosition, FollowsTheBallWithinTheBounds) {
  const VecPosition home(-20, 5);
  // Expected values trace home plus attraction times ball, then the limits: plain gives x = -20 +
  // 0.5·10 = -15, y = 5 + 0.25·20 = 10. With y attraction 2, 5 + 40 = 45 is cut to 34, or to 17
  // when the y share is 0.5. Behind the ball, -15 is pulled to the ball's -30, then raised to a
  // minimum x of -25. The play-mode limit is applied after the bounds: -45 wins over minimum -40.
  const StrategicCase cases[] = {
      {"plain attraction", home, 0.5, 0.25, -40, 30, false, {10, 20}, 52.5, 1, {-15, 10}},
      {"y beyond the field width", home, 0.5, 2, -40, 30, false, {10, 20}, 52.5, 1, {-15, 34}},
      {"negative y beyond the width", home, 0.5, 2, -40, 30, false, {10, -25}, 52.5, 1, {-15, -34}},
      {"y limit is a share of the width",
       home,
       0.5,
       1,
       -40,
       30,
       false,
       {10, 20},
       52.5,
       0.5,
       {-15, 17}},
      {"behind the ball", {0, 5}, 0.5, 0.25, -40, 30, true, {-30, 20}, 52.5, 1, {-30, 10}},
      {"behind-ball rule idle when the ball is ahead",
       home,
       0.5,
       0.25,
       -40,
       30,
       true,
       {10, 20},
       52.5,
       1,
       {-15, 10}},
      {"behind the ball, then the minimum x",
       {0, 5},
       0.5,
       0.25,
       -25,
       30,
       true,
       {-30, 20},
       52.5,
       1,
       {-25, 10}},
      {"maximum x", {20, 0}, 0.5, 0.25, -40, 30, false, {40, 0}, 52.5, 1, {30, 0}},
      {"minimum x", home, 0.5, 0.25, -40, 30, false, {-60, 0}, 52.5, 1, {-40, 5}},
      {"play-mode x limit", home, 0.5, 0.25, -40, 30, false, {10, 20}, -20, 1, {-20, 10}},
      {"play-mode x limit below the minimum x",
       home,
       0.5,
       0.25,
       -40,
       30,
       false,
       {10, 20},
       -45,
       1,
       {-45, 10}},
  };
  for (const StrategicCase& c : cases) {
    Formations f(writeTempFile("strategic", blockForCase(c)).c_str(), FT_433_OFFENSIVE, 1);
    // Ball possession is passed both ways and the same result is expected, so none of these cases
    // depends on it.
    for (bool bPossession : {false, true}) {
      VecPosition pos = f.getStrategicPosition(1, c.ball, c.dMaxXInPlayMode, bPossession,
                                               c.dMaxYPercentage, FT_ILLEGAL);
      EXPECT_NEAR(pos.getX(), c.expected.getX(), 1e-9) << c.name;
      EXPECT_NEAR(pos.getY(), c.expected.getY(), 1e-9) << c.name;
    }
  }
}

TEST(FormationsStrategicPosition, NamedFormationAndPlayerIndexOutsideTheTeam) {
  std::string path = writeTempFile("named", uniformBlock(3, NoCoordination));
  // The current formation FT_INITIAL gets no block here, so only the explicit FT_334_OFFENSIVE
  // argument below can yield these numbers.
  Formations f(path.c_str(), FT_INITIAL, 0);

  // Formation 3 asked by name, while the current one (1) still has its defaults.
  VecPosition pos =
      f.getStrategicPosition(4, VecPosition(12, 20), 52.5, false, 1, FT_334_OFFENSIVE);
  // Player index 4 has home (5, -5) and role 2: x = 5 + 0.5·12 = 11, y = -5 + 0.25·20 = 0; the
  // behind-ball rule is idle because 11 is short of the ball's 12.
  EXPECT_NEAR(pos.getX(), 5 + 6, 1e-9);
  EXPECT_NEAR(pos.getY(), -5 + 5, 1e-9);

  // Unlike getPlayerType, where -1 means the own index, getStrategicPosition refuses -1 along with
  // indices 11 and above, returning unknown coordinates and naming the index on the error stream.
  for (int iPlayer : {-1, 11, 12, 1000}) {
    CerrCapture err;
    VecPosition bad = f.getStrategicPosition(iPlayer, VecPosition(0, 0), 52.5, false, 1);
    EXPECT_EQ(bad, VecPosition(UnknownDoubleValue, UnknownDoubleValue)) << iPlayer;
    EXPECT_NE(err.text().find("(Formations::getStrategicPosition) player index " +
                              std::to_string(iPlayer)),
              std::string::npos);
  }
}

// ------------------------------------------------------------------ reading the file

TEST(FormationsReading, CommentsAndBlankLinesInsideABlockChangeNothing) {
  std::string plain = uniformBlock(2, "0 1 2 0 0 0 0 0 0 0 0");
  std::string noisy;
  std::istringstream in(plain);
  std::string line;
  // Builds noisy by following every line of the plain block with a whitespace-only line, a comment
  // and an empty line, after a leading comment and blank line.
  noisy += "# leading comment\n\n";
  while (std::getline(in, line)) noisy += line + "\n   \t\n# between the lines\n\n";

  Formations a(writeTempFile("plain", plain).c_str(), FT_433_OFFENSIVE, 0);
  Formations b(writeTempFile("noisy", noisy).c_str(), FT_433_OFFENSIVE, 0);
  EXPECT_EQ(showText(a), showText(b));
  EXPECT_EQ(b.getFormationTypeInfo(FT_433_OFFENSIVE).getPosHome(10), VecPosition(11, -11));
  // Coordination line "0 1 2 ...": value 1 at index 1 makes shirt 2 the coordinator, value 2 at
  // index 2 makes shirt 3 the relay.
  EXPECT_EQ(b.getCoordenadorZaga(), 2);
  EXPECT_EQ(b.getReplicadorZaga(), 3);
}

TEST(FormationsReading, CarriageReturnLineEndsReadTheSame) {
  std::string plain = uniformBlock(2, "0 1 2 0 0 0 0 0 0 0 0");
  std::string crlf;
  // Every LF becomes CRLF, so each numeric line ends in a carriage return the reader has to skip.
  for (char c : plain) crlf += (c == '\n') ? std::string("\r\n") : std::string(1, c);
  crlf += "\r\n";  // a trailing line holding only the carriage return is blank
  Formations a(writeTempFile("lf", plain).c_str(), FT_433_OFFENSIVE, 0);
  Formations b(writeTempFile("crlf", crlf).c_str(), FT_433_OFFENSIVE, 0);
  EXPECT_EQ(showText(a), showText(b));
}

TEST(FormationsReading, FormationsNamedByNoBlockKeepTheirDefaults) {
  std::string text =
      uniformBlock(2, "0 1 0 0 0 0 0 0 0 0 0") + uniformBlock(5, "0 0 0 0 0 0 0 0 0 1 0");
  // Two blocks in one file, numbers 2 and 5, read as FT_433_OFFENSIVE and FT_OPEN_DEFENSIVE; the
  // second block's coordinator is shirt 10.
  Formations f(writeTempFile("two", text).c_str(), FT_433_OFFENSIVE, 0);

  EXPECT_EQ(f.getFormationTypeInfo(FT_433_OFFENSIVE).getPosHome(3), VecPosition(4, -4));
  EXPECT_EQ(f.getFormationTypeInfo(FT_OPEN_DEFENSIVE).getPosHome(3), VecPosition(4, -4));
  EXPECT_EQ(f.getCoordenadorZaga(FT_433_OFFENSIVE), 2);
  EXPECT_EQ(f.getCoordenadorZaga(FT_OPEN_DEFENSIVE), 10);

  // Formations with no block keep home (0, 0), attraction -1000 for every role type and no
  // coordinator or relay.
  for (FormationT ft : {FT_INITIAL, FT_334_OFFENSIVE, FT_DEFENSIVE, FT_343_ATTACKING}) {
    const FormationTypeInfo& info = f.getFormationTypeInfo(ft);
    EXPECT_EQ(info.getFormationType(), ft);
    for (int i = 0; i < 11; ++i) EXPECT_EQ(info.getPosHome(i), VecPosition(0, 0)) << ft;
    for (int t = 0; t < MAX_PLAYER_TYPES; ++t) {
      EXPECT_EQ(info.getPlayerTypeInfo(t).getAttrX(), -1000) << ft;
      EXPECT_EQ(info.getPlayerTypeInfo(t).getAttrY(), -1000) << ft;
    }
    EXPECT_EQ(info.getCoordenadorZaga(), 0);
    EXPECT_EQ(info.getReplicadorZaga(), 0);
  }
}

TEST(FormationsReading, CoordinationRoles) {
  struct Case {
    const char* line;
    int coordinator;
    int relay;
    const char* message;  // expected on the error stream, "" for none
  };
  // The shirt is index plus one. With two 1s (indices 1 and 4) the later one, shirt 5, is kept; a
  // 3 is reported and ignored while the 1 and 2 around it still count.
  const Case cases[] = {
      {"0 0 0 0 0 0 0 0 0 0 0", 0, 0, ""},
      {"0 1 2 0 0 0 0 0 0 0 0", 2, 3, ""},
      {"0 1 0 0 1 0 0 0 0 0 0", 5, 0, ""},  // the higher shirt number wins
      {"2 0 0 0 0 0 0 0 0 0 2", 0, 11, ""},
      {"0 3 1 0 0 0 0 0 0 2 0", 3, 10, "papel desconhecido para coordenacao: \"3\"\n"},
      {"0 1", 2, 0, ""},  // numbers missing at the line's end read as 0
  };
  for (const Case& c : cases) {
    CerrCapture err;
    Formations f(writeTempFile("coord", uniformBlock(4, c.line)).c_str(), FT_DEFENSIVE, 0);
    EXPECT_EQ(f.getCoordenadorZaga(), c.coordinator) << c.line;
    EXPECT_EQ(f.getReplicadorZaga(), c.relay) << c.line;
    // An empty message means the error stream must stay empty, so any warning fails the case.
    if (c.message[0] == '\0')
      EXPECT_EQ(err.text(), "") << c.line;
    else
      EXPECT_EQ(err.text(), std::string("(Formations::readFormations) ") + c.message) << c.line;
  }
}

TEST(FormationsReading, BehindBallFlagIsSetOnlyByOne) {
  std::string text = uniformBlock(2, NoCoordination);
  // The 17 characters are the whole behind-ball line of uniformBlock and its first occurrence in
  // the text; the replacement puts 1, 2, -1 and 0 in different role columns.
  text.replace(text.find("0 0 1 0 0 0 0 0 0"), 17, "0 1 2 -1 1 0 0 0 1");
  Formations f(writeTempFile("behind", text).c_str(), FT_433_OFFENSIVE, 0);
  // Only columns holding exactly 1 (types 1, 4 and 8) read as true; 2 and -1 do not.
  const bool expected[MAX_PLAYER_TYPES] = {false, true,  false, false, true,
                                           false, false, false, true};
  for (int t = 0; t < MAX_PLAYER_TYPES; ++t)
    EXPECT_EQ(f.getFormationTypeInfo().getPlayerTypeInfo(t).getBehindBall(), expected[t]) << t;
}

TEST(FormationsReading, BlockWithFormationNumberOutsideTheTableIsSkipped) {
  for (const char* number : {"7", "-1", "100"}) {
    // Line 1 is a comment, so the refused block's number stands on line 2.
    std::string text = std::string("# refused block first\n") +
                       uniformBlock(std::stoi(number), "0 1 0 0 0 0 0 0 0 0 0") +
                       uniformBlock(6, "0 0 1 0 0 0 0 0 0 0 0");
    // The reported line counts the comment line too, so the refused block's number line is 2.
    CerrCapture err;
    Formations f(writeTempFile("outside", text).c_str(), FT_343_ATTACKING, 0);
    EXPECT_EQ(err.text(), std::string("(Formations::readFormations) error line 2: formation "
                                      "number ") +
                              number + " is not 0 to 6, block skipped\n");
    // The next block is read in step, and nothing was written for the refused one.
    EXPECT_EQ(f.getCoordenadorZaga(FT_343_ATTACKING), 3);
    EXPECT_EQ(f.getFormationTypeInfo(FT_343_ATTACKING).getPosHome(0), VecPosition(1, -1));
    // Formations 0 to 5 still have coordinator 0, showing the refused block, whether numbered -1,
    // 7 or 100, wrote into no slot.
    for (int ft = FT_INITIAL; ft < FT_343_ATTACKING; ++ft) {
      EXPECT_EQ(f.getCoordenadorZaga(static_cast<FormationT>(ft)), 0) << number << " " << ft;
    }
  }
}

TEST(FormationsReading, RoleTypeOutsideTheTableBecomesIllegal) {
  std::string text = uniformBlock(2, NoCoordination);
  text.replace(text.find("1 2 2 2"), 7, "1 9 -3 2");
  CerrCapture err;
  Formations f(writeTempFile("role", text).c_str(), FT_433_OFFENSIVE, 0);
  const FormationTypeInfo& info = f.getFormationTypeInfo();
  EXPECT_EQ(info.getPlayerType(1), PT_ILLEGAL);
  EXPECT_EQ(info.getPlayerType(2), PT_ILLEGAL);
  EXPECT_EQ(info.getPlayerType(3), PT_DEFENDER_CENTRAL);
  EXPECT_NE(err.text().find("error line 4: role type 9 is not 0 to 8"), std::string::npos);
  EXPECT_NE(err.text().find("error line 4: role type -3 is not 0 to 8"), std::string::npos);
  // The strategic position of such a player uses the entry of role type 0.
  VecPosition pos = f.getStrategicPosition(1, VecPosition(10, 20), 52.5, false, 1);
  // Home x 2 plus 0.5 times ball x 10 gives 7; every role column holds the same numbers here, so
  // this checks only that a position is still computed.
  EXPECT_NEAR(pos.getX(), 2 + 5, 1e-9);
}

TEST(FormationsReading, FileThatCannotBeOpened) {
  // A path in the temp directory that no test writes, so opening it fails.
  std::string missing = testing::TempDir() + "formations_test_does_not_exist.conf";
  {
    CerrCapture err;
    Formations f(missing.c_str(), FT_INITIAL, 0);
    EXPECT_EQ(err.text(), "(readValues::readValues) Could not open file '" + missing +
                              "'\n(Formations::Formations) Error reading file " + missing + "\n");
    // readFormations reports the failure through its return value as well as the stream.
    EXPECT_FALSE(f.readFormations(missing.c_str()));
  }
  // A null name and an empty name are both rejected before any file is opened, leaving default
  // homes.
  for (const char* name : {static_cast<const char*>(nullptr), ""}) {
    CerrCapture err;
    Formations f(name, FT_INITIAL, 0);
    EXPECT_EQ(err.text(), "(Formations::Formations) No Filename given\n");
    EXPECT_EQ(f.getFormationTypeInfo().getPosHome(0), VecPosition(0, 0));
  }
}

// ------------------------------------------------------------------ accessors

TEST(FormationsAccessors, CurrentFormationAndOwnIndex) {
  std::string path = writeTempFile("access", uniformBlock(2, NoCoordination));
  // The last argument 4 is the own player index, used whenever an index of -1 is passed.
  Formations f(path.c_str(), FT_433_OFFENSIVE, 4);
  EXPECT_EQ(f.getFormation(), FT_433_OFFENSIVE);
  EXPECT_EQ(f.getPlayerInFormation(), 4);
  // An object maps to its shirt number minus one, whichever team it belongs to: opponent 7 is
  // index 6.
  EXPECT_EQ(f.getPlayerInFormation(OBJECT_OPPONENT_7), 6);
  EXPECT_EQ(f.getPlayerType(), PT_DEFENDER_CENTRAL);  // index -1: the own index
  EXPECT_EQ(f.getPlayerType(0), PT_GOALKEEPER);
  EXPECT_EQ(f.getPlayerType(OBJECT_TEAMMATE_1), PT_GOALKEEPER);
  // FT_DEFENSIVE has no block in this file, so its roles stay PT_ILLEGAL even for the goalkeeper
  // slot.
  EXPECT_EQ(f.getPlayerType(0, FT_DEFENSIVE), PT_ILLEGAL);  // never read

  // setFormation changes which formation the one-argument queries use; the explicit formation
  // argument below still reaches FT_433_OFFENSIVE.
  EXPECT_TRUE(f.setFormation(FT_DEFENSIVE));
  EXPECT_EQ(f.getPlayerType(0), PT_ILLEGAL);
  EXPECT_TRUE(f.setPlayerInFormation(0));
  EXPECT_EQ(f.getPlayerType(-1, FT_433_OFFENSIVE), PT_GOALKEEPER);
}

TEST(FormationsAccessors, ValuesOutsideTheTablesReadNothingOutside) {
  std::string path = writeTempFile("total", uniformBlock(2, NoCoordination));
  // 42 lies outside formations 0 to 6, so the constructor stores FT_ILLEGAL rather than the value.
  Formations f(path.c_str(), static_cast<FormationT>(42), 0);
  EXPECT_EQ(f.getFormation(), FT_ILLEGAL);  // refused at construction
  EXPECT_TRUE(f.setFormation(FT_433_OFFENSIVE));
  EXPECT_FALSE(f.setFormation(static_cast<FormationT>(7)));
  EXPECT_FALSE(f.setFormation(static_cast<FormationT>(-1)));
  EXPECT_EQ(f.getFormation(), FT_433_OFFENSIVE);

  // A formation value outside the table stands for the current formation.
  EXPECT_EQ(f.getPlayerType(0, static_cast<FormationT>(99)), PT_GOALKEEPER);
  // Indices outside 0 to 10, objects that are not players and out-of-range object values all give
  // PT_ILLEGAL.
  EXPECT_EQ(f.getPlayerType(11), PT_ILLEGAL);
  EXPECT_EQ(f.getPlayerType(-2), PT_ILLEGAL);
  EXPECT_EQ(f.getPlayerType(OBJECT_FLAG_C), PT_ILLEGAL);
  EXPECT_EQ(f.getPlayerType(OBJECT_ILLEGAL), PT_ILLEGAL);
  EXPECT_EQ(f.getPlayerType(static_cast<ObjectT>(-5)), PT_ILLEGAL);
  // The return value is not checked; whatever is stored, an own index of 40 must still give
  // PT_ILLEGAL on lookup.
  f.setPlayerInFormation(40);
  EXPECT_EQ(f.getPlayerType(), PT_ILLEGAL);

  // On a default FormationTypeInfo, setters refuse a player index outside 0 to 10 or a role index
  // outside 0 to 8 by returning false, and getters answer such indices with unknown values or
  // PT_ILLEGAL.
  FormationTypeInfo info;
  EXPECT_FALSE(info.setPosHome(VecPosition(1, 1), 11));
  EXPECT_FALSE(info.setXPosHome(1, -1));
  EXPECT_FALSE(info.setYPosHome(1, 11));
  EXPECT_FALSE(info.setPlayerType(PT_ATTACKER, 11));
  EXPECT_FALSE(info.setPlayerTypeInfo(PlayerTypeInfo(), 9));
  EXPECT_EQ(info.getPosHome(-1), VecPosition(UnknownDoubleValue, UnknownDoubleValue));
  EXPECT_EQ(info.getPlayerTypeInfo(9).getPlayerType(), PT_ILLEGAL);
  EXPECT_EQ(info.getPlayerTypeInfo(-1).getAttrX(), UnknownDoubleValue);
  // A role value outside the enumeration is accepted by the setter but reads back as PT_ILLEGAL.
  EXPECT_TRUE(info.setPlayerType(static_cast<PlayerT>(30), 0));
  EXPECT_EQ(info.getPlayerType(0), PT_ILLEGAL);
}

TEST(FormationsShow, TextLayouts) {
  std::ostringstream os;
  // PlayerTypeInfo prints role type, attractions, bounds and flag in parentheses, the flag as 1 or
  // 0.
  PlayerTypeInfo(PT_DEFENDER_CENTRAL, 0.5, 0.25, -40, 30, true).show(os);
  EXPECT_EQ(os.str(), "(2, 0.5, 0.25, -40, 30, 1)\n");

  std::string path = writeTempFile("show", uniformBlock(2, NoCoordination));
  Formations f(path.c_str(), FT_433_OFFENSIVE, 3);
  std::ostringstream block;
  f.getFormationTypeInfo().show(block);
  std::istringstream lines(block.str());
  std::string line;
  std::getline(lines, line);
  // Home coordinates use two decimals and role types a width of five, each followed by a space,
  // including the last.
  EXPECT_EQ(line, "1.00 2.00 3.00 4.00 5.00 6.00 7.00 8.00 9.00 10.00 11.00 ");
  std::getline(lines, line);  // y
  std::getline(lines, line);
  EXPECT_EQ(line, "    1     2     2     2     2     2     2     2     2     2     2 ");
  std::getline(lines, line);  // x attraction
  std::getline(lines, line);  // y attraction
  std::getline(lines, line);
  EXPECT_EQ(line, "    0     0     1     0     0     0     0     0     0 ");
  std::getline(lines, line);
  EXPECT_EQ(line, "-40.00 -40.00 -40.00 -40.00 -40.00 -40.00 -40.00 -40.00 -40.00 ");
  int nrLines = 7;
  while (std::getline(lines, line)) ++nrLines;
  EXPECT_EQ(nrLines, 8);

  std::string all = showText(f);
  // FT_433_OFFENSIVE prints as 2, and the own index 3 is printed as given.
  EXPECT_NE(all.find("Current formation: 2\nPlayer nr in formation: 3"), std::string::npos);
}

// ------------------------------------------------------------------ the shipped formations

TEST(FormationsShipped, EveryFormationIsACompleteTeamOnTheField) {
  // SOURCE_ROOT must be defined by the build for this test to compile.
  std::string path = std::string(SOURCE_ROOT) + "/formations.conf";
  CerrCapture err;
  Formations f(path.c_str(), FT_INITIAL, 0);
  EXPECT_EQ(err.text(), "");

  // A formation without a block in the shipped file would keep home (0, 0) for all players and
  // fail the 1 m spacing check below.
  for (int ft = FT_INITIAL; ft <= FT_343_ATTACKING; ++ft) {
    const FormationTypeInfo& info = f.getFormationTypeInfo(static_cast<FormationT>(ft));
    SCOPED_TRACE("formation " + std::to_string(ft));
    EXPECT_EQ(info.getPlayerType(0), PT_GOALKEEPER);
    for (int i = 0; i < 11; ++i) {
      VecPosition home = info.getPosHome(i);
      EXPECT_LE(std::fabs(home.getX()), 52.5) << i;
      EXPECT_LE(std::fabs(home.getY()), 34.0) << i;
      // Each pair of homes is compared once, with j below i, and must be more than 1 m apart.
      for (int j = 0; j < i; ++j) EXPECT_GT(home.getDistanceTo(info.getPosHome(j)), 1.0) << i;
      if (i > 0) {
        EXPECT_NE(info.getPlayerType(i), PT_ILLEGAL) << i;
        EXPECT_NE(info.getPlayerType(i), PT_GOALKEEPER) << i;
      }
    }
    // A coordinator of 0 means none was marked, which the range check rejects.
    int iCoordinator = info.getCoordenadorZaga();
    int iRelay = info.getReplicadorZaga();
    ASSERT_GE(iCoordinator, 2);
    ASSERT_LE(iCoordinator, 11);
    EXPECT_NE(iRelay, iCoordinator);
    // A relay of 0 would give index -1, which getPlayerType takes as the own index 0, the
    // goalkeeper, so this check also requires the relay shirt to hold a defender role.
    for (int iShirt : {iCoordinator, iRelay}) {
      PlayerT role = info.getPlayerType(iShirt - 1);
      EXPECT_TRUE(role == PT_DEFENDER_CENTRAL || role == PT_DEFENDER_SWEEPER ||
                  role == PT_DEFENDER_WING)
          << iShirt;
    }
  }
}

TEST(FormationsShipped, StrategicPositionsStayOnTheField) {
  std::string path = std::string(SOURCE_ROOT) + "/formations.conf";
  Formations f(path.c_str(), FT_INITIAL, 0);
  for (int ft = FT_INITIAL; ft <= FT_343_ATTACKING; ++ft) {
    // Steps of 7.5 and 8.5 are exact in binary, so both field ends, ±52.5 and ±34, are reached
    // without rounding drift: 15 ball x values by 9 ball y values.
    for (double bx = -52.5; bx <= 52.5; bx += 7.5) {
      for (double by = -34; by <= 34; by += 8.5) {
        for (int i = 0; i < 11; ++i) {
          VecPosition pos = f.getStrategicPosition(i, VecPosition(bx, by), 52.5, false, 1.0,
                                                   static_cast<FormationT>(ft));
          EXPECT_LE(std::fabs(pos.getX()), 52.5) << ft << " " << i << " " << bx << "," << by;
          EXPECT_LE(std::fabs(pos.getY()), 34.0) << ft << " " << i << " " << bx << "," << by;
          // The kick-off line-up stays in the own half wherever the ball is.
          if (ft == FT_INITIAL) {
            // For FT_INITIAL every player must stay at strictly negative x.
            EXPECT_LT(pos.getX(), 0.0) << i;
          }
        }
      }
    }
  }
}

}  // namespace

/*
 * Tests how SoccerCommand records arguments by command kind and turns them into server command
 * text with getCommandString, checking the returned success, the text, the messages on standard
 * error and the record afterwards. One table of cases under default ServerSettings drives three
 * tests: text and messages, presence of every command kind, and which fields building the text may
 * change. Other tests use custom limits, no settings, over-long say text and buffers too small for
 * the text, and a last test covers the defaults and setters of the Feature record. Every call that
 * may print runs inside a standard error capture, whose text is compared or thrown away.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "runtime/ServerSettings.h"
#include "soccer/Feature.h"
#include "soccer/SoccerCommand.h"

namespace {

// UnknownDoubleValue is what a fresh command holds in its power and angle, as the construction
// test shows.
constexpr double kUnknown = UnknownDoubleValue;

// The only fields building the text may change; every other field keeps its value.
struct Changed {
  // An empty optional means the field must keep the value it was constructed with; the record test
  // falls back to it with value_or.
  std::optional<double> power, angle;
};
Changed powerBecomes(double v) {
  return {v, std::nullopt};
}
Changed angleBecomes(double v) {
  return {std::nullopt, v};
}

// Each case carries the command to build, the expected text and success, the exact standard error
// text, and the fields the build may change; after defaults to nothing changed.
struct TextCase {
  const char* name;
  SoccerCommand cmd;
  const char* text;
  bool ok;
  const char* err;  // what the error stream receives
  Changed after = {};
};

// At least one case of every command kind, valid and refused, with the server's default limits.
const std::vector<TextCase>& casesWithTheServerDefaults() {
  // Arguments are cut toward zero when printed: 50.9 gives "(dash 50)" and -45.5 "(catch -45)". A
  // dash over the maximum is clipped to 100, one below the minimum is refused and its power reset
  // to 0. A turn of 180.5 is refused though its message shows 180, while turn_neck cuts 180.9 to
  // 180 first and accepts it. Move accepts x down to -57.5 and y up to 39. attentionto reads -1 as
  // "opp", 1 as "our", player -1 as "off"; pointto reads distance -1 as "off" and prints two
  // decimals. A say text of ten characters passes.
  static const std::vector<TextCase> cases = {
      {"no command", SoccerCommand(), "", true, ""},
      {"dash", SoccerCommand(CMD_DASH, 50.9), "(dash 50)", true, ""},
      {"dash at minimum", SoccerCommand(CMD_DASH, -100), "(dash -100)", true, ""},
      {"dash clipped", SoccerCommand(CMD_DASH, 150), "(dash 100)", true, "", powerBecomes(100)},
      {"dash below minimum", SoccerCommand(CMD_DASH, -150), "", false, "", powerBecomes(0)},
      {"turn at limit", SoccerCommand(CMD_TURN, 180), "(turn 180)", true, ""},
      {"turn over limit", SoccerCommand(CMD_TURN, 180.5), "", false,
       "(SoccerCommand::makeTurnCommand) argument 180 incorrect (-180, 180)\n", angleBecomes(0)},
      {"turn under limit", SoccerCommand(CMD_TURN, -180.5), "", false,
       "(SoccerCommand::makeTurnCommand) argument -180 incorrect (-180, 180)\n", angleBecomes(0)},
      {"turn neck truncated first", SoccerCommand(CMD_TURNNECK, 180.9), "(turn_neck 180)", true,
       ""},
      {"turn neck over", SoccerCommand(CMD_TURNNECK, 181), "", false,
       "(SoccerCommand::makeTurnNeckCommand) argument 181 is wrong\n", angleBecomes(0)},
      {"change view", SoccerCommand(CMD_CHANGEVIEW, VA_WIDE, VQ_HIGH), "(change_view wide high)",
       true, ""},
      {"change view unknown quality", SoccerCommand(CMD_CHANGEVIEW, VA_NARROW), "", false,
       "(SoccerCommand::makeChangeViewCommand) wrong arguments narrow illegal\n"},
      {"change view out of range", SoccerCommand(CMD_CHANGEVIEW, 7, 1), "", false,
       "(SoccerCommand::makeChangeViewCommand) wrong arguments illegal low\n"},
      {"catch", SoccerCommand(CMD_CATCH, -45.5), "(catch -45)", true, ""},
      {"catch out of bounds", SoccerCommand(CMD_CATCH, 200), "", false,
       "(SoccerCommand::makeCatchCommand) angle 200.000000 out of bounds\n"},
      {"kick", SoccerCommand(CMD_KICK, 50.7, -30.2), "(kick 50 -30)", true, ""},
      {"kick too hard", SoccerCommand(CMD_KICK, 101, 0), "", false,
       "(SoccerCommand::makeKickCommand) one argument 101 or 0 is wrong\n"},
      {"kick bad angle", SoccerCommand(CMD_KICK, 10, 190), "", false,
       "(SoccerCommand::makeKickCommand) one argument 10 or 190 is wrong\n"},
      {"move corner", SoccerCommand(CMD_MOVE, -57.5, 39), "(move -57 39)", true, ""},
      {"move off the field", SoccerCommand(CMD_MOVE, -57.6, 0), "", false,
       "(SoccerCommand::makeMoveCommand) one argument -57 or 0 is wrong\n"},
      {"move too far down", SoccerCommand(CMD_MOVE, 0, 39.1), "", false,
       "(SoccerCommand::makeMoveCommand) one argument 0 or 39 is wrong\n"},
      {"sense body", SoccerCommand(CMD_SENSEBODY), "(sense_body)", true, ""},
      {"say", SoccerCommand(CMD_SAY, "hello"), "(say \"hello\")", true, ""},
      {"say nine", SoccerCommand(CMD_SAY, "123456789"), "(say \"123456789\")", true, ""},
      {"say ten", SoccerCommand(CMD_SAY, "W1))3))3))"), "(say \"W1))3))3))\")", true, ""},
      {"say empty", SoccerCommand(CMD_SAY, ""), "", false,
       "(SoccerCommand::makeSayCommand) no string filled in\n"},
      {"change type", SoccerCommand(CMD_CHANGEPLAYER, 3, 17), "(change_player_type 3 17)", true,
       ""},
      {"change type truncated", SoccerCommand(CMD_CHANGEPLAYER, 11.9, 0.5),
       "(change_player_type 11 0)", true, ""},
      {"change type player 12", SoccerCommand(CMD_CHANGEPLAYER, 12, 0), "", false,
       "(SoccerCommand::makeChangePlayerCommand) argument 12 or 0 is wrong\n"},
      {"change type 18", SoccerCommand(CMD_CHANGEPLAYER, 3, 18), "", false,
       "(SoccerCommand::makeChangePlayerCommand) argument 3 or 18 is wrong\n"},
      {"change type unknown", SoccerCommand(CMD_CHANGEPLAYER), "", false,
       "(SoccerCommand::makeChangePlayerCommand) argument -1000 or -1000 is wrong\n"},
      {"attention opponent", SoccerCommand(CMD_ATTENTIONTO, -1, 5), "(attentionto opp 5)", true,
       ""},
      {"attention own", SoccerCommand(CMD_ATTENTIONTO, 1, 11), "(attentionto our 11)", true, ""},
      {"attention off", SoccerCommand(CMD_ATTENTIONTO, 1, -1), "(attentionto off)", true, ""},
      {"attention player 12", SoccerCommand(CMD_ATTENTIONTO, 1, 12), "", false,
       "(SoccerCommand::makeAttentionToCommand) argument our or 12 is wrong\n"},
      {"tackle", SoccerCommand(CMD_TACKLE, 100), "(tackle 100)", true, ""},
      {"tackle too weak", SoccerCommand(CMD_TACKLE, -101), "", false,
       "(SoccerCommand::makeTackleCommand) power -101 out of bounds (-100,100)\n"},
      {"point off", SoccerCommand(CMD_POINTTO, -1, 0), "(pointto off)", true, ""},
      {"point", SoccerCommand(CMD_POINTTO, 10, 45.5), "(pointto 10.00 45.50)", true, ""},
      {"point bad direction", SoccerCommand(CMD_POINTTO, 10, 181), "", false,
       "(SoccerCommand::makePointToCommand) arg 10.000000 or 181.000000 is wrong\n"},
      {"not a command", SoccerCommand(CMD_MAX_COMMANDS), "", false,
       "(ActHandler::makeCommandString) Unkown command!\n"},
      {"number beyond the kinds", SoccerCommand(static_cast<CommandT>(99)), "", false,
       "(ActHandler::makeCommandString) Unkown command!\n"},
  };
  return cases;
}

TEST(SoccerCommand, TextsWithTheServerDefaults) {
  ServerSettings ss;
  for (const auto& c : casesWithTheServerDefaults()) {
    SoccerCommand cmd = c.cmd;
    char buf[SoccerCommand::kMaxCommandText];
    // The buffer is filled with 'x' first, so a refused command passes only if it writes the
    // terminator itself.
    std::memset(buf, 'x', sizeof buf);
    testing::internal::CaptureStderr();
    EXPECT_EQ(cmd.getCommandString(buf, &ss), c.ok) << c.name;
    EXPECT_EQ(testing::internal::GetCapturedStderr(), c.err) << c.name;
    EXPECT_STREQ(buf, c.text) << c.name;
    // getCommandString keeps the settings it was given in SS.
    EXPECT_EQ(cmd.SS, &ss) << c.name;
  }
}

TEST(SoccerCommand, EveryKindIsPinned) {
  std::set<int> kinds;
  for (const auto& c : casesWithTheServerDefaults()) kinds.insert(c.cmd.commandType);
  // CMD_ILLEGAL is the kind of the default command; CMD_MAX_COMMANDS and 99 are in the table too
  // but lie outside this loop.
  for (int kind = CMD_ILLEGAL; kind < CMD_MAX_COMMANDS; ++kind) {
    EXPECT_EQ(kinds.count(kind), 1u) << SoccerCommand::getCommandName(static_cast<CommandT>(kind));
  }
}

// Building the text changes the record only where a dash is clipped or a refused dash, turn or
// turn_neck is reset to 0; the rest of the record is what it was.
TEST(SoccerCommand, BuildingTheTextLeavesTheRecordAsPinned) {
  ServerSettings ss;
  for (const auto& c : casesWithTheServerDefaults()) {
    SoccerCommand cmd = c.cmd;
    char buf[SoccerCommand::kMaxCommandText];
    testing::internal::CaptureStderr();
    cmd.getCommandString(buf, &ss);
    testing::internal::GetCapturedStderr();
    // value_or falls back to the case's own power or angle when the case pins no change.
    EXPECT_EQ(cmd.dPower, c.after.power.value_or(c.cmd.dPower)) << c.name;
    EXPECT_EQ(cmd.dAngle, c.after.angle.value_or(c.cmd.dAngle)) << c.name;
    EXPECT_EQ(cmd.commandType, c.cmd.commandType) << c.name;
    EXPECT_EQ(cmd.time, c.cmd.time) << c.name;
    EXPECT_EQ(cmd.iTimes, c.cmd.iTimes) << c.name;
    EXPECT_EQ(cmd.dX, c.cmd.dX) << c.name;
    EXPECT_EQ(cmd.dY, c.cmd.dY) << c.name;
    EXPECT_EQ(cmd.va, c.cmd.va) << c.name;
    EXPECT_EQ(cmd.vq, c.cmd.vq) << c.name;
    EXPECT_STREQ(cmd.str, c.cmd.str) << c.name;
  }
}

// With no settings given, the same clipping and resets happen as under the default limits in the
// table.
TEST(SoccerCommand, RefusedOrClippedArgumentsChangeTheRecord) {
  struct Case {
    SoccerCommand cmd;
    double power, angle;
  };
  const Case cases[] = {
      {SoccerCommand(CMD_DASH, 150), 100, kUnknown},
      {SoccerCommand(CMD_DASH, -150), 0, kUnknown},
      {SoccerCommand(CMD_TURN, 180.5), kUnknown, 0},
      {SoccerCommand(CMD_TURNNECK, -190), kUnknown, 0},
      {SoccerCommand(CMD_CATCH, 200), kUnknown, 200},  // a refused catch keeps its angle
  };
  for (const auto& c : cases) {
    SoccerCommand cmd = c.cmd;
    char buf[SoccerCommand::kMaxCommandText];
    testing::internal::CaptureStderr();
    // nullptr stands for no ServerSettings; the build must still clip, refuse and reset the
    // record.
    cmd.getCommandString(buf, nullptr);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(cmd.dPower, c.power) << SoccerCommand::getCommandName(cmd.commandType);
    EXPECT_EQ(cmd.dAngle, c.angle) << SoccerCommand::getCommandName(cmd.commandType);
  }
}

// Max power 50 clips a dash of 80 and refuses a kick of 60, min power 0 refuses a dash of -1, max
// moment 90 bounds the turn, and min neck moment -10 refuses a turn_neck of -11; a tackle of 50
// still passes.
TEST(SoccerCommand, LimitsComeFromTheServerParameters) {
  ServerSettings ss;
  ss.setMaxPower(50);
  ss.setMinPower(0);
  ss.setMaxMoment(90);
  ss.setMinNeckMoment(-10);
  struct Case {
    SoccerCommand cmd;
    const char* text;
  };
  const Case cases[] = {
      {SoccerCommand(CMD_DASH, 80), "(dash 50)"},     {SoccerCommand(CMD_DASH, -1), ""},
      {SoccerCommand(CMD_TURN, 90), "(turn 90)"},     {SoccerCommand(CMD_TURN, 91), ""},
      {SoccerCommand(CMD_KICK, 60, 0), ""},           {SoccerCommand(CMD_TURNNECK, -11), ""},
      {SoccerCommand(CMD_TACKLE, 50), "(tackle 50)"},
  };
  for (const auto& c : cases) {
    SoccerCommand cmd = c.cmd;
    char buf[SoccerCommand::kMaxCommandText];
    testing::internal::CaptureStderr();
    cmd.getCommandString(buf, &ss);
    testing::internal::GetCapturedStderr();
    EXPECT_STREQ(buf, c.text);
  }
}

TEST(SoccerCommand, SayTextTooLongForTheRecordIsRefusedNotCut) {
  testing::internal::CaptureStderr();
  // Ten characters are the most a say record holds; eleven are refused at construction with a
  // message, leaving the kind CMD_SAY and the text empty.
  SoccerCommand cmd(CMD_SAY, "12345678901");
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "(SoccerCommand::makeCommand) say text of 11 characters refused (at most 10): "
            "12345678901\n");
  EXPECT_EQ(cmd.commandType, CMD_SAY);
  EXPECT_STREQ(cmd.str, "");

  // A text that was fine stays replaced by nothing when a long one follows.
  SoccerCommand again(CMD_SAY, "short");
  testing::internal::CaptureStderr();
  // A 5000-character text gives the same refusal, wiping the earlier "short".
  again.makeCommand(CMD_SAY, std::string(5000, 'a').c_str());
  EXPECT_NE(testing::internal::GetCapturedStderr(), "");
  EXPECT_STREQ(again.str, "");

  char buf[SoccerCommand::kMaxCommandText];
  testing::internal::CaptureStderr();
  // The emptied say is then refused at build time as having no string.
  EXPECT_FALSE(cmd.getCommandString(buf, nullptr));
  testing::internal::GetCapturedStderr();
  EXPECT_STREQ(buf, "");
}

TEST(SoccerCommand, TextThatDoesNotFitIsRefused) {
  // A distance of 1e200 printed with two decimals runs past two hundred digits; the call fails,
  // prints a message and leaves the buffer empty.
  SoccerCommand far(CMD_POINTTO, 1e200, 0);
  char buf[SoccerCommand::kMaxCommandText];
  testing::internal::CaptureStderr();
  EXPECT_FALSE(far.getCommandString(buf, nullptr));
  EXPECT_NE(testing::internal::GetCapturedStderr(), "");
  EXPECT_STREQ(buf, "");

  SoccerCommand dash(CMD_DASH, 100);
  char small[8];
  std::memset(small, 'x', sizeof small);
  testing::internal::CaptureStderr();
  // "(dash 100)" needs 11 bytes with its terminator; with 5 the call fails, writes only a
  // terminator at small[0], and small[5] keeps its 'x', so nothing is written at or past the size
  // given.
  EXPECT_FALSE(dash.getCommandString(small, 5, nullptr));
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "(SoccerCommand::getCommandString) (dash 100) does not fit 5 bytes\n");
  EXPECT_EQ(small[0], '\0');
  EXPECT_EQ(small[5], 'x');
}

TEST(SoccerCommand, ConstructionStoresArgumentsByKind) {
  // A default command is illegal, at time -1, repeated once, with unknown power and angle, illegal
  // view settings and an empty text.
  SoccerCommand none;
  EXPECT_TRUE(none.isIllegal());
  EXPECT_EQ(none.time, Time(-1, 0));
  EXPECT_EQ(none.iTimes, 1);
  EXPECT_EQ(none.dAngle, kUnknown);
  EXPECT_EQ(none.dPower, kUnknown);
  EXPECT_EQ(none.va, VA_ILLEGAL);
  EXPECT_EQ(none.vq, VQ_ILLEGAL);
  EXPECT_STREQ(none.str, "");

  SoccerCommand move(CMD_MOVE, -10, 5);
  EXPECT_EQ(move.dX, -10);
  EXPECT_EQ(move.dY, 5);
  EXPECT_EQ(move.dAngle, 0);
  // A move with a third number stores it as the angle; without one the angle is 0.
  EXPECT_EQ(SoccerCommand(CMD_MOVE, 1, 2, 30).dAngle, 30);

  SoccerCommand kick(CMD_KICK, 80, -20);
  EXPECT_EQ(kick.dPower, 80);
  EXPECT_EQ(kick.dAngle, -20);

  // The two doubles become a view angle and quality, here wide and low; unknown doubles give
  // VA_ILLEGAL.
  SoccerCommand view(CMD_CHANGEVIEW, 2.7, 1.2);
  EXPECT_EQ(view.va, VA_WIDE);
  EXPECT_EQ(view.vq, VQ_LOW);
  EXPECT_EQ(SoccerCommand(CMD_CHANGEVIEW, kUnknown, kUnknown).va, VA_ILLEGAL);

  // A say built from numbers keeps its kind but gets no text.
  SoccerCommand sayAsNumbers(CMD_SAY, 1.0, 2.0);
  EXPECT_EQ(sayAsNumbers.commandType, CMD_SAY);
  EXPECT_STREQ(sayAsNumbers.str, "");

  // makeCommand reuses one record for a new kind and its arguments.
  SoccerCommand reuse(CMD_DASH, 10);
  reuse.makeCommand(CMD_CHANGEVIEW, VA_NORMAL, VQ_HIGH);
  EXPECT_EQ(reuse.commandType, CMD_CHANGEVIEW);
  EXPECT_EQ(reuse.va, VA_NORMAL);
  reuse.makeCommand(CMD_SAY, "abc");
  EXPECT_STREQ(reuse.str, "abc");
}

TEST(SoccerCommand, ShowIsOneLine) {
  std::ostringstream os;
  SoccerCommand(CMD_DASH, 40).show(os);
  std::string line = os.str();
  EXPECT_NE(line.find("dash"), std::string::npos);
  // The only newline is the last character, so show writes exactly one line.
  EXPECT_EQ(line.find('\n'), line.size() - 1);
  // A negative kind is named "illegal", and CMD_CHANGEPLAYER has the server's longer name.
  EXPECT_STREQ(SoccerCommand::getCommandName(static_cast<CommandT>(-4)), "illegal");
  EXPECT_STREQ(SoccerCommand::getCommandName(CMD_CHANGEPLAYER), "change_player_type");
}

TEST(Feature, DefaultsAndSetters) {
  Feature f;
  // A fresh Feature has unknown see time, sense and hear times of -20, an illegal object, info
  // -1000, a zero vector and an illegal command whose power is unknown.
  EXPECT_EQ(f.getTimeSee(), Time(UnknownTime, 0));
  EXPECT_EQ(f.getTimeSense(), Time(-20, 0));
  EXPECT_EQ(f.getTimeHear(), Time(-20, 0));
  EXPECT_EQ(f.getObject(), OBJECT_ILLEGAL);
  EXPECT_EQ(f.getInfo(), -1000);
  EXPECT_EQ(f.getVec(), VecPosition(0, 0));
  EXPECT_TRUE(f.getCommand().isIllegal());
  EXPECT_EQ(f.getCommand().dPower, kUnknown);

  // The arguments are, in order, see, sense and hear times, object, info, command and vector; the
  // setters return true.
  EXPECT_TRUE(f.setFeature(Time(5, 1), Time(6, 0), Time(7, 0), OBJECT_BALL, 3.5,
                           SoccerCommand(CMD_DASH, 20), VecPosition(1, 2)));
  EXPECT_EQ(f.getTimeSee(), Time(5, 1));
  EXPECT_EQ(f.getObject(), OBJECT_BALL);
  EXPECT_EQ(f.getCommand().commandType, CMD_DASH);
  EXPECT_EQ(f.getVec(), VecPosition(1, 2));
  EXPECT_TRUE(f.setInfo(9));
  EXPECT_EQ(f.getInfo(), 9);
}

}  // namespace

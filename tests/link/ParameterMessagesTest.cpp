/*
 * Tests how parameter messages from the server are read into the client's settings. It checks the
 * two key lists against ServerSettings, then reads recorded version-19 server_param, player_param
 * and player_type lines, and then reads hand-written messages that probe single keys, bad values
 * and out-of-range type ids. Messages go through CoachWorld::dispatch, and the checks read the
 * program's settings, which the test expects to change only when the reader refreshes its view.
 * The output captures pin down exactly which error lines each case may write.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "LinkTestSupport.h"
#include "link/ParameterKeys.h"

using linktest::CoachWorld;
using linktest::OutputCapture;

namespace {

// The program's server set in a CoachWorld, after the reader took the newest picture.
const ServerSettings& readerSet(CoachWorld& world) {
  // Refreshes first, so the returned settings hold the newest values the reception side has
  // written.
  world.wm.refreshView();
  return world.ss;
}

TEST(ParameterKeysList, EveryKeyIsAServerSettingAndEachIsReadOnce) {
  ServerSettings ss;
  std::set<std::string> seen;
  for (const auto* keys : {&ParameterKeys::serverParam(), &ParameterKeys::playerParam()}) {
    // Each key list must be in ascending strcmp order, not just contain the right keys.
    EXPECT_TRUE(std::is_sorted(keys->begin(), keys->end(),
                               [](const char* a, const char* b) { return std::strcmp(a, b) < 0; }));
    for (const char* strKey : *keys) {
      // Every listed key must name a value that ServerSettings can look up.
      EXPECT_NE(nullptr, ss.getValuePtr(strKey)) << strKey;
      // One shared set across both lists, so a key that appears in both lists, or twice in one,
      // fails here.
      EXPECT_TRUE(seen.insert(strKey).second) << strKey << " read twice";
    }
  }
  // The counts pin the lists to exactly these sizes, so adding or dropping a key means changing
  // these numbers.
  EXPECT_EQ(108u, ParameterKeys::serverParam().size());
  EXPECT_EQ(23u, ParameterKeys::playerParam().size());
  // The set holds exactly these keys and the three that are never read from the server.
  for (const char* strKey : {"effort_max", "extra_stamina", "dMaximalKickDist"}) {
    EXPECT_NE(nullptr, ss.getValuePtr(strKey));
    EXPECT_EQ(0u, seen.count(strKey)) << strKey;
  }
  // 108 server keys plus 23 player keys plus the 3 unread ones give 134, which must equal the
  // number of values the settings hold.
  EXPECT_EQ(ss.getValuesTotal(), static_cast<int>(seen.size()) + 3);
}

// ------------------------------------------------------------------ version-19 messages

TEST(ParameterMessagesV19, ServerParamIsReadWithoutErrorLines) {
  // Both streams are captured inside the scope, so the checks cover only what this one dispatch
  // writes.
  CoachWorld world;
  std::string strMsg = linktest::coachLine("(server_param ");
  ASSERT_FALSE(strMsg.empty());
  std::string strOut;
  {
    OutputCapture err(stderr);
    OutputCapture out(stdout);
    EXPECT_TRUE(world.dispatch(strMsg));
    strOut = out.text();
    EXPECT_EQ("", err.text());
  }
  EXPECT_EQ("", strOut);

  const ServerSettings& ss = readerSet(world);
  EXPECT_DOUBLE_EQ(8000, ss.getStaminaMax());
  EXPECT_DOUBLE_EQ(1.05, ss.getPlayerSpeedMax());
  EXPECT_DOUBLE_EQ(1.2, ss.getCatchableAreaL());
  EXPECT_EQ(6001, ss.getCoachPort());
  EXPECT_EQ(6000, ss.getPort());
  EXPECT_TRUE(ss.getBackPasses());
  // The maximal kick distance is not read from the message; it must equal the sum of the three
  // sizes.
  EXPECT_DOUBLE_EQ(ss.getBallSize() + ss.getKickableMargin() + ss.getPlayerSize(),
                   ss.getMaximalKickDist());
  // The v19 server sends extra_stamina and effort_max too; the client keeps its defaults.
  ServerSettings defaults;
  EXPECT_DOUBLE_EQ(defaults.getExtraStamina(), ss.getExtraStamina());
  EXPECT_DOUBLE_EQ(defaults.getEffortMax(), ss.getEffortMax());
}

TEST(ParameterMessagesV19, PlayerParamIsReadWithoutErrorLines) {
  CoachWorld world;
  std::string strMsg = linktest::coachLine("(player_param ");
  ASSERT_FALSE(strMsg.empty());
  OutputCapture err(stderr);
  EXPECT_TRUE(world.dispatch(strMsg));
  EXPECT_EQ("", err.text());
  const ServerSettings& ss = readerSet(world);
  EXPECT_DOUBLE_EQ(-0.004, ss.getEffortMaxDeltaFactor());
  EXPECT_DOUBLE_EQ(50, ss.getExtraStaminaDeltaMax());
  EXPECT_EQ(18, ss.getPlayerTypes());
  EXPECT_EQ(1, ss.getPtMax());
}

TEST(ParameterMessagesV19, EighteenPlayerTypesFillTheTable) {
  CoachWorld world;
  world.dispatch(linktest::coachLine("(server_param "));
  // Takes every line of the recorded session that starts with the player_type head; the server
  // sent one line per type.
  std::vector<std::string> types = linktest::transcriptLines("online-coach.txt", "(player_type ");
  ASSERT_EQ(18u, types.size());
  OutputCapture err(stderr);
  for (const std::string& strType : types) EXPECT_TRUE(world.dispatch(strType));
  EXPECT_EQ("", err.text());

  // (player_type (id 3)(player_speed_max 1.05)(stamina_inc_max 48.0591)(player_decay 0.305514)
  // (inertia_moment 2.63786)(dash_power_rate 0.00549014)(player_size 0.3)(kickable_margin
  // 0.677297)...
  HeteroPlayerSettings type3 = world.wm.getView().getInfoHeteroPlayer(3);
  EXPECT_DOUBLE_EQ(1.05, type3.dPlayerSpeedMax);
  EXPECT_DOUBLE_EQ(48.0591, type3.dStaminaIncMax);
  EXPECT_DOUBLE_EQ(0.305514, type3.dPlayerDecay);
  EXPECT_DOUBLE_EQ(2.63786, type3.dInertiaMoment);
  EXPECT_DOUBLE_EQ(0.00549014, type3.dDashPowerRate);
  EXPECT_DOUBLE_EQ(0.3, type3.dPlayerSize);
  EXPECT_DOUBLE_EQ(0.677297, type3.dKickableMargin);
  EXPECT_DOUBLE_EQ(0.3 + 0.677297 + 0.085, type3.dMaximalKickDist);
  // Type 0 supplies the stamina and effort fields that the type-3 line quoted above does not show.
  HeteroPlayerSettings type0 = world.wm.getView().getInfoHeteroPlayer(0);
  EXPECT_DOUBLE_EQ(50, type0.dExtraStamina);
  EXPECT_DOUBLE_EQ(1, type0.dEffortMax);
  EXPECT_DOUBLE_EQ(0.6, type0.dEffortMin);
  // Checking ids 1 and 17 as well shows that every line landed in its own row, from the first id
  // to the last.
  EXPECT_DOUBLE_EQ(0.389096, world.wm.getView().getInfoHeteroPlayer(1).dPlayerDecay);
  EXPECT_DOUBLE_EQ(0.350453, world.wm.getView().getInfoHeteroPlayer(17).dPlayerDecay);
}

TEST(ParameterMessagesV19, LogOfAParameterMessageKeepsItsPercentSigns) {
  CoachWorld world;
  std::string strMsg = linktest::coachLine("(server_param ");
  // This precondition makes sure the message really contains percent signs, so the log check below
  // can prove something.
  ASSERT_NE(std::string::npos, strMsg.find("(log_date_format \"%Y%m%d%H%M%S-\")"));
  linktest::LogCapture log(4);
  world.dispatch(strMsg);
  // The log must show the text literally, not with the percent sequences expanded.
  EXPECT_NE(std::string::npos, log.text().find("(log_date_format \"%Y%m%d%H%M%S-\")"));
}

// ------------------------------------------------------------------ single parameters

TEST(ParameterMessages, ReceptionCopyIsWrittenAndReachesTheReaderOnRefresh) {
  CoachWorld world;
  OutputCapture err(stderr);  // the keys the message leaves out are reported
  // This short message lacks most keys; the keys it does carry are still stored.
  world.dispatch("(server_param (stamina_max 8000)(synch_mode 1))");
  // The reception side uses the new values at once ...
  EXPECT_TRUE(world.wm.getServerSettingsForUpdate()->getSynchMode());
  // ... the program's set only changes on the reader's next refresh (dispatch refreshes).
  EXPECT_DOUBLE_EQ(8000, world.ss.getStaminaMax());
  EXPECT_TRUE(world.ss.getSynchMode());

  // A receiver with no CoachWorld around it, so nothing refreshes the reader unless the test calls
  // refreshView itself.
  support::ReceiverWiring<WorldModel> receiver(nullptr);
  char msg[] = "(server_param (stamina_max 7000))";
  receiver.sense.analyzeMessage(msg);
  // The reception copy now holds 7000, but the program's set still shows its earlier 4000 because
  // no refresh has happened.
  EXPECT_DOUBLE_EQ(4000, receiver.ss.getStaminaMax());
  receiver.wm.refreshView();
  EXPECT_DOUBLE_EQ(7000, receiver.ss.getStaminaMax());
}

// One message, the key to look up afterwards and the number that key's text form must parse to.
struct ParamCase {
  const char* strMsg;
  const char* strKey;
  double dExpected;  // the key's value afterwards (booleans as 0 and 1)
};

class ParameterValueTest : public ::testing::TestWithParam<ParamCase> {};

// The defaults the cases rely on: port 6000 and visible_angle 90 stay in place whenever the
// message does not set them readably.
const ParamCase kParamCases[] = {
    // Exponent forms are standard decimal numbers.
    {"(server_param (quantize_step_l 1e-05))", "quantize_step_l", 1e-05},
    {"(server_param (quantize_step 2.5e+01))", "quantize_step", 25},
    // Booleans as 0 and 1.
    {"(server_param (synch_mode 1))", "synch_mode", 1},
    {"(server_param (back_passes 0))", "back_passes", 0},
    // The name must be whole: port is not read from coach_port, nor the other way round.
    {"(server_param (coach_port 7001)(olcoach_port 7002)(port 6500))", "port", 6500},
    {"(server_param (port 6500)(coach_port 7001))", "coach_port", 7001},
    {"(server_param (coach_port 7001))", "port", 6000},
    {"(player_param (new_stamina_inc_max_delta_factor -6000)(stamina_inc_max_delta_factor 0.5))",
     "stamina_inc_max_delta_factor", 0.5},
    {"(player_param (stamina_inc_max_delta_factor 0.5)(new_stamina_inc_max_delta_factor -6000))",
     "new_stamina_inc_max_delta_factor", -6000},
    // Pairs with or without blanks between them, unknown keys and quoted texts among them.
    {"(server_param (landmark_file \"~/.rcssserver-landmark.xml\")(visible_angle 75) "
     "(auto_mode 0))",
     "visible_angle", 75},
    // Unreadable values keep the previous one.
    {"(server_param (visible_angle ))", "visible_angle", 90},
    {"(server_param (visible_angle", "visible_angle", 90},
};

// Each case starts from a fresh world, so only its own message can change the key.
TEST_P(ParameterValueTest, ValueIsStoredByKey) {
  const ParamCase& c = GetParam();
  CoachWorld world;
  {
    OutputCapture err(stderr);
    world.dispatch(c.strMsg);
  }
  // getValue writes the value as text; strtod turns it back into a number, so booleans compare as
  // 0 and 1.
  char strValue[128];
  world.ss.getValue(c.strKey, strValue, sizeof(strValue));
  EXPECT_DOUBLE_EQ(c.dExpected, std::strtod(strValue, nullptr)) << strValue;
}

INSTANTIATE_TEST_SUITE_P(Forms, ParameterValueTest, ::testing::ValuesIn(kParamCases));

TEST(ParameterMessages, MaximalKickDistanceFollowsTheThreeSizes) {
  CoachWorld world;
  OutputCapture err(stderr);
  // 1 + 0.5 + 0.1 gives the expected 1.6, whatever order the three keys arrive in.
  world.dispatch("(server_param (kickable_margin 1)(player_size 0.5)(ball_size 0.1))");
  EXPECT_DOUBLE_EQ(1.6, world.ss.getMaximalKickDist());
}

TEST(ParameterMessages, MissingParameterIsReportedAndTheOthersAreRead) {
  std::string strMsg = linktest::coachLine("(server_param ");
  // Builds a full recorded server_param that lacks one key and has one value changed, so the test
  // can tell a skipped key from one that was read.
  std::size_t iPos = strMsg.find("(wind_random 0)");
  ASSERT_NE(std::string::npos, iPos);
  strMsg.erase(iPos, std::strlen("(wind_random 0)"));
  std::size_t iAngle = strMsg.find("(visible_angle 90)");
  ASSERT_NE(std::string::npos, iAngle);
  strMsg.replace(iAngle, std::strlen("(visible_angle 90)"), "(visible_angle 75)");

  CoachWorld world;
  // Sets a non-default value on the reception copy first; the check at the end shows that a
  // missing key leaves it alone.
  world.wm.getServerSettingsForUpdate()->setWindRandom(true);
  OutputCapture err(stderr);
  world.dispatch(strMsg);
  // Exactly one error line, which names the missing key.
  EXPECT_EQ("(SenseHandler::readServerParam) 0  error finding wind_random\n", err.text());
  EXPECT_TRUE(world.ss.getWindRandom());
  EXPECT_DOUBLE_EQ(75, world.ss.getVisibleAngle());
  EXPECT_DOUBLE_EQ(8000, world.ss.getStaminaMax());
}

TEST(ParameterMessages, EmptyValueIsReportedAsUnreadable) {
  CoachWorld world;
  OutputCapture err(stderr);
  char msg[] = "(server_param (visible_angle ))";
  // Calls the key reader directly; an empty value makes it return false and write one line naming
  // the key.
  EXPECT_FALSE(world.sense.readServerParam("visible_angle", msg));
  EXPECT_EQ("(SenseHandler::readServerParam) error reading visible_angle\n", err.text());
}

// ------------------------------------------------------------------ player types

TEST(ParameterPlayerType, ValuesAreTakenByPositionWhateverTheirNames) {
  CoachWorld world;
  EXPECT_TRUE(world.dispatch(
      "(player_type (id 2)(a 1.1)(b 40)(c 0.45)(d 6)(e 0.007)(f 0.3)(g 0.7)(h 0.2)(i 60)(j 0.9)"
      "(k 0.5))"));
  HeteroPlayerSettings type = world.wm.getView().getInfoHeteroPlayer(2);
  EXPECT_DOUBLE_EQ(1.1, type.dPlayerSpeedMax);
  EXPECT_DOUBLE_EQ(40, type.dStaminaIncMax);
  EXPECT_DOUBLE_EQ(0.45, type.dPlayerDecay);
  EXPECT_DOUBLE_EQ(6, type.dInertiaMoment);
  EXPECT_DOUBLE_EQ(0.007, type.dDashPowerRate);
  EXPECT_DOUBLE_EQ(0.3, type.dPlayerSize);
  EXPECT_DOUBLE_EQ(0.7, type.dKickableMargin);
  EXPECT_DOUBLE_EQ(0.2, type.dKickRand);
  EXPECT_DOUBLE_EQ(60, type.dExtraStamina);
  EXPECT_DOUBLE_EQ(0.9, type.dEffortMax);
  EXPECT_DOUBLE_EQ(0.5, type.dEffortMin);
  // The derived distance is player size plus kickable margin plus 0.085: 0.3 + 0.7 + 0.085 gives
  // 1.085, the same rule as for type 3 above.
  EXPECT_DOUBLE_EQ(1.085, type.dMaximalKickDist);
}

TEST(ParameterPlayerType, FieldsANewerServerAppendsAreNotRead) {
  CoachWorld world;
  // Inserting just before the final closing parenthesis appends three fields after the eleven
  // known ones.
  std::string strType = linktest::transcriptLines("online-coach.txt", "(player_type (id 5)")[0];
  strType.insert(strType.size() - 1,
                 "(kick_power_rate 0.027)(foul_detect_probability 0.5)"
                 "(catchable_area_l_stretch 1.12)");
  EXPECT_TRUE(world.dispatch(strType));
  HeteroPlayerSettings type = world.wm.getView().getInfoHeteroPlayer(5);
  // The known fields keep their recorded values, so the extra fields neither shift nor overwrite
  // them.
  EXPECT_DOUBLE_EQ(47.9665, type.dStaminaIncMax);
  EXPECT_DOUBLE_EQ(0.397865, type.dPlayerDecay);
  EXPECT_DOUBLE_EQ(0.935731, type.dEffortMax);
  EXPECT_DOUBLE_EQ(0.535731, type.dEffortMin);
}

TEST(ParameterPlayerType, IdOutsideTheTableIsRefused) {
  // Covers one past the last id, a negative id and the largest int; none of them may write into
  // the 18-entry table.
  for (const char* strId : {"18", "-1", "2147483647"}) {
    SCOPED_TRACE(strId);
    CoachWorld world;
    HeteroPlayerSettings before = world.wm.getView().getInfoHeteroPlayer(0);
    OutputCapture err(stderr);
    EXPECT_FALSE(world.dispatch(std::string("(player_type (id ") + strId +
                                ")(player_speed_max 9)(stamina_inc_max 9)(player_decay 9)"
                                "(inertia_moment 9)(dash_power_rate 9)(player_size 9)"
                                "(kickable_margin 9)(kick_rand 9)(extra_stamina 9)"
                                "(effort_max 9)(effort_min 9))"));
    // Exactly one line saying the message was ignored, and the dispatch returns false.
    EXPECT_EQ(1, linktest::countOccurrences(err.text(), "ignored"));
    // Every row still has type 0's speed, so no row took the value 9.
    for (int i = 0; i < 18; ++i)
      EXPECT_DOUBLE_EQ(before.dPlayerSpeedMax,
                       world.wm.getView().getInfoHeteroPlayer(i).dPlayerSpeedMax);
  }
}

}  // namespace

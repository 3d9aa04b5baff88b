/*
 * Tests the two parameter sets, ServerSettings and PlayerSettings, mostly through their shared
 * GenericValues interface. Defaults and key order are compared with fixture files, and every key
 * is changed by name to show that it reaches its own variable. The maximal kick distance is
 * checked to follow its three inputs whichever way they are set. Real server parameter messages
 * are parsed from fixture files into key/value maps and fed to the server set, and a file written
 * by saveValues is read back. Each test builds fresh sets, so a value changed in one test never
 * carries into another.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "runtime/PlayerSettings.h"
#include "runtime/ServerSettings.h"
#include "runtime/SettingsTestSupport.h"

namespace {

// TEST_FIXTURE_DIR comes from the build, so fixtures are found wherever the tests run.
std::string fixture(const std::string& strName) {
  return std::string(TEST_FIXTURE_DIR) + "/settings/" + strName;
}

// Shows every key as a "key : value" line. The tests use this as a full snapshot of a set's
// values.
std::string shown(GenericValues& values) {
  std::ostringstream out;
  values.show(out, " : ");
  return out.str();
}

// The keys of a parameter set, in registration order, taken from what it shows.
std::vector<std::string> keysOf(GenericValues& values) {
  std::vector<std::string> keys;
  // The key is the text before the first space, which relies on the " : " separator that shown
  // uses.
  for (const std::string& strLine : splitLines(shown(values)))
    keys.push_back(strLine.substr(0, strLine.find(' ')));
  return keys;
}

// The (key value) pairs of a parameter message as the server writes them:
// "(server_param (audio_cut_dist 50)(auto_mode 0)...)".
std::map<std::string, std::string> pairsOf(const std::string& strMessage) {
  std::map<std::string, std::string> pairs;
  // The search starts at index 1 to skip the "(" that opens the whole message, so the first hit
  // opens the first pair.
  std::size_t iPos = strMessage.find('(', 1);
  while (iPos != std::string::npos) {
    std::size_t iBlank = strMessage.find(' ', iPos);
    std::size_t iClose = strMessage.find(')', iPos);
    // Parsing stops at the first item with no blank before its ")", such as a bare "(key)". A
    // value ends at its first ")".
    if (iBlank == std::string::npos || iClose == std::string::npos || iBlank > iClose) break;
    // For "(audio_cut_dist 50)" the key is the text between "(" and the blank and the value is
    // what lies between the blank and ")", giving "audio_cut_dist" and "50".
    pairs[strMessage.substr(iPos + 1, iBlank - iPos - 1)] =
        strMessage.substr(iBlank + 1, iClose - iBlank - 1);
    iPos = strMessage.find('(', iClose);
  }
  return pairs;
}

std::map<std::string, std::string> v19ParameterPairs() {
  // Server and player messages are merged into one map; insert keeps the server's value when both
  // messages hold the same key.
  std::map<std::string, std::string> pairs = pairsOf(readFile(fixture("v19_server_param.txt")));
  for (const auto& pair : pairsOf(readFile(fixture("v19_player_param.txt")))) pairs.insert(pair);
  return pairs;
}

// Defaults, keys and order --------------------------------------------------------------

TEST(SettingsDefaults, AFreshServerSetShowsEveryKeyWithItsDefaultInOrder) {
  ServerSettings ss;
  // The server set registers 134 keys, and the fixture lists them with their defaults in the same
  // order.
  EXPECT_EQ(ss.getValuesTotal(), 134);
  EXPECT_STREQ(ss.getClassName(), "ServerSettings");
  EXPECT_EQ(shown(ss), readFile(fixture("server_defaults.conf")));
}

TEST(SettingsDefaults, AFreshPlayerSetSavesItsThirtyDefaults) {
  ScratchDir dir;
  std::string strFile = dir.file("player.conf");
  PlayerSettings cs;
  ASSERT_TRUE(cs.saveValues(strFile.c_str(), " : ", false));
  std::vector<std::string> lines = splitLines(readFile(strFile));
  // A fresh player set writes one line per key, thirty in all, starting with the first one
  // registered.
  ASSERT_EQ(lines.size(), 30u);
  EXPECT_EQ(lines.front(), "player_conf_thr : 0.88");
  EXPECT_EQ(readFile(strFile), readFile(fixture("player_defaults.conf")));
  EXPECT_STREQ(cs.getClassName(), "PlayerSettings");
}

TEST(SettingsDefaults, GettersReportTheDefaults) {
  ServerSettings ss;
  PlayerSettings cs;
  struct GetterCase {
    const char* strName;
    double dValue;
    double dExpected;
  };
  // Each getter is converted to double, so one tolerance check covers integer and floating getters
  // alike.
  const std::vector<GetterCase> cases = {
      {"coach port", static_cast<double>(ss.getCoachPort()), 6001},
      {"port", static_cast<double>(ss.getPort()), 6000},
      {"online coach port", static_cast<double>(ss.getOlCoachPort()), 6002},
      {"simulator step", static_cast<double>(ss.getSimulatorStep()), 100},
      {"maximal kick distance", ss.getMaximalKickDist(), 1.085},
      {"player confidence threshold", cs.getPlayerConfThr(), 0.88},
      {"server time out", static_cast<double>(cs.getServerTimeOut()), 9},
      {"initial formation", static_cast<double>(cs.getInitialFormation()), 2},
  };
  for (const GetterCase& c : cases) EXPECT_NEAR(c.dValue, c.dExpected, 1e-9) << c.strName;
}

// Setting one key by its name changes that key's value and no other: no two keys share a
// member and every key reaches its own variable. The maximal kick distance follows its
// three inputs.
void expectEveryKeyBoundToItsOwnVariable(GenericValues& values) {
  // Changing any of these three recomputes dMaximalKickDist, so its line may change along with
  // theirs.
  const std::set<std::string> kickDistInputs = {"kickable_margin", "player_size", "ball_size"};
  for (const std::string& strKey : keysOf(values)) {
    SCOPED_TRACE(strKey);
    char strOld[64];
    values.getValue(strKey.c_str(), strOld, sizeof(strOld));
    std::vector<std::string> before = splitLines(shown(values));
    // The new value is "0" unless the old one parses as zero, and then it is "1", so the value
    // always moves; for example 0.88 becomes 0. Text that does not parse as a number counts as
    // zero.
    ASSERT_TRUE(values.setValue(strKey.c_str(), std::strtod(strOld, nullptr) == 0.0 ? "1" : "0"));
    std::vector<std::string> after = splitLines(shown(values));
    ASSERT_EQ(before.size(), after.size());
    for (std::size_t i = 0; i < before.size(); ++i) {
      // A line belongs to the key only if it starts with the key followed by " : ", so a key that
      // is a prefix of another key does not match its line.
      bool bSameKey = before[i].rfind(strKey + " : ", 0) == 0;
      bool bDerived =
          kickDistInputs.count(strKey) > 0 && before[i].rfind("dMaximalKickDist", 0) == 0;
      if (!bSameKey && !bDerived) {
        EXPECT_EQ(before[i], after[i]);
      } else if (bSameKey && strKey != "dMaximalKickDist") {
        EXPECT_NE(before[i], after[i]);
      }
    }
    // Restoring the old text lets the next key start from the defaults. The final comparison with
    // the fixture also proves that each restore worked.
    values.setValue(strKey.c_str(), strOld);
  }
}

TEST(SettingsKeys, EveryServerKeyIsBoundToItsOwnVariable) {
  ServerSettings ss;
  expectEveryKeyBoundToItsOwnVariable(ss);
  EXPECT_EQ(shown(ss), readFile(fixture("server_defaults.conf")));
}

TEST(SettingsKeys, EveryClientKeyIsBoundToItsOwnVariable) {
  PlayerSettings cs;
  expectEveryKeyBoundToItsOwnVariable(cs);
  EXPECT_EQ(shown(cs), readFile(fixture("player_defaults.conf")));
}

TEST(SettingsKeys, KeysAndAccessorsReachTheSameMember) {
  ServerSettings ss;
  PlayerSettings cs;
  struct AccessorCase {
    GenericValues* values;
    const char* strKey;
    const char* strValue;
    std::function<double()> get;
    double dExpected;
  };
  // The cases show that booleans accept "1" and "on", and that numbers may be negative or use an
  // exponent. Each value is read back through its own accessor.
  const std::vector<AccessorCase> cases = {
      {&ss, "fullstate_l", "1", [&] { return ss.getFullStateLeft() ? 1.0 : 0.0; }, 1},
      {&ss, "fullstate_r", "on", [&] { return ss.getFullStateRight() ? 1.0 : 0.0; }, 1},
      {&ss, "pen_coach_moves_players", "0", [&] { return ss.getPenCoachMovesPlayer() ? 1.0 : 0.0; },
       0},
      {&ss, "olcoach_port", "7002", [&] { return ss.getOlCoachPort(); }, 7002},
      {&ss, "stamina_max", "8000", [&] { return ss.getStaminaMax(); }, 8000},
      {&ss, "quantize_step_l", "1e-05", [&] { return ss.getQuantizeStepL(); }, 1e-05},
      {&ss, "random_seed", "1797298957", [&] { return ss.getRandomSeed(); }, 1797298957},
      {&ss, "new_stamina_inc_max_delta_factor", "-6000",
       [&] { return ss.getNewStaminaIncMaxDeltaFactor(); }, -6000},
      {&ss, "stamina_inc_max_delta_factor", "2", [&] { return ss.getStaminaIncMaxDeltaFactor(); },
       2},
      {&cs, "player_when_to_turn", "12", [&] { return cs.getPlayerWhenToTurnAngle(); }, 12},
      {&cs, "wait_see_end", "0.9", [&] { return cs.getFractionWaitSeeEnd(); }, 0.9},
      {&cs, "modo_teste", "3", [&] { return cs.getModoTeste(); }, 3},
      {&cs, "companheiro_passe_teste_Y", "-7.5", [&] { return cs.getCompanheiroPassTestY(); },
       -7.5},
  };
  for (const AccessorCase& c : cases) {
    SCOPED_TRACE(c.strKey);
    // setValue returns true for a known key with a readable value.
    EXPECT_TRUE(c.values->setValue(c.strKey, c.strValue));
    EXPECT_NEAR(c.get(), c.dExpected, 1e-12);
  }
}

// These setters take whole numbers while the getters return doubles.
TEST(SettingsKeys, TestCoordinatesAreSetFromWholeNumbers) {
  PlayerSettings cs;
  EXPECT_TRUE(cs.setCompanheiroPassTestX(-12));
  EXPECT_TRUE(cs.setCompanheiroPassTestY(30));
  EXPECT_DOUBLE_EQ(cs.getCompanheiroPassTestX(), -12.0);
  EXPECT_DOUBLE_EQ(cs.getCompanheiroPassTestY(), 30.0);
}

// The maximal kick distance ---------------------------------------------------------------

TEST(SettingsKickDistance, FollowsEveryWayOfSettingItsInputs) {
  struct KickDistCase {
    const char* strName;
    std::function<void(ServerSettings&)> change;
    double dExpected;
  };
  // The defaults give 0.7 + 0.3 + 0.085 = 1.085, the sum of kickable margin, player size and ball
  // size. Player size 0.5 gives 1.285, ball size 0.1 gives 1.1, margin 1 gives 1.385, and all
  // three changed gives 1 + 0.5 + 0.1 = 1.6.
  const std::vector<KickDistCase> cases = {
      {"player_size by key", [](ServerSettings& s) { s.setValue("player_size", "0.5"); }, 1.285},
      {"player_size by setter", [](ServerSettings& s) { s.setPlayerSize(0.5); }, 1.285},
      {"ball_size by setter", [](ServerSettings& s) { s.setBallSize(0.1); }, 1.1},
      {"kickable_margin by setter", [](ServerSettings& s) { s.setKickableMargin(1); }, 1.385},
      {"all three by key",
       [](ServerSettings& s) {
         s.setValue("kickable_margin", "1");
         s.setValue("player_size", "0.5");
         s.setValue("ball_size", "0.1");
       },
       1.6},
      {"server file with separator",
       [](ServerSettings& s) { s.readValues(fixture("kickable_margin.conf").c_str(), ":"); },
       1.385},
      {"its own key is recomputed at once",
       [](ServerSettings& s) { s.setValue("dMaximalKickDist", "5"); }, 1.085},
      {"its own setter lasts until an input changes",
       [](ServerSettings& s) { s.setMaximalKickDist(5); }, 5},
      {"then an input recomputes it",
       [](ServerSettings& s) {
         s.setMaximalKickDist(5);
         s.setBallSize(0.085);
       },
       1.085},
      {"an unknown key still leaves it consistent",
       [](ServerSettings& s) {
         s.setMaximalKickDist(5);
         EXPECT_FALSE(s.setValue("no_such_key", "1"));
       },
       1.085},
  };
  for (const KickDistCase& c : cases) {
    SCOPED_TRACE(c.strName);
    // Each case starts from a fresh set, so earlier cases cannot change its result.
    ServerSettings ss;
    c.change(ss);
    EXPECT_NEAR(ss.getMaximalKickDist(), c.dExpected, 1e-9);
  }
}

// What a real server sends -------------------------------------------------------------

TEST(SettingsRealServer, EveryServerKeyButTwoIsSentByTheServer) {
  // The two real messages together hold more than 150 pairs, more than the set has keys.
  std::map<std::string, std::string> sent = v19ParameterPairs();
  ASSERT_GT(sent.size(), 150u);
  ServerSettings ss;
  std::set<std::string> notSent;
  for (const std::string& strKey : keysOf(ss))
    if (sent.count(strKey) == 0) notSent.insert(strKey);
  // Only effort_max and the derived kick distance are missing from what the server sends.
  EXPECT_EQ(notSent, (std::set<std::string>{"effort_max", "dMaximalKickDist"}));
}

TEST(SettingsRealServer, TheServersParametersAreReadWithoutAnError) {
  ServerSettings ss;
  // Stderr is captured so that any warning printed while setting known keys fails the test.
  testing::internal::CaptureStderr();
  int iKnown = 0;
  for (const auto& pair : v19ParameterPairs()) {
    // Keys the set does not know are skipped. The 132 known keys are the 134 registered ones minus
    // the two the server does not send.
    if (ss.getValuePtr(pair.first.c_str()) == nullptr) continue;
    ++iKnown;
    EXPECT_TRUE(ss.setValue(pair.first.c_str(), pair.second.c_str())) << pair.first;
  }
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(iKnown, 132);
  EXPECT_DOUBLE_EQ(ss.getStaminaMax(), 8000);
  EXPECT_DOUBLE_EQ(ss.getPlayerSpeedMax(), 1.05);
  EXPECT_EQ(ss.getPtMax(), 1);
  EXPECT_EQ(ss.getRandomSeed(), 1797298957);
  EXPECT_TRUE(ss.getBackPasses());
  EXPECT_FALSE(ss.getSynchMode());
  EXPECT_DOUBLE_EQ(ss.getCatchableAreaL(), 1.2);
  EXPECT_DOUBLE_EQ(ss.getNewDashPowerRateDeltaMin(), -0.0012);
  EXPECT_DOUBLE_EQ(ss.getExtraStamina(), 50);
  // The kick distance is recomputed from the message's kickable margin, player size and ball size.
  EXPECT_NEAR(ss.getMaximalKickDist(), 0.7 + 0.3 + 0.085, 1e-9);
}

// Reading parameter files ---------------------------------------------------------------

TEST(SettingsFiles, AServerFileWrittenBySaveValuesIsReadBack) {
  ScratchDir dir;
  std::string strFile = dir.file("server.conf");
  ServerSettings changed;
  // Every real value is set, saved with ":" and read into a fresh set. Matching snapshots show
  // that each value survives the round trip through text.
  for (const auto& pair : v19ParameterPairs())
    changed.setValue(pair.first.c_str(), pair.second.c_str());
  ASSERT_TRUE(changed.saveValues(strFile.c_str(), ":", false));

  ServerSettings read;
  EXPECT_TRUE(read.readValues(strFile.c_str(), ":"));
  EXPECT_EQ(shown(read), shown(changed));
}

TEST(SettingsFiles, AClientFileSetsTheClientValues) {
  ScratchDir dir;
  // The file mixes a comment line with " : ", a bare ":" and a blank as separators, and each form
  // still sets its value.
  std::string strFile = dir.write("client.conf",
                                  "# client tuning\n"
                                  "player_conf_thr : 0.75\n"
                                  "initial_formation:4\n"
                                  "server_time_out 12\n"
                                  "modo_teste : 1\n");
  PlayerSettings cs;
  EXPECT_TRUE(cs.readValues(strFile.c_str(), ":"));
  EXPECT_DOUBLE_EQ(cs.getPlayerConfThr(), 0.75);
  EXPECT_EQ(cs.getInitialFormation(), 4);
  EXPECT_EQ(cs.getServerTimeOut(), 12);
  EXPECT_EQ(cs.getModoTeste(), 1);
}

}  // namespace

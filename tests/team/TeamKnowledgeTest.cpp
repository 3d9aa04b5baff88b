// What the team keeps from the server's messages: the player types it was sent, the type each
// shirt plays after a substitution it heard or a full state named, the server's values.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "TeamKnowledge.h"

using namespace team;

namespace {

std::vector<std::string> messages(const std::string& file) {
  std::ifstream in(std::string(TEST_FIXTURE_DIR) + "/" + file);
  std::vector<std::string> out;
  for (std::string line; std::getline(in, line);)
    if (!line.empty() && line[0] == '(') out.push_back(line + '\0');
  return out;
}

TEST(TeamKnowledge, ASubstitutionHeardGivesTheShirtItsTypesValues) {
  TeamKnowledge k('l');
  for (const std::string& m : messages("team/player-types-v19.txt")) k.hear(m);
  // The recorded substitution: shirt 2 to type 5; the others keep the default type.
  EXPECT_DOUBLE_EQ(0.00536751, k.shirtTypes()[2].dashPowerRate);
  EXPECT_DOUBLE_EQ(4.48118, k.shirtTypes()[2].inertiaMoment);
  EXPECT_DOUBLE_EQ(0.006, k.shirtTypes()[3].dashPowerRate);
  EXPECT_DOUBLE_EQ(0.639895, k.type(5).kickableMargin);
}

TEST(TeamKnowledge, TheFullStateNamesEachShirtsTypeForItsOwnSideOnly) {
  TeamKnowledge k('r');
  for (const std::string& m : messages("team/player-types-v19.txt")) k.hear(m);
  FullState s;
  PlayerState ours, theirs;
  ours.side = 'r', ours.shirt = 4, ours.type = 5;
  theirs.side = 'l', theirs.shirt = 6, theirs.type = 5;
  s.players = {ours, theirs};
  k.noteFullState(s);
  EXPECT_DOUBLE_EQ(48.7949, k.shirtTypes()[4].staminaIncMax);
  EXPECT_DOUBLE_EQ(45, k.shirtTypes()[6].staminaIncMax) << "an opponent's shirt 6 is not ours";
  // Back to the default type, as the server says: the full state is the truth.
  s.players[0].type = 0;
  k.noteFullState(s);
  EXPECT_DOUBLE_EQ(45, k.shirtTypes()[4].staminaIncMax);
}

TEST(TeamKnowledge, ServerValuesComeFromItsParameters) {
  TeamKnowledge k;
  k.hear(std::string("(server_param (ball_decay 0.9)(catchable_area_l 1.5)(goal_width 20))") +
         '\0');
  EXPECT_DOUBLE_EQ(0.9, k.values().ballDecay);
  EXPECT_DOUBLE_EQ(1.5, k.values().catchableAreaL);
  EXPECT_DOUBLE_EQ(20, k.values().goalWidth);
  EXPECT_DOUBLE_EQ(3.0, k.values().ballSpeedMax) << "absent: the default";
}

}  // namespace

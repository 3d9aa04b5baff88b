#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "runtime/GenericValues.h"
#include "runtime/ServerSettings.h"
#include "runtime/SettingsTestSupport.h"

namespace {

// Two sets binding their own members, with keys in different orders and one key only in the
// second, as copyValuesFrom meets them: SmallSet and the set below.
class SecondSet : public GenericValues {
 public:
  SecondSet() : GenericValues("SecondSet", 5) {
    addSetting("label", strLabel, GENERIC_VALUE_STRING, sizeof(strLabel));
    addSetting("count", &iCount, GENERIC_VALUE_INTEGER);
    addSetting("flag", &bFlag, GENERIC_VALUE_BOOLEAN);
    addSetting("alpha", &dAlpha, GENERIC_VALUE_DOUBLE);
    addSetting("extra", &iExtra, GENERIC_VALUE_INTEGER);
  }
  double dAlpha = 0.1 + 0.2;  // a value no decimal text of six places carries exactly
  bool bFlag = true;
  int iCount = -7;
  char strLabel[16] = "short";
  int iExtra = 9;
};

TEST(GenericValuesCopy, EveryValueIsCopiedExactlyIntoTheSetsOwnVariables) {
  SmallSet first;
  SecondSet second;
  EXPECT_TRUE(first.copyValuesFrom(second));
  EXPECT_EQ(first.dAlpha, 0.1 + 0.2);
  EXPECT_TRUE(first.bFlag);
  EXPECT_EQ(first.iCount, -7);
  EXPECT_STREQ(first.strLabel, "short");

  // The source keeps its own values and its own storage.
  second.iCount = 11;
  EXPECT_EQ(first.iCount, -7);
}

TEST(GenericValuesCopy, MissingKeysAndTextsThatDoNotFitAreReported) {
  SmallSet first;
  SecondSet second;
  EXPECT_FALSE(second.copyValuesFrom(first));  // "extra" is not in the first set
  EXPECT_EQ(second.iExtra, 9);
  EXPECT_EQ(second.iCount, 3);

  std::strcpy(second.strLabel, "far too long");
  EXPECT_FALSE(first.copyValuesFrom(second));
  EXPECT_STREQ(first.strLabel, "none");  // the buffer keeps its text
  EXPECT_EQ(first.iCount, 3);            // the other keys are still copied
}

TEST(GenericValuesCopy, ServerSettingsCarryEveryParameterAcross) {
  ServerSettings source, target;
  source.setValue("goal_width", "20");
  source.setValue("synch_mode", "1");
  source.setValue("ball_size", "0.1");
  EXPECT_TRUE(target.copyValuesFrom(source));
  EXPECT_EQ(target.getGoalWidth(), 20.0);
  EXPECT_TRUE(target.getSynchMode());
  EXPECT_EQ(target.getMaximalKickDist(), source.getMaximalKickDist());
}

}  // namespace

/*
 * Tests GenericValues, which binds text keys to variables owned by the caller and converts between
 * them and text by the kind of each binding, mostly through SmallSet. SmallSet binds alpha, flag,
 * count and label, in that order, with room for five keys. Its defaults, as show prints them, are
 * 1.5, false, 3 and none. The tests cover conversion in setValue, getValue and show, the limits of
 * the registry, the bounds of string buffers, and readValues and saveValues. readValues reads
 * key-value files line by line, reports bad lines on stderr and goes on.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "runtime/GenericValues.h"
#include "runtime/SettingsTestSupport.h"

namespace {

// getValue writes into the caller's buffer and returns it; an unknown key gives an empty text.
std::string valueOf(GenericValues& values, const char* strKey) {
  char strValue[128];
  return values.getValue(strKey, strValue, sizeof(strValue));
}

struct ConversionCase {
  const char* strKey;
  const char* strText;
  const char* strExpected;  // as getValue writes it
};

// A fresh set per case keeps earlier values from leaking. Booleans accept on, true and yes in any
// case, or a positive number. Other words, such as "yes!", and "-1" give 0. Doubles read back in
// "%f" form, so 1e-05 gives "0.000010". Integers keep the leading number of the text, and text
// without one gives 0.
TEST(GenericValuesConversion, TextIsConvertedByTheKindOfTheBinding) {
  const std::vector<ConversionCase> cases = {
      {"flag", "on", "1"},
      {"flag", "TRUE", "1"},
      {"flag", "Yes", "1"},
      {"flag", "1", "1"},
      {"flag", "7", "1"},
      {"flag", "10", "1"},
      {"flag", "off", "0"},
      {"flag", "0", "0"},
      {"flag", "no", "0"},
      {"flag", "maybe", "0"},
      {"flag", "", "0"},
      {"flag", "yes!", "0"},
      {"flag", "-1", "0"},
      {"alpha", "2.5", "2.500000"},
      {"alpha", "1e-05", "0.000010"},
      {"alpha", "-0.004", "-0.004000"},
      {"alpha", "abc", "0.000000"},
      {"count", "42", "42"},
      {"count", "-100", "-100"},
      {"count", "12abc", "12"},
      {"count", "x", "0"},
      {"label", "seven77", "seven77"},
  };
  for (const ConversionCase& c : cases) {
    SCOPED_TRACE(std::string(c.strKey) + " <- '" + c.strText + "'");
    SmallSet set;
    EXPECT_TRUE(set.setValue(c.strKey, c.strText));
    EXPECT_EQ(valueOf(set, c.strKey), c.strExpected);
  }
}

// show differs from getValue: booleans print as true or false, and doubles print as short as
// "0.085" rather than "0.085000".
TEST(GenericValuesConversion, ShowPrintsEveryBindingInRegistrationOrder) {
  SmallSet set;
  set.setValue("alpha", "0.085");
  set.setValue("flag", "on");
  std::ostringstream out;
  set.show(out, " : ");
  EXPECT_EQ(out.str(), "alpha : 0.085\nflag : true\ncount : 3\nlabel : none\n");
}

// 1.0857142 is cut to six significant digits, 1.08571, by the single binding's own show.
TEST(GenericValuesConversion, DoublesAreShownWithSixSignificantDigits) {
  SmallSet set;
  set.setValue("alpha", "1.0857142");
  std::ostringstream out;
  set.getValuePtr("alpha")->show(out, " ");
  EXPECT_EQ(out.str(), "alpha 1.08571\n");
}

// Lookup needs the exact key: neither another case nor a prefix matches, and no stderr text
// appears.
TEST(GenericValuesRegistry, UnknownKeysAreRefusedQuietly) {
  SmallSet set;
  testing::internal::CaptureStderr();
  EXPECT_FALSE(set.setValue("Alpha", "2"));  // keys are case-sensitive
  EXPECT_FALSE(set.setValue("alph", "2"));
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(set.getValuePtr("ALPHA"), nullptr);
  EXPECT_EQ(valueOf(set, "missing"), "");
  EXPECT_DOUBLE_EQ(set.dAlpha, 1.5);
}

// The duplicate is refused with a message, the count stays at four, and later values still reach
// the first variable.
TEST(GenericValuesRegistry, SecondBindingOfAKeyFailsAndTheFirstStays) {
  SmallSet set;
  double dOther = 0.0;
  testing::internal::CaptureStderr();
  EXPECT_FALSE(set.addSetting("alpha", &dOther, GENERIC_VALUE_DOUBLE));
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "Setting 'alpha' already installed.\n");
  EXPECT_TRUE(set.setValue("alpha", "9"));
  EXPECT_DOUBLE_EQ(set.dAlpha, 9.0);
  EXPECT_DOUBLE_EQ(dOther, 0.0);
  EXPECT_EQ(set.getValuesTotal(), 4);
}

// The capacity is the second constructor argument. The fifth key fills the registry, and the sixth
// is refused and cannot be found.
TEST(GenericValuesRegistry, AFullRegistryRefusesNewKeys) {
  SmallSet set;  // capacity 5, four bound
  int iFifth = 0, iSixth = 0;
  EXPECT_TRUE(set.addSetting("fifth", &iFifth, GENERIC_VALUE_INTEGER));
  testing::internal::CaptureStderr();
  EXPECT_FALSE(set.addSetting("sixth", &iSixth, GENERIC_VALUE_INTEGER));
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "GenericValues::addSetting buffer for SmallSet is full (cannot add 'sixth')\n");
  EXPECT_EQ(set.getValuesTotal(), 5);
  EXPECT_EQ(set.getValuePtr("sixth"), nullptr);
  EXPECT_STREQ(set.getClassName(), "SmallSet");
}

TEST(GenericValuesRegistry, AStringBindingNeedsTheSizeOfItsBuffer) {
  GenericValues set("Strings", 2);
  char strName[4] = "";
  testing::internal::CaptureStderr();
  // The call leaves out the buffer size, so the binding is refused and nothing is registered.
  EXPECT_FALSE(set.addSetting("name", strName, GENERIC_VALUE_STRING));
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "(GenericValues::addSetting) string setting 'name' needs the size of its buffer\n");
  EXPECT_EQ(set.getValuesTotal(), 0);
}

struct StringFitCase {
  const char* strText;
  bool bAccepted;
};

// Each case starts from a fresh set, whose label buffer starts as "none". A refused text leaves
// that buffer untouched and reports its length against the limit of 7.
TEST(GenericValuesBounds, AStringLongerThanItsBufferIsRefusedAndTheBufferKept) {
  // The bound buffer holds 7 characters and the terminating zero.
  const std::vector<StringFitCase> cases = {
      {"", true}, {"abcdefg", true}, {"abcdefgh", false}, {"a much longer text", false}};
  for (const StringFitCase& c : cases) {
    SCOPED_TRACE(c.strText);
    SmallSet set;
    testing::internal::CaptureStderr();
    EXPECT_EQ(set.setValue("label", c.strText), c.bAccepted);
    std::string strErr = testing::internal::GetCapturedStderr();
    if (c.bAccepted) {
      EXPECT_EQ(strErr, "");
      EXPECT_STREQ(set.strLabel, c.strText);
    } else {
      EXPECT_EQ(strErr, "(GenericValueT::setValue) value of 'label' has " +
                            std::to_string(std::strlen(c.strText)) +
                            " characters, its buffer holds at most 7\n");
      EXPECT_STREQ(set.strLabel, "none");
    }
  }
}

TEST(GenericValuesBounds, AValueTextLongerThanTheCallersBufferGivesAnEmptyText) {
  SmallSet set;
  // In "%f" form 1e300 takes 301 digits before the point, so it cannot fit 16 bytes.
  set.setValue("alpha", "1e300");  // "%f" writes more than 300 characters
  char strValue[16];
  // The buffer is filled with 'x' first, so an empty result shows a terminating zero was written,
  // not old content.
  std::memset(strValue, 'x', sizeof(strValue));
  testing::internal::CaptureStderr();
  EXPECT_STREQ(set.getValue("alpha", strValue, sizeof(strValue)), "");
  std::string strErr = testing::internal::GetCapturedStderr();
  EXPECT_EQ(strErr.rfind("(GenericValueT::getValue) value of 'alpha' has ", 0), 0u) << strErr;

  // The 10 characters of -123456789 plus the terminating zero fill exactly the 11 bytes.
  set.setValue("count", "-123456789");
  char strSmall[11];
  EXPECT_STREQ(set.getValue("count", strSmall, sizeof(strSmall)), "-123456789");
}

// Reading files -------------------------------------------------------------------------

struct LineCase {
  const char* strName;
  std::string strLine;
  const char* strSeparator;
  bool bAccepted;
  const char* strKey;       // the value of this key is checked afterwards
  const char* strExpected;  // as getValue writes it
};

TEST(GenericValuesRead, EachKindOfLineIsAppliedSkippedOrReported) {
  const std::string strLongWord(100, 'k');
  const std::string strWord99(99, 'v');
  // The first separator is blanked, so "count:5:6" is read as count 5 and the extra words are
  // ignored. A '#' after blanks still marks a comment. A single word, only blanks or an unknown
  // key are errors. A key or value of 100 characters is refused. A value of 99 characters gets
  // past the line but not into the 7-character label buffer. A line may hold 255 characters, but
  // 256 are refused.
  const std::vector<LineCase> cases = {
      {"separator with blanks", "alpha : 0.3", ":", true, "alpha", "0.300000"},
      {"separator without blanks", "alpha:0.3", ":", true, "alpha", "0.300000"},
      {"blanks only", "alpha 0.3", ":", true, "alpha", "0.300000"},
      {"tab between words", "count\t12", ":", true, "count", "12"},
      {"no separator given", "count 12", nullptr, true, "count", "12"},
      {"several value words keep the first", "count 12 13 14", ":", true, "count", "12"},
      {"only the first separator is blanked", "count:5:6", ":", true, "count", "5"},
      {"comment", "# count 9", ":", true, "count", "3"},
      {"comment after a blank", " # count 9", ":", true, "count", "3"},
      {"comment after blanks", "   # count 9", ":", true, "count", "3"},
      {"empty line", "", ":", true, "count", "3"},
      {"single word", "count", ":", false, "count", "3"},
      {"only blanks", "    ", ":", false, "count", "3"},
      {"unknown key", "cout 9", ":", false, "count", "3"},
      {"key of 100 characters", strLongWord + " 1", ":", false, "count", "3"},
      {"value of 100 characters", "label " + strLongWord, ":", false, "label", "none"},
      {"value of 99 characters into a short buffer", "label " + strWord99, ":", false, "label",
       "none"},
      {"line of 256 characters", "count 5" + std::string(249, ' '), ":", false, "count", "3"},
      {"line of 255 characters", "count 5" + std::string(248, ' '), ":", true, "count", "5"},
  };
  for (const LineCase& c : cases) {
    SCOPED_TRACE(c.strName);
    ScratchDir dir;
    // A fresh scratch folder per case gives each file the same name and a single line.
    std::string strFile = dir.write("one.conf", c.strLine + "\n");
    SmallSet set;
    testing::internal::CaptureStderr();
    EXPECT_EQ(set.readValues(strFile.c_str(), c.strSeparator), c.bAccepted);
    std::string strErr = testing::internal::GetCapturedStderr();
    EXPECT_EQ(strErr.empty(), c.bAccepted) << strErr;
    if (!c.bAccepted) {
      EXPECT_NE(strErr.find("(GenericValues::readValues) '" + strFile + "' linenr 1,  "),
                std::string::npos)
          << strErr;
    }
    EXPECT_EQ(valueOf(set, c.strKey), c.strExpected);
  }
}

TEST(GenericValuesRead, ABadLineIsReportedWithItsNumberAndTheOthersApplied) {
  std::string strFile = std::string(TEST_FIXTURE_DIR) + "/settings/sixth_line_unknown.conf";
  SmallSet set;
  testing::internal::CaptureStderr();
  // The bad sixth line makes the result false, yet the lines around it are still applied.
  EXPECT_FALSE(set.readValues(strFile.c_str(), ":"));
  EXPECT_EQ(
      testing::internal::GetCapturedStderr(),
      "(GenericValues::readValues) '" + strFile + "' linenr 6,  error in 'unknown_key   3'\n");
  EXPECT_DOUBLE_EQ(set.dAlpha, 2.5);
  EXPECT_TRUE(set.bFlag);
  EXPECT_EQ(set.iCount, 7);
}

TEST(GenericValuesRead, AnOverlongLineDoesNotStopTheReading) {
  ScratchDir dir;
  std::string strFile =
      dir.write("long.conf", "alpha 4\n" + std::string(300, '#') + "x\ncount 8\n" + "label " +
                                 std::string(300, 'z') + "\nflag on\n");
  SmallSet set;
  testing::internal::CaptureStderr();
  EXPECT_FALSE(set.readValues(strFile.c_str(), nullptr));
  std::string strErr = testing::internal::GetCapturedStderr();
  EXPECT_EQ(strErr, "(GenericValues::readValues) '" + strFile +
                        "' linenr 4,  line longer than 255 characters\n");
  EXPECT_DOUBLE_EQ(set.dAlpha, 4.0);
  EXPECT_EQ(set.iCount, 8);
  EXPECT_STREQ(set.strLabel, "none");
  EXPECT_TRUE(set.bFlag);
}

TEST(GenericValuesRead, AMissingFileIsReported) {
  SmallSet set;
  testing::internal::CaptureStderr();
  EXPECT_FALSE(set.readValues("/nonexistent/dir/values.conf", ":"));
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "(GenericValues::readValues) Could not open file '/nonexistent/dir/values.conf'\n");
}

// Saving -------------------------------------------------------------------------------

TEST(GenericValuesSave, SavedValuesReadBackWithTheSameSeparator) {
  ScratchDir dir;
  std::string strFile = dir.file("saved.conf");
  SmallSet saved;
  // Saved with six significant digits, this value reads back as -1234.57.
  saved.setValue("alpha", "-1234.56789");
  saved.setValue("flag", "yes");
  saved.setValue("count", "-42");
  saved.setValue("label", "goalie");
  // The last argument false truncates the file, and true appends to it, as the next test shows.
  ASSERT_TRUE(saved.saveValues(strFile.c_str(), ":", false));

  SmallSet read;
  EXPECT_TRUE(read.readValues(strFile.c_str(), ":"));
  EXPECT_DOUBLE_EQ(read.dAlpha, -1234.57);  // six significant digits
  EXPECT_TRUE(read.bFlag);
  EXPECT_EQ(read.iCount, -42);
  EXPECT_STREQ(read.strLabel, "goalie");
}

TEST(GenericValuesSave, AppendKeepsTheFileAndTruncateReplacesIt) {
  ScratchDir dir;
  std::string strFile = dir.write("saved.conf", "# kept\n");
  SmallSet set;
  // Appending keeps the existing comment line and adds one "key value" line per binding in
  // registration order.
  ASSERT_TRUE(set.saveValues(strFile.c_str(), " ", true));
  EXPECT_EQ(readFile(strFile), "# kept\nalpha 1.5\nflag false\ncount 3\nlabel none\n");
  ASSERT_TRUE(set.saveValues(strFile.c_str(), " ", false));
  EXPECT_EQ(readFile(strFile), "alpha 1.5\nflag false\ncount 3\nlabel none\n");
}

TEST(GenericValuesSave, AFileThatCannotBeWrittenIsAFailure) {
  SmallSet set;
  testing::internal::CaptureStderr();
  // The open failure message carries no class prefix, unlike the write failure below.
  EXPECT_FALSE(set.saveValues("/nonexistent/dir/saved.conf", ":", false));
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "Could not open file '/nonexistent/dir/saved.conf'\n");

  // /dev/full opens, but each write fails, which tests the write error apart from the open error.
  if (access("/dev/full", W_OK) == 0) {  // opens, but every write fails
    testing::internal::CaptureStderr();
    EXPECT_FALSE(set.saveValues("/dev/full", ":", false));
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "(GenericValues::saveValues) Could not write file '/dev/full'\n");
  }
}

}  // namespace

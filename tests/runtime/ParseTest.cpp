/*
 * Tests the Parse scanning functions, which move a char pointer through a server message while
 * reading integers and doubles or skipping to a character. Each scanner is first checked on
 * literal texts, both for its value and for the text left after the pointer. The double scanner is
 * also checked on exponents out of range and for giving the same bits as a digit-by-digit sum.
 * Whole recorded messages are then walked with the scanners the way a message reader would. Each
 * reading is compared with one made by string searches and strtod, and the number of lines per
 * head is counted.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "runtime/Parse.h"

namespace {

// Tolerance for comparing a scanned number with the C library's reading of the same text.
void expectSameNumber(double dExpected, double dActual, const std::string& strWhere) {
  // The allowed gap is 1e-12 times the expected value, or 1e-12 itself when the value is below 1;
  // for 6001 it is about 6e-9.
  EXPECT_NEAR(dExpected, dActual, 1e-12 * std::max(1.0, std::fabs(dExpected))) << strWhere;
}

// ---------------------------------------------------------------------------------------------
// The scanning functions one by one, on literal texts.

struct IntCase {
  const char* text;
  int iValue;
  const char* rest;  // text left at the position afterwards
};

TEST(ParseFirstInt, ReadsTheFirstIntegerAndStopsAfterIt) {
  // parseFirstInt skips to the first digit or '-' and stops at the first non-digit after it. When
  // no digit follows a '-', it returns 0 with the pointer just past that '-', so "x-y" leaves "y"
  // and "--5" leaves "-5". With no digit at all it returns 0 and ends at the terminating zero.
  // Leading zeros are read ("007x" gives 7). Values past the int range become INT_MAX, or -INT_MAX
  // when negative, and every digit is still consumed.
  const std::vector<IntCase> cases = {
      {"(see_global 42 ((b) 0 0 0 0)", 42, " ((b) 0 0 0 0)"},
      {"x-y", 0, "y"},
      {"--5", 0, "-5"},
      {"-17)", -17, ")"},
      {"(hear 240 referee play_on)", 240, " referee play_on)"},
      {"007x", 7, "x"},
      {"1..20,101", 1, "..20,101"},
      {"abc", 0, ""},
      {"", 0, ""},
      {"-", 0, ""},
      {"2147483647 ", INT_MAX, " "},
      {"99999999999999999999 1", INT_MAX, " 1"},
      {"-99999999999999999999)", -INT_MAX, ")"},
  };
  for (const IntCase& c : cases) {
    std::string strText = c.text;
    char* p = strText.data();
    EXPECT_EQ(c.iValue, Parse::parseFirstInt(&p)) << "text: " << c.text;
    EXPECT_STREQ(c.rest, p) << "text: " << c.text;
  }
}

struct DoubleCase {
  const char* text;
  double dValue;
  const char* rest;
};

TEST(ParseFirstDouble, ReadsTheNextNumberWithFractionSignAndExponent) {
  // parseFirstDouble skips to the first digit, '-' or '.', allows a leading point, and ends at a
  // second point or a blank. An exponent is read only when a sign follows the 'e', so "1e5" gives
  // 1 and leaves "e5". Only the words "nan" and "NaN" give -1000 and are passed over, while "na"
  // and "Nan" are skipped like other letters.
  const std::vector<DoubleCase> cases = {
      {" -12.5)", -12.5, ")"},
      {"1e-05", 0.00001, ""},
      {"-2.6e-06 0)", -2.6e-06, " 0)"},
      {"2.5e+3)", 2500.0, ")"},
      {"1e5", 1.0, "e5"},
      {"3e)", 3.0, "e)"},
      {"-0", 0.0, ""},
      {"-0.0)", 0.0, ")"},
      {".5 ", 0.5, " "},
      {"-.25", -0.25, ""},
      {"(dash_power_rate 0.00664686)", 0.00664686, ")"},
      {"(stamina_inc_max 41.1189)(player_decay", 41.1189, ")(player_decay"},
      {"(keepaway_start -1)", -1.0, ")"},
      {"12 34", 12.0, " 34"},
      {"1.5.2", 1.5, ".2"},
      {"-x", 0.0, "x"},
      {"abc", 0.0, ""},
      {"", 0.0, ""},
      {"nan)", -1000.0, ")"},
      {"NaN 3", -1000.0, " 3"},
      {"(b) nan 2", -1000.0, " 2"},
      {"na 5)", 5.0, ")"},
      {"Nan 7", 7.0, ""},
  };
  for (const DoubleCase& c : cases) {
    std::string strText = c.text;
    char* p = strText.data();
    double dValue = Parse::parseFirstDouble(&p);
    expectSameNumber(c.dValue, dValue, std::string("text: ") + c.text);
    // "-0" and "-0.0" must give plain zero; EXPECT_NEAR alone would also accept minus zero.
    EXPECT_FALSE(std::signbit(dValue) && dValue == 0.0) << "minus zero from: " << c.text;
    EXPECT_STREQ(c.rest, p) << "text: " << c.text;
  }
}

// Exponents beyond the range of a double: a zero stays zero, a value too large for a double is
// infinite with its sign, one too small is 0. Never "not a number", whatever the text.
TEST(ParseFirstDouble, ExponentsBeyondTheRangeOfADouble) {
  const double kInf = HUGE_VAL;
  const std::vector<DoubleCase> cases = {
      {"0e+999)", 0.0, ")"},  {"-0.0e+2147483647)", 0.0, ")"}, {"0e-999)", 0.0, ")"},
      {"1e+400)", kInf, ")"}, {"-1e+400)", -kInf, ")"},        {"1e-400)", 0.0, ")"},
  };
  for (const DoubleCase& c : cases) {
    std::string strText = c.text;
    char* p = strText.data();
    double dValue = Parse::parseFirstDouble(&p);
    // An exact comparison works here because infinities of the same sign compare equal.
    EXPECT_EQ(c.dValue, dValue) << "text: " << c.text;
    EXPECT_FALSE(std::signbit(dValue) && dValue == 0.0) << "minus zero from: " << c.text;
    EXPECT_STREQ(c.rest, p) << "text: " << c.text;
  }
  // 400 nines, with exponents of plus or minus 999 and a leading point in one case, must still
  // give no NaN, and the scan must end at the end of the text.
  const std::string strManyDigits(400, '9');
  for (const std::string& strText : {strManyDigits + "e-999", "-" + strManyDigits + "e-999",
                                     strManyDigits + "e+999", "0." + strManyDigits + "e+999"}) {
    std::string strCopy = strText;
    char* p = strCopy.data();
    EXPECT_FALSE(std::isnan(Parse::parseFirstDouble(&p))) << "text: " << strText;
    EXPECT_STREQ("", p);
  }
}

// The number as the scanner has always built it: value * 10 + digit for every digit, then each
// fraction digit divided by its power of ten and added. The scanner takes shortcuts (whole
// digits gathered as an integer, a table of fraction digits); every number must still come
// out as the very same double, since results are compared bit for bit across versions.
double digitByDigit(const std::string& strWhole, const std::string& strFraction) {
  double dValue = 0.0;
  // Each whole digit multiplies and adds in double, so rounding happens at every step once the
  // value passes what a double holds exactly.
  for (char c : strWhole) dValue = dValue * 10.0 + (c - '0');
  double dScale = 1.0;
  for (char c : strFraction) {
    dScale *= 10.0;
    // Each fraction digit is divided by its own power of ten and added, instead of being scaled
    // once at the end, and the result must match that exact sequence of roundings.
    dValue += (c - '0') / dScale;
  }
  return dValue;
}

TEST(ParseFirstDouble, GivesTheDigitByDigitDoubleBitForBit) {
  // Lengths around the edges of the shortcuts: up to 30 whole digits (an integer holds 15
  // exactly) and 30 fraction digits (the table covers 22), digits drawn at random.
  unsigned int uSeed = 12345;
  // A fixed linear congruential generator draws the same digits on every run; the bits from 16
  // upward are reduced modulo 10.
  auto nextDigit = [&uSeed] {
    uSeed = uSeed * 1103515245u + 12345u;
    return static_cast<char>('0' + (uSeed >> 16) % 10);
  };
  for (int iWhole = 0; iWhole <= 30; ++iWhole) {
    // With no whole digits, at least one fraction digit is drawn, so the text is never just "-)"
    // or ")".
    for (int iFraction = iWhole == 0 ? 1 : 0; iFraction <= 30; ++iFraction) {
      for (int iDraw = 0; iDraw < 20; ++iDraw) {
        std::string strWhole, strFraction;
        for (int i = 0; i < iWhole; ++i) strWhole += nextDigit();
        for (int i = 0; i < iFraction; ++i) strFraction += nextDigit();
        for (bool bNegative : {false, true}) {
          std::string strText = (bNegative ? "-" : "") + strWhole +
                                (iFraction > 0 ? "." + strFraction : std::string()) + ")";
          char* p = strText.data();
          double dExpected = digitByDigit(strWhole, strFraction);
          // A negative text of all zeros must give plain zero, so the expected value is negated
          // only when it is nonzero.
          if (bNegative && dExpected != 0.0) dExpected = -dExpected;
          double dValue = Parse::parseFirstDouble(&p);
          // Comparing bytes also tells plain zero from minus zero, which == would treat as equal.
          ASSERT_EQ(0, std::memcmp(&dExpected, &dValue, sizeof dValue)) << "text: " << strText;
          ASSERT_STREQ(")", p) << "text: " << strText;
        }
      }
    }
  }
}

TEST(ParseGoto, FirstSpaceOrClosingBracket) {
  const std::vector<std::pair<const char*, const char*>> cases = {
      // text, rest afterwards (the character returned is the first of the rest)
      {"see_global 42", " 42"},
      {"b) 0 0", ") 0 0"},
      {")x", ")x"},
      {"no_blank_no_bracket", ""},
      {"", ""},
  };
  for (const auto& c : cases) {
    std::string strText = c.first;
    char* p = strText.data();
    // The function moves to the first blank or ')' and returns that character. When there is none,
    // it returns the terminating zero and leaves the pointer at the end; a text already on ')'
    // stays put.
    EXPECT_EQ(c.second[0], Parse::gotoFirstSpaceOrClosingBracket(&p)) << "text: " << c.first;
    EXPECT_STREQ(c.second, p) << "text: " << c.first;
  }
}

struct OccurrenceCase {
  char c;
  const char* text;
  int iSkipped;
  const char* rest;
};

TEST(ParseGoto, FirstOccurrenceOf) {
  // The count returned is how many characters were skipped, and the pointer is left on the
  // character found. When the character is absent, -1 comes back and the pointer ends at the
  // terminating zero. Searching for the zero character also gives -1 but leaves the pointer where
  // it was.
  const std::vector<OccurrenceCase> cases = {
      {'(', "ab(c", 2, "(c"}, {'(', "(c", 0, "(c"}, {')', "p \"Vorlaxa\" 1 goalie) -3", 20, ") -3"},
      {'(', "abc", -1, ""},   {'(', "", -1, ""},    {'\0', "abc", -1, "abc"},
  };
  for (const OccurrenceCase& c : cases) {
    std::string strText = c.text;
    char* p = strText.data();
    EXPECT_EQ(c.iSkipped, Parse::gotoFirstOccurenceOf(c.c, &p)) << "text: " << c.text;
    EXPECT_STREQ(c.rest, p) << "text: " << c.text;
  }
}

TEST(ParseGoto, FirstNonSpace) {
  const std::vector<std::pair<const char*, const char*>> cases = {
      {"  \t x y", "x y"},
      {"x", "x"},
      {"   ", ""},
      {"", ""},
  };
  for (const auto& c : cases) {
    std::string strText = c.first;
    char* p = strText.data();
    EXPECT_EQ(c.second[0], Parse::gotoFirstNonSpace(&p)) << "text: '" << c.first << "'";
    EXPECT_STREQ(c.second, p) << "text: '" << c.first << "'";
  }
}

// ---------------------------------------------------------------------------------------------
// Whole server messages walked with the scanning functions, compared with a reading of the same
// text by regular expressions and the C library.

struct SeenObject {
  std::string strName;
  std::vector<double> values;
};

// Walks "(see_global T ((name) n n ...) ...)" the way a message reader does.
std::vector<SeenObject> walkGlobalView(std::string strLine, int* piTime) {
  char* p = strLine.data();
  *piTime = Parse::parseFirstInt(&p);
  std::vector<SeenObject> objects;
  // The loop ends once no '(' is left, with p then at the end of the text.
  while (Parse::gotoFirstOccurenceOf('(', &p) >= 0) {
    ++p;  // the object's opening bracket; its name follows in brackets
    // After ++p, p sits on the name's own bracket, so the name starts one character later.
    char* pName = p + 1;
    // The name ends at the first ')', so a player's quoted name with blanks stays whole as long as
    // it holds no ')'.
    Parse::gotoFirstOccurenceOf(')', &p);
    SeenObject obj;
    obj.strName.assign(pName, p);
    ++p;
    // Numbers are read until the object's ')'. The check for the zero byte stops a cut line from
    // being read past its end.
    while (Parse::gotoFirstNonSpace(&p) != ')' && *p != '\0') {
      obj.values.push_back(Parse::parseFirstDouble(&p));
    }
    // Stepping past ')' lets the next search start after this object.
    if (*p == ')') ++p;
    objects.push_back(obj);
  }
  return objects;
}

// The same objects read with string searches and the C library.
std::vector<SeenObject> referenceGlobalView(const std::string& strLine) {
  std::vector<SeenObject> objects;
  // Every "((" opens an object, made of its outer bracket and its name's bracket. The name ends at
  // the first ')' after it, and the numbers end at the next one.
  for (size_t pos = strLine.find("(("); pos != std::string::npos; pos = strLine.find("((", pos)) {
    size_t nameEnd = strLine.find(')', pos);
    size_t objectEnd = strLine.find(')', nameEnd + 1);
    SeenObject obj;
    obj.strName = strLine.substr(pos + 2, nameEnd - pos - 2);
    std::istringstream numbers(strLine.substr(nameEnd + 1, objectEnd - nameEnd - 1));
    for (std::string strToken; numbers >> strToken;) {
      obj.values.push_back(std::strtod(strToken.c_str(), nullptr));
    }
    objects.push_back(obj);
    // The search goes on after the object's ')'.
    pos = objectEnd;
  }
  return objects;
}

void checkGlobalView(const std::string& strLine) {
  int iTime = 0;
  std::vector<SeenObject> objects = walkGlobalView(strLine, &iTime);
  std::vector<SeenObject> expected = referenceGlobalView(strLine);
  // The reference time is read by stoi right after the head and its blank.
  EXPECT_EQ(std::stoi(strLine.substr(strlen("(see_global "))), iTime) << strLine;
  ASSERT_EQ(expected.size(), objects.size()) << strLine;
  for (size_t i = 0; i < objects.size(); ++i) {
    EXPECT_EQ(expected[i].strName, objects[i].strName);
    ASSERT_EQ(expected[i].values.size(), objects[i].values.size()) << objects[i].strName;
    for (size_t j = 0; j < objects[i].values.size(); ++j) {
      expectSameNumber(expected[i].values[j], objects[i].values[j],
                       objects[i].strName + " in " + strLine.substr(0, 20));
    }
  }
}

struct ParamPair {
  std::string strKey;
  bool bText = false;
  std::string strText;
  double dValue = 0.0;
};

// Walks "(head (key value)(key value)...)" where a value is a number or a quoted text.
std::vector<ParamPair> walkParameters(std::string strLine) {
  char* p = strLine.data();
  Parse::gotoFirstSpaceOrClosingBracket(&p);  // past the head word
  std::vector<ParamPair> pairs;
  while (Parse::gotoFirstOccurenceOf('(', &p) >= 0) {
    ++p;
    char* pKey = p;
    Parse::gotoFirstSpaceOrClosingBracket(&p);
    ParamPair pair;
    pair.strKey.assign(pKey, p);
    // A quoted value runs to the next '"', so it may hold blanks and brackets. Its quotes are not
    // kept, and p steps past the closing one.
    if (Parse::gotoFirstNonSpace(&p) == '"') {
      char* pText = ++p;
      Parse::gotoFirstOccurenceOf('"', &p);
      pair.bText = true;
      pair.strText.assign(pText, p);
      ++p;
    } else {
      // Otherwise the number is scanned, which leaves p on the pair's ')'.
      pair.dValue = Parse::parseFirstDouble(&p);
    }
    // p must sit on the pair's ')', so that the next '(' search starts in the next pair; a scan
    // that stopped early inside the value fails here.
    EXPECT_EQ(')', *p) << "value of " << pair.strKey << " does not end at its bracket";
    pairs.push_back(pair);
  }
  return pairs;
}

// The same pairs read with string searches and the C library.
std::vector<ParamPair> referenceParameters(const std::string& strLine) {
  std::vector<ParamPair> pairs;
  // The search starts at 1 to skip the message's own bracket, and a key ends at the first blank
  // after its '('.
  for (size_t pos = strLine.find('(', 1); pos != std::string::npos; pos = strLine.find('(', pos)) {
    size_t keyEnd = strLine.find(' ', pos);
    ParamPair pair;
    pair.strKey = strLine.substr(pos + 1, keyEnd - pos - 1);
    // A value is text when a quote follows the blank right after the key. The closing quote is
    // searched for past the opening one.
    pair.bText = strLine[keyEnd + 1] == '"';
    if (pair.bText) {
      size_t textEnd = strLine.find('"', keyEnd + 2);
      pair.strText = strLine.substr(keyEnd + 2, textEnd - keyEnd - 2);
      // Going on from the closing quote keeps brackets inside the text from being taken as pairs.
      pos = textEnd;
    } else {
      size_t valueEnd = strLine.find(')', keyEnd);
      pair.dValue = std::strtod(strLine.substr(keyEnd + 1, valueEnd - keyEnd - 1).c_str(), nullptr);
      pos = valueEnd;
    }
    pairs.push_back(pair);
  }
  return pairs;
}

std::map<std::string, ParamPair> checkParameters(const std::string& strLine) {
  std::vector<ParamPair> pairs = walkParameters(strLine);
  std::vector<ParamPair> expected = referenceParameters(strLine);
  // An empty reference would mean the line held no pairs, which would let every other check pass
  // trivially.
  EXPECT_FALSE(expected.empty());
  EXPECT_EQ(expected.size(), pairs.size()) << strLine.substr(0, 40);
  std::map<std::string, ParamPair> byKey;
  // Only the common part is compared, so a count mismatch, already reported, never indexes past
  // either vector.
  for (size_t i = 0; i < std::min(pairs.size(), expected.size()); ++i) {
    EXPECT_EQ(expected[i].strKey, pairs[i].strKey);
    EXPECT_EQ(expected[i].bText, pairs[i].bText) << pairs[i].strKey;
    EXPECT_EQ(expected[i].strText, pairs[i].strText) << pairs[i].strKey;
    expectSameNumber(expected[i].dValue, pairs[i].dValue, pairs[i].strKey);
    // A later pair with the same key overwrites the earlier one in the map.
    byKey[pairs[i].strKey] = pairs[i];
  }
  return byKey;
}

// Reads the words of a short answer such as "(ok change_player_type 2 5)".
std::vector<std::string> walkWords(std::string strLine) {
  // The walk starts past the opening bracket, so the first word is the head. Words end at a blank
  // or ')', and the loop stops at the closing bracket or at the end.
  char* p = strLine.data() + 1;
  std::vector<std::string> words;
  while (Parse::gotoFirstNonSpace(&p) != '\0' && *p != ')') {
    char* pWord = p;
    Parse::gotoFirstSpaceOrClosingBracket(&p);
    words.emplace_back(pWord, p);
  }
  return words;
}

std::vector<std::string> readLines(const std::string& strFile) {
  // TEST_FIXTURE_DIR is a macro naming the directory of the recorded transcripts.
  std::ifstream in(std::string(TEST_FIXTURE_DIR) + "/" + strFile);
  // A file that cannot be opened fails the test and yields no lines.
  EXPECT_TRUE(in.good()) << strFile;
  std::vector<std::string> lines;
  for (std::string strLine; std::getline(in, strLine);) lines.push_back(strLine);
  return lines;
}

std::string headOf(std::string strLine) {
  // The head is the word after the opening bracket, up to a blank or ')'.
  char* p = strLine.data() + 1;
  char* pHead = p;
  Parse::gotoFirstSpaceOrClosingBracket(&p);
  return std::string(pHead, p);
}

// Every line of both transcripts is recognised by its head and scanned to its end.
TEST(ParseTranscript, EveryKindOfLineScansLikeAReferenceReading) {
  struct Transcript {
    const char* file;
    std::map<std::string, int> counts;  // expected number of lines per head
  };
  // The counts list every head in each transcript, so a new kind of line or a changed count fails
  // the final comparison.
  const std::vector<Transcript> transcripts = {
      {"online-coach.txt",
       {{"init", 1},
        {"server_param", 1},
        {"player_param", 1},
        {"player_type", 18},
        {"see_global", 67},
        {"ok", 3},
        {"error", 1},
        {"warning", 1},
        {"hear", 3},
        {"change_player_type", 2}}},
      {"trainer.txt",
       {{"init", 1},
        {"server_param", 1},
        {"player_param", 1},
        {"player_type", 18},
        {"see_global", 60},
        {"ok", 7},
        {"error", 2}}},
  };
  for (const Transcript& t : transcripts) {
    SCOPED_TRACE(t.file);
    std::map<std::string, int> counts;
    // player_type lines must arrive with ids 0, 1, 2, ... in that order.
    int iPlayerTypeId = 0;
    for (const std::string& strLine : readLines(t.file)) {
      std::string strHead = headOf(strLine);
      ++counts[strHead];
      if (strHead == "see_global") {
        checkGlobalView(strLine);
      } else if (strHead == "server_param" || strHead == "player_param") {
        checkParameters(strLine);
      } else if (strHead == "player_type") {
        auto byKey = checkParameters(strLine);
        EXPECT_EQ(iPlayerTypeId++, byKey["id"].dValue);
      } else if (strHead == "hear" || strHead == "change_player_type") {
        std::string strCopy = strLine;
        char* p = strCopy.data();
        std::vector<std::string> words = walkWords(strLine);
        ASSERT_GE(words.size(), 3u) << strLine;
        // On the copy, parseFirstInt must give the first number after the head. For
        // change_player_type, the next call must give the second number and stop on the closing
        // bracket.
        EXPECT_EQ(std::stoi(words[1]), Parse::parseFirstInt(&p)) << strLine;
        if (strHead == "change_player_type") {
          EXPECT_EQ(std::stoi(words[2]), Parse::parseFirstInt(&p)) << strLine;
          EXPECT_STREQ(")", p);
        }
      } else if (strHead == "init" || strHead == "ok" || strHead == "error" ||
                 strHead == "warning") {
        std::vector<std::string> words = walkWords(strLine);
        ASSERT_GE(words.size(), 2u) << strLine;
        std::string strJoined = words[0];
        for (size_t i = 1; i < words.size(); ++i) strJoined += " " + words[i];
        // Joining the words with single blanks must give back the whole line, so these lines hold
        // words separated by single blanks and no nested brackets.
        EXPECT_EQ(strLine, "(" + strJoined + ")");
      } else {
        ADD_FAILURE() << "line of unknown kind: " << strLine.substr(0, 60);
      }
    }
    EXPECT_EQ(t.counts, counts);
  }
}

TEST(ParseTranscript, ServerParametersWithoutBlanksBetweenPairs) {
  std::vector<std::string> lines = readLines("online-coach.txt");
  // The first server_param line of the online coach recording, whose pairs follow one another with
  // no blank between them.
  auto it = std::find_if(lines.begin(), lines.end(),
                         [](const std::string& s) { return headOf(s) == "server_param"; });
  ASSERT_NE(lines.end(), it);
  auto byKey = checkParameters(*it);
  EXPECT_DOUBLE_EQ(50.0, byKey["audio_cut_dist"].dValue);  // the first pair
  EXPECT_DOUBLE_EQ(6001.0, byKey["coach_port"].dValue);
  EXPECT_DOUBLE_EQ(6002.0, byKey["olcoach_port"].dValue);
  EXPECT_DOUBLE_EQ(-1.0, byKey["keepaway_start"].dValue);
  EXPECT_DOUBLE_EQ(0.006, byKey["dash_power_rate"].dValue);
  // The quoted value is kept without its quotes, and its % signs stay as they are.
  EXPECT_EQ("%Y%m%d%H%M%S-", byKey["log_date_format"].strText);
  EXPECT_TRUE(byKey["team_l_start"].bText);
  // An empty quoted value is still marked as text, apart from any number.
  EXPECT_EQ("", byKey["team_l_start"].strText);
}

// Global views of a game in motion: negative numbers, fractions and exponents.
TEST(ParseTranscript, GlobalViewsWithMovingObjects) {
  const std::vector<std::string> lines = {
      "(see_global 3000 ((g r) 52.5 0) ((g l) -52.5 0) ((b) -0.35 1e-05 -2.6e-06 0.0175) "
      "((p \"Vorlaxa\" 1 goalie) -49.2 -0.01 0 0 -90 0) ((p \"Other\" 11) 33 -37 0.2 -1.5e-07 "
      "180 -45))",
      "(see_global 0 ((g r) 52.5 0) ((g l) -52.5 0) ((b) 0 0 0 0))",
  };
  for (const std::string& strLine : lines) checkGlobalView(strLine);

  int iTime = 0;
  std::vector<SeenObject> objects = walkGlobalView(lines[0], &iTime);
  EXPECT_EQ(3000, iTime);
  // The five objects are two goals, the ball and two players.
  ASSERT_EQ(5u, objects.size());
  EXPECT_EQ("b", objects[2].strName);
  const std::vector<double> ball = {-0.35, 1e-05, -2.6e-06, 0.0175};
  ASSERT_EQ(ball.size(), objects[2].values.size());
  for (size_t i = 0; i < ball.size(); ++i) expectSameNumber(ball[i], objects[2].values[i], "ball");
  // The player's name keeps its quotes, its number and the goalie word, all read up to the first
  // ')'.
  EXPECT_EQ("p \"Vorlaxa\" 1 goalie", objects[3].strName);
  // The last player's fourth number comes from an exponent form with a negative sign.
  EXPECT_DOUBLE_EQ(-1.5e-07, objects[4].values[3]);
}

}  // namespace

/*
 * Checks the two number formats used in messages: appendFixed writes short fixed-point text and
 * paramNumber writes parameter values, neither with an exponent.
 */
#include <gtest/gtest.h>

#include <string>

#include "Format.h"

using namespace fieldsim;

TEST(FormatTest, FixedNumbersAreShortWithoutExponent) {
  struct Case {
    double v;
    const char* text;
  };
  // Rounding keeps at most four decimals, so -4.40136 gives -4.4014, and tiny values, negative
  // ones included, print as 0.
  const Case cases[] = {
      {52.5, "52.5"},        {-37, "-37"},         {0, "0"},
      {-0.00001, "0"},       {0.0123, "0.0123"},   {1e-7, "0"},
      {-4.40136, "-4.4014"}, {1e12, "1000000000"}, {10.5, "10.5"},
  };
  for (const Case& c : cases) {
    std::string s;
    appendFixed(s, c.v);
    EXPECT_EQ(s, c.text) << c.v;
  }
}

TEST(FormatTest, ParameterNumbersHaveSixDigitsAndNoExponent) {
  struct Case {
    double v;
    const char* text;
  };
  // Six significant digits: 41.11886 rounds to 41.1189, while 0.00003 stays plain text without an
  // exponent.
  const Case cases[] = {
      {0.00664686, "0.00664686"}, {41.11886, "41.1189"}, {3, "3"},
      {-6000, "-6000"},           {0.00003, "0.00003"},  {-0.0012, "-0.0012"},
  };
  for (const Case& c : cases) EXPECT_EQ(paramNumber(c.v), c.text) << c.v;
}

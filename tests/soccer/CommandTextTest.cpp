// The command builder writes what snprintf writes for the same conversions, to the last digit.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#include "soccer/CommandText.h"

namespace {

// Builds the reference text with snprintf's "%f", six digits after the point; 400 bytes hold the
// widest case, the largest double, which prints 309 integer digits plus a sign, the point and six
// decimals.
std::string viaPrintf(double d) {
  char buf[400];
  std::snprintf(buf, sizeof(buf), "%f", d);
  return buf;
}

// The builder gets the same 400 bytes as the reference, so any mismatch comes from the digits
// written, not from the text being cut.
std::string viaBuilder(double d) {
  char buf[400];
  CommandText(buf, sizeof(buf)).fixed(d);
  return buf;
}

TEST(CommandText, FixedNumbersAreTheDigitsOfPrintf) {
  const double inf = std::numeric_limits<double>::infinity();
  const double values[] = {0.0,
                           -0.0,
                           1.0,
                           -1.0,
                           10.5,
                           -52.5,
                           0.5e-6,
                           1.5e-6,
                           2.5e-6,
                           0.0000005,
                           0.1,
                           1e-7,
                           123.4567895,
                           34.0000005,
                           -3.9999995,
                           1e22,
                           1e300,
                           -1e300,
                           std::numeric_limits<double>::max(),
                           std::numeric_limits<double>::min(),
                           std::numeric_limits<double>::denorm_min(),
                           inf,
                           -inf};
  for (double d : values) EXPECT_EQ(viaBuilder(d), viaPrintf(d)) << d;
  // NaNs are checked outside the table, with both signs, because the text for a negative NaN must
  // match whatever snprintf writes on this platform.
  EXPECT_EQ(viaBuilder(std::nan("")), viaPrintf(std::nan("")));
  EXPECT_EQ(viaBuilder(-std::nan("")), viaPrintf(-std::nan("")));

  // The field's coordinates as a scene places players: a million draws, and the halves of a
  // millionth, where the rounding of ties shows.
  std::mt19937_64 draws(7);
  // The range runs a little past the pitch in both directions, so coordinates just off the field
  // are drawn as well.
  std::uniform_real_distribution<double> field(-60.0, 60.0);
  for (int i = 0; i < 1000000; ++i) {
    const double d = field(draws);
    ASSERT_EQ(viaBuilder(d), viaPrintf(d)) << d;
  }
  // k from -200000 to 200000 gives (k + 0.5) * 1e-6 from -0.1999995 to 0.2000005; for k = 0 the
  // value 0.0000005 is not exact in binary, so whether it prints 0.000000 or 0.000001 depends on
  // the stored double lying just below or above the tie.
  for (int k = -200000; k <= 200000; ++k) {
    const double d = (k + 0.5) * 1e-6;
    ASSERT_EQ(viaBuilder(d), viaPrintf(d)) << d;
  }
}

TEST(CommandText, AMoveIsTheTextOfItsFormatAndALongOneIsCutAsSnprintfCutsIt) {
  char built[64];
  CommandText move(built, sizeof(built));
  move.text("(move (player ").text("Vorlaxa").text(" ").integer(-11).text(") ").fixed(10.25);
  char printed[64];
  std::snprintf(printed, sizeof(printed), "(move (player %s %d) %f", "Vorlaxa", -11, 10.25);
  EXPECT_STREQ(built, printed);
  EXPECT_TRUE(move.whole());
  EXPECT_EQ(move.length(), std::strlen(printed));

  // Twelve bytes leave room for eleven characters and the terminator, which is what snprintf keeps
  // with the same size.
  char small[12];
  CommandText cut(small, sizeof(small));
  cut.text("(move (ball) ").fixed(1.5);
  EXPECT_STREQ(small, "(move (ball");  // snprintf's first eleven characters

  EXPECT_FALSE(cut.whole());

  // A one-byte buffer has room only for the terminator, so every append is dropped and the result
  // is the empty string.
  char one[1];
  CommandText empty(one, sizeof(one));
  empty.text("x").integer(5);
  EXPECT_STREQ(one, "");
  EXPECT_FALSE(empty.whole());
}

}  // namespace

#include "runtime/Parse.h"

#include <cctype>
#include <climits>
#include <cmath>
#include <cstdint>

namespace {

bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

bool startsWithNan(const char* p) {
  return (p[0] == 'n' && p[1] == 'a' && p[2] == 'n') || (p[0] == 'N' && p[1] == 'a' && p[2] == 'N');
}

// Reads the digits at p (possibly none) and moves p past them; the value saturates at INT_MAX so
// that a long run of digits from the network cannot overflow.
int readDigits(char** p) {
  long long llValue = 0;
  while (isDigit(**p)) {
    if (llValue <= INT_MAX) llValue = llValue * 10 + (**p - '0');
    ++*p;
  }
  return llValue > INT_MAX ? INT_MAX : static_cast<int>(llValue);
}

// Digits of the integer part that are gathered exactly as an integer: 10^15 < 2^53.
constexpr int kExactDigits = 15;

// digit[k][d] is d / 10^k, for the k-th fraction digit d. The powers of ten up to 10^22 are
// exact doubles, and division is correctly rounded at compile time as at run time, so each
// entry is the very double that d / 10^k gives when computed while scanning.
constexpr int kFractionTableRows = 23;
struct FractionTable {
  double digit[kFractionTableRows][10] = {};
  constexpr FractionTable() {
    double dScale = 1.0;
    for (int k = 1; k < kFractionTableRows; ++k) {
      dScale *= 10.0;
      for (int d = 0; d < 10; ++d) digit[k][d] = d / dScale;
    }
  }
};
constexpr FractionTable kFractionTable;

}  // namespace

int Parse::parseFirstInt(char** str) {
  while (**str != '\0' && !isDigit(**str) && **str != '-') ++*str;
  bool bNegative = false;
  if (**str == '-') {
    bNegative = true;
    ++*str;
  }
  int iValue = readDigits(str);
  return bNegative ? -iValue : iValue;
}

double Parse::parseFirstDouble(char** str) {
  char* p = *str;
  bool bNegative = false;
  while (*p != '\0' && !isDigit(*p) && *p != '.') {
    if (*p == '-') {
      bNegative = true;
      ++p;
      break;
    }
    if (startsWithNan(p)) {
      *str = p + 3;
      return UnknownValue;
    }
    ++p;
  }

  // The value is built digit by digit: value * 10 + digit, then each fraction digit divided by
  // its power of ten and added. The first kExactDigits digits are gathered as an integer: the
  // double steps are exact there (every result is an integer below 2^53), so converting the
  // integer gives the same double; later digits continue with the double steps.
  std::uint64_t iWhole = 0;
  int iDigits = 0;
  while (isDigit(*p) && iDigits < kExactDigits) {
    iWhole = iWhole * 10 + static_cast<std::uint64_t>(*p - '0');
    ++iDigits;
    ++p;
  }
  double dValue = static_cast<double>(iWhole);
  while (isDigit(*p)) {
    dValue = dValue * 10.0 + (*p - '0');
    ++p;
  }
  if (*p == '.') {
    ++p;
    double dScale = 1.0;
    for (int k = 1; isDigit(*p); ++k, ++p) {
      dScale *= 10.0;
      dValue += k < kFractionTableRows ? kFractionTable.digit[k][*p - '0'] : (*p - '0') / dScale;
    }
  }
  if (*p == 'e' && (p[1] == '+' || p[1] == '-')) {
    char cSign = p[1];
    p += 2;
    double dPower = std::pow(10.0, parseFirstInt(&p));
    // A power beyond the range of a double is infinite: a zero stays zero and a value that is
    // itself infinite (hundreds of digits) stays so, instead of becoming "not a number".
    if (dValue != 0.0 && !std::isinf(dValue))
      dValue = cSign == '+' ? dValue * dPower : dValue / dPower;
  }

  *str = p;
  if (bNegative && dValue != 0.0) dValue = -dValue;
  return dValue;
}

char Parse::gotoFirstSpaceOrClosingBracket(char** str) {
  while (**str != ' ' && **str != ')' && **str != '\0') ++*str;
  return **str;
}

int Parse::gotoFirstOccurenceOf(char c, char** str) {
  if (c == '\0' || **str == '\0') return -1;
  int iSkipped = 0;
  while (**str != c) {
    if (**str == '\0') return -1;
    ++*str;
    ++iSkipped;
  }
  return iSkipped;
}

char Parse::gotoFirstNonSpace(char** str) {
  while (std::isspace(static_cast<unsigned char>(**str))) ++*str;
  return **str;
}

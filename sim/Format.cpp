/*
 * Writes the numbers of message texts: integers through snprintf, decimals by scaled integer
 * arithmetic to four places, parameters through %.6g with a fixed-notation fallback.
 */
#include "Format.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace fieldsim {

void appendInt(std::string& out, long v) {
  char buf[24];
  int n = std::snprintf(buf, sizeof buf, "%ld", v);
  out.append(buf, static_cast<std::size_t>(n));
}

void appendFixed(std::string& out, double v) {
  // Clamping keeps the scaled value within long long for llround.
  if (!std::isfinite(v)) v = 0;
  if (v > 1e9) v = 1e9;
  if (v < -1e9) v = -1e9;
  // Rounded first, so that a value which rounds to zero is written "0", never "-0".
  long long scaled = std::llround(v * 10000.0);
  if (scaled < 0) {
    out.push_back('-');
    scaled = -scaled;
  }
  long long whole = scaled / 10000;
  int frac = static_cast<int>(scaled % 10000);
  char buf[32];
  int n = std::snprintf(buf, sizeof buf, "%lld", whole);
  out.append(buf, static_cast<std::size_t>(n));
  if (frac == 0) return;
  char digits[5] = {char('0' + frac / 1000), char('0' + frac / 100 % 10),
                    char('0' + frac / 10 % 10), char('0' + frac % 10), 0};
  int len = 4;
  while (digits[len - 1] == '0') --len;
  out.push_back('.');
  out.append(digits, static_cast<std::size_t>(len));
}

std::string paramNumber(double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.6g", v);
  if (std::strchr(buf, 'e') == nullptr) return buf;
  // Tiny or huge values: fixed notation, trailing zeros removed.
  std::snprintf(buf, sizeof buf, "%.10f", v);
  std::string s = buf;
  while (!s.empty() && s.back() == '0') s.pop_back();
  if (!s.empty() && s.back() == '.') s.pop_back();
  return s;
}

}  // namespace fieldsim

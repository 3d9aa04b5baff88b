#pragma once
// Number texts of the simulator's messages. Values are written the way the soccer server
// writes them: shortest form, no trailing zeros, never an exponent.
#include <string>

namespace fieldsim {

// Appends `v` rounded to four decimals ("52.5", "-37", "0.0123").
void appendFixed(std::string& out, double v);
// Appends `v` rounded to an integer ("45", "-3").
void appendInt(std::string& out, long v);
// Six significant digits as a parameter value ("0.00664686", "41.1189", "3").
std::string paramNumber(double v);

}  // namespace fieldsim

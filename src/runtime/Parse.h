#pragma once

// Scanning functions for the zero-terminated texts the soccer server sends and for numbers on
// the command line. Each takes a pointer to the current text position and moves it forward;
// the text itself is never changed.
class Parse {
 public:
  // Value returned by parseFirstDouble for a "nan" in the text.
  static constexpr double UnknownValue = -1000.0;

  // Skips to the first digit or minus sign and reads the integer there; the position ends on
  // the first character after its digits. A minus sign followed by no digit gives 0. Values
  // beyond the range of int are clamped to it.
  static int parseFirstInt(char** str);

  // Reads the next decimal number (with an optional minus sign, fraction and an exponent
  // written as e+N or e-N); the position ends on the first character after it. A "nan" or
  // "NaN" met on the way gives UnknownValue. Never returns minus zero.
  static double parseFirstDouble(char** str);

  // Moves to the first blank or ')' and returns it; at the end of the text returns 0.
  static char gotoFirstSpaceOrClosingBracket(char** str);

  // Moves to the first occurrence of c and returns the number of characters skipped. Returns -1
  // (the position left on the terminating zero) when the text ends first, and -1 without
  // moving when the text is already empty or c is the zero character.
  static int gotoFirstOccurenceOf(char c, char** str);

  // Skips white space and returns the character reached (0 at the end of the text).
  static char gotoFirstNonSpace(char** str);
};

// The server's names of field objects: "(b)", "(g r)", "(f t l 50)",
// "(p "Team" 7 goalie)" and their short forms for objects too far to identify.

#include <cstdio>
#include <cstring>
#include <iostream>

#include "soccer/FlagTable.h"
#include "soccer/SoccerTypes.h"

namespace {

const char* const kFixedNames[] = {"(b)",   "(g l)", "(g r)", "(g ?)",
                                   "(l l)", "(l r)", "(l b)", "(l t)"};

bool hasText(const char* s) {
  return s != nullptr && s[0] != '\0';
}

void skipBlanks(const char** p) {
  while (**p == ' ') ++*p;
}

bool isWordEnd(char c) {
  return c == '\0' || c == ' ' || c == ')';
}

// Copies the next blank-separated word into word (cut to size - 1 characters)
// and moves past it.
void readWord(const char** p, char* word, std::size_t size) {
  skipBlanks(p);
  std::size_t n = 0;
  for (; !isWordEnd(**p); ++*p)
    if (n + 1 < size) word[n++] = **p;
  word[n] = '\0';
}

ObjectT readGoal(const char** p) {
  char word[4];
  readWord(p, word, sizeof word);
  return std::strcmp(word, "l") == 0 ? OBJECT_GOAL_L : OBJECT_GOAL_R;
}

ObjectT readLine(const char** p) {
  char word[4];
  readWord(p, word, sizeof word);
  if (std::strcmp(word, "l") == 0) return OBJECT_LINE_L;
  if (std::strcmp(word, "r") == 0) return OBJECT_LINE_R;
  if (std::strcmp(word, "b") == 0) return OBJECT_LINE_B;
  if (std::strcmp(word, "t") == 0) return OBJECT_LINE_T;
  return OBJECT_ILLEGAL;
}

// The words up to the closing parenthesis, joined by single blanks, name the flag.
ObjectT readFlag(const char** p) {
  char name[16] = "";
  std::size_t used = 0;
  bool tooLong = false;
  for (;;) {
    char word[8];
    readWord(p, word, sizeof word);
    if (word[0] == '\0') break;
    std::size_t len = std::strlen(word);
    if (len + 1 == sizeof word || used + len + 2 > sizeof name) tooLong = true;
    if (tooLong) continue;
    if (used > 0) name[used++] = ' ';
    std::memcpy(name + used, word, len + 1);
    used += len;
  }
  const FlagInfo* flag = tooLong ? nullptr : findFlagByName(name);
  return flag ? flag->object : OBJECT_ILLEGAL;
}

// Whether the nameLength characters at name are the whole of own: the same characters, and
// own ends right after them. Compared in one pass, as every player of every view is named.
bool isWholeName(const char* name, std::size_t nameLength, const char* own) {
  for (std::size_t i = 0; i < nameLength; ++i)
    if (own[i] != name[i]) return false;  // also stops at the end of a shorter own
  return own[nameLength] == '\0';
}

// The decimal digits, as std::isdigit takes them in every locale, without its call per
// character.
bool isDecimalDigit(char c) {
  return c >= '0' && c <= '9';
}

// A shirt number, when one follows: digits with an optional sign. Large values
// saturate (any of them is outside 1..11 anyway).
bool readNumber(const char** p, int* number) {
  const char* s = *p;
  int sign = 1;
  if (*s == '-' || *s == '+') sign = *s++ == '-' ? -1 : 1;
  if (!isDecimalDigit(*s)) return false;
  long value = 0;
  for (; isDecimalDigit(*s); ++s)
    if (value < 1000000) value = value * 10 + (*s - '0');
  *number = static_cast<int>(sign * value);
  *p = s;
  return true;
}

ObjectT readPlayer(const char** p, bool* isGoalie, const char* strMyTeamName) {
  skipBlanks(p);
  if (**p == ')' || **p == '\0') return OBJECT_PLAYER_UNKNOWN;

  bool quoted = **p == '"';
  if (quoted) ++*p;
  const char* name = *p;
  if (quoted) {
    while (**p != '"' && **p != '\0') ++*p;
  } else {
    while (!isWordEnd(**p)) ++*p;
  }
  // Own team only when the whole name matches: an opponent called "Vorlaxa2" must not be
  // taken for team "Vorlaxa" and overwrite its records.
  const char* own = strMyTeamName ? strMyTeamName : "";
  std::size_t nameLength = static_cast<std::size_t>(*p - name);
  bool teammate = isWholeName(name, nameLength, own);
  if (quoted && **p == '"') ++*p;

  skipBlanks(p);
  int number = 0;
  if (!readNumber(p, &number)) return teammate ? OBJECT_TEAMMATE_UNKNOWN : OBJECT_OPPONENT_UNKNOWN;
  skipBlanks(p);
  if (**p == 'g' && isGoalie) *isGoalie = true;
  if (number < 1 || number > 11) return OBJECT_ILLEGAL;
  return teammate ? SoccerTypes::getTeammateObjectFromIndex(number - 1)
                  : SoccerTypes::getOpponentObjectFromIndex(number - 1);
}

}  // namespace

char* SoccerTypes::getObjectStr(char* strBuf, ObjectT o, const char* strTeamName) {
  const std::size_t size = MaxObjectStr;
  if (o >= OBJECT_BALL && o <= OBJECT_LINE_T) {
    std::snprintf(strBuf, size, "%s", kFixedNames[o]);
  } else if (const FlagInfo* flag = findFlag(o)) {
    std::snprintf(strBuf, size, "(f %s)", flag->name);
  } else if (isKnownPlayer(o) && hasText(strTeamName)) {
    std::snprintf(strBuf, size, "(p %s %d)", strTeamName, getNrCamisa(o));
  } else if (isKnownPlayer(o)) {
    std::snprintf(strBuf, size, "(p %s %d)", isTeammate(o) ? "l" : "r", getNrCamisa(o));
  } else if (o == OBJECT_TEAMMATE_UNKNOWN || o == OBJECT_OPPONENT_UNKNOWN) {
    const char* team = o == OBJECT_TEAMMATE_UNKNOWN ? "l" : "r";
    std::snprintf(strBuf, size, "(p %s)", hasText(strTeamName) ? strTeamName : team);
  } else if (o == OBJECT_PLAYER_UNKNOWN) {
    std::snprintf(strBuf, size, "(p)");
  } else if (o == OBJECT_UNKNOWN) {
    std::snprintf(strBuf, size, "(unknown)");
  } else {
    std::snprintf(strBuf, size, "illegal: %d", static_cast<int>(o));
  }
  return strBuf;
}

ObjectT SoccerTypes::getObjectFromStr(const char** str, bool* isGoalie, const char* strMyTeamName) {
  const char* strName = *str;
  bool bUnknownKind = false;
  ObjectT o = readObjectName(str, isGoalie, strMyTeamName, &bUnknownKind);
  if (bUnknownKind)
    std::cerr << "(SoccerTypes::getObjectFromStr) Unknown msg: " << strName << std::endl;
  return o;
}

ObjectT SoccerTypes::readObjectName(const char** str, bool* isGoalie, const char* strMyTeamName,
                                    bool* bUnknownKind) {
  *bUnknownKind = false;
  if (isGoalie) *isGoalie = false;
  const char* p = *str;
  if (*p == '(') ++p;
  ObjectT o;
  char kind = *p;
  if (kind != '\0') ++p;
  switch (kind) {
    case 'b':
    case 'B':
      o = OBJECT_BALL;
      break;
    case 'F':
      o = OBJECT_UNKNOWN;  // a flag too far away to be named
      break;
    case 'G':
      o = OBJECT_GOAL_UNKNOWN;
      break;
    case 'g':
      o = readGoal(&p);
      break;
    case 'l':
      o = readLine(&p);
      break;
    case 'f':
      o = readFlag(&p);
      break;
    case 'p':
    case 'P':
      o = readPlayer(&p, isGoalie, strMyTeamName);
      break;
    default:
      *bUnknownKind = true;
      o = OBJECT_ILLEGAL;
      break;
  }
  while (*p != ')' && *p != '\0') ++p;
  *str = p;
  return o;
}

ObjectT SoccerTypes::getObjectFromStr(char** str, bool* isGoalie, const char* strMyTeamName) {
  const char* p = *str;
  ObjectT o = getObjectFromStr(&p, isGoalie, strMyTeamName);
  *str += p - *str;
  return o;
}

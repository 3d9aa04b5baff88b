/*
 * Reads the text of the server's visual and body messages with a small cursor parser. The helpers
 * advance a `const char**` past what they consume. skipList balances parentheses while ignoring
 * any inside double quotes, findElement walks only the message's top-level lists, and numbers go
 * through strtod with non-finite results kept unknown. The two parse functions fill plain structs
 * that the perception code then applies to the world state.
 */
#include "player/PlayerMessages.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

// Only space, tab and newline count as blanks here.
void skipBlanks(const char** p) {
  while (**p == ' ' || **p == '\t' || **p == '\n') ++*p;
}

// Reads one number at *p when one begins there (not skipping anything but blanks); a value
// that is not finite counts as read but stays unknown.
bool readNumber(const char** p, double* d) {
  skipBlanks(p);
  char c = **p;
  // Requiring a digit, sign or dot first keeps strtod from taking words such as inf or nan, or a
  // name, as a number.
  if (!((c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.')) return false;
  char* pEnd = nullptr;
  // errno is cleared so that ERANGE below can only come from this conversion.
  errno = 0;
  double v = std::strtod(*p, &pEnd);
  if (pEnd == *p) return false;
  *p = pEnd;
  *d = std::isfinite(v) && errno != ERANGE ? v : UnknownDoubleValue;
  return true;
}

int clampToInt(double d) {
  // Values outside ±1e9, and NaN (which fails both comparisons), give -1, so the cast never sees a
  // value an int cannot hold.
  if (!(d > -1e9 && d < 1e9)) return -1;
  return static_cast<int>(d);
}

// Moves *p past the list whose '(' it stands on; false when the text ends first.
bool skipList(const char** p) {
  int iDepth = 0;
  bool bQuoted = false;
  for (; **p != '\0'; ++*p) {
    // A quote toggles the quoted state, so parentheses inside a quoted team name neither open nor
    // close a list.
    if (**p == '"') bQuoted = !bQuoted;
    if (bQuoted) continue;
    if (**p == '(') ++iDepth;
    // The list ends when the depth returns to zero. For "(a (b) c)", the depth goes 1, 2, 1, 0,
    // and *p stops just after the last ')'.
    if (**p == ')' && --iDepth == 0) {
      ++*p;
      return true;
    }
  }
  return false;
}

bool startsWith(const char* p, const char* strHead) {
  return std::strncmp(p, strHead, std::strlen(strHead)) == 0;
}

// One "((NAME) values...)" element starting at its '('; *p ends after it.
bool readVisualItem(const char** p, const char* strTeamName, VisualItem* item) {
  const char* pStart = *p;
  const char* q = pStart + 1;
  // `skipList(p) && false` moves past the whole element and still reports it as unusable, so the
  // caller goes on to the next element.
  if (*q != '(') return skipList(p) && false;
  // q is moved past the object's name by the name reader, and must then stand on the name's
  // closing ')'.
  item->o = SoccerTypes::getObjectFromStr(&q, &item->goalie, strTeamName);
  if (*q != ')') return skipList(p) && false;
  ++q;
  double dValues[VisualItem::kMaxValues];
  int n = 0;
  while (n < VisualItem::kMaxValues && readNumber(&q, &dValues[n])) ++n;
  item->values = n;
  double* fields[] = {&item->dist,      &item->dir,     &item->distChange,
                      &item->dirChange, &item->bodyDir, &item->neckDir};
  // Only the first six numbers have fields. A seventh is counted in `values` but not stored.
  for (int i = 0; i < n && i < 6; ++i) *fields[i] = dValues[i];
  // Any letters before the element's ')' are scanned. Only 't' and 'k' set a flag, and every other
  // character is passed over.
  for (skipBlanks(&q); *q != ')' && *q != '\0'; skipBlanks(&q)) {
    if (*q == 't') item->tackling = true;
    if (*q == 'k') item->kicking = true;
    ++q;
  }
  bool bClosed = *q == ')';
  // The element is skipped from its own start, so *p ends after its closing parenthesis wherever q
  // stopped.
  skipList(p);
  // A damaged element (values cut, no distance) is not used.
  return bClosed && n >= 2 && item->dist != UnknownDoubleValue && item->dir != UnknownDoubleValue;
}

// The list "(KEY ...)" inside msg, or nullptr. Only top-level elements of the message count.
const char* findElement(const char* msg, const char* strKey) {
  // The first '(' opens the message itself, and its elements are the lists inside it.
  const char* p = std::strchr(msg, '(');
  if (p == nullptr) return nullptr;
  ++p;  // inside the message
  while (*p != '\0') {
    if (*p == '(') {
      // The key carries its trailing space, so "kick " does not match a longer word that begins
      // the same way. For "(sense_body 5 (dash 3))" with "dash ", the result points at " 3))".
      if (startsWith(p + 1, strKey)) return p + 1 + std::strlen(strKey);
      // A list that is not the key is skipped whole, so keys nested inside it are never found at
      // the top level.
      if (!skipList(&p)) return nullptr;
    } else {
      ++p;
    }
  }
  return nullptr;
}

int readElementInt(const char* msg, const char* strKey) {
  const char* p = findElement(msg, strKey);
  double d;
  return p != nullptr && readNumber(&p, &d) ? clampToInt(d) : -1;
}

// "(KEY (SUB N) ...)": N of the sub-element.
int readSubElementInt(const char* msg, const char* strKey, const char* strSub) {
  const char* p = findElement(msg, strKey);
  if (p == nullptr) return -1;
  const char* pEnd = p;
  int iDepth = 1;
  // pEnd walks from inside the key's list (depth 1) to just past its closing parenthesis, bounding
  // the search for the sub-element.
  for (; *pEnd != '\0' && iDepth > 0; ++pEnd) {
    if (*pEnd == '(') ++iDepth;
    if (*pEnd == ')') --iDepth;
  }
  std::size_t iSub = std::strlen(strSub);
  for (const char* q = p; q + iSub < pEnd; ++q) {
    // The search stays inside the one element, so "expires " of the arm list is not taken for the
    // tackle list, or the other way round.
    if (*q == '(' && std::strncmp(q + 1, strSub, iSub) == 0) {
      const char* r = q + 1 + iSub;
      double d;
      // A sub-element without a number gives -1, the same as a missing one.
      return readNumber(&r, &d) ? clampToInt(d) : -1;
    }
  }
  return -1;
}

}  // namespace

bool parseVisualMessage(const char* msg, const char* strTeamName, VisualMessage* out) {
  out->items.clear();
  // The trailing space in the head means "(see" followed by anything else is not accepted.
  if (msg == nullptr || !startsWith(msg, "(see ")) return false;
  const char* p = msg + 5;
  double dCycle = 0;
  if (!readNumber(&p, &dCycle)) return false;
  out->cycle = clampToInt(dCycle);
  bool bWhole = true;
  // Each '(' starts an item. The loop stops at the first other character, which must be the
  // message's ')' for the result to be true.
  for (skipBlanks(&p); *p == '('; skipBlanks(&p)) {
    VisualItem item;
    if (readVisualItem(&p, strTeamName, &item))
      out->items.push_back(item);
    else
      bWhole = false;
  }
  // A message whose items were all read but that is cut before its closing ')' still yields its
  // items, and the result is false.
  return bWhole && *p == ')';
}

bool parseBodyMessage(const char* msg, BodyMessage* out) {
  *out = BodyMessage();
  if (msg == nullptr || !startsWith(msg, "(sense_body ")) return false;
  const char* p = msg + 12;
  double d;
  if (!readNumber(&p, &d)) return false;
  out->cycle = clampToInt(d);

  if (const char* q = findElement(msg, "view_mode ")) {
    skipBlanks(&q);
    // The view mode holds the quality word first and the angle word after it; q is moved past the
    // first word before the angle is read.
    out->vq = SoccerTypes::getViewQualityFromStr(q);
    while (*q != ' ' && *q != ')' && *q != '\0') ++q;
    skipBlanks(&q);
    out->va = SoccerTypes::getViewAngleFromStr(q);
  }
  if (const char* q = findElement(msg, "stamina ")) {
    // The `&&` reads effort only when stamina was read, so effort never takes the stamina's
    // number.
    readNumber(&q, &out->stamina) && readNumber(&q, &out->effort);
  }
  if (const char* q = findElement(msg, "speed ")) {
    readNumber(&q, &out->speed) && readNumber(&q, &out->speedDir);
  }
  if (const char* q = findElement(msg, "head_angle ")) readNumber(&q, &out->headAngle);

  static const char* const kCounterKeys[BC_MAX] = {"kick ",      "dash ",  "turn ", "say ",
                                                   "turn_neck ", "catch ", "move ", "change_view "};
  // Each counter found at the top level is read; a missing one stays -1, and the world model skips
  // it.
  for (int c = 0; c < BC_MAX; ++c) out->counters[c] = readElementInt(msg, kCounterKeys[c]);
  out->armMovable = readSubElementInt(msg, "arm ", "movable ");
  out->armExpires = readSubElementInt(msg, "arm ", "expires ");
  out->tackleExpires = readSubElementInt(msg, "tackle ", "expires ");
  if (const char* q = findElement(msg, "collision ")) {
    const char* pEnd = std::strchr(q, ')');
    // The range searched ends at the first ')' after the key. For "(collision (ball))", it ends
    // inside "(ball", so the plain "ball" test is what finds the ball there.
    std::size_t iLen = pEnd != nullptr ? static_cast<std::size_t>(pEnd - q) : std::strlen(q);
    auto mentions = [q, iLen](const char* strWord) {
      std::size_t iWord = std::strlen(strWord);
      for (std::size_t i = 0; i + iWord <= iLen; ++i)
        if (std::strncmp(q + i, strWord, iWord) == 0) return true;
      return false;
    };
    out->collisionBall = mentions("(ball)") || mentions("ball");
    out->collisionPlayer = mentions("player");
    out->collisionPost = mentions("post");
  }
  return true;
}

CommandT getCommandOfBodyCounter(BodyCounterT c) {
  static const CommandT kCommands[BC_MAX] = {CMD_KICK,     CMD_DASH,  CMD_TURN, CMD_SAY,
                                             CMD_TURNNECK, CMD_CATCH, CMD_MOVE, CMD_CHANGEVIEW};
  static_assert(sizeof(kCommands) / sizeof(kCommands[0]) == BC_MAX, "one command per counter");
  // Counters outside the table map to CMD_ILLEGAL.
  return c >= 0 && c < BC_MAX ? kCommands[c] : CMD_ILLEGAL;
}

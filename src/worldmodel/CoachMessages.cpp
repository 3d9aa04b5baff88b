#include "worldmodel/CoachMessages.h"

#include <cstdint>

#include "runtime/Parse.h"

namespace {

bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

// kFraction.digit[k][d] is d / 10^k, computed as Parse::parseFirstDouble computes the k-th
// fraction digit's share (10^k by repeated multiplication, exact this far), so the same double.
constexpr int kFastFractionDigits = 8;
struct FractionDigits {
  double digit[kFastFractionDigits + 1][10] = {};
  constexpr FractionDigits() {
    double dScale = 1.0;
    for (int k = 1; k <= kFastFractionDigits; ++k) {
      dScale *= 10.0;
      for (int d = 0; d < 10; ++d) digit[k][d] = d / dScale;
    }
  }
};
constexpr FractionDigits kFraction;

// The scanning function on a position of this reader's text, which it never writes.
double parseFirstDouble(const char** p) {
  char* q = const_cast<char*>(*p);
  double dValue = Parse::parseFirstDouble(&q);
  *p = q;
  return dValue;
}

// Reads the number at *p as Parse::parseFirstDouble does, to the bit and to the position it
// leaves, for the numbers a view is made of: an optional minus, at most 15 digits, a point with
// at most kFastFractionDigits digits, here in the same steps without a call; anything else (the
// server's nan, an exponent, longer digit runs) goes to parseFirstDouble itself.
inline double readNumber(const char** p) {
  const char* s = *p;
  const bool bNegative = *s == '-';
  if (bNegative) ++s;
  std::uint64_t iWhole = 0;
  for (int iDigits = 0; isDigit(*s); ++s) {
    if (++iDigits > 15) return parseFirstDouble(p);
    iWhole = iWhole * 10 + static_cast<std::uint64_t>(*s - '0');
  }
  double dValue = static_cast<double>(iWhole);
  if (*s == '.') {
    ++s;
    for (int k = 1; isDigit(*s); ++k, ++s) {
      if (k > kFastFractionDigits) return parseFirstDouble(p);
      dValue += kFraction.digit[k][*s - '0'];
    }
  }
  if (*s == 'e' || *s == 'n' || *s == 'N') return parseFirstDouble(p);
  *p = s;
  if (bNegative && dValue != 0.0) dValue = -dValue;
  return dValue;
}

// Whether a number (or the server's "nan") begins at p. Anything else (the tackle, kick or card
// letter after the angles, the element's ')') ends the element's values: the scanning function
// would otherwise skip ahead to the next number, into the next element.
inline bool startsValue(const char* p) {
  if (isDigit(p[0]) || p[0] == '-' || p[0] == '.') return true;
  return (p[0] == 'n' && p[1] == 'a' && p[2] == 'n') || (p[0] == 'N' && p[1] == 'a' && p[2] == 'N');
}

// The first character after the blanks at p.
inline const char* skipBlanks(const char* p) {
  while (*p == ' ') ++p;
  return p;
}

// Reads the object whose list begins at the '(' p stands on into *object and returns the
// position after the list (or the end of the text). *bUnknownKind tells a name whose first
// letter names no kind of object.
const char* readObject(const char* p, const char* strTeamName, GlobalViewObject* object,
                       bool* bUnknownKind) {
  ++p;  // the list's '(', now on the name's '('
  object->o = SoccerTypes::readObjectName(&p, nullptr, strTeamName, bUnknownKind);
  if (*p == ')') ++p;

  // X Y, then VX VY, then BODY NECK, until anything that is not a number; values after those
  // (a pointing direction) and the tackle/kick/card letters are skipped.
  double dValues[6] = {UnknownDoubleValue, UnknownDoubleValue, UnknownDoubleValue,
                       UnknownDoubleValue, UnknownDoubleValue, UnknownDoubleValue};
  for (double& dValue : dValues) {
    p = skipBlanks(p);
    if (!startsValue(p)) break;
    dValue = readNumber(&p);
  }
  while (*p != ')' && *p != '\0') ++p;
  if (*p == ')') ++p;

  object->pos = VecPosition(dValues[0], dValues[1]);
  object->vel = VecPosition(dValues[2], dValues[3]);
  object->angBody = dValues[4];
  object->angNeck = dValues[5];
  return p;
}

}  // namespace

GlobalViewResult readGlobalView(const char* msg, const char* strTeamName, GlobalView* view) {
  GlobalViewResult result;
  // The scanning function moves a position through the text; it never writes it.
  char* pCycle = const_cast<char*>(msg);
  view->iCycle = Parse::parseFirstInt(&pCycle);
  view->iObjects = 0;

  GlobalViewObject leftOut;
  for (const char* p = skipBlanks(pCycle); *p == '('; p = skipBlanks(p)) {
    const int iOffset = static_cast<int>(p - msg);
    const bool bRoom = view->iObjects < GlobalView::kMaxObjects;
    GlobalViewObject* object = bRoom ? &view->objects[view->iObjects] : &leftOut;
    bool bUnknownKind = false;
    p = readObject(p, strTeamName, object, &bUnknownKind);
    if (!bRoom) {
      ++result.iObjectsLeftOut;
      continue;
    }
    ++view->iObjects;
    if (object->o == OBJECT_ILLEGAL) {
      UnknownGlobalViewName& name = result.unknownNames[result.iUnknownNames++];
      name.iOffset = iOffset;
      name.bUnknownKind = bUnknownKind;
    }
  }
  return result;
}

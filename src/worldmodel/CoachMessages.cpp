#include "worldmodel/CoachMessages.h"

#include "runtime/Parse.h"

namespace {

// Whether a number (or the server's "nan") begins at p. Anything else (the tackle, kick or card
// letter after the angles, the element's ')') ends the element's values: the scanning function
// would otherwise skip ahead to the next number, into the next element.
bool startsValue(const char* p) {
  if ((p[0] >= '0' && p[0] <= '9') || p[0] == '-' || p[0] == '.') return true;
  return (p[0] == 'n' && p[1] == 'a' && p[2] == 'n') || (p[0] == 'N' && p[1] == 'a' && p[2] == 'N');
}

// Skips the blanks between the elements and numbers of a message and returns the character
// reached; cheaper than a locale-aware test, and a view is read every cycle.
char skipBlanks(char** p) {
  while (**p == ' ') ++*p;
  return **p;
}

// Reads up to iMax numbers into dValues, stopping at anything that is not a number; entries
// not read keep their value.
void readValues(char** p, double* dValues, int iMax) {
  for (int iRead = 0; iRead < iMax; ++iRead) {
    skipBlanks(p);
    if (!startsValue(*p)) return;
    dValues[iRead] = Parse::parseFirstDouble(p);
  }
}

// Reads the object whose list begins at the '(' p stands on into *object and returns the
// position after the list (or the end of the text). *bUnknownKind tells a name whose first
// letter names no kind of object.
char* readObject(char* p, const char* strTeamName, GlobalViewObject* object, bool* bUnknownKind) {
  ++p;  // the list's '(', now on the name's '('
  const char* pName = p;
  object->o = SoccerTypes::readObjectName(&pName, nullptr, strTeamName, bUnknownKind);
  p += pName - p;
  if (*p == ')') ++p;

  // X Y, then VX VY, then BODY NECK; values after those (a pointing direction) and the
  // tackle/kick/card letters are skipped.
  double dValues[6] = {UnknownDoubleValue, UnknownDoubleValue, UnknownDoubleValue,
                       UnknownDoubleValue, UnknownDoubleValue, UnknownDoubleValue};
  readValues(&p, dValues, 6);
  if (Parse::gotoFirstOccurenceOf(')', &p) >= 0) ++p;

  object->pos = VecPosition(dValues[0], dValues[1]);
  object->vel = VecPosition(dValues[2], dValues[3]);
  object->angBody = dValues[4];
  object->angNeck = dValues[5];
  return p;
}

}  // namespace

GlobalViewResult readGlobalView(const char* msg, const char* strTeamName, GlobalView* view) {
  GlobalViewResult result;
  // The scanning functions move a position through the text; they never write it.
  char* p = const_cast<char*>(msg);
  view->iCycle = Parse::parseFirstInt(&p);
  view->iObjects = 0;

  GlobalViewObject leftOut;
  while (skipBlanks(&p) == '(') {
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

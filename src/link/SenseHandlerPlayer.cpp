// The messages a server sends to players: body (sense_body), visual (see) and full-state
// messages, read here for every client (their texts and times, and the full state's objects,
// into the world model; a coach never gets them from a server). What only a player does with them
// (the alarm that times its commands among it) is the installed PlayerMessageHandler's.

#include <cstring>
#include <iostream>

#include "link/PlayerMessageHandler.h"
#include "link/SenseHandler.h"
#include "runtime/Logger.h"
#include "runtime/Parse.h"
#include "worldmodel/WorldModel.h"
#include "worldmodel/WorldUpdate.h"

namespace {

// The server's command counters in the order of "(count KICK DASH TURN SAY TURN_NECK CATCH MOVE
// CHANGE_VIEW)".
const CommandT kCountedCommands[] = {CMD_KICK,     CMD_DASH,  CMD_TURN, CMD_SAY,
                                     CMD_TURNNECK, CMD_CATCH, CMD_MOVE, CMD_CHANGEVIEW};

bool startsWith(const char* p, const char* strHead) {
  return std::strncmp(p, strHead, std::strlen(strHead)) == 0;
}

// Moves p past the element whose '(' it stands on, nested lists included.
void skipElement(char** p) {
  int iDepth = 0;
  do {
    if (**p == '(') ++iDepth;
    if (**p == ')') --iDepth;
    if (**p == '\0') return;
    ++*p;
  } while (iDepth > 0);
}

}  // namespace

bool SenseHandler::analyzeSenseMessage(char* msg) {
  char* p = msg;
  int iCycle = Parse::parseFirstInt(&p);
  // Only a player (a player number and a player's handler installed) times its commands by
  // the alarm. A coach never gets a body message from a server; one that arrives anyway arms
  // nothing.
  if (mPlayer != nullptr && WM->getStateForUpdate().getPlayerNumber() != 0)
    mPlayer->bodyMessageArrived(iCycle);
  WM->setLastSenseMessage(msg);

  // Cycles come from the network: their difference is taken wide so that it cannot overflow.
  if (mLastSenseCycle >= 0 && static_cast<long long>(iCycle) - mLastSenseCycle > 1)
    Log.log(1, "Missed a sense!!");
  mLastSenseCycle = iCycle;
  m_iSeeCounter = 0;

  Log.restartTimer();
  Log.logWithTime(2, " alarm after %d", static_cast<int>(iSimStep * 0.85));

  Time time = WM->getStateForUpdate().timeLastRecvSenseMessage;
  time.updateTime(iCycle);
  return worldupdate::setTimeLastSenseMessage(*WM, time);
}

bool SenseHandler::analyzeSeeMessage(char* msg) {
  WM->setLastSeeMessage(msg);
  char* p = msg;
  int iCycle = Parse::parseFirstInt(&p);

  if (iCycle != mLastSenseCycle) {
    std::cerr << "(SenseHandler:analyzeSeeMessage) see and different time as sense: " << iCycle
              << " " << mLastSenseCycle << std::endl;
    return false;
  }
  if (m_iSeeCounter > 0) {
    Log.log(4, "second see message in cycle; do nothing");
    return false;
  }
  ++m_iSeeCounter;
  if (mPlayer != nullptr) mPlayer->seeMessageArrived(iCycle);

  Time time = WM->getStateForUpdate().timeLastRecvSeeMessage;
  time.updateTime(iCycle);
  return worldupdate::setTimeLastSeeMessage(*WM, time);
}

// ---------------------------------------------------------------- full state

bool SenseHandler::analyzeFullStateMessage(char* msg) {
  WM->setLastSeeMessage(msg);
  char* p = msg;
  Time time = WM->getStateForUpdate().getCurrentTime();
  time.updateTime(Parse::parseFirstInt(&p));

  while (Parse::gotoFirstNonSpace(&p) == '(') readFullStateElement(&p, time);
  return worldupdate::setTimeLastSeeGlobalMessage(*WM, time);
}

// Elements read: (pmode MODE), (vmode QUALITY ANGLE), (count ...), ((b) X Y VX VY) and
// ((p SIDE UNUM [g] ...) X Y VX VY BODY NECK ...). Everything else is skipped. The server gives
// full-state positions in the left team's coordinates; the right team sees them mirrored.
void SenseHandler::readFullStateElement(char** p, Time time) {
  char* pElement = *p;
  bool bMirror = WM->getStateForUpdate().getSide() == SIDE_RIGHT;

  if (startsWith(pElement, "(pmode ")) {
    worldupdate::setPlayMode(*WM, SoccerTypes::getPlayModeFromStr(pElement + 7));
  } else if (startsWith(pElement, "(vmode ")) {
    char* q = pElement + 7;
    WM->setAgentViewQuality(SoccerTypes::getViewQualityFromStr(q));
    Parse::gotoFirstSpaceOrClosingBracket(&q);
    Parse::gotoFirstNonSpace(&q);
    WM->setAgentViewAngle(SoccerTypes::getViewAngleFromStr(q));
  } else if (startsWith(pElement, "(count ")) {
    char* q = pElement + 7;
    for (CommandT c : kCountedCommands) {
      if (Parse::gotoFirstNonSpace(&q) == ')') break;
      WM->setNrOfCommands(c, Parse::parseFirstInt(&q));
    }
  } else if (startsWith(pElement, "((b)") || startsWith(pElement, "((p ")) {
    char* q = pElement + 2;
    ObjectT o = OBJECT_BALL;
    if (*q == 'p') {
      ++q;
      Parse::gotoFirstNonSpace(&q);
      SideT side = SoccerTypes::getSideFromStr(q);
      int iShirt = Parse::parseFirstInt(&q);
      bool bOwn = side == WM->getStateForUpdate().getSide();
      o = bOwn ? WorldModel::getTeammateFromNumber(iShirt)
               : WorldModel::getOpponentFromNumber(iShirt);
    }
    if (Parse::gotoFirstOccurenceOf(')', &q) >= 0) ++q;  // past the name
    double dValues[6] = {UnknownDoubleValue, UnknownDoubleValue, UnknownDoubleValue,
                         UnknownDoubleValue, UnknownDoubleValue, UnknownDoubleValue};
    readValues(&q, dValues, 6);
    if (bMirror) {
      for (int i = 0; i < 4; ++i)
        if (dValues[i] != UnknownDoubleValue) dValues[i] = -dValues[i];
      if (dValues[4] != UnknownDoubleValue)
        dValues[4] = VecPosition::normalizeAngle(dValues[4] + 180.0);
    }
    // Shirt numbers outside 1..11 give no object and are ignored.
    if (o != OBJECT_ILLEGAL)
      worldupdate::processSeeGlobalInfo(*WM, o, time, VecPosition(dValues[0], dValues[1]),
                                        VecPosition(dValues[2], dValues[3]), dValues[4],
                                        dValues[5]);
  }
  skipElement(p);
}

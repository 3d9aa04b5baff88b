#include "player/PlayerSenseHandler.h"

#include <cstring>
#include <string>

#include "player/PlayerWorldModel.h"
#include "runtime/Logger.h"
#include "runtime/Parse.h"
#include "worldmodel/WorldUpdate.h"

bool PlayerSenseHandler::updateAfterSenseMessage() {
  return WM->updateAfterSenseMessage();
}

double PlayerSenseHandler::getFractionWaitSeeEndForUpdate() const {
  return WM->getFractionWaitSeeEndForUpdate();
}

bool PlayerSenseHandler::analyzePlayerMessage(int iTime, char* msg) {
  const WorldState& state = WM->getStateForUpdate();
  if (state.getPlayerNumber() == 0) return false;  // a coach takes no teammate messages

  // (hear TIME DIRECTION our SENDER "TEXT")
  char* p = msg;
  Parse::parseFirstInt(&p);  // the time
  Parse::parseFirstInt(&p);  // the direction
  Parse::gotoFirstNonSpace(&p);
  if (std::strncmp(p, "our", 3) != 0) return false;
  int iSender = Parse::parseFirstInt(&p);
  if (WorldModel::getTeammateFromNumber(iSender) == OBJECT_ILLEGAL) return false;
  if (Parse::gotoFirstOccurenceOf('"', &p) < 0) return false;
  ++p;
  // The text between the quotes (a message cut before its closing quote ends with the datagram).
  const char* strText = p;
  const char* pQuote = std::strchr(strText, '"');
  std::size_t iTextLength =
      pQuote != nullptr ? static_cast<std::size_t>(pQuote - strText) : std::strlen(strText);
  if (iTextLength < 4) {
    Log.log(600, "communication string too small");
    return false;
  }
  // Both cycles may lie anywhere in the int range: the age is taken wide.
  long long iAge = static_cast<long long>(state.getCurrentCycle()) - iTime;
  if (iAge > 2) {
    Log.log(600, "communication string too old time: %lld cycles", iAge);
    return false;
  }
  std::string strSaid(strText, iTextLength);
  WM->storePlayerMessage(iSender, strSaid.c_str(), iTime);
  worldupdate::setTimeLastHearMessage(*WM, Time(iTime, 0));
  return true;
}

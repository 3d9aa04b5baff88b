// The server's parameter messages: server_param and player_param set the server parameters by
// key, player_type fills one entry of the world model's table of heterogeneous player types.
// Each is also noted as received, into the world model's reception-side pairs
// (ReceivedPairs), which its publication hands to the reading side with the server parameters,
// for the provenance records of what the coach writes.

#include <cstring>
#include <iostream>
#include <string>

#include "link/ParameterKeys.h"
#include "link/SenseHandler.h"
#include "runtime/Logger.h"
#include "runtime/Parse.h"
#include "runtime/ReceivedParameters.h"
#include "runtime/ServerSettings.h"
#include "worldmodel/WorldModel.h"
#include "worldmodel/WorldUpdate.h"

namespace {

// Longest value text taken from one parameter.
constexpr std::size_t kMaxValueLength = 127;

// The position right after "(name " in strMsg, or nullptr. The opening parenthesis and the
// blank make the match exact: "port" is not found inside "(coach_port ".
const char* findParameter(const char* strMsg, const char* strParam) {
  std::string strPattern = std::string("(") + strParam + " ";
  const char* pFound = std::strstr(strMsg, strPattern.c_str());
  return pFound != nullptr ? pFound + strPattern.size() : nullptr;
}

}  // namespace

bool SenseHandler::readServerParam(const char* strParam, char* strMsg) {
  const char* pValue = findParameter(strMsg, strParam);
  if (pValue == nullptr) {
    std::cerr << "(SenseHandler::readServerParam) " << WM->getStateForUpdate().getPlayerNumber()
              << "  error finding " << strParam << std::endl;
    return false;
  }

  std::size_t iLength = std::strcspn(pValue, ")");
  if (iLength > kMaxValueLength) iLength = kMaxValueLength;
  if (iLength == 0) {
    std::cerr << "(SenseHandler::readServerParam) error reading " << strParam << std::endl;
    return false;
  }
  std::string strValue(pValue, iLength);
  return SS->setValue(strParam, strValue.c_str());
}

bool SenseHandler::analyzeServerParamMessage(char* strMsg) {
  Log.log(4, strMsg);
  WM->getReceivedPairsForUpdate()->noteMessage(strMsg);
  for (const char* strKey : ParameterKeys::serverParam()) readServerParam(strKey, strMsg);
  SS->setMaximalKickDist(SS->getBallSize() + SS->getKickableMargin() + SS->getPlayerSize());
  WM->publishServerSettings();
  return true;
}

bool SenseHandler::analyzePlayerParamMessage(char* strMsg) {
  Log.log(999, strMsg);
  WM->getReceivedPairsForUpdate()->noteMessage(strMsg);
  for (const char* strKey : ParameterKeys::playerParam()) readServerParam(strKey, strMsg);
  WM->publishServerSettings();
  return true;
}

bool SenseHandler::analyzePlayerTypeMessage(char* strMsg) {
  Log.log(999, strMsg);
  WM->getReceivedPairsForUpdate()->noteMessage(strMsg);
  // By position: the id, then eleven numbers in the order of the world model's call. Newer
  // servers append more fields; those are not read.
  char* p = strMsg;
  int iIndex = Parse::parseFirstInt(&p);
  double dValues[11];
  for (double& dValue : dValues) dValue = Parse::parseFirstDouble(&p);
  const bool bStored = worldupdate::processNewHeteroPlayer(
      *WM, iIndex, dValues[0], dValues[1], dValues[2], dValues[3], dValues[4], dValues[5],
      dValues[6], dValues[7], dValues[8], dValues[9], dValues[10]);
  // The type's pairs go to the reading side with the server parameters.
  WM->publishServerSettings();
  return bStored;
}

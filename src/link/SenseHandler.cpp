#include "link/SenseHandler.h"

#include <cstring>
#include <iostream>
#include <iterator>
#include <string>

#include "link/Connection.h"
#include "link/PlayerMessageHandler.h"
#include "runtime/Logger.h"
#include "runtime/Parse.h"
#include "runtime/ServerSettings.h"
#include "worldmodel/WorldModel.h"
#include "worldmodel/WorldUpdate.h"

namespace {

// One row per message kind: the head as the server writes it and the handler it goes to.
struct MessageHead {
  SenseHandler::MessageKindT kind;
  const char* strHead;
  bool (SenseHandler::*handler)(char*);
};

constexpr MessageHead kMessageHeads[] = {
    {SenseHandler::MSG_CHANGE_PLAYER_TYPE, "change_player_type",
     &SenseHandler::analyzeChangePlayerTypeMessage},
    {SenseHandler::MSG_CLANG, "clang", &SenseHandler::ignoreMessage},  // the coach language
    {SenseHandler::MSG_ERROR, "error", &SenseHandler::handleError},
    {SenseHandler::MSG_FULLSTATE, "fullstate", &SenseHandler::analyzeFullStateMessage},
    {SenseHandler::MSG_HEAR, "hear", &SenseHandler::analyzeHearMessage},
    {SenseHandler::MSG_INIT, "init", &SenseHandler::analyzeInitMessage},
    {SenseHandler::MSG_OK_CHECK_BALL, "ok check_ball", &SenseHandler::analyzeCheckBall},
    {SenseHandler::MSG_OK, "ok", &SenseHandler::handleOk},
    {SenseHandler::MSG_PLAYER_PARAM, "player_param", &SenseHandler::analyzePlayerParamMessage},
    {SenseHandler::MSG_PLAYER_TYPE, "player_type", &SenseHandler::analyzePlayerTypeMessage},
    {SenseHandler::MSG_SCORE, "score", &SenseHandler::ignoreMessage},
    {SenseHandler::MSG_SEE, "see", &SenseHandler::handleSee},
    {SenseHandler::MSG_SEE_GLOBAL, "see_global", &SenseHandler::analyzeSeeGlobalMessage},
    {SenseHandler::MSG_SENSE_BODY, "sense_body", &SenseHandler::handleSenseBody},
    {SenseHandler::MSG_SERVER_PARAM, "server_param", &SenseHandler::analyzeServerParamMessage},
    {SenseHandler::MSG_THINK, "think", &SenseHandler::handleThink},
};
static_assert(std::size(kMessageHeads) == SenseHandler::MSG_ILLEGAL, "one row per message kind");

constexpr bool rowsFollowTheKinds() {
  for (std::size_t i = 0; i < std::size(kMessageHeads); ++i)
    if (kMessageHeads[i].kind != static_cast<SenseHandler::MessageKindT>(i)) return false;
  return true;
}
static_assert(rowsFollowTheKinds(), "row i describes message kind i");

// Whether msg begins with '(' and the head, followed by a blank, a parenthesis or the end of a
// cut text, so that "see" does not take "(see_global ...)" nor "init" "(initial ...)".
bool hasHead(const char* msg, const char* strHead) {
  if (msg[0] != '(' || msg[1] != strHead[0]) return false;  // most heads fail on their letter
  std::size_t iLength = std::strlen(strHead);
  if (std::strncmp(msg + 1, strHead, iLength) != 0) return false;
  char c = msg[1 + iLength];
  return c == ' ' || c == ')' || c == '(' || c == '\0';
}

// A datagram that filled the whole buffer was cut. Its text is ended after its last complete
// element (the last list inside the message that was closed), so that no element whose numbers
// were cut is read. Parentheses inside quoted texts (team names) are not counted.
void endAfterLastCompleteElement(char* msg) {
  int iDepth = 0;
  bool bQuoted = false;
  char* pEnd = nullptr;
  for (char* p = msg; *p != '\0'; ++p) {
    if (*p == '"') bQuoted = !bQuoted;
    if (bQuoted) continue;
    if (*p == '(') ++iDepth;
    if (*p == ')' && --iDepth == 1) pEnd = p + 1;
  }
  if (pEnd != nullptr) *pEnd = '\0';
}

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

}  // namespace

SenseHandler::SenseHandler(Connection* c, WorldModel* wm, ServerSettings* ssProgram)
    : connection(c), WM(wm), SS(wm != nullptr ? wm->getServerSettingsForUpdate() : ssProgram) {
  iSimStep = ssProgram->getSimulatorStep() * 1000;
}

void* SenseHandler::sense_callback(void* p) {
  SenseHandler* handler = static_cast<SenseHandler*>(p);
  Log.log(1, "Starting to listen for server messages");
  handler->handleMessagesFromServer();
  return nullptr;
}

void SenseHandler::handleMessagesFromServer() {
  while (true) {
    // What the server sent together (a cycle's answers, view and think) in one receive.
    if (connection->receiveMessages(mInbox) == -1) return;
    if (mStop) return;
    for (int i = 0; i < mInbox.size(); ++i) {
      char* msg = mInbox.text(i);
      if (msg[0] == '\0') continue;
      if (std::strlen(msg) >= static_cast<std::size_t>(kMaxDatagramSize)) {
        std::cerr << "(SenseHandler::handleMessagesFromServer) datagram longer than "
                  << kMaxDatagramSize << " bytes cut after its last complete element" << std::endl;
        endAfterLastCompleteElement(msg);
      }
      analyzeMessage(msg);
    }
  }
}

// ---------------------------------------------------------------- dispatch

SenseHandler::MessageKindT SenseHandler::getMessageKind(const char* msg) {
  // Where two heads match ("ok" and "ok check_ball"), the longer one is the message's.
  MessageKindT kind = MSG_ILLEGAL;
  std::size_t iLongest = 0;
  for (const MessageHead& row : kMessageHeads) {
    if (!hasHead(msg, row.strHead)) continue;
    std::size_t iLength = std::strlen(row.strHead);
    if (iLength > iLongest) {
      kind = row.kind;
      iLongest = iLength;
    }
  }
  return kind;
}

const char* SenseHandler::getMessageHead(MessageKindT kind) {
  if (kind < 0 || kind >= MSG_ILLEGAL) return nullptr;
  return kMessageHeads[kind].strHead;
}

bool SenseHandler::analyzeMessage(char* msg) {
  Log.log(1, msg);
  // Whatever the handler changes reaches the reader in one hand-over, at the end.
  WorldModel::UpdateBatch batch(*WM);
  MessageKindT kind = getMessageKind(msg);
  if (kind == MSG_ILLEGAL) {
    reportIgnoredMessage(msg);
    return false;
  }
  return (this->*kMessageHeads[kind].handler)(msg);
}

bool SenseHandler::ignoreMessage(char*) {
  return false;
}

bool SenseHandler::handleError(char* msg) {
  const WorldState& state = WM->getStateForUpdate();
  std::cout << "(" << state.getCurrentCycle() << "," << state.getPlayerNumber() << ") " << msg
            << "\n";
  return false;
}

bool SenseHandler::handleOk(char*) {
  return true;
}

bool SenseHandler::handleThink(char*) {
  Log.logWithTime(2, " incoming think message");
  worldupdate::processRecvThink(*WM, true);
  return false;
}

bool SenseHandler::handleSee(char* msg) {
  if (WM->isFullStateOnForUpdate(SIDE_ILLEGAL)) return false;
  return analyzeSeeMessage(msg);
}

// A player's body message; in full-state mode a player's body update follows.
bool SenseHandler::handleSenseBody(char* msg) {
  bool bSense = analyzeSenseMessage(msg);
  if (mPlayer != nullptr && WM->isFullStateOnForUpdate(SIDE_ILLEGAL))
    mPlayer->updateAfterSenseMessage();
  return bSense;
}

void SenseHandler::reportIgnoredMessage(const char* msg) const {
  const WorldState& state = WM->getStateForUpdate();
  std::cerr << "(" << state.getCurrentTime() << ", " << state.getPlayerNumber()
            << ") (SenseHandler::analyzeMessage) "
            << "ignored message: " << msg << "\n";
}

// ---------------------------------------------------------------- init

bool SenseHandler::analyzeInitMessage(char* msg) {
  Log.log(999, msg);
  const std::size_t iLength = std::strlen(msg);
  char* p = msg + (iLength > 6 ? 6 : iLength);  // the side letter of "(init l ..."
  worldupdate::setSide(*WM, SoccerTypes::getSideFromStr(p));

  int iNumber = Parse::parseFirstInt(&p);
  if (iNumber == 0) {  // coach or trainer
    worldupdate::setPlayerNumber(*WM, 0);
    std::cerr << p << std::endl;
    return true;
  }

  ObjectT agent = WorldModel::getTeammateFromNumber(iNumber);
  if (agent == OBJECT_ILLEGAL) {
    std::cerr << "(SenseHandler::analyzeInitMessage) player number " << iNumber
              << " outside 1..11, ignored" << std::endl;
    return false;
  }
  worldupdate::setAgentObjectType(*WM, agent);
  worldupdate::setPlayerNumber(*WM, iNumber);
  Parse::gotoFirstNonSpace(&p);
  worldupdate::setPlayMode(*WM, SoccerTypes::getPlayModeFromStr(p));
  return true;
}

// ---------------------------------------------------------------- hear

bool SenseHandler::analyzeHearMessage(char* msg) {
  WM->setLastHearMessage(msg);
  char* p = msg;
  // A trainer hears the referee as (hear referee TIME MESSAGE): the sender before the time.
  static const char strTrainerReferee[] = "(hear referee ";
  bool bTrainerReferee = std::strncmp(msg, strTrainerReferee, sizeof(strTrainerReferee) - 1) == 0;
  int iTime = Parse::parseFirstInt(&p);
  Time time(iTime, 0);
  Parse::gotoFirstNonSpace(&p);

  switch (bTrainerReferee ? 'r' : *p) {
    case 'r': {
      Log.log(999, msg);
      if (!bTrainerReferee) {
        Parse::gotoFirstSpaceOrClosingBracket(&p);  // past "referee"
        Parse::gotoFirstNonSpace(&p);
      }
      RefereeMessageT rm = SoccerTypes::getRefereeMessageFromStr(p);
      const char* strWord = SoccerTypes::getRefereeMessageStr(rm);
      Log.logWithTime(2, " referee message: %s %s", strWord != nullptr ? strWord : "", msg);
      // A word the client does not know changes nothing: its play mode and meaning are unknown.
      if (rm != REFC_ILLEGAL) worldupdate::processRefereeMessage(*WM, rm, time);
      break;
    }
    case 's':  // our own message
      break;
    case 'o':  // an online coach
      analyzeCoachMessage(msg);
      break;
    default:
      Log.logWithTime(600, "incoming hear: %s", msg);
      analyzePlayerMessage(iTime, msg);
      break;
  }
  return true;
}

bool SenseHandler::analyzeCoachMessage(char* msg) {
  Log.log(605, "received coach messages: %s", msg);
  return true;
}

bool SenseHandler::analyzePlayerMessage(int iTime, char* msg) {
  // A coach (player number 0) takes no teammate messages, nor a client without a player's
  // handler.
  if (WM->getStateForUpdate().getPlayerNumber() == 0 || mPlayer == nullptr) return false;
  return mPlayer->analyzePlayerMessage(iTime, msg);
}

// ---------------------------------------------------------------- global view

bool SenseHandler::analyzeSeeGlobalMessage(char* msg) {
  Log.logWithTime(2, " incoming see global message");
  WM->setLastSeeMessage(msg);
  GlobalViewResult result =
      readGlobalView(msg, WM->getStateForUpdate().getTeamName(), &mGlobalView);
  if (!result.ok()) reportGlobalViewFaults(msg, result);
  return worldupdate::applyGlobalView(*WM, mGlobalView);
}

void SenseHandler::reportGlobalViewFaults(const char* msg, const GlobalViewResult& result) const {
  for (int i = 0; i < result.iUnknownNames; ++i) {
    const UnknownGlobalViewName& name = result.unknownNames[i];
    const char* strList = msg + name.iOffset;
    if (name.bUnknownKind)
      std::cerr << "(SoccerTypes::getObjectFromStr) Unknown msg: " << strList + 1 << std::endl;
    Log.log(4, "Illegal object");
    Log.log(4, "total messages: %s", WM->getLastSeeMessage());
    Log.log(4, "rest of message: %s", strList);
  }
  if (result.iObjectsLeftOut > 0)
    std::cerr << "(SenseHandler::analyzeSeeGlobalMessage) global view of more than "
              << GlobalView::kMaxObjects << " objects: " << result.iObjectsLeftOut << " left out"
              << std::endl;
}

int SenseHandler::readValues(char** p, double* dValues, int iMax) {
  int iRead = 0;
  while (iRead < iMax) {
    skipBlanks(p);
    if (!startsValue(*p)) break;
    dValues[iRead++] = Parse::parseFirstDouble(p);
  }
  return iRead;
}

// ---------------------------------------------------------------- types and check ball

bool SenseHandler::analyzeChangePlayerTypeMessage(char* msg) {
  Log.log(999, msg);
  char* p = msg;
  int iShirt = Parse::parseFirstInt(&p);
  if (*p == ')') return worldupdate::processChangePlayerTypeOpponent(*WM, iShirt);

  int iType = Parse::parseFirstInt(&p);
  ObjectT o = WorldModel::getTeammateFromNumber(iShirt);
  Log.log(605, "change player from message %d -> %d", static_cast<int>(o), iType);
  bool bChanged = worldupdate::processChangePlayerType(*WM, iShirt, iType);
  Log.log(605, "changed player from message %d -> %d", static_cast<int>(o),
          WM->getStateForUpdate().getHeteroPlayerType(o));
  return bChanged;
}

bool SenseHandler::analyzeCheckBall(char* msg) {
  char* p = msg;
  Time time(Parse::parseFirstInt(&p), 0);
  if (*p != '\0') ++p;
  BallStatusT status = SoccerTypes::getBallStatusFromStr(p);
  worldupdate::setTimeCheckBall(*WM, time);
  worldupdate::setCheckBallStatus(*WM, status);
  return true;
}

#pragma once

#include <iosfwd>
#include <mutex>
#include <vector>

#include "runtime/PlayerSettings.h"
#include "runtime/ReceivedParameters.h"
#include "runtime/ServerSettings.h"
#include "soccer/SoccerTypes.h"
#include "worldmodel/Objects.h"
#include "worldmodel/QueryContext.h"
#include "worldmodel/ReceptionWrite.h"
#include "worldmodel/WakeWord.h"
#include "worldmodel/WorldState.h"

class Formations;
struct GlobalView;

// The one shared picture of the match and its hand-over between threads. The server's messages
// change it through the update operations of WorldUpdate.h, each a write of this model.
// The questions asked of the picture are functions of a plain WorldState (CoachView.h,
// CoachQueries.h, MotionPrediction.h), asked of the view with the settings handed out here.
//
// Two threads use it. The reception thread applies the server's messages through the update
// operations; the coach's thread reads it through the accessors and queries. They never touch
// the same data. The update operations write the reception copy of the state, each inside a
// ReceptionWrite (ReceptionWrite.h), the only way to that copy for writing; the end of the
// outermost write (the handled message's UpdateBatch) publishes the copy into a shared copy under
// the world model's lock, so no update can forget to publish. The reading thread takes the shared
// copy into its own view when it wakes in waitForNewInformation (or calls refreshView), so every
// read sees one consistent picture, the one of the last global view at the time it woke.
//
// The copies go by sections (WorldState::copyChangedFrom): the small part always, each large
// section only when its version in the destination differs. Every write to a section goes
// through an accessor that raises its version, made inside the write that took it: a write
// through a reference kept beyond its write would be left unmarked. The server parameters take
// the same road: parameter messages are applied to a reception copy (getServerSettingsForUpdate,
// then publishServerSettings), which the reading thread's next refresh copies, key by key, into
// the ServerSettings object the world model was built with; the parameter messages' pairs as
// received, for the provenance records, travel with them (getReceivedPairsForUpdate, then
// getReceivedPairs on the reading side). This is the program's one hand-over between threads.
//
// Which thread may call what: the reception thread the update operations and the reception-side
// reads (getStateForUpdate, getServerSettingsForUpdate, isFullStateOnForUpdate); one reading
// thread waitForNewInformation, refreshView and every other read; start-up, before the reception
// thread runs, setTeamName and setOpponentTeamName. A player's own perception, planning,
// queries, agent reads and command bookkeeping are PlayerWorldModel's (src/player), which owns a
// WorldModel as its hand-over and which a coach does not link.
class WorldModel {
 public:
  // The reception copy of the server parameters is seeded from *ss, and the state takes its
  // confidence threshold from *ps: read parameter files into both before building the model.
  // Every type of the type table starts as the default player of *ss.
  WorldModel(ServerSettings* ss, PlayerSettings* ps, Formations* fs);
  ~WorldModel();
  WorldModel(const WorldModel&) = delete;
  WorldModel& operator=(const WorldModel&) = delete;

  // ==================================================================== hand-over
  // Reading thread: waits until the reception thread signals new information or until
  // server_time_out seconds pass, then takes the newest picture into the view. False when the
  // time ran out without a signal (the server has gone silent).
  bool waitForNewInformation();
  // Reading thread: takes the newest picture (and changed server parameters) without waiting.
  // The news it takes is consumed: a following waitForNewInformation waits for the next.
  void refreshView();

  // Reception thread: the state the update operations write, for the reads a message handler
  // needs (current time, own team name, side, player number, ...).
  const WorldState& getStateForUpdate() const { return mReception.get(); }
  // Reception thread: the server parameters as the reception side knows them, and the parameter
  // messages' pairs as received. A handler that changed either calls publishServerSettings when
  // the message is applied: both reach the reading side at its next refresh.
  ServerSettings* getServerSettingsForUpdate() { return &mSSRecv; }
  ReceivedPairs* getReceivedPairsForUpdate() { return &mPairsRecv; }
  void publishServerSettings();
  // Reception thread: isFullStateOn on the reception side's state and parameters.
  bool isFullStateOnForUpdate(SideT s) const;

  // Reception thread: groups the update operations of one server message into one hand-over.
  // It is a write (ReceptionWrite) like the one every update operation opens: the operations
  // nested in it publish nothing; when the outermost write ends, the picture is published once
  // (and the reader woken if one of them asked for it). The message receiver opens one batch
  // per handled message, so a reader never sees a message half applied (a check-ball time with
  // the previous status, say).
  using UpdateBatch = ReceptionWrite;

  // Any thread: wakes a reader waiting in waitForNewInformation as new information would, so
  // that a loop asked to stop (an interrupting signal) finishes its pass at once instead of
  // after the server time-out.
  void wakeReader();

  // ==================================================================== update operations
  // The operations of the server's messages are the functions of WorldUpdate.h (namespace
  // worldupdate), each a write of this model. These few remain its own.
  // All run on the reception thread (or at start-up before it runs).

  // Names are cut to 63 characters. Start-up only: sets the name in every copy of the state.
  bool setTeamName(const char* strName);
  bool setOpponentTeamName(const char* strName);
  bool setIsKnownPlayer(ObjectT o, bool b);
  bool setAgentViewAngle(ViewAngleT va);
  bool setAgentViewQuality(ViewQualityT vq);
  // The server's counter of a command kind; marks the kind performed when it changed.
  bool setNrOfCommands(CommandT c, int n);

  // Raw text of the last message of each kind, kept on the reception side for logging (cut to
  // the buffer).
  void setLastSeeMessage(const char* str);
  void setLastSenseMessage(const char* str);
  void setLastHearMessage(const char* str);
  const char* getLastSeeMessage() const { return strLastSeeMessage; }
  const char* getLastSenseMessage() const { return strLastSenseMessage; }
  const char* getLastHearMessage() const { return strLastHearMessage; }

  // ==================================================================== reads (reading thread)
  // Everything below reads the view taken at the last wait or refresh.
  const WorldState& getView() const { return mView; }
  // The server parameters the view goes with: the program's set, which every refresh brings up
  // to the parameter messages received so far.
  const ServerSettings& getServerSettings() const { return *SS; }
  // The parameter messages' pairs as received up to the last refresh (for the provenance
  // records, serverFactsOf): read here without a lock, as the view is.
  const ReceivedPairs& getReceivedPairs() const { return mPairsView; }
  // What the coach's queries (CoachView.h, CoachQueries.h, namespace coachview) read besides the
  // view: these server parameters, the client's thresholds and the formations.
  coachview::QueryContext getQueryContext() const { return {SS, PS, formations}; }

  // Object table and per-object reads; total for every ObjectT value (see WorldState).
  const Object* getObjectPtrFromType(ObjectT o) const { return mView.getObjectPtrFromType(o); }
  VecPosition getGlobalPosition(ObjectT o) const { return mView.getGlobalPosition(o); }
  Time getTimeGlobalPosition(ObjectT o) const { return mView.getTimeGlobalPosition(o); }
  VecPosition getGlobalVelocity(ObjectT o) const { return mView.getGlobalVelocity(o); }
  Time getTimeGlobalVelocity(ObjectT o) const { return mView.getTimeGlobalVelocity(o); }
  VecPosition getGlobalPositionLastSee(ObjectT o) const {
    return mView.getGlobalPositionLastSee(o);
  }
  Time getTimeGlobalPositionLastSee(ObjectT o) const {
    return mView.getTimeGlobalPositionLastSee(o);
  }
  VecPosition getGlobalVelocityLastSee(ObjectT o) const {
    return mView.getGlobalVelocityLastSee(o);
  }
  VecPosition getRelativePosition(ObjectT o) const { return mView.getRelativePosition(o); }
  double getRelativeDistance(ObjectT o) const { return mView.getRelativeDistance(o); }
  AngDeg getRelativeAngle(ObjectT o, bool bWithBody = false) const {
    return mView.getRelativeAngle(o, bWithBody);
  }
  AngDeg getGlobalBodyAngle(ObjectT o) const { return mView.getGlobalBodyAngle(o); }
  AngDeg getGlobalNeckAngle(ObjectT o) const { return mView.getGlobalNeckAngle(o); }
  AngDeg getGlobalBodyAngleLastSee(ObjectT o) const { return mView.getGlobalBodyAngleLastSee(o); }
  AngDeg getGlobalArmDirection(ObjectT o) const { return mView.getGlobalArmDirection(o); }
  Time getTimeGlobalAngles(ObjectT o) const { return mView.getTimeGlobalAngles(o); }
  Time getTimeGlobalArmDirection(ObjectT o) const { return mView.getTimeGlobalArmDirection(o); }
  Time getTimeChangeInformation(ObjectT o) const { return mView.getTimeChangeInformation(o); }
  Time getTimeLastSeen(ObjectT o) const { return mView.getTimeLastSeen(o); }
  Time getTimeLastSeenByMe(ObjectT o) const { return mView.getTimeLastSeenByMe(o); }
  Time getTimeLastHeard(ObjectT o) const { return mView.getTimeLastHeard(o); }
  double getConfidence(ObjectT o) const { return mView.getConfidence(o); }
  bool isKnownPlayer(ObjectT o) const { return mView.isKnownPlayer(o); }
  AngDeg getGlobalAngle(ObjectT o) const { return mView.getGlobalAngle(o); }
  // The agent (or OBJECT_ILLEGAL): its own counter; another player: cycles left of its last
  // tackle, at least 0; 0 without a record.
  int getTackleExpires(ObjectT o = OBJECT_ILLEGAL) const;

  // Walks over object sets, highest ObjectT first unless bForward (see WorldState).
  ObjectT iterateObjectStart(int& iIndex, ObjectSetT g, double dConf = -1,
                             bool bForward = false) const {
    return mView.iterateObjectStart(iIndex, g, dConf, bForward);
  }
  ObjectT iterateObjectNext(int& iIndex, ObjectSetT g, double dConf = -1,
                            bool bForward = false) const {
    return mView.iterateObjectNext(iIndex, g, dConf, bForward);
  }
  void iterateObjectDone(int& iIndex) const { mView.iterateObjectDone(iIndex); }

  // Confidence queries and the goalies.
  bool isConfidenceGood(ObjectT o) const { return mView.isConfidenceGood(o); }
  Time getTimeFromConfidence(double c) const { return mView.getTimeFromConfidence(c); }
  ObjectT getOwnGoalieType() const { return mView.getOwnGoalieType(); }
  ObjectT getOppGoalieType() const { return mView.getOppGoalieType(); }

  // Shirt numbers: 1..11 to the player, OBJECT_ILLEGAL for any other number.
  static ObjectT getTeammateFromNumber(int iNr);
  static ObjectT getOpponentFromNumber(int iNr);
  static int getNrCamisa(ObjectT o) { return SoccerTypes::getNrCamisa(o); }

  // Current time and message times.
  Time getCurrentTime() const { return mView.getCurrentTime(); }
  int getCurrentCycle() const { return mView.getCurrentCycle(); }
  bool isTimeStopped() const { return mView.isTimeStopped(); }
  Time getTimeLastSeeGlobalMessage() const { return mView.timeLastRecvSeeMessage; }
  Time getTimeLastRecvSeeMessage() const { return mView.timeLastRecvSeeMessage; }
  Time getTimeLastSeeMessage() const { return mView.timeLastSeeMessage; }
  Time getTimeLastSenseMessage() const { return mView.timeLastSenseMessage; }
  Time getTimeLastRecvSenseMessage() const { return mView.timeLastRecvSenseMessage; }
  Time getTimeLastHearMessage() const { return mView.timeLastHearMessage; }
  bool isLastMessageSee() const { return mView.timeLastSeeMessage == mView.timeLastSenseMessage; }
  Time getTimeLastRefereeMessage() const { return mView.timeLastRefMessage; }
  // 1000 when no catch was recorded.
  int getTimeSinceLastCatch() const;
  Time getTimeCheckBall() const { return mView.timeCheckBall; }
  BallStatusT getCheckBallStatus() const { return mView.bsCheckBall; }
  bool getRecvThink() const { return mView.m_bRecvThink; }

  // Match state.
  const char* getTeamName() const { return mView.getTeamName(); }
  const char* getOpponentTeamName() const { return mView.getOpponentTeamName(); }
  SideT getSide() const { return mView.getSide(); }
  int getPlayerNumber() const { return mView.getPlayerNumber(); }
  PlayModeT getPlayMode() const { return mView.getPlayMode(); }
  int getGoalDiff() const { return mView.iGoalDiff; }
  int getGolsVorlaxa() const { return mView.mGolsVorlaxa; }
  int getGolsOponente() const { return mView.mGolsOponente; }
  SideT getSidePenalty() const { return mView.m_sidePenalty; }
  // SIDE_ILLEGAL stands for the own side; the server's full-state flag of that side.
  bool isFullStateOn(SideT s = SIDE_ILLEGAL) const;
  // The lowest opponent that changed type since it was last returned; OBJECT_ILLEGAL when
  // none is waiting.
  ObjectT getSubstitutedOpp();

  // Heterogeneous player types.
  HeteroPlayerSettings getInfoHeteroPlayer(int iIndex) const {
    return mView.getInfoHeteroPlayer(iIndex);
  }
  HeteroPlayerSettings getHeteroInfoPlayer(ObjectT o) const { return mView.getHeteroInfoPlayer(o); }
  int getHeteroPlayerType(ObjectT o) const { return mView.getHeteroPlayerType(o); }
  double getDashPowerRate(ObjectT o) const { return getHeteroInfoPlayer(o).dDashPowerRate; }
  double getPlayerSpeedMax(ObjectT o) const { return getHeteroInfoPlayer(o).dPlayerSpeedMax; }
  double getPlayerDecay(ObjectT o) const { return getHeteroInfoPlayer(o).dPlayerDecay; }
  double getMaximalKickDist(ObjectT o) const { return getHeteroInfoPlayer(o).dMaximalKickDist; }
  double getStaminaIncMax(ObjectT o) const { return getHeteroInfoPlayer(o).dStaminaIncMax; }
  double getPlayerSize(ObjectT o) const { return getHeteroInfoPlayer(o).dPlayerSize; }
  double getInertiaMoment(ObjectT o) const { return getHeteroInfoPlayer(o).dInertiaMoment; }
  double getEffortMax(ObjectT o) const { return getHeteroInfoPlayer(o).dEffortMax; }

  // Logging and printing.
  // One line with the cycle, the object's state, the ball and every player, written to Log at
  // iLogLevel (nothing at cycle 3000).
  bool logObjectInformation(int iLogLevel, ObjectT obj);
  void show(std::ostream& os) const;
  void show(ObjectT o, std::ostream& os) const;
  void show(ObjectSetT set, std::ostream& os) const;
  // ">>>>> Ciclo:" and the current cycle on the standard output, then every player.
  void imprimirVisao() const;

  // True once, at the first call after the play mode became the own penalty setup.
  bool isNewPenalty();

 private:
  // The program's parameter sets and formations, which every query reads.
  ServerSettings* SS;
  PlayerSettings* PS;
  Formations* formations;

  // Reception thread, at the end of the outermost ReceptionWrite: hands the reception copy over
  // (its changed sections); if a write asked for it, also sets the new-information flag and
  // wakes the reader.
  void publishWrites();
  // Reading thread, lock held: copies the shared picture and changed parameters into the view.
  void takeViewLocked();

  // The three copies of the state: reception (written only through a ReceptionWrite), shared
  // (under mutex_newInfo), reader's view.
  friend class ReceptionWrite;
  ReceptionCopy mReception;
  WorldState mShared;
  WorldState mView;

  // Server parameters and the received pairs: reception copies, shared copies (under
  // mutex_newInfo), whether they changed since the reader last took them, and the reader's pairs
  // (its parameters are *SS).
  ServerSettings mSSRecv;
  ServerSettings mSSShared;
  ReceivedPairs mPairsRecv;
  ReceivedPairs mPairsShared;
  ReceivedPairs mPairsView;
  bool bSSChanged = false;

  std::mutex mutex_newInfo;
  // Under mutex_newInfo: news the reader has not taken. The reader sleeps on mWakeNews, which
  // whoever sets the flag posts after releasing the lock.
  bool bNewInfo = false;
  WakeWord mWakeNews;

  // Reception side only.
  // Open ReceptionWrites, and what their outermost end does.
  int mWriteDepth = 0;
  bool mPublishPending = false;
  bool mSignalPending = false;
  // The last messages' texts are copies for the log, not the messages: they keep a message's
  // first 4095 characters, enough to tell it, where the server's datagram may hold up to 8192
  // bytes; a longer text is cut here, never when received.
  static constexpr int kLogCopySize = 4096;
  char strLastSeeMessage[kLogCopySize] = "";
  char strLastSenseMessage[kLogCopySize] = "";
  char strLastHearMessage[kLogCopySize] = "";

  // Reading side only.
  // Per opponent, the substitution count of the state (WorldState::mSubstitutions) up to
  // which getSubstitutedOpp has returned it.
  int mSubstitutionsTaken[WorldState::kMaxOpponents] = {};
  // The play mode at the previous isNewPenalty call.
  PlayModeT mPreviousPenaltyCheck = PM_ILLEGAL;
};

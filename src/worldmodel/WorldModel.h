#pragma once

#include <mutex>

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

// The hand-over of the picture of the match between threads, and nothing else: the three copies
// of the state (reception, shared, the reader's view), the write object that changes the
// reception copy, the reader's wait, and the server parameters' road to the reader. The server's
// messages change the picture through the update functions of WorldUpdate.h; the questions are
// functions of a plain WorldState (its own reads, CoachView.h, CoachQueries.h, ContextQueries.h,
// MotionPrediction.h) asked of getView() with getQueryContext(); WorldStatePrint.h prints it.
//
// The reception thread writes the reception copy, only inside a ReceptionWrite
// (ReceptionWrite.h); the end of the outermost write (a handled message's UpdateBatch) publishes
// the copy into the shared copy under the lock, so no update can forget to publish. The reading
// thread takes the shared copy into its view in waitForNewInformation or refreshView, so every
// read sees one consistent picture. The copies go by sections (WorldState::copyChangedFrom), each
// write to a section raising its version inside the write that took it. Parameter messages write
// a reception copy of the server parameters (getServerSettingsForUpdate, publishServerSettings),
// which the reader's next refresh copies, key by key, into the ServerSettings the model was built
// with; the messages' pairs as received, for the provenance records, travel with them
// (getReceivedPairsForUpdate, then getReceivedPairs). This is the program's one hand-over
// between threads.
//
// Which thread may call what: the reception thread the update functions and the reception-side
// reads (getStateForUpdate, getServerSettingsForUpdate, getReceivedPairsForUpdate,
// isFullStateOnForUpdate, the last messages' texts); one reading thread waitForNewInformation,
// refreshView, getView, getServerSettings, getReceivedPairs and getQueryContext; start-up, before
// the reception thread runs, setTeamName and setOpponentTeamName; any thread wakeReader. A
// player's own perception, planning, queries, agent reads and command bookkeeping are
// PlayerWorldModel's (src/player), which owns a WorldModel as its hand-over and which a coach
// does not link.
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

  // Reception thread: the state the update functions write, for the reads a message handler
  // needs (current time, own team name, side, player number, ...).
  const WorldState& getStateForUpdate() const { return mReception.get(); }
  // Reception thread: the server parameters as the reception side knows them, and the parameter
  // messages' pairs as received. A handler that changed either calls publishServerSettings when
  // the message is applied: both reach the reading side at its next refresh.
  ServerSettings* getServerSettingsForUpdate() { return &mSSRecv; }
  ReceivedPairs* getReceivedPairsForUpdate() { return &mPairsRecv; }
  void publishServerSettings();
  // Reception thread: coachview::isFullStateOn on the reception side's state and parameters.
  bool isFullStateOnForUpdate(SideT s) const;
  // Reception thread: the raw text of the last message of each kind (LastMessageTexts, held by
  // the reception copy and written by worldupdate::setLastSeeMessage and its siblings), for
  // logging and a player's perception. Not part of the picture the reader takes.
  const char* getLastSeeMessage() const { return mReception.texts().strSee; }
  const char* getLastSenseMessage() const { return mReception.texts().strSense; }
  const char* getLastHearMessage() const { return mReception.texts().strHear; }

  // Reception thread: groups the update functions of one server message into one hand-over.
  // It is a write (ReceptionWrite) like the one every update function opens: the functions
  // nested in it publish nothing; when the outermost write ends, the picture is published once
  // (and the reader woken if one of them asked for it). The message receiver opens one batch
  // per handled message, so a reader never sees a message half applied (a check-ball time with
  // the previous status, say).
  using UpdateBatch = ReceptionWrite;

  // Any thread: wakes a reader waiting in waitForNewInformation as new information would, so
  // that a loop asked to stop (an interrupting signal) finishes its pass at once instead of
  // after the server time-out.
  void wakeReader();

  // ==================================================================== start-up
  // Names are cut to 63 characters. Start-up only, before the reception thread runs: sets the
  // name in every copy of the state.
  bool setTeamName(const char* strName);
  bool setOpponentTeamName(const char* strName);

  // ==================================================================== reads (reading thread)
  // The picture taken at the last wait or refresh.
  const WorldState& getView() const { return mView; }
  // The server parameters the view goes with: the program's set, which every refresh brings up
  // to the parameter messages received so far.
  const ServerSettings& getServerSettings() const { return *SS; }
  // The parameter messages' pairs as received up to the last refresh (for the provenance
  // records, serverFactsOf): read here without a lock, as the view is.
  const ReceivedPairs& getReceivedPairs() const { return mPairsView; }
  // What the coach's queries (namespace coachview) read besides the view: these server
  // parameters, the client's thresholds and the formations.
  coachview::QueryContext getQueryContext() const { return {SS, PS, formations}; }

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
};

#pragma once

#include <condition_variable>
#include <iosfwd>
#include <mutex>
#include <vector>

#include "runtime/PlayerSettings.h"
#include "runtime/ServerSettings.h"
#include "soccer/Feature.h"
#include "soccer/SoccerCommand.h"
#include "soccer/SoccerTypes.h"
#include "worldmodel/AvaliadorQualidadeInformacao.h"
#include "worldmodel/Objects.h"
#include "worldmodel/PlayerMessages.h"
#include "worldmodel/ProtocoloComunicacao.h"
#include "worldmodel/ReceptionWrite.h"
#include "worldmodel/SetRanking.h"
#include "worldmodel/WorldState.h"

class Formations;
struct GlobalView;

// The one shared picture of the match.
//
// Two threads use it. The reception thread applies the server's messages through the update
// operations; the coach's thread reads it through the accessors and queries. They never touch
// the same data: the update operations write the reception copy of the state, each inside a
// ReceptionWrite (ReceptionWrite.h), the only way to reach that copy for writing; the end of the
// outermost write (the handled message's UpdateBatch) publishes the copy into a shared copy
// under the world model's lock, so no update can forget to publish; the reading thread takes the
// shared copy into its own view when it wakes in waitForNewInformation (or calls refreshView), so
// every read sees one consistent picture, the one of the last global view at the time it woke.
//
// Both copies go by sections (WorldState::copyChangedFrom): the small part always, each large
// section (field marks, unknown players, type table, moving objects) only when its version in
// the destination differs. Every write to a section goes through an accessor that raises its
// version (WorldState's edit...() and mutable lookups), so the copy equals a whole one. An
// update operation takes such an access for its writes and makes them inside its write, which
// publishes only at its (outermost) end: a write through a reference kept beyond the write
// would be left unmarked. Only the reception copy is
// written; the shared copy and the view change only by the copies (and the view's small part
// by the reading side's settings and, at start-up, the team names).
//
// The server parameters follow the same road: parameter messages are applied to a reception
// copy of the server set (getServerSettingsForUpdate, then publishServerSettings), and the
// reading thread's next refresh copies them, key by key, into the ServerSettings object the
// world model was built with, the one the rest of the program reads.
//
// Which thread may call what:
//  - reception thread: the update operations and the reception-side reads
//    (getStateForUpdate, getServerSettingsForUpdate, isFullStateOnForUpdate);
//  - reading thread (one only): waitForNewInformation, refreshView and every other read;
//  - start-up, before the reception thread runs: setTeamName, setOpponentTeamName.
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
  // Reception thread: the server parameters as the reception side knows them. A handler that
  // changed them calls publishServerSettings when the message is applied.
  ServerSettings* getServerSettingsForUpdate() { return &mSSRecv; }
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
  // All run on the reception thread (or at start-up before it runs).

  // One object of a global view: players and the ball are stored with `time`; goals, flags
  // and objects without a record are skipped. Missing values arrive as -1000.
  bool processSeeGlobalInfo(ObjectT o, Time time, VecPosition pos, VecPosition vel, AngDeg angBody,
                            AngDeg angNeck);
  // End of a global view: relative positions first (with the previous view's time), then the
  // new current time, which hands the picture over and wakes the reader.
  bool setTimeLastSeeGlobalMessage(Time time);
  // A whole global view as readGlobalView (CoachMessages.h) read it, inside one write: its time
  // is the current time advanced to the view's cycle (the same cycle again counts one more
  // stopped step); each object, in the view's order, through processSeeGlobalInfo; then
  // setTimeLastSeeGlobalMessage. The picture is handed over once, at the write's end (or at the
  // end of the batch it is part of). Always true.
  bool applyGlobalView(const GlobalView& view);
  bool updateRelativeFromGlobal();
  bool updateObjectRelativeFromGlobal(ObjectT o);

  // A referee message: its time, the play mode it leads to, and its extra step (goals counted
  // with the ball back on the centre spot, goalie catch, penalty results and side).
  bool processRefereeMessage(RefereeMessageT rm, Time time);
  bool processCatchedBall(RefereeMessageT rm, Time time);

  // A player's heterogeneous type; a type id outside 0..17 or an object without a player
  // record is refused with an error line.
  bool setHeteroPlayerType(ObjectT o, int iPlayerType);
  bool updateSSToHeteroPlayerType(int iIndex);
  // The two forms of change_player_type, by shirt number: an own player's new type, or the
  // notice that an opponent changed. A shirt outside 1..11 or a type outside 0..17 is refused
  // with an error line.
  bool processChangePlayerType(int iShirt, int iPlayerType);
  bool processChangePlayerTypeOpponent(int iShirt);
  // A player_type message, values in the message's order. An id outside 0..17 is refused
  // with an error line.
  bool processNewHeteroPlayer(int iIndex, double dPlayerSpeedMax, double dStaminaIncMax,
                              double dPlayerDecay, double dInertiaMoment, double dDashPowerRate,
                              double dPlayerSize, double dKickableMargin, double dKickRand,
                              double dExtraStamina, double dEffortMax, double dEffortMin);
  // A think message (synchronous mode): wakes the reader when true and synch_mode is on.
  bool processRecvThink(bool b);

  // These three wake the reader, except in synchronous mode.
  bool setTimeLastSeeMessage(Time time);
  bool setTimeLastSenseMessage(Time time);
  bool setTimeLastHearMessage(Time time);

  bool setTimeLastRefereeMessage(Time time);
  bool setTimeLastCatch(Time time);
  bool setTimeCheckBall(Time time);
  bool setCheckBallStatus(BallStatusT bs);

  // Names are cut to 63 characters. Start-up only: sets the name in every copy of the state.
  bool setTeamName(const char* strName);
  bool setOpponentTeamName(const char* strName);
  bool setSide(SideT s);
  bool setPlayerNumber(int i);
  bool setAgentObjectType(ObjectT o);
  // Also records a goal kick of the own side as the own goalie's last catch.
  bool setPlayMode(PlayModeT pm);
  bool addOneToGoalDiff();
  bool subtractOneFromGoalDiff();
  bool setSidePenalty(SideT s);
  // Notes that an opponent changed type; only opponents 1..11 are taken.
  bool setSubstitutedOpp(ObjectT obj);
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

  // The client's own player (player-side; a coach's record stays unfilled).
  ObjectT getAgentObjectType() const { return mView.getAgentObjectType(); }
  int getAgentIndex() const { return SoccerTypes::getIndex(getAgentObjectType()); }
  VecPosition getAgentGlobalPosition() const {
    return mView.getMoving().agentObject.getGlobalPosition();
  }
  VecPosition getAgentGlobalVelocity() const {
    return mView.getMoving().agentObject.getGlobalVelocity();
  }
  double getAgentSpeed() const { return mView.getMoving().agentObject.getSpeed(); }
  AngDeg getAgentGlobalBodyAngle() const {
    return mView.getMoving().agentObject.getGlobalBodyAngle();
  }
  AngDeg getAgentGlobalNeckAngle() const {
    return mView.getMoving().agentObject.getGlobalNeckAngle();
  }
  AngDeg getAgentBodyAngleRelToNeck() const {
    return mView.getMoving().agentObject.getBodyAngleRelToNeck();
  }
  double getAgentStamina() const { return mView.getMoving().agentObject.getStamina().getStamina(); }
  double getAgentEffort() const { return mView.getMoving().agentObject.getStamina().getEffort(); }
  TiredNessT getAgentTiredNess() const;
  ViewAngleT getAgentViewAngle() const { return mView.getMoving().agentObject.getViewAngle(); }
  ViewQualityT getAgentViewQuality() const {
    return mView.getMoving().agentObject.getViewQuality();
  }
  // VA_ILLEGAL and VQ_ILLEGAL stand for the agent's current values.
  double getAgentViewFrequency(ViewAngleT va = VA_ILLEGAL, ViewQualityT vq = VQ_ILLEGAL) const;
  bool getAgentArmMovable() const { return mView.getMoving().agentObject.getArmMovable(); }
  VecPosition getAgentArmPosition() const {
    return mView.getMoving().agentObject.getGlobalArmPosition();
  }
  int getAgentArmExpires() const { return mView.getMoving().agentObject.getArmExpires(); }

  // Command bookkeeping of a player (the command sender's side).
  int getNrOfCommands(CommandT c) const;
  // Stamps each command with the current time and keeps it per kind; more than 14 commands
  // are refused with an error line.
  bool processQueuedCommands(const SoccerCommand* commands, int iCommands);
  // False when a command sent one cycle before the last body message left its counter unchanged.
  bool isQueuedActionPerformed() const;
  const char* getCommunicationString() const { return m_strCommunicate; }
  // Cut to SoccerCommand::kMaxSayLength (10) characters: one whole team message.
  bool setCommunicationString(const char* str);
  // The reader's cache of computed facts, one per kind; a value outside the table is ignored
  // by setFeature and gives an empty feature from getFeature.
  Feature getFeature(FeatureT type) const;
  bool setFeature(FeatureT type, const Feature& feature);

  // Logging and printing.
  // One line with the cycle, the object's state, the ball and every player, written to Log at
  // iLogLevel (nothing at cycle 3000).
  bool logObjectInformation(int iLogLevel, ObjectT obj);
  void show(std::ostream& os) const;
  void show(ObjectT o, std::ostream& os) const;
  void show(ObjectSetT set, std::ostream& os) const;
  void showQueuedCommands(std::ostream& os) const;
  // ">>>>> Ciclo:" and the current cycle on the standard output, then every player.
  void imprimirVisao() const;

  // The queries and predictions below read the reader's view (mView, or the accessors above),
  // the program's parameter sets SS and PS, and the formations.

  // Confidence strictly above the client's high threshold, and not the agent's own type.
  bool isConfidenceVeryGood(ObjectT o) const;

  // The ball's global position, speed and direction of motion (degrees).
  VecPosition getBallPos() const;
  double getBallSpeed() const;
  AngDeg getBallDirection() const;

  // Whether a fresh member of the set stands within kicking distance of the ball:
  // getKickRadius(), player_size + 0.8 + ball_size, 0.2 more when this client is a player.
  // Both are the functions of CoachView.h over the view.
  double getKickRadius() const;
  bool isBolaChutavelPor(ObjectSetT set) const;

  // Nearest members. Every walk runs from the highest ObjectT down and a later member
  // replaces the kept one only when strictly better, so exact ties go to the higher-numbered
  // player. dConfThr -1 is the client's confidence threshold. The distance written is 1000
  // (-1000 for the furthest) and the result OBJECT_ILLEGAL when no member qualifies.
  ObjectT getClosestInSetTo(ObjectSetT set, ObjectT objTarget, double* dDist = nullptr,
                            double dConfThr = -1) const;
  ObjectT getClosestInSetTo(ObjectSetT set, VecPosition pos, double* dDist = nullptr,
                            double dConfThr = -1) const;
  // The position form, skipping every member listed in excecoes.
  ObjectT getClosestInSetExceto(ObjectSetT set, VecPosition pos,
                                const std::vector<ObjectT>& excecoes, double* dDist = nullptr,
                                double dConfThr = -1) const;
  // The member closest to the segment pos1-pos2 (only members whose nearest point of the line
  // lies between the two count); dDistPos1ToPoint gets the distance from pos1 to that point.
  ObjectT getClosestInSetTo(ObjectSetT set, VecPosition pos1, VecPosition pos2,
                            double* dDistObjToLine = nullptr,
                            double* dDistPos1ToPoint = nullptr) const;
  ObjectT getSecondClosestInSetTo(ObjectSetT set, ObjectT obj, double* dDist = nullptr,
                                  double dConfThr = -1) const;
  ObjectT getFurthestInSetTo(ObjectSetT set, ObjectT objTarget, double* dDist = nullptr,
                             double dConfThr = -1) const;
  // On relative distances, among members seen in the current cycle (confidence 1).
  ObjectT getClosestRelativeInSet(ObjectSetT set, double* dDist = nullptr) const;
  ObjectT getSecondClosestRelativeInSet(ObjectSetT set, double* dDist = nullptr) const;
  ObjectT getFurthestRelativeInSet(ObjectSetT set, double* dDist = nullptr) const;
  // Position of the opponent nearest to o (OBJECT_ILLEGAL: the agent); (-1000, -1000) when
  // there is none.
  VecPosition getPosClosestOpponentTo(double* dDist = nullptr, ObjectT o = OBJECT_ILLEGAL) const;

  // Whether o stands in the wedge that opens from inicio towards fim, largura metres wide on
  // each side per metre of length (inicio itself and anything beyond fim are outside).
  bool estaDentroTriangulo(ObjectT o, double largura, VecPosition inicio, VecPosition fim) const;

  // Role of a player in the current formation (OBJECT_ILLEGAL: the own place in it);
  // PT_ILLEGAL for anything that is not a player or without formations.
  PlayerT getPlayerType(ObjectT o = OBJECT_ILLEGAL) const;
  bool isInPlayerSet(ObjectT o, PlayerSetT ps) const;
  bool isGoleiro(ObjectT o = OBJECT_ILLEGAL) const;
  bool isZagueiro(ObjectT o = OBJECT_ILLEGAL) const;
  bool isMeioDefensivo(ObjectT o = OBJECT_ILLEGAL) const;
  bool isMeioOfensivo(ObjectT o = OBJECT_ILLEGAL) const;
  bool isAtacante(ObjectT o = OBJECT_ILLEGAL) const;

  // The speed o's type reaches after 15 full-power dashes.
  double getEffectiveMaxSpeed(ObjectT o, bool bWithNoise = false) const;

  // The goals as seen from the own side; in a penalty shoot-out both are the goal the
  // referee chose (SIDE_LEFT: the left one).
  VecPosition getPosOwnGoal() const;
  VecPosition getPosOpponentGoal() const;
  double getRelDistanceOpponentGoal() const;
  AngDeg getRelAngleOpponentGoal() const;

  // Play modes seen from the own side; PM_ILLEGAL stands for the current play mode. Without a
  // side every predicate about a team is false. For offside, free-kick fault and back pass,
  // "Us" means the own team committed it.
  bool isKickOffUs(PlayModeT pm = PM_ILLEGAL) const;
  bool isKickOffThem(PlayModeT pm = PM_ILLEGAL) const;
  bool isKickInUs(PlayModeT pm = PM_ILLEGAL) const;
  bool isKickInThem(PlayModeT pm = PM_ILLEGAL) const;
  bool isCornerKickUs(PlayModeT pm = PM_ILLEGAL) const;
  bool isCornerKickThem(PlayModeT pm = PM_ILLEGAL) const;
  bool isGoalKickUs(PlayModeT pm = PM_ILLEGAL) const;
  bool isGoalKickThem(PlayModeT pm = PM_ILLEGAL) const;
  bool isFreeKickUs(PlayModeT pm = PM_ILLEGAL) const;
  bool isFreeKickThem(PlayModeT pm = PM_ILLEGAL) const;
  bool isOffsideUs(PlayModeT pm = PM_ILLEGAL) const;
  bool isOffsideThem(PlayModeT pm = PM_ILLEGAL) const;
  bool isFreeKickFaultUs(PlayModeT pm = PM_ILLEGAL) const;
  bool isFreeKickFaultThem(PlayModeT pm = PM_ILLEGAL) const;
  bool isBackPassUs(PlayModeT pm = PM_ILLEGAL) const;
  bool isBackPassThem(PlayModeT pm = PM_ILLEGAL) const;
  bool isPenaltyUs(PlayModeT pm = PM_ILLEGAL) const;
  bool isPenaltyThem(PlayModeT pm = PM_ILLEGAL) const;
  bool isDeadBallUs(PlayModeT pm = PM_ILLEGAL) const;
  bool isDeadBallThem(PlayModeT pm = PM_ILLEGAL) const;
  bool isBeforeKickOff(PlayModeT pm = PM_ILLEGAL) const;
  // A penalty kick may be taken (ready or taken, either side).
  bool isPenaltyAutorizado() const;
  // True once, at the first call after the play mode became the own penalty setup.
  bool isNewPenalty();

  // The error model of shared information.
  const AvaliadorQualidadeInformacao& getAvaliadorInfo() const { return mAvaliadorInfo; }

  // ==================================================================== Motion prediction
  // (WorldModelPredict.cpp)

  // Position of o after dCycles cycles: the ball rolls on (fractional cycles allowed), a known
  // player dashes (int) dCycles times with iDashPower along its body; anything else stays.
  // posIn and velIn, when given, replace the stored position and velocity; with bUpdate the
  // results are written back through them.
  VecPosition predictPosAfterNrCycles(ObjectT o, double dCycles, int iDashPower = 100,
                                      VecPosition* posIn = nullptr, VecPosition* velIn = nullptr,
                                      bool bUpdate = true) const;
  // Cycles a ball of speed dVel needs from posA to posB (the last cycle counted in part); 51
  // for a ball that does not get there within 51 cycles.
  double predizerNrCiclosDaBola(VecPosition posA, VecPosition posB, double dVel) const;
  // Cycles player o, running at full power from speed dSpeed, needs to come within kicking
  // distance of a point dDist away; 1000 when it cannot move at all.
  int predictNrCyclesForDistance(ObjectT o, double dDist, double dSpeed) const;

  // One cycle of the server's motion model; sta may be null (no stamina bookkeeping).
  bool predictStateAfterDash(double dActualPower, VecPosition* pos, VecPosition* vel, Stamina* sta,
                             double dDirection, ObjectT o) const;
  bool predictStaminaAfterDash(double dPower, Stamina* sta) const;
  bool predictStateAfterTurn(AngDeg dSendAngle, VecPosition* pos, VecPosition* vel, AngDeg* angBody,
                             AngDeg* angNeck, ObjectT o, Stamina* sta = nullptr) const;
  // False, with nothing changed, for a command that does not move the player (or a null
  // position, velocity or angle).
  bool predictStateAfterCommand(SoccerCommand com, VecPosition* pos, VecPosition* vel,
                                AngDeg* angGlobalBody, AngDeg* angGlobalNeck, ObjectT o,
                                Stamina* sta = nullptr) const;
  // Ball position and velocity one cycle after the agent's command (a kick accelerates it).
  bool predictBallInfoAfterCommand(SoccerCommand soc, VecPosition* pos = nullptr,
                                   VecPosition* vel = nullptr) const;

  AngDeg getActualTurnAngle(AngDeg angTurn, double dSpeed, ObjectT o) const;
  double getActualKickPowerRate() const;

  // The agent's own motion (player-side).
  VecPosition predictAgentPos(int iCycles, int iDashPower = 100) const;
  VecPosition predictFinalAgentPos(VecPosition* pos = nullptr, VecPosition* vel = nullptr) const;
  bool predictAgentStateAfterCommand(SoccerCommand com, VecPosition* pos, VecPosition* vel,
                                     AngDeg* angBody, AngDeg* angNeck, Stamina* sta) const;
  VecPosition predictAgentPosAfterCommand(SoccerCommand com) const;

  // ==================================================================== Movement planning
  // (WorldModelPlanning.cpp) Reading thread, like every prediction: the player's decisions plan on
  // the view.

  // The turn to send so that o actually turns by angDesired at speed dSpeed, within the
  // server's moment limits.
  AngDeg getAngleForTurn(AngDeg angDesired, double dSpeed, ObjectT o) const;
  // The dash power that brings a player at velocity vel, facing angBody, to the point posRelTo
  // away within iCycles cycles (at most full speed), within the server's power limits.
  double getPowerForDash(VecPosition posRelTo, AngDeg angBody, VecPosition vel, double dEffort,
                         int iCycles) const;
  // The turn o must make first to run to posTo (with its back when bMoveBack); an illegal
  // command when none is needed. posIn, velIn and angBodyIn replace o's stored state.
  SoccerCommand predictCommandTurnTowards(ObjectT o, VecPosition posTo, int iCycles,
                                          double dDistBack, bool bMoveBack,
                                          VecPosition* posIn = nullptr,
                                          VecPosition* velIn = nullptr,
                                          AngDeg* angBodyIn = nullptr) const;
  // That turn, or else a dash towards posTo.
  SoccerCommand predictCommandToMoveToPos(ObjectT o, VecPosition posTo, int iCycles,
                                          double dDistBack = 0, bool bMoveBack = false,
                                          VecPosition* posIn = nullptr,
                                          VecPosition* velIn = nullptr,
                                          AngDeg* angBodyIn = nullptr) const;
  // Cycles o needs to come within kicking distance of posTo (0 when it already is).
  int predictNrCyclesToPoint(ObjectT o, VecPosition posTo) const;
  // Cycles objFrom needs to reach objTo, following objTo's predicted path; 101 when either is
  // OBJECT_ILLEGAL, when they are more than 40 apart or when it does not get there in 100.
  int predictNrCyclesToObject(ObjectT objFrom, ObjectT objTo) const;
  // The agent's command to intercept the ball: a move towards the first predicted ball position
  // it can reach in time (within player_when_to_intercept cycles), else towards the ball's
  // resting point. The cycles and the point go to the caller and into the interception features.
  SoccerCommand predictCommandToInterceptBall(int* iCycles = nullptr,
                                              VecPosition* posIntercept = nullptr);
  // Whether the agent may run into the ball with this command.
  bool isCollisionAfterCommand(SoccerCommand soc) const;
  // Whether o will be out of the agent's sight after the command: farther than the visible
  // distance and outside the view cone even with the neck turned to its limit.
  bool estaraNaZonaCega(ObjectT o, SoccerCommand soc) const;

  // ==================================================================== Player-side queries
  // (WorldModelPlayerQueries.cpp) Reading thread. Walks run from the highest ObjectT down and keep
  // the first best candidate, so exact ties go to the higher-numbered player. Those that ask who is
  // fastest to the ball fill the reader's feature cache, hence not const.

  // The opponent that defines the offside line: the second deepest fresh opponent (the deepest
  // is taken for the goalie), or the deepest when it stands before x 36 and no goalie is known.
  // dX gets its x (0 when there is none: only positive x count).
  ObjectT getLastOpponentDefender(double* dX = nullptr) const;
  // The greater of the ball's x and the last defender's; with bIncludeComm also the line heard
  // from teammates when it is at most 2 cycles old.
  double getOffsideX(bool bIncludeComm = true) const;
  bool isOnside(ObjectT o) const;

  // The member of set that reaches obj first and its cycles. For the ball the answer comes from
  // the interception features (recomputed when not current); another set than the four player
  // sets prints an error and gives OBJECT_ILLEGAL.
  ObjectT getFastestInSetTo(ObjectSetT set, ObjectT obj, int* iCycles = nullptr);
  // The member that reaches a point moving with vel (decaying by dDecay) first; iCycles gets
  // its count (100 when none can).
  ObjectT getFastestInSetTo(ObjectSetT set, VecPosition pos, VecPosition vel, double dDecay,
                            int* iCycles = nullptr) const;
  bool isBallInOurPossesion();
  bool amIFastestAgentTo(ObjectSetT set, ObjectT obj);
  // Brings the interception features up to the current time: the fastest teammate, opponent,
  // player and teammate other than the goalie to the ball, each with the cycle it gets there,
  // and the agent's own interception point.
  bool createInterceptFeatures();

  // Where player index iPlayer (-1: the own index) stands in formation ft for the current ball
  // and play mode.
  VecPosition getStrategicPosition(int iPlayer = -1, FormationT ft = FT_ILLEGAL);
  VecPosition getStrategicPosition(ObjectT o, FormationT ft = FT_ILLEGAL);
  // The player index whose strategic position is strictly nearest to pos; -1 when none.
  int getClosestPlayerInFormationTo(VecPosition pos, bool bIncludeGoalie = false,
                                    ObjectT objWithout = OBJECT_ILLEGAL, PlayerSetT ps = PS_ALL,
                                    FormationT ft = FT_ILLEGAL);

  // Walking forward with confidence 0: the first member whose confidence is at most the
  // client's threshold and that is not the agent; OBJECT_ILLEGAL when every one is fresh.
  ObjectT getFirstEmptySpotInSet(ObjectSetT set) const;
  // Fresh members inside the rectangle (every fresh member when none is given), the circle, or
  // the wedge that opens from start towards end with dWidth metres per metre of length.
  int getNrInSetInRectangle(ObjectSetT set, const Rect* rect = nullptr) const;
  int getNrInSetInCircle(ObjectSetT set, const Circle& circle) const;
  int getNrInSetInCone(ObjectSetT set, double dWidth, VecPosition start, VecPosition end) const;
  // No fresh opponent within dRadius of pos.
  bool isEmptySpace(VecPosition pos, double dRadius) const;
  // Fresh opponents within dRaio of o (OBJECT_ILLEGAL: the agent).
  int getQuantidadeMarcadores(ObjectT o = OBJECT_ILLEGAL, double dRaio = 3.0) const;
  bool isPosMarcada(VecPosition pos, double dRaio = 3.0) const;
  // No fresh opponent inside the passing lane from `de` to `para` (half-width largura per metre).
  bool isLinhaDePasseSegura(VecPosition de, VecPosition para, double largura = 0.25) const;
  // The fresh opponent nearest to the own goal.
  ObjectT getOponenteMaisPerigoso() const;
  // A point dDist from o towards the own goal (MARK_GOAL), the ball (MARK_BALL) or the bisector
  // of the two (MARK_BISECTOR).
  VecPosition getMarkingPosition(ObjectT o, double dDist, MarkT mark) const;

  // The object was seen by the agent in the last processed visual message.
  bool isVisible(ObjectT o) const;
  bool isBallKickable() const;
  bool isBallCatchable() const;
  bool isBallInOwnPenaltyArea() const;
  bool isInOwnPenaltyArea(VecPosition pos) const;
  bool isInTheirPenaltyArea(VecPosition pos) const;
  // The own and the opponents' penalty area (grande area) as field zones.
  bool isGrandeAreaDEF(VecPosition pos) const { return isInOwnPenaltyArea(pos); }
  bool isGrandeAreaATT(VecPosition pos) const { return isInTheirPenaltyArea(pos); }
  // How far o may have gone since it was last seen.
  double getMaxTraveledDistance(ObjectT o) const;
  // The chance that o's tackle (OBJECT_ILLEGAL: the agent's) reaches the ball now.
  double getProbTackleSucceeds(ObjectT o = OBJECT_ILLEGAL) const;
  double getProbTackleClosestOpp() const;
  // Fresh opponents within dDist of pos, nearest first.
  std::vector<ObjectT> getListCloseOpponents(VecPosition pos, double dDist) const;

  // ==================================================================== Player-side perception
  // (WorldModelPerception.cpp) Reception thread, like every update: a player's own visual, body and
  // heard messages turned into the reception state. Nothing in a coach drives them.

  // The offside line reported by a teammate.
  bool setCommOffsideX(double dX, Time time);

  // Runs the chain after new messages: with full state on, relative positions only; otherwise
  // the body update and the visual update (in the order of their times, a visual message newer
  // than the body message waits), then a new teammate message, the seen counters (after a body
  // update), a pending view change and the count of holes (commands the server did not
  // perform). True when anything was updated. Nothing in a coach calls it.
  bool updateAll();
  // The stored body message: the agent's own state, the agent and the ball one cycle on, the
  // others advanced to the present; before kick-off the teammates on their strategic places.
  bool updateAfterSenseMessage();
  // The stored visual message: the agent's neck and position (particle filter over the flags),
  // players seen without full identity mapped to known records, every seen player and the ball
  // recomputed, objects that should have been seen but were not dropped.
  bool updateAfterSeeMessage();
  // The stored body message read and handed to processNewAgentInfo.
  bool processLastSenseMessage();
  // The stored visual message read; every object goes to processNewObjectInfo (the table of
  // unknown players starts empty).
  bool processLastSeeMessage();
  // The agent's own state from a body message: view, stamina and effort, speed and head angle
  // relative to the neck, arm and tackle, and the server's command counters (a counter that
  // changed marks its command performed).
  bool processNewAgentInfo(const BodyMessage& body);
  // One object of a visual message, seen at `time`: its relative position, observer distance,
  // the distance and direction change, the body and neck directions relative to the observer's
  // neck (UnknownDoubleValue/UnknownAngleValue for what the server left out), the goalie and
  // tackle marks. A player seen without full identity goes to the table of unknown players
  // (its possible range set), to be mapped onto a record by the visual update. False for
  // OBJECT_ILLEGAL, the agent itself, a missing distance or direction, an object without a
  // record and a full table. The global state follows from updateDynamicObjectAfterSee.
  bool processNewObjectInfo(ObjectT o, Time time, double dDist, AngDeg angDir,
                            double dDistChange = UnknownDoubleValue,
                            AngDeg angDirChange = UnknownAngleValue,
                            AngDeg angRelBody = UnknownAngleValue,
                            AngDeg angRelNeck = UnknownAngleValue, bool bIsGoalie = false,
                            bool bIsTackling = false);
  // The global state of the ball or a player from the agent's last sighting of it (the relative
  // position stored by processNewObjectInfo), computed (calculateStatePlayer, or the ball's own
  // rule) and stored with the sighting's time: position and last-seen position, velocity when
  // the sighting had change information (the ball seen in two cycles in a row without it: its
  // move, decayed), body and neck angles when it had them. False for the agent, an object that
  // does not move, one never seen, or one whose relative position is no longer its sighting.
  bool updateDynamicObjectAfterSee(ObjectT o);
  // A player's global position and velocity from its last sighting: the agent's position plus
  // the seen distance along the agent's neck plus the seen direction; the velocity from the
  // distance change (radial) and direction change (tangential) plus the agent's own velocity,
  // (-1000, -1000) when the sighting had no change information. Reception-side read; false for
  // the agent, an object without a player record or one never seen.
  bool calculateStatePlayer(ObjectT o, VecPosition* posGlobal, VecPosition* velGlobal) const;
  // The agent's state when its position filter has lost every particle: the neck angle from
  // the furthest line (else from two flags), the position from the two closest flags of the
  // last visual message, the velocity from the last body message. False without a line or
  // two flags to orient it. Reception-side read.
  bool calculateStateAgent2(VecPosition* posGlobal, VecPosition* velGlobal,
                            AngDeg* angGlobal) const;
  // Positions teammates reported: of a player whose identity is sure (Perfect), of the ball
  // with its velocity, of a player whose identity is not (Unsure: OBJECT_TEAMMATE_UNKNOWN,
  // OBJECT_OPPONENT_UNKNOWN, OBJECT_PLAYER_UNKNOWN, or a player whose number is in doubt; it
  // is merged into the nearest known record of its team within the player distance tolerance,
  // else into the team's first record without fresh information, then not known). Each is
  // merged, stamped with the time its confidence stands for, only when the error model rates
  // it better than the own record; false when it was not merged.
  bool processPerfectHearInfo(ObjectT o, VecPosition pos, double dConf, bool bIsGoalie = false);
  bool processPerfectHearInfoBall(VecPosition posBall, VecPosition velBall, double dConf);
  bool processUnsureHearInfo(ObjectT o, VecPosition pos, double dConf);
  // A teammate's spoken message: its first ten characters, the cycle it was said in, the
  // sender's shirt number; decoded by the next updateAll.
  bool storePlayerMessage(int iPlayer, const char* strMsg, int iCycle);
  // Decodes the stored teammate message and merges what is better than the own records.
  bool processarMsgAuditivaTeammate();
  // Merges a heard position into o's record, stamped with the time its confidence stands for;
  // Excelente also makes it the last-seen position. False (with a warning) without a record.
  bool processarInfoAuditivaRegular(ObjectT o, VecPosition posicao, double confianca,
                                    double distancia, bool identificado);
  bool processarInfoAuditivaExcelente(ObjectT o, VecPosition posicao, double confianca,
                                      double distancia, bool identificado);
  // Either thread: a view change the agent sent, handed over under the lock; the next
  // updateAll applies it.
  bool setChangeViewCommand(SoccerCommand soc);
  // The client's wait_see_end as the hole detection has lowered it (reception thread).
  double getFractionWaitSeeEndForUpdate() const;

  // Reading thread: the agent as defence coordinator encodes what it sees (its position after
  // soc, the ball and the two nearest opponents) into the communication string.
  bool criarMsgComplementoVisaoCZ(SoccerCommand soc);
  // Reading thread: the last team message heard becomes the communication string again.
  bool replicarUltimaMensagemOuvida();
  // The teammate the current formation names as defence coordinator (OBJECT_ILLEGAL: none).
  ObjectT getCoordenadorZaga() const;
  // How close the agent must stand to the coordinator to be sure to hear it.
  double getDistanciaCoordenadorAudivel() const;
  bool isGarantidoOuvirCoordZaga() const;

 private:
  // The one walk of the nearest, second, furthest, fastest and last-defender queries: visits the
  // members of `set` whose confidence passes dConfThr (as iterateObjectStart takes it), highest
  // ObjectT first, asks `value(o, &dValue)` for each (false leaves the member out) and offers it
  // to `ranking`, whose strict rule then gives an exact tie to the higher-numbered member.
  template <typename Value>
  void rankSet(ObjectSetT set, double dConfThr, SetRanking& ranking, Value value) const {
    int iIndex;
    for (ObjectT o = iterateObjectStart(iIndex, set, dConfThr); o != OBJECT_ILLEGAL;
         o = iterateObjectNext(iIndex, set, dConfThr)) {
      double dValue;
      if (value(o, &dValue)) ranking.offer(o, dValue);
    }
    iterateObjectDone(iIndex);
  }

  // Offers every member of `set` but objTarget itself, at confidence dConfThr (-1: the client's
  // threshold), to `ranking` by its global distance to objTarget.
  SetRanking rankByDistanceTo(ObjectSetT set, ObjectT objTarget, double dConfThr,
                              SetRanking ranking) const;
  // Offers every member of `set` seen in the current cycle to `ranking` by its relative distance.
  SetRanking rankByRelativeDistance(ObjectSetT set, SetRanking ranking) const;

  // Reception thread, at the end of the outermost ReceptionWrite: hands the reception copy over
  // (its changed sections); if a write asked for it, also sets the new-information flag and
  // wakes the reader.
  void publishWrites();
  // Reading thread, lock held: copies the shared picture and changed parameters into the view.
  void takeViewLocked();

  ServerSettings* SS;
  PlayerSettings* PS;
  Formations* formations;

  // The three copies of the state: reception (written only through a ReceptionWrite), shared
  // (under mutex_newInfo), reader's view.
  friend class ReceptionWrite;
  ReceptionCopy mReception;
  WorldState mShared;
  WorldState mView;

  // Server parameters: reception copy, shared copy (under mutex_newInfo) and whether it
  // changed since the reader last took it.
  ServerSettings mSSRecv;
  ServerSettings mSSShared;
  bool bSSChanged = false;

  std::mutex mutex_newInfo;
  std::condition_variable cond_newInfo;
  bool bNewInfo = false;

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
  SoccerCommand queuedCommands[CMD_MAX_COMMANDS];
  char m_strCommunicate[SoccerCommand::kMaxSayLength + 1] = "";
  Feature m_features[MAX_FEATURES];

  // ==================================================================== Query state
  // (WorldModelHighLevel.cpp)

  // The error model of shared information.
  AvaliadorQualidadeInformacao mAvaliadorInfo;
  // The play mode at the previous isNewPenalty call.
  PlayModeT mPreviousPenaltyCheck = PM_ILLEGAL;

  // ==================================================================== Player-side state
  // Reading side: calls of createInterceptFeatures in the cycle mInterceptCycle.
  int mInterceptCalls = 0;
  int mInterceptCycle = UnknownIntValue;
  // Reading side: the codec the agent encodes with.
  MsgComplementoVisaoCoordZaga mMsgComplementoVisaoCZ;

  // Reception side (WorldModelPerception.cpp).
  static constexpr int kNrParticles = 100;
  // The agent's position filter and the move predicted since the last visual message.
  VecPosition particlesPosAgent[kNrParticles];
  bool mParticlesValid = false;
  VecPosition mMovedSinceSee;
  // The last body message read.
  BodyMessage mBody;
  // The last teammate message and whether it waits to be decoded.
  char m_strPlayerMsg[MsgComplementoVisaoCoordZaga::kNrSimbolos + 1] = "";
  int m_iCycleInMsg = UnknownIntValue;
  Time m_timePlayerMsg;
  int m_iMessageSender = UnknownIntValue;
  bool mNewPlayerMsg = false;
  MsgComplementoVisaoCoordZaga mCodecRecv;
  // Under mutex_newInfo: the view change waiting for updateAll.
  SoccerCommand m_changeViewCommand;
  // Hole detection: the holes counted, the last cycle counted, the interval's first cycle and
  // the count at that cycle (the previous count), the cycle of the next look at the share; the
  // cycle whose players were last added to the seen counters.
  int mNrHoles = 0;
  int mHoleCycle = UnknownIntValue;
  int mHoleIntervalStart = 0;
  int mNrHolesIntervalStart = 0;
  static constexpr int kHoleInterval = 400;
  int mHoleCheckCycle = kHoleInterval;
  int mSeenCountCycle = UnknownIntValue;
  double mFractionWaitSeeEnd = 0;
  // The queued commands as the reading thread last stamped them (kind and time), under the
  // world model's lock: the hole detection reads them on the reception thread.
  Time mTimeQueuedShared[CMD_MAX_COMMANDS];

  // Perception steps (reception thread).
  void updateAgentAndBallAfterSense();
  HeteroPlayerSettings getHeteroInfoPlayerForUpdate() const;
  VisualMessage mSee;
  void updateDynamicObjectForNextCycle(ObjectT o, int iCycles);
  void placeTeammatesBeforeKickOff();
  void updateAgentObjectAfterSee(const VisualMessage& see);
  bool calculateNeckFromLines(const VisualMessage& see, AngDeg* angNeck) const;
  bool calculateNeckFromFlags(const VisualMessage& see, AngDeg* angNeck) const;
  void initParticlesAgent(const VisualItem& flag, AngDeg angNeck);
  int filterParticlesAgent(const VisualMessage& see, AngDeg angNeck);
  VecPosition calculatePosAgentWith2Flags(const VisualMessage& see, AngDeg angNeck) const;
  // Maps the unknown players of the last visual message onto records; `seen` gets the players
  // seen in it.
  void mapUnknownPlayers(std::vector<ObjectT>* seen);
  // The global position and velocity a sighting stands for (velocity (-1000, -1000) without
  // change information of the same sighting).
  void globalStateOfSighting(const DynamicObject& rec, VecPosition* posGlobal,
                             VecPosition* velGlobal) const;
  bool calculateStateBall(VecPosition* posGlobal, VecPosition* velGlobal) const;
  // The record a report of uncertain identity stands for; bKnownRecord tells whether it is a
  // known player found near pos (else a free record, or OBJECT_ILLEGAL).
  ObjectT findRecordForUnsure(ObjectT o, VecPosition pos, bool* bKnownRecord) const;
  void removeGhosts(const std::vector<ObjectT>& seen);
  // Reading thread: hands the queued commands' times to the reception side.
  void shareQueuedCommandTimes();
  void countHoles();
  // Adds the fresh teammates and opponents to the seen counters, once per cycle of play.
  void addSeenPlayers();
  bool isQueuedActionPerformedForUpdate();
  // Whether a heard position with that confidence, seen from distance dDist and rounded to a
  // grid of dCell, is better than what o's record holds.
  bool isHeardBetter(ObjectT o, double dConf, double dDist, double dCell) const;
};

#pragma once

#include <iosfwd>
#include <vector>

#include "player/PlayerHandBack.h"
#include "player/PlayerMessages.h"
#include "player/ProtocoloComunicacao.h"
#include "soccer/Feature.h"
#include "worldmodel/AvaliadorQualidadeInformacao.h"
#include "worldmodel/WorldModel.h"

// The world model of a player client: a player's own perception (its visual, body and heard
// messages turned into the reception state), the planning of its movement, the queries of the
// player machinery, the team-message codec and the bookkeeping of the commands it sends, beside
// the world model whose hand-over it owns (handOver()).
//
// The threads keep WorldModel's contract: the perception operations run on the reception thread
// and write the reception copy through a ReceptionWrite over handOver(), like every update
// operation, with the reception-side state below (the agent's position filter, the last body
// and teammate messages, the count of holes) kept beside it; the planning, the queries, the
// agent's reads and the encoder read the view (handOver().getView()) on the reading thread,
// whose own state here is the interception bookkeeping, the feature cache, the queued commands,
// the communication string and the encoder. What the reading thread hands back to the reception
// thread (the queued commands' times, a view change) crosses in a PlayerHandBack.
// Nothing of a coach uses this class: a coach's world model is a plain WorldModel.
class PlayerWorldModel {
 public:
  // As WorldModel's constructor: the objects belong to the program and outlive this one.
  PlayerWorldModel(ServerSettings* ss, PlayerSettings* ps, Formations* fs);
  PlayerWorldModel(const PlayerWorldModel&) = delete;
  PlayerWorldModel& operator=(const PlayerWorldModel&) = delete;

  // The hand-over of the player's picture: the message receiver (SenseHandler) and the update
  // operations (worldupdate::) write through it, the reading thread refreshes and reads it.
  WorldModel& handOver() { return mHandOver; }
  const WorldModel& handOver() const { return mHandOver; }

  // ==================================================================== The agent
  // Reading thread: the client's own player in the view.
  ObjectT getAgentObjectType() const { return agent().getType(); }
  int getAgentIndex() const { return SoccerTypes::getIndex(getAgentObjectType()); }
  VecPosition getAgentGlobalPosition() const { return agent().getGlobalPosition(); }
  VecPosition getAgentGlobalVelocity() const { return agent().getGlobalVelocity(); }
  double getAgentSpeed() const { return agent().getSpeed(); }
  AngDeg getAgentGlobalBodyAngle() const { return agent().getGlobalBodyAngle(); }
  AngDeg getAgentGlobalNeckAngle() const { return agent().getGlobalNeckAngle(); }
  AngDeg getAgentBodyAngleRelToNeck() const { return agent().getBodyAngleRelToNeck(); }
  double getAgentStamina() const { return agent().getStamina().getStamina(); }
  double getAgentEffort() const { return agent().getStamina().getEffort(); }
  TiredNessT getAgentTiredNess() const;
  ViewAngleT getAgentViewAngle() const { return agent().getViewAngle(); }
  ViewQualityT getAgentViewQuality() const { return agent().getViewQuality(); }
  // VA_ILLEGAL and VQ_ILLEGAL stand for the agent's current values.
  double getAgentViewFrequency(ViewAngleT va = VA_ILLEGAL, ViewQualityT vq = VQ_ILLEGAL) const;
  bool getAgentArmMovable() const { return agent().getArmMovable(); }
  VecPosition getAgentArmPosition() const { return agent().getGlobalArmPosition(); }
  int getAgentArmExpires() const { return agent().getArmExpires(); }
  // SIDE_ILLEGAL stands for the own side: the server's full-state flag of that side.
  bool isFullStateOn(SideT s = SIDE_ILLEGAL) const;

  // ==================================================================== The commands sent
  // Reading thread, the command sender's side (PlayerCommands.cpp).

  // The server's counter of a command kind in the view; UnknownIntValue for no kind.
  int getNrOfCommands(CommandT c) const;
  // Stamps each command with the current time and keeps it per kind; more than 14 commands
  // are refused with an error line. The times go to the reception thread's count of holes.
  bool processQueuedCommands(const SoccerCommand* commands, int iCommands);
  // False when a command sent one cycle before the last body message left its counter unchanged.
  bool isQueuedActionPerformed() const;
  // Either thread: a view change the agent sent, handed to the reception thread, whose next
  // update applies it.
  bool setChangeViewCommand(SoccerCommand soc);
  // The team message to say with the next commands.
  const char* getCommunicationString() const { return m_strCommunicate; }
  // Cut to SoccerCommand::kMaxSayLength (10) characters: one whole team message.
  bool setCommunicationString(const char* str);
  // The reader's cache of computed facts, one per kind; a value outside the table is ignored
  // by setFeature and gives an empty feature from getFeature.
  Feature getFeature(FeatureT type) const;
  bool setFeature(FeatureT type, const Feature& feature);
  // "Commands in queue:" and each queued command.
  void showQueuedCommands(std::ostream& os) const;

  // The error model of shared information.
  const AvaliadorQualidadeInformacao& getAvaliadorInfo() const { return mAvaliadorInfo; }

  // ==================================================================== The agent's motion
  // (PlayerPrediction.cpp) Reading thread, with the motion model of MotionPrediction.h.

  // Ball position and velocity one cycle after the agent's command (a kick accelerates it).
  bool predictBallInfoAfterCommand(SoccerCommand soc, VecPosition* pos = nullptr,
                                   VecPosition* vel = nullptr) const;
  // The kick power rate for the ball where it lies now, relative to the agent.
  double getActualKickPowerRate() const;
  VecPosition predictAgentPos(int iCycles, int iDashPower = 100) const;
  VecPosition predictFinalAgentPos(VecPosition* pos = nullptr, VecPosition* vel = nullptr) const;
  bool predictAgentStateAfterCommand(SoccerCommand com, VecPosition* pos, VecPosition* vel,
                                     AngDeg* angBody, AngDeg* angNeck, Stamina* sta) const;
  VecPosition predictAgentPosAfterCommand(SoccerCommand com) const;

  // ==================================================================== Movement planning
  // (PlayerPlanning.cpp) Reading thread, like every prediction: the player's decisions plan on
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
  // (PlayerQueries.cpp) Reading thread. Walks run from the highest ObjectT down and keep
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
  // (PlayerPerception.cpp) Reception thread, like every update: a player's own visual, body and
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
  // Reading thread: the picture of the last refresh, and the agent in it.
  const WorldState& view() const { return mHandOver.getView(); }
  const AgentObject& agent() const { return view().getMoving().agentObject; }
  // Cycles since the last catch the view holds; 1000 when none was recorded.
  int getTimeSinceLastCatch() const;
  // Reception thread: the server parameters as the reception side knows them.
  const ServerSettings& serverSettingsForUpdate() const { return *mSSForUpdate; }

  // The program's parameter sets and formations, which the hand-over refreshes and every query
  // reads.
  ServerSettings* SS;
  PlayerSettings* PS;
  Formations* formations;
  WorldModel mHandOver;
  // The hand-over's reception-side parameters (WorldModel::getServerSettingsForUpdate).
  const ServerSettings* mSSForUpdate;
  // The values handed from the reading thread to the reception thread.
  PlayerHandBack mHandBack;

  // Reading side: the queued commands as last sent (kind and time), the team message to say,
  // the feature cache.
  SoccerCommand queuedCommands[CMD_MAX_COMMANDS];
  char m_strCommunicate[SoccerCommand::kMaxSayLength + 1] = "";
  Feature m_features[MAX_FEATURES];
  // The error model of shared information.
  AvaliadorQualidadeInformacao mAvaliadorInfo;

  // Reading side: calls of createInterceptFeatures in the cycle mInterceptCycle.
  int mInterceptCalls = 0;
  int mInterceptCycle = UnknownIntValue;
  // Reading side: the codec the agent encodes with.
  MsgComplementoVisaoCoordZaga mMsgComplementoVisaoCZ;

  // Reception side (PlayerPerception.cpp).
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
  void countHoles();
  // Adds the fresh teammates and opponents to the seen counters, once per cycle of play.
  void addSeenPlayers();
  // Whether a heard position with that confidence, seen from distance dDist and rounded to a
  // grid of dCell, is better than what o's record holds.
  bool isHeardBetter(ObjectT o, double dConf, double dDist, double dCell) const;
};

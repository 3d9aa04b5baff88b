#pragma once

#include "geometry/VecPosition.h"
#include "soccer/SoccerTypes.h"
#include "worldmodel/ReceptionWrite.h"

struct GlobalView;

// The update operations: what the server's messages change in the picture of the match, as
// functions of the write object. Each takes a ReceptionWrite by value, which opens a write of its
// own nested in whatever write is open: pass the world model (a write of its reception copy,
// published at its end unless a write around it is open) or a write already open (the handled
// message's WorldModel::UpdateBatch, say, which then hands the message over whole). They write
// the reception copy through that write, read the reception side's server parameters through it
// and wake the reader through it, exactly as the world model's own writes do.
//
// All run on the reception thread (or at start-up before it runs). The error lines they print
// for refused values name the operation as the world model's, as they always have.
//
// The operations a reader of a recorded match needs as well (the game log's statistics,
// src/gamelog) have a second form of the same name over a plain WorldState: the rule itself,
// which the write form runs on its reception copy. That form publishes nothing and wakes no one
// (a plain state has no reader); the values the rule reads besides the state are its arguments.
// So the live coach and a game log change a picture by the same rules, and the write form adds
// only the hand-over.
namespace worldupdate {

// One object of a global view: players and the ball are stored with `time`; goals, flags
// and objects without a record are skipped. Missing values arrive as -1000.
bool processSeeGlobalInfo(ReceptionWrite write, ObjectT o, Time time, VecPosition pos,
                          VecPosition vel, AngDeg angBody, AngDeg angNeck);
// End of a global view: relative positions first (with the previous view's time), then the
// new current time, which hands the picture over and wakes the reader.
bool setTimeLastSeeGlobalMessage(ReceptionWrite write, Time time);
// A whole global view as readGlobalView (CoachMessages.h) read it, inside one write: its time
// is the current time advanced to the view's cycle (the same cycle again counts one more
// stopped step); each object, in the view's order, through processSeeGlobalInfo; then
// setTimeLastSeeGlobalMessage. The picture is handed over once, at the write's end (or at the
// end of the batch it is part of). Always true.
bool applyGlobalView(ReceptionWrite write, const GlobalView& view);
bool updateRelativeFromGlobal(ReceptionWrite write);
bool updateObjectRelativeFromGlobal(ReceptionWrite write, ObjectT o);

// A referee message: its time, the play mode it leads to, and its extra step (goals counted
// with the ball back on the centre spot, goalie catch, penalty results and side).
bool processRefereeMessage(ReceptionWrite write, RefereeMessageT rm, Time time);
bool processCatchedBall(ReceptionWrite write, RefereeMessageT rm, Time time);

// A player's heterogeneous type; a type id outside 0..17 or an object without a player
// record is refused with an error line.
bool setHeteroPlayerType(ReceptionWrite write, ObjectT o, int iPlayerType);
bool updateSSToHeteroPlayerType(ReceptionWrite write, int iIndex);
// The two forms of change_player_type, by shirt number: an own player's new type, or the
// notice that an opponent changed. A shirt outside 1..11 or a type outside 0..17 is refused
// with an error line.
bool processChangePlayerType(ReceptionWrite write, int iShirt, int iPlayerType);
bool processChangePlayerTypeOpponent(ReceptionWrite write, int iShirt);
// A player_type message, values in the message's order. An id outside 0..17 is refused
// with an error line.
bool processNewHeteroPlayer(ReceptionWrite write, int iIndex, double dPlayerSpeedMax,
                            double dStaminaIncMax, double dPlayerDecay, double dInertiaMoment,
                            double dDashPowerRate, double dPlayerSize, double dKickableMargin,
                            double dKickRand, double dExtraStamina, double dEffortMax,
                            double dEffortMin);
// A think message (synchronous mode): wakes the reader when true and synch_mode is on.
bool processRecvThink(ReceptionWrite write, bool b);

// These three wake the reader, except in synchronous mode.
bool setTimeLastSeeMessage(ReceptionWrite write, Time time);
// The time of the last global view, a coach's current time.
bool setTimeLastSeeMessage(WorldState& state, Time time);
bool setTimeLastSenseMessage(ReceptionWrite write, Time time);
bool setTimeLastHearMessage(ReceptionWrite write, Time time);

bool setTimeLastRefereeMessage(ReceptionWrite write, Time time);
bool setTimeLastCatch(ReceptionWrite write, Time time);
bool setTimeCheckBall(ReceptionWrite write, Time time);
bool setCheckBallStatus(ReceptionWrite write, BallStatusT bs);

bool setSide(ReceptionWrite write, SideT s);
bool setSide(WorldState& state, SideT s);
// 0 for a coach, whose clock then runs on global views.
bool setPlayerNumber(ReceptionWrite write, int i);
bool setPlayerNumber(WorldState& state, int i);
bool setAgentObjectType(ReceptionWrite write, ObjectT o);
// Also records a goal kick of the own side as the own goalie's last catch.
bool setPlayMode(ReceptionWrite write, PlayModeT pm);
bool setPlayMode(WorldState& state, PlayModeT pm);
// A goal of the own side, of the opponent: the score and the goal difference it makes.
bool addOneToGoalDiff(ReceptionWrite write);
bool addOneToGoalDiff(WorldState& state);
bool subtractOneFromGoalDiff(ReceptionWrite write);
bool subtractOneFromGoalDiff(WorldState& state);
// The score as a record of the match gives it (a game log's team line): the own goals, the
// opponent's, and the goal difference, own minus opponent, as the goals counted one by one
// above leave it.
bool setScore(WorldState& state, int iOwnGoals, int iOpponentGoals);
bool setSidePenalty(ReceptionWrite write, SideT s);
// Notes that an opponent changed type; only opponents 1..11 are taken.
bool setSubstitutedOpp(ReceptionWrite write, ObjectT obj);

// ------------------------------------------------------------------ records, counters, texts
// Whether a player's record is of a player identified by its shirt; false (nothing written) for
// an object without a player record.
bool setIsKnownPlayer(ReceptionWrite write, ObjectT o, bool b);
bool setAgentViewAngle(ReceptionWrite write, ViewAngleT va);
bool setAgentViewQuality(ReceptionWrite write, ViewQualityT vq);
// The server's counter of a command kind, as body and full-state messages report it; marks the
// kind performed when it changed. False (nothing written) for a kind outside the table.
bool setNrOfCommands(ReceptionWrite write, CommandT c, int n);

// The raw text of the last message of each kind, kept on the reception side for logging and a
// player's perception (LastMessageTexts, read through WorldModel::getLastSeeMessage and its
// siblings), cut to its buffer; a null text is the empty one. Not handed to the reader.
void setLastSeeMessage(ReceptionWrite write, const char* str);
void setLastSenseMessage(ReceptionWrite write, const char* str);
void setLastHearMessage(ReceptionWrite write, const char* str);

}  // namespace worldupdate

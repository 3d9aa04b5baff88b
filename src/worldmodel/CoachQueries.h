#pragma once

#include <vector>

#include "geometry/VecPosition.h"
#include "soccer/SoccerTypes.h"
#include "worldmodel/SetRanking.h"
#include "worldmodel/WorldState.h"

class Formations;

// The coach's queries over one plain picture of the field: nearest members of a set, the
// passing wedge, roles, goals and play modes. Like the reads of CoachView.h they need nothing
// but the state and the values passed in (thresholds, field sizes, the formations), so a test
// or a reader of a recorded match asks them of a WorldState it filled itself. The live coach asks
// them of its world model's view, with the settings of WorldModel::getQueryContext.
namespace coachview {

// ------------------------------------------------------------------ walks over a set
// The one walk of the nearest, second, furthest, fastest and last-defender queries: visits the
// members of `set` whose confidence passes dConfThr (as iterateObjectStart takes it), highest
// ObjectT first, asks `value(o, &dValue)` for each (false leaves the member out) and offers it
// to `ranking`, whose strict rule then gives an exact tie to the higher-numbered member.
template <typename Value>
void rankSet(const WorldState& state, ObjectSetT set, double dConfThr, SetRanking& ranking,
             Value value) {
  int iIndex;
  for (ObjectT o = state.iterateObjectStart(iIndex, set, dConfThr); o != OBJECT_ILLEGAL;
       o = state.iterateObjectNext(iIndex, set, dConfThr)) {
    double dValue;
    if (value(o, &dValue)) ranking.offer(o, dValue);
  }
  state.iterateObjectDone(iIndex);
}

// Offers every member of `set` but objTarget itself, at confidence dConfThr (-1: the state's
// threshold), to `ranking` by its global distance to objTarget.
SetRanking rankByDistanceTo(const WorldState& state, ObjectSetT set, ObjectT objTarget,
                            double dConfThr, SetRanking ranking);
// Offers every member of `set` seen in the current cycle (confidence 1) to `ranking` by its
// relative distance.
SetRanking rankByRelativeDistance(const WorldState& state, ObjectSetT set, SetRanking ranking);

// ------------------------------------------------------------------ nearest members
// Every walk runs from the highest ObjectT down and a later member replaces the kept one only
// when strictly better, so exact ties go to the higher-numbered player. dConfThr -1 is the
// state's confidence threshold. The distance written is 1000 (-1000 for the furthest) and the
// result OBJECT_ILLEGAL when no member qualifies.
ObjectT getClosestInSetTo(const WorldState& state, ObjectSetT set, ObjectT objTarget,
                          double* dDist = nullptr, double dConfThr = -1);
ObjectT getClosestInSetTo(const WorldState& state, ObjectSetT set, VecPosition pos,
                          double* dDist = nullptr, double dConfThr = -1);
// The position form, skipping every member listed in excecoes.
ObjectT getClosestInSetExceto(const WorldState& state, ObjectSetT set, VecPosition pos,
                              const std::vector<ObjectT>& excecoes, double* dDist = nullptr,
                              double dConfThr = -1);
// The member closest to the segment pos1-pos2 (only members whose nearest point of the line
// lies between the two count, at the state's threshold for player sets); dDistPos1ToPoint gets
// the distance from pos1 to that point.
ObjectT getClosestInSetTo(const WorldState& state, ObjectSetT set, VecPosition pos1,
                          VecPosition pos2, double* dDistObjToLine = nullptr,
                          double* dDistPos1ToPoint = nullptr);
ObjectT getSecondClosestInSetTo(const WorldState& state, ObjectSetT set, ObjectT obj,
                                double* dDist = nullptr, double dConfThr = -1);
ObjectT getFurthestInSetTo(const WorldState& state, ObjectSetT set, ObjectT objTarget,
                           double* dDist = nullptr, double dConfThr = -1);
// On relative distances, among members seen in the current cycle (confidence 1).
ObjectT getClosestRelativeInSet(const WorldState& state, ObjectSetT set, double* dDist = nullptr);
ObjectT getSecondClosestRelativeInSet(const WorldState& state, ObjectSetT set,
                                      double* dDist = nullptr);
ObjectT getFurthestRelativeInSet(const WorldState& state, ObjectSetT set, double* dDist = nullptr);
// Position of the opponent nearest to o (OBJECT_ILLEGAL: the agent; a coach, which has no
// agent record, asks from the unfilled agent position), members taken at dConfThr as above;
// (-1000, -1000) when there is none.
VecPosition getPosClosestOpponentTo(const WorldState& state, double* dDist = nullptr,
                                    ObjectT o = OBJECT_ILLEGAL, double dConfThr = -1);

// ------------------------------------------------------------------ confidence, corridor
// Confidence strictly above dHighConfThr, and not the agent's own type.
bool isConfidenceVeryGood(const WorldState& state, ObjectT o, double dHighConfThr);

// Whether o stands in the wedge that opens from inicio towards fim, largura metres wide on
// each side per metre of length (inicio itself and anything beyond fim are outside).
bool estaDentroTriangulo(const WorldState& state, ObjectT o, double largura, VecPosition inicio,
                         VecPosition fim);

// ------------------------------------------------------------------ roles
// Role of a player in the current formation (OBJECT_ILLEGAL: the own place in it);
// PT_ILLEGAL for anything that is not a player or without formations (null).
PlayerT getPlayerType(const Formations* formations, ObjectT o = OBJECT_ILLEGAL);
bool isInPlayerSet(const Formations* formations, ObjectT o, PlayerSetT ps);
bool isGoleiro(const Formations* formations, ObjectT o = OBJECT_ILLEGAL);
bool isZagueiro(const Formations* formations, ObjectT o = OBJECT_ILLEGAL);
bool isMeioDefensivo(const Formations* formations, ObjectT o = OBJECT_ILLEGAL);
bool isMeioOfensivo(const Formations* formations, ObjectT o = OBJECT_ILLEGAL);
bool isAtacante(const Formations* formations, ObjectT o = OBJECT_ILLEGAL);

// The speed o's type reaches after 15 dashes of dMaxPower (the server's maximum power); with
// noise each step adds sqrt(2) * dPlayerRand of its speed.
double getEffectiveMaxSpeed(const WorldState& state, ObjectT o, double dMaxPower,
                            double dPlayerRand, bool bWithNoise = false);

// ------------------------------------------------------------------ goals
// The goals as seen from the own side, dGoalWidth apart the posts; in a penalty shoot-out both
// are the goal the referee chose (SIDE_LEFT: the left one).
VecPosition getPosOwnGoal(const WorldState& state, double dGoalWidth);
VecPosition getPosOpponentGoal(const WorldState& state, double dGoalWidth);
// From the agent's position.
double getRelDistanceOpponentGoal(const WorldState& state, double dGoalWidth);
AngDeg getRelAngleOpponentGoal(const WorldState& state);

// ------------------------------------------------------------------ play modes
// Play modes seen from the own side; PM_ILLEGAL stands for the state's play mode. Without a
// side every predicate about a team is false. For offside, free-kick fault and back pass,
// "Us" means the own team committed it.
bool isKickOffUs(const WorldState& state, PlayModeT pm = PM_ILLEGAL);
bool isKickOffThem(const WorldState& state, PlayModeT pm = PM_ILLEGAL);
bool isKickInUs(const WorldState& state, PlayModeT pm = PM_ILLEGAL);
bool isKickInThem(const WorldState& state, PlayModeT pm = PM_ILLEGAL);
bool isCornerKickUs(const WorldState& state, PlayModeT pm = PM_ILLEGAL);
bool isCornerKickThem(const WorldState& state, PlayModeT pm = PM_ILLEGAL);
bool isGoalKickUs(const WorldState& state, PlayModeT pm = PM_ILLEGAL);
bool isGoalKickThem(const WorldState& state, PlayModeT pm = PM_ILLEGAL);
bool isFreeKickUs(const WorldState& state, PlayModeT pm = PM_ILLEGAL);
bool isFreeKickThem(const WorldState& state, PlayModeT pm = PM_ILLEGAL);
bool isOffsideUs(const WorldState& state, PlayModeT pm = PM_ILLEGAL);
bool isOffsideThem(const WorldState& state, PlayModeT pm = PM_ILLEGAL);
bool isFreeKickFaultUs(const WorldState& state, PlayModeT pm = PM_ILLEGAL);
bool isFreeKickFaultThem(const WorldState& state, PlayModeT pm = PM_ILLEGAL);
bool isBackPassUs(const WorldState& state, PlayModeT pm = PM_ILLEGAL);
bool isBackPassThem(const WorldState& state, PlayModeT pm = PM_ILLEGAL);
bool isPenaltyUs(const WorldState& state, PlayModeT pm = PM_ILLEGAL);
bool isPenaltyThem(const WorldState& state, PlayModeT pm = PM_ILLEGAL);
bool isDeadBallUs(const WorldState& state, PlayModeT pm = PM_ILLEGAL);
bool isDeadBallThem(const WorldState& state, PlayModeT pm = PM_ILLEGAL);
bool isBeforeKickOff(const WorldState& state, PlayModeT pm = PM_ILLEGAL);
// A penalty kick may be taken (ready or taken, either side).
bool isPenaltyAutorizado(const WorldState& state);
// Whether pm is the own side's penalty setup (the test of PenaltySetupWatch::isNewPenalty,
// ViewCursors.h, which keeps the previous mode it saw).
bool isOwnPenaltySetup(const WorldState& state, PlayModeT pm);

}  // namespace coachview

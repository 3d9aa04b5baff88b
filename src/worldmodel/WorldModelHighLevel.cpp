// WorldModel's coach queries: each asks the function of the same name (CoachView.h,
// CoachQueries.h) of the reader's view, with the program's settings and formations. Only
// isNewPenalty is the model's own: it keeps the last play mode it saw.

#include "worldmodel/CoachQueries.h"
#include "worldmodel/CoachView.h"
#include "worldmodel/WorldModel.h"

namespace {

// The client's threshold stands for -1 in the nearest-member queries.
double clientConfThr(const PlayerSettings* ps, double dConfThr) {
  // The comparison is exact: only the value -1 is replaced by the client's threshold. Any other
  // value, including other negatives or values above 1, reaches the view's query unchanged.
  return dConfThr == -1 ? ps->getPlayerConfThr() : dConfThr;
}

}  // namespace

bool WorldModel::isConfidenceVeryGood(ObjectT o) const {
  // The threshold always comes from the player settings' high confidence value. The caller cannot
  // pass one.
  return coachview::isConfidenceVeryGood(mView, o, PS->getPlayerHighConfThr());
}

VecPosition WorldModel::getBallPos() const {
  return coachview::getBallPos(mView);
}

double WorldModel::getBallSpeed() const {
  return coachview::getBallSpeed(mView);
}

AngDeg WorldModel::getBallDirection() const {
  return coachview::getBallDirection(mView);
}

double WorldModel::getKickRadius() const {
  // The radius depends only on the server settings' player and ball sizes and the agent's own
  // object type. For the agent, those sizes follow the heterogeneous type that
  // updateSSToHeteroPlayerType copies into the server settings.
  return coachview::getKickRadius(SS->getPlayerSize(), SS->getBallSize(), getAgentObjectType());
}

bool WorldModel::isBolaChutavelPor(ObjectSetT set) const {
  // Every member of the set is tested against the agent's kick radius, not against a radius of its
  // own.
  return coachview::isBolaChutavelPor(mView, set, getKickRadius());
}

ObjectT WorldModel::getClosestInSetTo(ObjectSetT set, ObjectT objTarget, double* dDist,
                                      double dConfThr) const {
  // A dConfThr of -1 is resolved here, so the view always receives a concrete threshold.
  return coachview::getClosestInSetTo(mView, set, objTarget, dDist, clientConfThr(PS, dConfThr));
}

ObjectT WorldModel::getClosestInSetTo(ObjectSetT set, VecPosition pos, double* dDist,
                                      double dConfThr) const {
  return coachview::getClosestInSetTo(mView, set, pos, dDist, clientConfThr(PS, dConfThr));
}

ObjectT WorldModel::getClosestInSetExceto(ObjectSetT set, VecPosition pos,
                                          const std::vector<ObjectT>& excecoes, double* dDist,
                                          double dConfThr) const {
  // The exceptions are handed on by reference. An empty vector excludes nothing.
  return coachview::getClosestInSetExceto(mView, set, pos, excecoes, dDist,
                                          clientConfThr(PS, dConfThr));
}

ObjectT WorldModel::getClosestInSetTo(ObjectSetT set, VecPosition pos1, VecPosition pos2,
                                      double* dDistObjToLine, double* dDistPos1ToPoint) const {
  // This line variant takes no confidence threshold, so the -1 convention does not apply to it.
  return coachview::getClosestInSetTo(mView, set, pos1, pos2, dDistObjToLine, dDistPos1ToPoint);
}

ObjectT WorldModel::getSecondClosestInSetTo(ObjectSetT set, ObjectT obj, double* dDist,
                                            double dConfThr) const {
  // The same -1 convention holds as for getClosestInSetTo.
  return coachview::getSecondClosestInSetTo(mView, set, obj, dDist, clientConfThr(PS, dConfThr));
}

ObjectT WorldModel::getFurthestInSetTo(ObjectSetT set, ObjectT objTarget, double* dDist,
                                       double dConfThr) const {
  return coachview::getFurthestInSetTo(mView, set, objTarget, dDist, clientConfThr(PS, dConfThr));
}

ObjectT WorldModel::getClosestRelativeInSet(ObjectSetT set, double* dDist) const {
  // The relative queries take no threshold from the caller, unlike the variants above.
  return coachview::getClosestRelativeInSet(mView, set, dDist);
}

ObjectT WorldModel::getSecondClosestRelativeInSet(ObjectSetT set, double* dDist) const {
  return coachview::getSecondClosestRelativeInSet(mView, set, dDist);
}

ObjectT WorldModel::getFurthestRelativeInSet(ObjectSetT set, double* dDist) const {
  return coachview::getFurthestRelativeInSet(mView, set, dDist);
}

VecPosition WorldModel::getPosClosestOpponentTo(double* dDist, ObjectT o) const {
  // The threshold is fixed to the client's value, and o is the object the distance is measured
  // from.
  return coachview::getPosClosestOpponentTo(mView, dDist, o, PS->getPlayerConfThr());
}

bool WorldModel::estaDentroTriangulo(ObjectT o, double largura, VecPosition inicio,
                                     VecPosition fim) const {
  return coachview::estaDentroTriangulo(mView, o, largura, inicio, fim);
}

PlayerT WorldModel::getPlayerType(ObjectT o) const {
  // Roles are read from the formations, not from the view, so they do not depend on what has been
  // seen.
  return coachview::getPlayerType(formations, o);
}

bool WorldModel::isInPlayerSet(ObjectT o, PlayerSetT ps) const {
  // Like the role tests below, set membership comes from the formations alone.
  return coachview::isInPlayerSet(formations, o, ps);
}

bool WorldModel::isGoleiro(ObjectT o) const {
  return coachview::isGoleiro(formations, o);
}

bool WorldModel::isZagueiro(ObjectT o) const {
  return coachview::isZagueiro(formations, o);
}

bool WorldModel::isMeioDefensivo(ObjectT o) const {
  return coachview::isMeioDefensivo(formations, o);
}

bool WorldModel::isMeioOfensivo(ObjectT o) const {
  return coachview::isMeioOfensivo(formations, o);
}

bool WorldModel::isAtacante(ObjectT o) const {
  return coachview::isAtacante(formations, o);
}

double WorldModel::getEffectiveMaxSpeed(ObjectT o, bool bWithNoise) const {
  // Maximum power and player noise come from the server settings. bWithNoise is passed through to
  // the view's function.
  return coachview::getEffectiveMaxSpeed(mView, o, SS->getMaxPower(), SS->getPlayerRand(),
                                         bWithNoise);
}

VecPosition WorldModel::getPosOwnGoal() const {
  // The goal width is passed for the view's computation of the goal point.
  return coachview::getPosOwnGoal(mView, SS->getGoalWidth());
}

VecPosition WorldModel::getPosOpponentGoal() const {
  return coachview::getPosOpponentGoal(mView, SS->getGoalWidth());
}

double WorldModel::getRelDistanceOpponentGoal() const {
  return coachview::getRelDistanceOpponentGoal(mView, SS->getGoalWidth());
}

AngDeg WorldModel::getRelAngleOpponentGoal() const {
  // Unlike the distance query above, the angle query receives no goal width.
  return coachview::getRelAngleOpponentGoal(mView);
}

bool WorldModel::isKickOffUs(PlayModeT pm) const {
  // Each play-mode test judges the pm it is given, not the model's current mode. Pass
  // getPlayMode() to ask about the present situation.
  return coachview::isKickOffUs(mView, pm);
}

bool WorldModel::isKickOffThem(PlayModeT pm) const {
  return coachview::isKickOffThem(mView, pm);
}

bool WorldModel::isKickInUs(PlayModeT pm) const {
  return coachview::isKickInUs(mView, pm);
}

bool WorldModel::isKickInThem(PlayModeT pm) const {
  return coachview::isKickInThem(mView, pm);
}

bool WorldModel::isCornerKickUs(PlayModeT pm) const {
  return coachview::isCornerKickUs(mView, pm);
}

bool WorldModel::isCornerKickThem(PlayModeT pm) const {
  return coachview::isCornerKickThem(mView, pm);
}

bool WorldModel::isGoalKickUs(PlayModeT pm) const {
  return coachview::isGoalKickUs(mView, pm);
}

bool WorldModel::isGoalKickThem(PlayModeT pm) const {
  return coachview::isGoalKickThem(mView, pm);
}

bool WorldModel::isFreeKickUs(PlayModeT pm) const {
  return coachview::isFreeKickUs(mView, pm);
}

bool WorldModel::isFreeKickThem(PlayModeT pm) const {
  return coachview::isFreeKickThem(mView, pm);
}

bool WorldModel::isOffsideUs(PlayModeT pm) const {
  return coachview::isOffsideUs(mView, pm);
}

bool WorldModel::isOffsideThem(PlayModeT pm) const {
  return coachview::isOffsideThem(mView, pm);
}

bool WorldModel::isFreeKickFaultUs(PlayModeT pm) const {
  return coachview::isFreeKickFaultUs(mView, pm);
}

bool WorldModel::isFreeKickFaultThem(PlayModeT pm) const {
  return coachview::isFreeKickFaultThem(mView, pm);
}

bool WorldModel::isBackPassUs(PlayModeT pm) const {
  return coachview::isBackPassUs(mView, pm);
}

bool WorldModel::isBackPassThem(PlayModeT pm) const {
  return coachview::isBackPassThem(mView, pm);
}

bool WorldModel::isPenaltyUs(PlayModeT pm) const {
  return coachview::isPenaltyUs(mView, pm);
}

bool WorldModel::isPenaltyThem(PlayModeT pm) const {
  return coachview::isPenaltyThem(mView, pm);
}

bool WorldModel::isDeadBallUs(PlayModeT pm) const {
  // The same convention holds here: the caller's pm is tested, not the stored play mode.
  return coachview::isDeadBallUs(mView, pm);
}

bool WorldModel::isDeadBallThem(PlayModeT pm) const {
  return coachview::isDeadBallThem(mView, pm);
}

bool WorldModel::isBeforeKickOff(PlayModeT pm) const {
  return coachview::isBeforeKickOff(mView, pm);
}

bool WorldModel::isPenaltyAutorizado() const {
  // This takes no play mode and reads only the view.
  return coachview::isPenaltyAutorizado(mView);
}

// This method is not const, because each call consumes the answer. Example: the modes setup S, S,
// other X, S give true, false, false, true. The stored mode is updated even when the current mode
// is not a penalty setup, so leaving and re-entering S triggers again. A second caller in the same
// cycle would get false.
bool WorldModel::isNewPenalty() {
  PlayModeT pm = getPlayMode();
  bool bNew = coachview::isOwnPenaltySetup(mView, pm) && pm != mPreviousPenaltyCheck;
  mPreviousPenaltyCheck = pm;
  return bNew;
}

#include "worldmodel/CoachView.h"

namespace coachview {

bool storeSeeGlobalObject(WorldState& state, ObjectT o, Time time, VecPosition pos, VecPosition vel,
                          AngDeg angBody, AngDeg angNeck) {
  if (SoccerTypes::isBall(o)) {
    BallObject& ball = state.editMoving().Ball;
    ball.setTimeLastSeenByMe(time);
    ball.setGlobalPositionLastSee(pos, time);
    ball.setGlobalPosition(pos, time);
    ball.setGlobalVelocity(vel, time);
    return true;
  }
  if (!SoccerTypes::isKnownPlayer(o)) return false;
  PlayerObject* player = state.getPlayerPtrFromType(o);
  if (player == nullptr) return false;
  player->setTimeLastSeenByMe(time);
  player->setGlobalPositionLastSee(pos, time);
  player->setTimeChangeInformation(time);
  player->setGlobalPosition(pos, time);
  player->setGlobalVelocity(vel, time);
  player->setGlobalBodyAngle(angBody, time);
  player->setGlobalNeckAngle(VecPosition::normalizeAngle(angBody + angNeck), time);
  player->setIsKnownPlayer(true);
  return true;
}

VecPosition getBallPos(const WorldState& state) {
  return state.getGlobalPosition(OBJECT_BALL);
}

double getBallSpeed(const WorldState& state) {
  return state.getGlobalVelocity(OBJECT_BALL).getMagnitude();
}

AngDeg getBallDirection(const WorldState& state) {
  return state.getGlobalVelocity(OBJECT_BALL).getDirection();
}

double getKickRadius(double dPlayerSize, double dBallSize, ObjectT agent) {
  double dRadius = dPlayerSize + 0.8 + dBallSize;
  if (SoccerTypes::isTeammate(agent)) dRadius += 0.2;
  return dRadius;
}

bool isBolaChutavelPor(const WorldState& state, ObjectSetT set, double dRadius) {
  VecPosition posBall = getBallPos(state);
  // The two sets the coach asks about every cycle are the eleven shirts of one side: whether
  // one of them is in range does not depend on the order of the walk, so they are looked at
  // directly, with the walk's own membership test (confidence at least the threshold).
  if (set == OBJECT_SET_TEAMMATES || set == OBJECT_SET_OPPONENTS) {
    for (int i = 0; i < WorldState::kMaxTeammates; ++i) {
      ObjectT o = set == OBJECT_SET_TEAMMATES ? SoccerTypes::getTeammateObjectFromIndex(i)
                                              : SoccerTypes::getOpponentObjectFromIndex(i);
      if (state.getConfidence(o) >= state.dPlayerConfThr &&
          state.getGlobalPosition(o).getDistanceTo(posBall) <= dRadius)
        return true;
    }
    return false;
  }
  int iIndex;
  for (ObjectT o = state.iterateObjectStart(iIndex, set); o != OBJECT_ILLEGAL;
       o = state.iterateObjectNext(iIndex, set)) {
    if (state.getGlobalPosition(o).getDistanceTo(posBall) <= dRadius) {
      state.iterateObjectDone(iIndex);
      return true;
    }
  }
  state.iterateObjectDone(iIndex);
  return false;
}

}  // namespace coachview

// The agent's own motion and its kick, run forward on the reader's view with the motion model of
// the world model: where the agent will be after a command or some dashes, where it comes to
// rest, and where the ball goes after its kick. Nothing here changes the stored state.

#include <cmath>

#include "player/PlayerWorldModel.h"
#include "runtime/Logger.h"
#include "worldmodel/MotionPrediction.h"

namespace {

// The stamina record used when a prediction is given none.
Stamina freshStamina() {
  // Used only by predictAgentPosAfterCommand; predictAgentStateAfterCommand starts from the
  // agent's own stamina instead.
  return Stamina(4000, 1, 1);
}

}  // namespace

// ---------------------------------------------------------------------------- the kick

bool PlayerWorldModel::predictBallInfoAfterCommand(SoccerCommand soc, VecPosition* pos,
                                                   VecPosition* vel) const {
  // Advances the ball one cycle. When soc is a kick, the kick acceleration is added first and the
  // speed is capped at the maximum ball speed; then the ball moves by its velocity and the
  // velocity decays. Always returns true.
  VecPosition posBall = view().getGlobalPosition(OBJECT_BALL);
  VecPosition velBall = view().getGlobalVelocity(OBJECT_BALL);

  if (soc.commandType == CMD_KICK) {
    int iAngle = getParteInteira(soc.dAngle);
    int iPower = getParteInteira(soc.dPower);
    AngDeg angDirection = VecPosition::normalizeAngle(getAgentGlobalBodyAngle() + iAngle);
    double dRate = getActualKickPowerRate();
    // For example, a rate of 0.02 at power 50 gives 1.0, added along the body angle plus the kick
    // angle.
    double dAccel = dRate * iPower;
    Log.log(600, "ang: %f kick_rate %f", angDirection, dRate);
    Log.log(600, "update for kick: %f %f", dAccel, angDirection);
    velBall += VecPosition(dAccel, angDirection, POLAR);
    if (velBall.getMagnitude() > SS->getBallSpeedMax()) velBall.setMagnitude(SS->getBallSpeedMax());
  }

  posBall += velBall;
  velBall *= SS->getBallDecay();
  if (pos != nullptr) *pos = posBall;
  if (vel != nullptr) *vel = velBall;
  return true;
}

double PlayerWorldModel::getActualKickPowerRate() const {
  // Lowers the kick power rate by up to a quarter for the ball's direction (nothing straight
  // ahead, a quarter at 180°) and by up to a quarter for the gap over the kickable margin. A ball
  // straight ahead and touching the body gets the full rate; a ball behind at the edge of the
  // margin gets half.
  AngDeg angBall = std::fabs(view().getRelativeAngle(OBJECT_BALL, true));
  double dBallDist =
      view().getRelativeDistance(OBJECT_BALL) - SS->getPlayerSize() - SS->getBallSize();
  return SS->getKickPowerRate() *
         (1 - 0.25 * angBall / 180.0 - 0.25 * dBallDist / SS->getKickableMargin());
}

// ---------------------------------------------------------------------------- the agent

VecPosition PlayerWorldModel::predictAgentPos(int iCycles, int iDashPower) const {
  return motion::predictPosAfterNrCycles(view(), *SS, getAgentObjectType(), iCycles, iDashPower,
                                         nullptr, nullptr, true);
}

VecPosition PlayerWorldModel::predictFinalAgentPos(VecPosition* pos, VecPosition* vel) const {
  VecPosition posAgent = pos != nullptr ? *pos : getAgentGlobalPosition();
  VecPosition velAgent = vel != nullptr ? *vel : getAgentGlobalVelocity();
  // Where the agent stops without further dashes: the sum of the decaying speed series, laid along
  // the velocity direction.
  double dDist = Geometry::getSumInfGeomSeries(velAgent.getMagnitude(), SS->getPlayerDecay());
  return posAgent + VecPosition(dDist, velAgent.getDirection(), POLAR);
}

bool PlayerWorldModel::predictAgentStateAfterCommand(SoccerCommand com, VecPosition* pos,
                                                     VecPosition* vel, AngDeg* angBody,
                                                     AngDeg* angNeck, Stamina* sta) const {
  VecPosition posAgent = getAgentGlobalPosition();
  VecPosition velAgent = getAgentGlobalVelocity();
  AngDeg angAgentBody = getAgentGlobalBodyAngle();
  AngDeg angAgentNeck = getAgentGlobalNeckAngle();
  // All outputs are optional, and the call always returns true.
  Stamina staAgent = view().getMoving().agentObject.getStamina();

  motion::predictStateAfterCommand(view(), *SS, com, &posAgent, &velAgent, &angAgentBody,
                                   &angAgentNeck, getAgentObjectType(), &staAgent);

  if (pos != nullptr) *pos = posAgent;
  if (vel != nullptr) *vel = velAgent;
  if (angBody != nullptr) *angBody = angAgentBody;
  if (angNeck != nullptr) *angNeck = angAgentNeck;
  if (sta != nullptr) *sta = staAgent;
  return true;
}

VecPosition PlayerWorldModel::predictAgentPosAfterCommand(SoccerCommand com) const {
  VecPosition posAgent = getAgentGlobalPosition();
  VecPosition velAgent = getAgentGlobalVelocity();
  AngDeg angBody = getAgentGlobalBodyAngle();
  AngDeg angNeck = getAgentGlobalNeckAngle();
  Stamina sta = freshStamina();
  motion::predictStateAfterCommand(view(), *SS, com, &posAgent, &velAgent, &angBody, &angNeck,
                                   getAgentObjectType(), &sta);
  return posAgent;
}

// The soccer server's motion model run forward on the reader's view: where the ball or a player
// will be, what a dash, turn or kick does, and how long a ball or a player needs to cover a
// distance. Nothing here changes the stored state; results go to the caller's variables.

#include <algorithm>
#include <cmath>

#include "runtime/Logger.h"
#include "worldmodel/WorldModel.h"

namespace {

// The stamina record used when a prediction is given none.
Stamina freshStamina() {
  // predictPosAfterNrCycles starts each player other than the agent from this record, so their
  // dashes use its effort rather than a measured one.
  return Stamina(4000, 1, 1);
}

// predictNrCyclesForDistance's answer for a player that cannot move at all.
constexpr int kNeverArrives = 1000;

}  // namespace

// ---------------------------------------------------------------------------- positions ahead

VecPosition WorldModel::predictPosAfterNrCycles(ObjectT o, double dCycles, int iDashPower,
                                                VecPosition* posIn, VecPosition* velIn,
                                                bool bUpdate) const {
  // A null pointer falls back to the model's stored global position or velocity of o.
  VecPosition pos = posIn != nullptr ? *posIn : getGlobalPosition(o);
  VecPosition vel = velIn != nullptr ? *velIn : getGlobalVelocity(o);

  if (o == OBJECT_BALL) {
    double dDecay = SS->getBallDecay();
    // The ball travels in its current direction by the sum of the first dCycles terms of a
    // geometric series. Example with speed 2, decay 0.94 and two cycles: 2 + 1.88 = 3.88.
    // Fractional cycle counts are passed on as given.
    double dDist = Geometry::getSumGeomSeries(vel.getMagnitude(), dDecay, dCycles);
    pos += VecPosition(dDist, vel.getDirection(), POLAR);
    vel *= std::pow(dDecay, dCycles);
  } else if (SoccerTypes::isKnownPlayer(o)) {
    Stamina sta = freshStamina();
    AngDeg angDirection = 0.0;
    if (o == getAgentObjectType()) {
      sta = getView().getMoving().agentObject.getStamina();
      angDirection = getAgentGlobalBodyAngle();
    } else if (getTimeGlobalAngles(o) > getCurrentTime() - 2) {
      angDirection = getGlobalBodyAngle(o);
    }
    const int iCycles = getParteInteira(dCycles);
    // Each cycle is one simulated dash with the same power and direction, so velocity, speed cap,
    // decay and stamina build up cycle by cycle.
    for (int i = 0; i < iCycles; ++i)
      predictStateAfterDash(iDashPower, &pos, &vel, &sta, angDirection, o);
  }

  // Results are written back only when bUpdate is set, and only through non-null pointers. The
  // return value is always the predicted position.
  if (bUpdate) {
    if (posIn != nullptr) *posIn = pos;
    if (velIn != nullptr) *velIn = vel;
  }
  return pos;
}

double WorldModel::predizerNrCiclosDaBola(VecPosition posA, VecPosition posB, double dVel) const {
  double dDist = posA.getDistanceTo(posB);
  double dSpeed = dVel;
  double dCycles = 0.0;
  // The loop stops once the distance is covered or more than 50 cycles have been counted. A ball
  // with speed 0 therefore returns 51. Example with distance 3, speed 2 and decay 0.94: the first
  // cycle adds 1 and leaves 1 to go at speed 1.88, and the second adds 1/1.88 ≈ 0.53, giving 1.53.
  // A zero distance gives 0.
  while (dDist > 0 && dCycles <= 50) {
    if (dSpeed > dDist)
      dCycles += dDist / dSpeed;  // the last cycle, counted in part
    else
      dCycles += 1.0;
    dDist -= dSpeed;
    dSpeed *= SS->getBallDecay();
  }
  return dCycles;
}

int WorldModel::predictNrCyclesForDistance(ObjectT o, double dDist, double dSpeed) const {
  const double dKickDist = getMaximalKickDist(o);
  // A target already within kick distance needs no cycles.
  if (dDist <= dKickDist) return 0;

  const double dAccel = SS->getMaxPower() * getDashPowerRate(o);
  const double dDecay = getPlayerDecay(o);
  double dPrevSpeed = -1.0;
  int iCycles = 0;
  // The player accelerates at full power until its speed stops changing while being at least 0.3,
  // or 40 cycles pass. A steady speed below 0.3 keeps looping until the 40-cycle limit.
  while (!(std::fabs(dSpeed - dPrevSpeed) <= 0.0001 && dSpeed >= 0.3) && iCycles < 40) {
    double dTopSpeed = std::min(dSpeed + dAccel, SS->getPlayerSpeedMax());
    dDist = std::max(0.0, dDist - dTopSpeed);
    ++iCycles;
    if (dDist <= dKickDist) return iCycles;
    dPrevSpeed = dSpeed;
    dSpeed = dTopSpeed * dDecay;
  }

  // From here on the player covers its steady speed every cycle.
  double dStep = dSpeed / dDecay;
  // A zero or non-finite step (for example with a decay of 0) means the player never arrives.
  if (!(dStep > 0) || !std::isfinite(dStep)) return kNeverArrives;
  double dRest = std::ceil((dDist - dKickDist) / dStep);
  if (dRest > kNeverArrives) return kNeverArrives;
  return std::max(0, iCycles + static_cast<int>(dRest));
}

// ---------------------------------------------------------------------------- one cycle

bool WorldModel::predictStateAfterDash(double dActualPower, VecPosition* pos, VecPosition* vel,
                                       Stamina* sta, double dDirection, ObjectT o) const {
  if (pos == nullptr || vel == nullptr) return false;
  // Without a stamina record, the object's maximum effort is used.
  double dEffort = sta != nullptr ? sta->getEffort() : getEffortMax(o);
  double dAcc = getDashPowerRate(o) * dActualPower * dEffort;
  // A negative power accelerates toward the opposite of dDirection. A power of 0 adds a zero
  // vector.
  VecPosition acc =
      dAcc > 0 ? VecPosition(dAcc, dDirection, POLAR)
               : VecPosition(std::fabs(dAcc), VecPosition::normalizeAngle(dDirection + 180), POLAR);

  *vel += acc;
  // The order is accelerate, cap at the maximum speed, move, then decay. The velocity left
  // afterward is the one the next cycle starts from.
  if (vel->getMagnitude() > SS->getPlayerSpeedMax()) vel->setMagnitude(SS->getPlayerSpeedMax());
  *pos += *vel;
  *vel *= getPlayerDecay(o);

  if (sta != nullptr) predictStaminaAfterDash(dActualPower, sta);
  return true;
}

bool WorldModel::predictStaminaAfterDash(double dPower, Stamina* sta) const {
  if (sta == nullptr) return false;
  // Dashing backward costs twice its magnitude: a power of -50 costs 100.
  double dCost = dPower > 0 ? dPower : -2.0 * dPower;
  double dStamina = std::max(0.0, sta->getStamina() - dCost);
  double dEffort = sta->getEffort();
  double dRecovery = sta->getRecovery();
  const double dStaminaMax = SS->getStaminaMax();

  // All three tests use the stamina after this dash's cost, and the thresholds are fractions of
  // the maximum stamina. Recovery can only fall here. Effort falls or rises by one step per call,
  // and rising stops at 1.
  if (dStamina <= dStaminaMax * SS->getRecoverDecThr() && dRecovery > SS->getRecoverMin())
    dRecovery -= SS->getRecoverDec();
  if (dStamina <= dStaminaMax * SS->getEffortDecThr() && dEffort > SS->getEffortMin())
    dEffort -= SS->getEffortDec();
  if (dStamina >= dStaminaMax * SS->getEffortIncThr() && dEffort < 1.0)
    dEffort = std::min(1.0, dEffort + SS->getEffortInc());

  sta->setRecovery(dRecovery);
  sta->setEffort(dEffort);
  // Regeneration is scaled by the possibly lowered recovery and capped at the maximum stamina.
  sta->setStamina(std::min(dStaminaMax, dStamina + SS->getStaminaIncMax() * dRecovery));
  return true;
}

bool WorldModel::predictStateAfterTurn(AngDeg dSendAngle, VecPosition* pos, VecPosition* vel,
                                       AngDeg* angBody, AngDeg* angNeck, ObjectT o,
                                       Stamina* sta) const {
  if (pos == nullptr || vel == nullptr || angBody == nullptr || angNeck == nullptr) return false;
  // The turn shrinks with the current speed. Example: sending 90 with an inertia of 5 at speed 0.2
  // gives 90/(1+1) = 45. The neck turns by the same amount, so the neck's offset from the body is
  // kept.
  AngDeg angActual = getActualTurnAngle(dSendAngle, vel->getMagnitude(), o);
  *angBody = VecPosition::normalizeAngle(*angBody + angActual);
  *angNeck = VecPosition::normalizeAngle(*angNeck + angActual);
  // The player drifts on while turning.
  return predictStateAfterDash(0.0, pos, vel, sta, *angBody, o);
}

bool WorldModel::predictStateAfterCommand(SoccerCommand com, VecPosition* pos, VecPosition* vel,
                                          AngDeg* angGlobalBody, AngDeg* angGlobalNeck, ObjectT o,
                                          Stamina* sta) const {
  if (pos == nullptr || vel == nullptr || angGlobalBody == nullptr || angGlobalNeck == nullptr)
    return false;

  switch (com.commandType) {
    case CMD_ILLEGAL:
      // An illegal command is simulated as a dash of power 0.01.
      return predictStateAfterDash(0.01, pos, vel, sta, *angGlobalBody, o);
    case CMD_DASH:
      return predictStateAfterDash(com.dPower, pos, vel, sta, *angGlobalBody, o);
    case CMD_TURN:
      return predictStateAfterTurn(com.dAngle, pos, vel, angGlobalBody, angGlobalNeck, o, sta);
    case CMD_TURNNECK:
      *angGlobalNeck = VecPosition::normalizeAngle(*angGlobalNeck + com.dAngle);
      return true;
    case CMD_CATCH:
    case CMD_KICK:
    case CMD_TACKLE:
      // These commands do not move the body, so the player only drifts with power 0.
      return predictStateAfterDash(0.0, pos, vel, sta, *angGlobalBody, o);
    case CMD_MOVE:
      // A move places the player directly and stops it. Stamina is left unchanged.
      pos->setVecPosition(com.dX, com.dY);
      vel->setVecPosition(0, 0);
      return true;
    default:
      // Any other command type leaves all outputs untouched and reports false.
      return false;
  }
}

AngDeg WorldModel::getActualTurnAngle(AngDeg angTurn, double dSpeed, ObjectT o) const {
  return angTurn / (1.0 + getInertiaMoment(o) * dSpeed);
}

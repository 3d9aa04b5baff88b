/*
 * Runs the server's motion model forward on caller-owned copies and never writes the world state.
 * predictPosAfterNrCycles rolls the ball in closed form, or repeats predictStateAfterDash for a
 * player, which updates the stamina record through predictStaminaAfterDash when one is given.
 * predictStateAfterCommand picks the one-cycle step for a command; for a turn it goes through
 * predictStateAfterTurn and getActualTurnAngle. Two counters estimate the cycles a ball or a
 * running player needs to cover a distance.
 */
#include "worldmodel/MotionPrediction.h"

#include <algorithm>
#include <cmath>

namespace {

// The stamina record used when a prediction is given none.
Stamina freshStamina() {
  // Stamina 4000 with effort and recovery 1, so a player without its own record is predicted at
  // full effort.
  return Stamina(4000, 1, 1);
}

// predictNrCyclesForDistance's answer for a player that cannot move at all.
constexpr int kNeverArrives = 1000;

}  // namespace

namespace motion {

// ---------------------------------------------------------------------------- positions ahead

VecPosition predictPosAfterNrCycles(const WorldState& w, const ServerSettings& ss, ObjectT o,
                                    double dCycles, int iDashPower, VecPosition* posIn,
                                    VecPosition* velIn, bool bUpdate) {
  // A position or velocity passed by the caller wins over the stored one, so a chain of
  // predictions can start from an already predicted state.
  VecPosition pos = posIn != nullptr ? *posIn : w.getGlobalPosition(o);
  VecPosition vel = velIn != nullptr ? *velIn : w.getGlobalVelocity(o);

  if (o == OBJECT_BALL) {
    double dDecay = ss.getBallDecay();
    // The rolled distance is speed times (1 + decay + decay^2 + ...) over dCycles terms; for
    // example, speed 2, decay 0.5 and 2 cycles give 2 + 1 = 3.
    double dDist = Geometry::getSumGeomSeries(vel.getMagnitude(), dDecay, dCycles);
    pos += VecPosition(dDist, vel.getDirection(), POLAR);
    vel *= std::pow(dDecay, dCycles);
  } else if (SoccerTypes::isKnownPlayer(o)) {
    // Only the agent's own stamina and body angle are read. Other players dash with a fresh
    // record, along angle 0 unless their global angles are newer than two cycles before the
    // current time.
    Stamina sta = freshStamina();
    AngDeg angDirection = 0.0;
    if (o == w.getAgentObjectType()) {
      sta = w.getMoving().agentObject.getStamina();
      angDirection = w.getMoving().agentObject.getGlobalBodyAngle();
    } else if (w.getTimeGlobalAngles(o) > w.getCurrentTime() - 2) {
      angDirection = w.getGlobalBodyAngle(o);
    }
    const int iCycles = getParteInteira(dCycles);
    // sta carries over from dash to dash, so effort lost as stamina drains slows the later cycles.
    for (int i = 0; i < iCycles; ++i)
      predictStateAfterDash(w, ss, iDashPower, &pos, &vel, &sta, angDirection, o);
  }

  // Writes back only through the pointers the caller passed; with neither passed, bUpdate has no
  // effect.
  if (bUpdate) {
    if (posIn != nullptr) *posIn = pos;
    if (velIn != nullptr) *velIn = vel;
  }
  return pos;
}

double predizerNrCiclosDaBola(const ServerSettings& ss, VecPosition posA, VecPosition posB,
                              double dVel) {
  double dDist = posA.getDistanceTo(posB);
  double dSpeed = dVel;
  double dCycles = 0.0;
  // Distance 3, speed 2, decay 0.94: one full cycle leaves 1 at speed 1.88, then 1 / 1.88 ≈ 0.53
  // more gives about 1.53. A zero distance returns 0.
  while (dDist > 0 && dCycles <= 50) {
    if (dSpeed > dDist)
      dCycles += dDist / dSpeed;  // the last cycle, counted in part
    else
      dCycles += 1.0;
    dDist -= dSpeed;
    dSpeed *= ss.getBallDecay();
  }
  return dCycles;
}

int predictNrCyclesForDistance(const WorldState& w, const ServerSettings& ss, ObjectT o,
                               double dDist, double dSpeed) {
  const HeteroPlayerSettings type = w.getHeteroInfoPlayer(o);
  const double dKickDist = type.dMaximalKickDist;
  if (dDist <= dKickDist) return 0;

  const double dAccel = ss.getMaxPower() * type.dDashPowerRate;
  const double dDecay = type.dPlayerDecay;
  double dPrevSpeed = -1.0;
  int iCycles = 0;
  // Runs full-power cycles until the speed settles (a change of at most 0.0001 while at least 0.3)
  // or 40 cycles pass. A player that cannot accelerate stays below 0.3 and runs all 40.
  while (!(std::fabs(dSpeed - dPrevSpeed) <= 0.0001 && dSpeed >= 0.3) && iCycles < 40) {
    double dTopSpeed = std::min(dSpeed + dAccel, ss.getPlayerSpeedMax());
    dDist = std::max(0.0, dDist - dTopSpeed);
    ++iCycles;
    if (dDist <= dKickDist) return iCycles;
    dPrevSpeed = dSpeed;
    dSpeed = dTopSpeed * dDecay;
  }

  // From here on the player covers its steady speed every cycle.
  double dStep = dSpeed / dDecay;
  // dSpeed is already decayed, so dividing by dDecay recovers the top speed covered each cycle. A
  // zero, negative or non-finite step means the gap never closes.
  if (!(dStep > 0) || !std::isfinite(dStep)) return kNeverArrives;
  // For example, 5 left with kick distance 1 and step 1 adds ceil(4) = 4 cycles.
  double dRest = std::ceil((dDist - dKickDist) / dStep);
  if (dRest > kNeverArrives) return kNeverArrives;
  return std::max(0, iCycles + static_cast<int>(dRest));
}

// ---------------------------------------------------------------------------- one cycle

bool predictStateAfterDash(const WorldState& w, const ServerSettings& ss, double dActualPower,
                           VecPosition* pos, VecPosition* vel, Stamina* sta, double dDirection,
                           ObjectT o) {
  if (pos == nullptr || vel == nullptr) return false;
  const HeteroPlayerSettings type = w.getHeteroInfoPlayer(o);
  double dEffort = sta != nullptr ? sta->getEffort() : type.dEffortMax;
  double dAcc = type.dDashPowerRate * dActualPower * dEffort;
  // A negative power accelerates backwards: its magnitude is applied along the body direction
  // turned by 180 degrees.
  VecPosition acc =
      dAcc > 0 ? VecPosition(dAcc, dDirection, POLAR)
               : VecPosition(std::fabs(dAcc), VecPosition::normalizeAngle(dDirection + 180), POLAR);

  *vel += acc;
  // The speed is capped before the move, so a cycle never advances the position by more than the
  // maximal speed. Decay follows the move.
  if (vel->getMagnitude() > ss.getPlayerSpeedMax()) vel->setMagnitude(ss.getPlayerSpeedMax());
  *pos += *vel;
  *vel *= type.dPlayerDecay;

  // Stamina changes after the move, so this cycle's acceleration used the effort from before it.
  if (sta != nullptr) predictStaminaAfterDash(ss, dActualPower, sta);
  return true;
}

bool predictStaminaAfterDash(const ServerSettings& ss, double dPower, Stamina* sta) {
  if (sta == nullptr) return false;
  // A backward dash costs twice its power: power -50 costs 100.
  double dCost = dPower > 0 ? dPower : -2.0 * dPower;
  double dStamina = std::max(0.0, sta->getStamina() - dCost);
  double dEffort = sta->getEffort();
  double dRecovery = sta->getRecovery();
  const double dStaminaMax = ss.getStaminaMax();

  if (dStamina <= dStaminaMax * ss.getRecoverDecThr() && dRecovery > ss.getRecoverMin())
    dRecovery -= ss.getRecoverDec();
  if (dStamina <= dStaminaMax * ss.getEffortDecThr() && dEffort > ss.getEffortMin())
    dEffort -= ss.getEffortDec();
  if (dStamina >= dStaminaMax * ss.getEffortIncThr() && dEffort < 1.0)
    dEffort = std::min(1.0, dEffort + ss.getEffortInc());

  sta->setRecovery(dRecovery);
  sta->setEffort(dEffort);
  // Regeneration uses the recovery just updated, and the result is capped at the maximum.
  sta->setStamina(std::min(dStaminaMax, dStamina + ss.getStaminaIncMax() * dRecovery));
  return true;
}

bool predictStateAfterTurn(const WorldState& w, const ServerSettings& ss, AngDeg dSendAngle,
                           VecPosition* pos, VecPosition* vel, AngDeg* angBody, AngDeg* angNeck,
                           ObjectT o, Stamina* sta) {
  if (pos == nullptr || vel == nullptr || angBody == nullptr || angNeck == nullptr) return false;
  // The turn actually applied shrinks with speed. The neck turns by the same amount, so the angle
  // between neck and body is kept.
  AngDeg angActual = getActualTurnAngle(w, dSendAngle, vel->getMagnitude(), o);
  *angBody = VecPosition::normalizeAngle(*angBody + angActual);
  *angNeck = VecPosition::normalizeAngle(*angNeck + angActual);
  // The player drifts on while turning.
  return predictStateAfterDash(w, ss, 0.0, pos, vel, sta, *angBody, o);
}

bool predictStateAfterCommand(const WorldState& w, const ServerSettings& ss, SoccerCommand com,
                              VecPosition* pos, VecPosition* vel, AngDeg* angGlobalBody,
                              AngDeg* angGlobalNeck, ObjectT o, Stamina* sta) {
  if (pos == nullptr || vel == nullptr || angGlobalBody == nullptr || angGlobalNeck == nullptr)
    return false;

  // CMD_ILLEGAL is predicted as a dash of power 0.01. Catch, kick and tackle become a dash of 0,
  // which leaves only drift and decay. A neck turn takes no motion step at all.
  switch (com.commandType) {
    case CMD_ILLEGAL:
      return predictStateAfterDash(w, ss, 0.01, pos, vel, sta, *angGlobalBody, o);
    case CMD_DASH:
      return predictStateAfterDash(w, ss, com.dPower, pos, vel, sta, *angGlobalBody, o);
    case CMD_TURN:
      return predictStateAfterTurn(w, ss, com.dAngle, pos, vel, angGlobalBody, angGlobalNeck, o,
                                   sta);
    case CMD_TURNNECK:
      *angGlobalNeck = VecPosition::normalizeAngle(*angGlobalNeck + com.dAngle);
      return true;
    case CMD_CATCH:
    case CMD_KICK:
    case CMD_TACKLE:
      return predictStateAfterDash(w, ss, 0.0, pos, vel, sta, *angGlobalBody, o);
    case CMD_MOVE:
      pos->setVecPosition(com.dX, com.dY);
      vel->setVecPosition(0, 0);
      return true;
    default:
      return false;
  }
}

AngDeg getActualTurnAngle(const WorldState& w, AngDeg angTurn, double dSpeed, ObjectT o) {
  // For example, 60 degrees sent with inertia moment 5 at speed 0.2 turns 60 / 2 = 30 degrees.
  return angTurn / (1.0 + w.getHeteroInfoPlayer(o).dInertiaMoment * dSpeed);
}

}  // namespace motion

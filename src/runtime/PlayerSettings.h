/*
 * Holds the client's tuning values as members with in-class defaults. Code reaches each one
 * through an inline getter and setter. The constructor also hands each member's address and key to
 * the GenericValues base, which is how a parameter file reaches it by name. Changing a value's
 * type means changing its member, getter, setter and registration tag together.
 */
#pragma once

#include "runtime/GenericValues.h"

// The client's own tuning values: confidence thresholds, thresholds of the inherited player
// logic, the initial formation and the values of the test mode. Each member is bound to its
// key, so that a client parameter file can set it.
class PlayerSettings : public GenericValues {
 public:
  // Registers every member below under its key. The in-class defaults are already in place before
  // the constructor body runs.
  PlayerSettings();

  // One getter and one setter per value, in registration order. Setters return true; the
  // two test coordinates are set from whole numbers.
  // clang-format off
  double getPlayerConfThr() const { return dPlayerConfThr; }
  // Setters store the value without any check and return true whatever it is, so a negative
  // threshold or a fraction above 1 is kept as given.
  bool setPlayerConfThr(double dValue) { dPlayerConfThr = dValue; return true; }
  double getPlayerHighConfThr() const { return dPlayerHighConfThr; }
  bool setPlayerHighConfThr(double dValue) { dPlayerHighConfThr = dValue; return true; }
  double getBallConfThr() const { return dBallConfThr; }
  bool setBallConfThr(double dValue) { dBallConfThr = dValue; return true; }
  double getPlayerDistTolerance() const { return dPlayerDistTolerance; }
  bool setPlayerDistTolerance(double dValue) { dPlayerDistTolerance = dValue; return true; }
  double getPlayerWhenToTurnAngle() const { return dPlayerWhenToTurnAngle; }
  bool setPlayerWhenToTurnAngle(double dValue) { dPlayerWhenToTurnAngle = dValue; return true; }
  double getPlayerWhenToKick() const { return dPlayerWhenToKick; }
  bool setPlayerWhenToKick(double dValue) { dPlayerWhenToKick = dValue; return true; }
  // Five values are int: this one, cycles_catch_wait, server_time_out, initial_formation and
  // modo_teste. Their getters and setters use int throughout.
  int getPlayerWhenToIntercept() const { return iPlayerWhenToIntercept; }
  bool setPlayerWhenToIntercept(int iValue) { iPlayerWhenToIntercept = iValue; return true; }
  double getClearBallDist() const { return dClearBallDist; }
  bool setClearBallDist(double dValue) { dClearBallDist = dValue; return true; }
  double getClearBallOppMaxDist() const { return dClearBallOppMaxDist; }
  bool setClearBallOppMaxDist(double dValue) { dClearBallOppMaxDist = dValue; return true; }
  double getClearBallToSideAngle() const { return dClearBallToSideAngle; }
  bool setClearBallToSideAngle(double dValue) { dClearBallToSideAngle = dValue; return true; }
  double getConeWidth() const { return dConeWidth; }
  bool setConeWidth(double dValue) { dConeWidth = dValue; return true; }
  double getPassEndSpeed() const { return dPassEndSpeed; }
  bool setPassEndSpeed(double dValue) { dPassEndSpeed = dValue; return true; }
  double getFastPassEndSpeed() const { return dFastPassEndSpeed; }
  bool setFastPassEndSpeed(double dValue) { dFastPassEndSpeed = dValue; return true; }
  double getPassExtraX() const { return dPassExtraX; }
  bool setPassExtraX(double dValue) { dPassExtraX = dValue; return true; }
  // The three fraction values have no range set here; a caller that needs them within [0, 1] has
  // to hold that itself.
  double getFractionWaitNoSee() const { return dFractionWaitNoSee; }
  bool setFractionWaitNoSee(double dValue) { dFractionWaitNoSee = dValue; return true; }
  double getFractionWaitSeeBegin() const { return dFractionWaitSeeBegin; }
  bool setFractionWaitSeeBegin(double dValue) { dFractionWaitSeeBegin = dValue; return true; }
  double getFractionWaitSeeEnd() const { return dFractionWaitSeeEnd; }
  bool setFractionWaitSeeEnd(double dValue) { dFractionWaitSeeEnd = dValue; return true; }
  double getMarkDistance() const { return dMarkDistance; }
  bool setMarkDistance(double dValue) { dMarkDistance = dValue; return true; }
  double getStratAreaRadius() const { return dStratAreaRadius; }
  bool setStratAreaRadius(double dValue) { dStratAreaRadius = dValue; return true; }
  double getShootRiskProbability() const { return dShootRiskProbability; }
  bool setShootRiskProbability(double dValue) { dShootRiskProbability = dValue; return true; }
  int getCyclesCatchWait() const { return iCyclesCatchWait; }
  bool setCyclesCatchWait(int iValue) { iCyclesCatchWait = iValue; return true; }
  int getServerTimeOut() const { return iServerTimeOut; }
  bool setServerTimeOut(int iValue) { iServerTimeOut = iValue; return true; }
  double getDribbleAngThr() const { return dDribbleAngThr; }
  bool setDribbleAngThr(double dValue) { dDribbleAngThr = dValue; return true; }
  double getTurnWithBallAngThr() const { return dTurnWithBallAngThr; }
  bool setTurnWithBallAngThr(double dValue) { dTurnWithBallAngThr = dValue; return true; }
  double getTurnWithBallFreezeThr() const { return dTurnWithBallFreezeThr; }
  bool setTurnWithBallFreezeThr(double dValue) { dTurnWithBallFreezeThr = dValue; return true; }
  int getInitialFormation() const { return iInitialFormation; }
  bool setInitialFormation(int iValue) { iInitialFormation = iValue; return true; }
  double getMaxYPercentage() const { return dMaxYPercentage; }
  bool setMaxYPercentage(double dValue) { dMaxYPercentage = dValue; return true; }
  int getModoTeste() const { return iModoTeste; }
  bool setModoTeste(int iValue) { iModoTeste = iValue; return true; }
  double getCompanheiroPassTestX() const { return dCompanheiroPassTestX; }
  // The int argument is converted to double when stored. A caller passing 12.7 has it converted to
  // 12 at the call, so the member holds 12.0.
  bool setCompanheiroPassTestX(int iValue) { dCompanheiroPassTestX = iValue; return true; }
  double getCompanheiroPassTestY() const { return dCompanheiroPassTestY; }
  bool setCompanheiroPassTestY(int iValue) { dCompanheiroPassTestY = iValue; return true; }
  // clang-format on

 private:
  // The high player threshold 0.92 lies above the ordinary 0.88 by default, but the setters keep
  // no such order when either is changed.
  double dPlayerConfThr = 0.88;
  double dPlayerHighConfThr = 0.92;
  double dBallConfThr = 0.9;
  double dPlayerDistTolerance = 7.5;
  double dPlayerWhenToTurnAngle = 7.0;
  double dPlayerWhenToKick = 0.85;
  int iPlayerWhenToIntercept = 30;
  double dClearBallDist = 5.0;
  double dClearBallOppMaxDist = 30.0;
  double dClearBallToSideAngle = 17.0;
  double dConeWidth = 0.5;
  double dPassEndSpeed = 1.2;
  double dFastPassEndSpeed = 1.8;
  double dPassExtraX = 0.0;
  // By default the see-begin fraction (0.7) is below the see-end fraction (0.85), and the no-see
  // fraction (0.61) is below both.
  double dFractionWaitNoSee = 0.61;
  double dFractionWaitSeeBegin = 0.7;
  double dFractionWaitSeeEnd = 0.85;
  double dMarkDistance = 5.0;
  double dStratAreaRadius = 5.0;
  double dShootRiskProbability = 0.88;
  int iCyclesCatchWait = 20;
  int iServerTimeOut = 9;
  double dDribbleAngThr = 20.0;
  double dTurnWithBallAngThr = 45.0;
  double dTurnWithBallFreezeThr = 0.2;
  int iInitialFormation = 2;
  double dMaxYPercentage = 0.8;
  int iModoTeste = 0;
  double dCompanheiroPassTestX = 0.0;
  double dCompanheiroPassTestY = 0.0;
};

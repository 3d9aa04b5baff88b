/*
 * Declares the client's copy of the soccer server's parameters: one typed member per parameter
 * with an in-class default, an inline getter and setter for each, and overrides of the two
 * key-based entry points of GenericValues. The constructor binds every member's address to its
 * key, so a parameter file or a message written by key lands in the same member the typed getters
 * read. The only rule across members is dMaximalKickDist, which the private recompute sets to the
 * sum of three other members after every path that changes them by key or through their own
 * setters. A direct setMaximalKickDist is the one write that skips the recompute, and its value
 * lasts only until the next one.
 */
#pragma once

#include "runtime/GenericValues.h"

// The soccer server's parameters as the client knows them. Every member is bound to the
// server's own parameter name, so that a server parameter file and the server_param and
// player_param messages can set it by key. The defaults are what every computation uses
// until the server has sent its parameters.
//
// dMaximalKickDist is derived (kickable_margin + player_size + ball_size): whatever sets
// one of those three recomputes it.
class ServerSettings : public GenericValues {
 public:
  // Registers every parameter in the base under the name "ServerSettings" and recomputes the
  // derived kick distance, so all getters return the defaults straight after construction.
  ServerSettings();

  // Sets a value by key, then recomputes the maximal kick distance.
  bool setValue(const char* strName, const char* strValue) override;
  // Reads a parameter file, then recomputes the maximal kick distance.
  bool readValues(const char* strFile, const char* strSeparator) override;

  // One getter and one setter per parameter, in registration order. Setters return true;
  // setPlayerSize, setBallSize and setKickableMargin also recompute the maximal kick
  // distance.
  // clang-format off
  bool getBackPasses() const { return bBackPasses; }
  // Like every inline setter below, this one only assigns: no range or consistency check is made,
  // so a negative wait or a minimum above its maximum is stored as given.
  bool setBackPasses(bool bValue) { bBackPasses = bValue; return true; }
  // Getters are const and return the value, not a reference, so a result already read does not
  // follow a later set.
  bool getFreeKickFaults() const { return bFreeKickFaults; }
  bool setFreeKickFaults(bool bValue) { bFreeKickFaults = bValue; return true; }
  int getMaxGoalKicks() const { return iMaxGoalKicks; }
  bool setMaxGoalKicks(int iValue) { iMaxGoalKicks = iValue; return true; }
  // The getter and member end in Player, while the registered key pen_coach_moves_players ends in
  // players; code going by key must use the key's spelling.
  bool getPenCoachMovesPlayer() const { return bPenCoachMovesPlayer; }
  bool setPenCoachMovesPlayer(bool bValue) { bPenCoachMovesPlayer = bValue; return true; }
  bool getPenRandomWinner() const { return bPenRandomWinner; }
  bool setPenRandomWinner(bool bValue) { bPenRandomWinner = bValue; return true; }
  double getBallStuckArea() const { return dBallStuckArea; }
  bool setBallStuckArea(double dValue) { dBallStuckArea = dValue; return true; }
  double getRecoverInit() const { return dRecoverInit; }
  bool setRecoverInit(double dValue) { dRecoverInit = dValue; return true; }
  double getEffortInit() const { return dEffortInit; }
  bool setEffortInit(double dValue) { dEffortInit = dValue; return true; }
  int getPenBeforeSetupWait() const { return iPenBeforeSetupWait; }
  bool setPenBeforeSetupWait(int iValue) { iPenBeforeSetupWait = iValue; return true; }
  int getPenMaxExtraKicks() const { return iPenMaxExtraKicks; }
  bool setPenMaxExtraKicks(int iValue) { iPenMaxExtraKicks = iValue; return true; }
  int getPenNrKicks() const { return iPenNrKicks; }
  bool setPenNrKicks(int iValue) { iPenNrKicks = iValue; return true; }
  int getPenReadyWait() const { return iPenReadyWait; }
  bool setPenReadyWait(int iValue) { iPenReadyWait = iValue; return true; }
  int getPenSetupWait() const { return iPenSetupWait; }
  bool setPenSetupWait(int iValue) { iPenSetupWait = iValue; return true; }
  int getPenTakenWait() const { return iPenTakenWait; }
  bool setPenTakenWait(int iValue) { iPenTakenWait = iValue; return true; }
  bool getPenaltyShootOuts() const { return bPenaltyShootOuts; }
  bool setPenaltyShootOuts(bool bValue) { bPenaltyShootOuts = bValue; return true; }
  double getGoalWidth() const { return dGoalWidth; }
  bool setGoalWidth(double dValue) { dGoalWidth = dValue; return true; }
  double getPlayerSize() const { return dPlayerSize; }
  // Defined out of line because it recomputes dMaximalKickDist after storing: 0.5 gives 0.7 + 0.5
  // + 0.085 = 1.285 with the other defaults.
  bool setPlayerSize(double dValue);
  double getPlayerDecay() const { return dPlayerDecay; }
  bool setPlayerDecay(double dValue) { dPlayerDecay = dValue; return true; }
  double getPlayerRand() const { return dPlayerRand; }
  bool setPlayerRand(double dValue) { dPlayerRand = dValue; return true; }
  double getPlayerWeight() const { return dPlayerWeight; }
  bool setPlayerWeight(double dValue) { dPlayerWeight = dValue; return true; }
  double getPlayerSpeedMax() const { return dPlayerSpeedMax; }
  bool setPlayerSpeedMax(double dValue) { dPlayerSpeedMax = dValue; return true; }
  double getPlayerAccelMax() const { return dPlayerAccelMax; }
  bool setPlayerAccelMax(double dValue) { dPlayerAccelMax = dValue; return true; }
  double getStaminaMax() const { return dStaminaMax; }
  bool setStaminaMax(double dValue) { dStaminaMax = dValue; return true; }
  double getStaminaIncMax() const { return dStaminaIncMax; }
  bool setStaminaIncMax(double dValue) { dStaminaIncMax = dValue; return true; }
  double getRecoverDecThr() const { return dRecoverDecThr; }
  bool setRecoverDecThr(double dValue) { dRecoverDecThr = dValue; return true; }
  double getRecoverDec() const { return dRecoverDec; }
  bool setRecoverDec(double dValue) { dRecoverDec = dValue; return true; }
  double getRecoverMin() const { return dRecoverMin; }
  bool setRecoverMin(double dValue) { dRecoverMin = dValue; return true; }
  double getEffortDecThr() const { return dEffortDecThr; }
  bool setEffortDecThr(double dValue) { dEffortDecThr = dValue; return true; }
  double getEffortDec() const { return dEffortDec; }
  bool setEffortDec(double dValue) { dEffortDec = dValue; return true; }
  double getEffortIncThr() const { return dEffortIncThr; }
  bool setEffortIncThr(double dValue) { dEffortIncThr = dValue; return true; }
  double getEffortInc() const { return dEffortInc; }
  bool setEffortInc(double dValue) { dEffortInc = dValue; return true; }
  double getEffortMin() const { return dEffortMin; }
  bool setEffortMin(double dValue) { dEffortMin = dValue; return true; }
  int getHearMax() const { return iHearMax; }
  bool setHearMax(int iValue) { iHearMax = iValue; return true; }
  int getHearInc() const { return iHearInc; }
  bool setHearInc(int iValue) { iHearInc = iValue; return true; }
  int getHearDecay() const { return iHearDecay; }
  bool setHearDecay(int iValue) { iHearDecay = iValue; return true; }
  double getInertiaMoment() const { return dInertiaMoment; }
  bool setInertiaMoment(double dValue) { dInertiaMoment = dValue; return true; }
  int getSenseBodyStep() const { return iSenseBodyStep; }
  bool setSenseBodyStep(int iValue) { iSenseBodyStep = iValue; return true; }
  double getCatchableAreaL() const { return dCatchableAreaL; }
  bool setCatchableAreaL(double dValue) { dCatchableAreaL = dValue; return true; }
  double getCatchableAreaW() const { return dCatchableAreaW; }
  bool setCatchableAreaW(double dValue) { dCatchableAreaW = dValue; return true; }
  double getCatchProbability() const { return dCatchProbability; }
  bool setCatchProbability(double dValue) { dCatchProbability = dValue; return true; }
  int getCatchBanCycle() const { return iCatchBanCycle; }
  bool setCatchBanCycle(int iValue) { iCatchBanCycle = iValue; return true; }
  int getGoalieMaxMoves() const { return iGoalieMaxMoves; }
  bool setGoalieMaxMoves(int iValue) { iGoalieMaxMoves = iValue; return true; }
  double getBallSize() const { return dBallSize; }
  // Also recomputes: 0.1 gives 0.7 + 0.3 + 0.1 = 1.1 with the default player size and margin.
  bool setBallSize(double dValue);
  double getBallDecay() const { return dBallDecay; }
  bool setBallDecay(double dValue) { dBallDecay = dValue; return true; }
  double getBallRand() const { return dBallRand; }
  bool setBallRand(double dValue) { dBallRand = dValue; return true; }
  double getBallWeight() const { return dBallWeight; }
  bool setBallWeight(double dValue) { dBallWeight = dValue; return true; }
  double getBallSpeedMax() const { return dBallSpeedMax; }
  bool setBallSpeedMax(double dValue) { dBallSpeedMax = dValue; return true; }
  double getBallAccelMax() const { return dBallAccelMax; }
  bool setBallAccelMax(double dValue) { dBallAccelMax = dValue; return true; }
  double getWindForce() const { return dWindForce; }
  bool setWindForce(double dValue) { dWindForce = dValue; return true; }
  double getWindDir() const { return dWindDir; }
  bool setWindDir(double dValue) { dWindDir = dValue; return true; }
  double getWindRand() const { return dWindRand; }
  bool setWindRand(double dValue) { dWindRand = dValue; return true; }
  bool getWindRandom() const { return bWindRandom; }
  bool setWindRandom(bool bValue) { bWindRandom = bValue; return true; }
  double getKickableMargin() const { return dKickableMargin; }
  // Also recomputes: 0.8 gives 0.8 + 0.3 + 0.085 = 1.185 with the default sizes.
  bool setKickableMargin(double dValue);
  double getCkickMargin() const { return dCkickMargin; }
  bool setCkickMargin(double dValue) { dCkickMargin = dValue; return true; }
  double getDashPowerRate() const { return dDashPowerRate; }
  bool setDashPowerRate(double dValue) { dDashPowerRate = dValue; return true; }
  double getKickPowerRate() const { return dKickPowerRate; }
  bool setKickPowerRate(double dValue) { dKickPowerRate = dValue; return true; }
  double getKickRand() const { return dKickRand; }
  bool setKickRand(double dValue) { dKickRand = dValue; return true; }
  double getVisibleAngle() const { return dVisibleAngle; }
  bool setVisibleAngle(double dValue) { dVisibleAngle = dValue; return true; }
  double getAudioCutDist() const { return dAudioCutDist; }
  bool setAudioCutDist(double dValue) { dAudioCutDist = dValue; return true; }
  double getQuantizeStep() const { return dQuantizeStep; }
  bool setQuantizeStep(double dValue) { dQuantizeStep = dValue; return true; }
  double getQuantizeStepL() const { return dQuantizeStepL; }
  bool setQuantizeStepL(double dValue) { dQuantizeStepL = dValue; return true; }
  // The power, moment and neck limits come as min/max pairs whose setters store each side on its
  // own, so after setMaxPower(-200) the pair reads max -200 and min -100; nothing here keeps min
  // at or below max.
  int getMaxPower() const { return iMaxPower; }
  bool setMaxPower(int iValue) { iMaxPower = iValue; return true; }
  int getMinPower() const { return iMinPower; }
  bool setMinPower(int iValue) { iMinPower = iValue; return true; }
  int getMaxMoment() const { return iMaxMoment; }
  bool setMaxMoment(int iValue) { iMaxMoment = iValue; return true; }
  int getMinMoment() const { return iMinMoment; }
  bool setMinMoment(int iValue) { iMinMoment = iValue; return true; }
  int getMaxNeckMoment() const { return iMaxNeckMoment; }
  bool setMaxNeckMoment(int iValue) { iMaxNeckMoment = iValue; return true; }
  int getMinNeckMoment() const { return iMinNeckMoment; }
  bool setMinNeckMoment(int iValue) { iMinNeckMoment = iValue; return true; }
  int getMaxNeckAng() const { return iMaxNeckAng; }
  bool setMaxNeckAng(int iValue) { iMaxNeckAng = iValue; return true; }
  int getMinNeckAng() const { return iMinNeckAng; }
  bool setMinNeckAng(int iValue) { iMinNeckAng = iValue; return true; }
  // The ports are stored like any other parameter here; ReceivedParameters leaves the same three
  // names out of its digest, so they vary between runs without changing serverParamsHash.
  int getPort() const { return iPort; }
  bool setPort(int iValue) { iPort = iValue; return true; }
  int getCoachPort() const { return iCoachPort; }
  bool setCoachPort(int iValue) { iCoachPort = iValue; return true; }
  int getOlCoachPort() const { return iOlCoachPort; }
  bool setOlCoachPort(int iValue) { iOlCoachPort = iValue; return true; }
  int getSayCoachCntMax() const { return iSayCoachCntMax; }
  bool setSayCoachCntMax(int iValue) { iSayCoachCntMax = iValue; return true; }
  int getSayCoachMsgSize() const { return iSayCoachMsgSize; }
  bool setSayCoachMsgSize(int iValue) { iSayCoachMsgSize = iValue; return true; }
  int getClangWinSize() const { return iClangWinSize; }
  bool setClangWinSize(int iValue) { iClangWinSize = iValue; return true; }
  int getClangDefineWin() const { return iClangDefineWin; }
  bool setClangDefineWin(int iValue) { iClangDefineWin = iValue; return true; }
  int getClangMetaWin() const { return iClangMetaWin; }
  bool setClangMetaWin(int iValue) { iClangMetaWin = iValue; return true; }
  int getClangAdviceWin() const { return iClangAdviceWin; }
  bool setClangAdviceWin(int iValue) { iClangAdviceWin = iValue; return true; }
  int getClangInfoWin() const { return iClangInfoWin; }
  bool setClangInfoWin(int iValue) { iClangInfoWin = iValue; return true; }
  int getClangMessDelay() const { return iClangMessDelay; }
  bool setClangMessDelay(int iValue) { iClangMessDelay = iValue; return true; }
  int getClangMessPerCycle() const { return iClangMessPerCycle; }
  bool setClangMessPerCycle(int iValue) { iClangMessPerCycle = iValue; return true; }
  int getSendViStep() const { return iSendViStep; }
  bool setSendViStep(int iValue) { iSendViStep = iValue; return true; }
  int getSimulatorStep() const { return iSimulatorStep; }
  bool setSimulatorStep(int iValue) { iSimulatorStep = iValue; return true; }
  int getSendStep() const { return iSendStep; }
  bool setSendStep(int iValue) { iSendStep = iValue; return true; }
  int getRecvStep() const { return iRecvStep; }
  bool setRecvStep(int iValue) { iRecvStep = iValue; return true; }
  int getHalfTime() const { return iHalfTime; }
  bool setHalfTime(int iValue) { iHalfTime = iValue; return true; }
  int getDropBallTime() const { return iDropBallTime; }
  bool setDropBallTime(int iValue) { iDropBallTime = iValue; return true; }
  int getSayMsgSize() const { return iSayMsgSize; }
  bool setSayMsgSize(int iValue) { iSayMsgSize = iValue; return true; }
  bool getUseOffside() const { return bUseOffside; }
  bool setUseOffside(bool bValue) { bUseOffside = bValue; return true; }
  double getOffsideActiveAreaSize() const { return dOffsideActiveAreaSize; }
  bool setOffsideActiveAreaSize(double dValue) { dOffsideActiveAreaSize = dValue; return true; }
  bool getForbidKickOffOffside() const { return bForbidKickOffOffside; }
  bool setForbidKickOffOffside(bool bValue) { bForbidKickOffOffside = bValue; return true; }
  double getOffsideKickMargin() const { return dOffsideKickMargin; }
  bool setOffsideKickMargin(double dValue) { dOffsideKickMargin = dValue; return true; }
  bool getVerbose() const { return bVerbose; }
  bool setVerbose(bool bValue) { bVerbose = bValue; return true; }
  bool getLogTimes() const { return bLogTimes; }
  bool setLogTimes(bool bValue) { bLogTimes = bValue; return true; }
  bool getSynchMode() const { return bSynchMode; }
  bool setSynchMode(bool bValue) { bSynchMode = bValue; return true; }
  // The accessors say Left and Right, the members end in L and R, and the registered keys are
  // fullstate_l and fullstate_r.
  bool getFullStateLeft() const { return bFullStateL; }
  bool setFullStateLeft(bool bValue) { bFullStateL = bValue; return true; }
  bool getFullStateRight() const { return bFullStateR; }
  bool setFullStateRight(bool bValue) { bFullStateR = bValue; return true; }
  int getPtMax() const { return iPtMax; }
  bool setPtMax(int iValue) { iPtMax = iValue; return true; }
  // The seed is held as an int here, defaulting to -1 until a file or message sets random_seed;
  // serverFactsOf reads the seed as long long from the received pairs instead of from this member.
  int getRandomSeed() const { return iRandomSeed; }
  bool setRandomSeed(int iValue) { iRandomSeed = iValue; return true; }
  // player_types is a plain count setting; it is separate from ReceivedPairs::playerTypes, which
  // keeps the type messages by id from 0 to kMaxTypeId, and nothing here limits this value to that
  // range.
  int getPlayerTypes() const { return iPlayerTypes; }
  bool setPlayerTypes(int iValue) { iPlayerTypes = iValue; return true; }
  int getSubsMax() const { return iSubsMax; }
  bool setSubsMax(int iValue) { iSubsMax = iValue; return true; }
  // The delta settings are ranges and factors kept one member each; a DeltaMin larger than its
  // DeltaMax is stored as given.
  double getPlayerSpeedMaxDeltaMin() const { return dPlayerSpeedMaxDeltaMin; }
  bool setPlayerSpeedMaxDeltaMin(double dValue) { dPlayerSpeedMaxDeltaMin = dValue; return true; }
  double getPlayerSpeedMaxDeltaMax() const { return dPlayerSpeedMaxDeltaMax; }
  bool setPlayerSpeedMaxDeltaMax(double dValue) { dPlayerSpeedMaxDeltaMax = dValue; return true; }
  double getStaminaIncMaxDeltaFactor() const { return dStaminaIncMaxDeltaFactor; }
  bool setStaminaIncMaxDeltaFactor(double dValue) { dStaminaIncMaxDeltaFactor = dValue; return true; }
  double getPlayerDecayDeltaMin() const { return dPlayerDecayDeltaMin; }
  bool setPlayerDecayDeltaMin(double dValue) { dPlayerDecayDeltaMin = dValue; return true; }
  double getPlayerDecayDeltaMax() const { return dPlayerDecayDeltaMax; }
  bool setPlayerDecayDeltaMax(double dValue) { dPlayerDecayDeltaMax = dValue; return true; }
  double getInertiaMomentDeltaFactor() const { return dInertiaMomentDeltaFactor; }
  bool setInertiaMomentDeltaFactor(double dValue) { dInertiaMomentDeltaFactor = dValue; return true; }
  double getDashPowerRateDeltaMin() const { return dDashPowerRateDeltaMin; }
  bool setDashPowerRateDeltaMin(double dValue) { dDashPowerRateDeltaMin = dValue; return true; }
  double getDashPowerRateDeltaMax() const { return dDashPowerRateDeltaMax; }
  bool setDashPowerRateDeltaMax(double dValue) { dDashPowerRateDeltaMax = dValue; return true; }
  double getPlayerSizeDeltaFactor() const { return dPlayerSizeDeltaFactor; }
  bool setPlayerSizeDeltaFactor(double dValue) { dPlayerSizeDeltaFactor = dValue; return true; }
  double getKickableMarginDeltaMin() const { return dKickableMarginDeltaMin; }
  bool setKickableMarginDeltaMin(double dValue) { dKickableMarginDeltaMin = dValue; return true; }
  double getKickableMarginDeltaMax() const { return dKickableMarginDeltaMax; }
  bool setKickableMarginDeltaMax(double dValue) { dKickableMarginDeltaMax = dValue; return true; }
  double getKickRandDeltaFactor() const { return dKickRandDeltaFactor; }
  bool setKickRandDeltaFactor(double dValue) { dKickRandDeltaFactor = dValue; return true; }
  double getExtraStaminaDeltaMin() const { return dExtraStaminaDeltaMin; }
  bool setExtraStaminaDeltaMin(double dValue) { dExtraStaminaDeltaMin = dValue; return true; }
  double getExtraStaminaDeltaMax() const { return dExtraStaminaDeltaMax; }
  bool setExtraStaminaDeltaMax(double dValue) { dExtraStaminaDeltaMax = dValue; return true; }
  double getEffortMaxDeltaFactor() const { return dEffortMaxDeltaFactor; }
  bool setEffortMaxDeltaFactor(double dValue) { dEffortMaxDeltaFactor = dValue; return true; }
  double getEffortMinDeltaFactor() const { return dEffortMinDeltaFactor; }
  bool setEffortMinDeltaFactor(double dValue) { dEffortMinDeltaFactor = dValue; return true; }
  // The new_ settings are separate members from dash_power_rate_delta_min/max and
  // stamina_inc_max_delta_factor; setting either leaves the other untouched.
  double getNewDashPowerRateDeltaMin() const { return dNewDashPowerRateDeltaMin; }
  bool setNewDashPowerRateDeltaMin(double dValue) { dNewDashPowerRateDeltaMin = dValue; return true; }
  double getNewDashPowerRateDeltaMax() const { return dNewDashPowerRateDeltaMax; }
  bool setNewDashPowerRateDeltaMax(double dValue) { dNewDashPowerRateDeltaMax = dValue; return true; }
  double getNewStaminaIncMaxDeltaFactor() const { return dNewStaminaIncMaxDeltaFactor; }
  bool setNewStaminaIncMaxDeltaFactor(double dValue) { dNewStaminaIncMaxDeltaFactor = dValue; return true; }
  double getPenDistX() const { return dPenDistX; }
  bool setPenDistX(double dValue) { dPenDistX = dValue; return true; }
  double getPenMaxGoalieDistX() const { return dPenMaxGoalieDistX; }
  bool setPenMaxGoalieDistX(double dValue) { dPenMaxGoalieDistX = dValue; return true; }
  bool getPenAllowMultKicks() const { return bPenAllowMultKicks; }
  bool setPenAllowMultKicks(bool bValue) { bPenAllowMultKicks = bValue; return true; }
  double getTackleDist() const { return dTackleDist; }
  bool setTackleDist(double dValue) { dTackleDist = dValue; return true; }
  double getTackleBackDist() const { return dTackleBackDist; }
  bool setTackleBackDist(double dValue) { dTackleBackDist = dValue; return true; }
  double getTackleWidth() const { return dTackleWidth; }
  bool setTackleWidth(double dValue) { dTackleWidth = dValue; return true; }
  double getTackleExponent() const { return dTackleExponent; }
  bool setTackleExponent(double dValue) { dTackleExponent = dValue; return true; }
  int getTackleCycles() const { return iTackleCycles; }
  bool setTackleCycles(int iValue) { iTackleCycles = iValue; return true; }
  double getTacklePowerRate() const { return dTacklePowerRate; }
  bool setTacklePowerRate(double dValue) { dTacklePowerRate = dValue; return true; }
  double getEffortMax() const { return dEffortMax; }
  bool setEffortMax(double dValue) { dEffortMax = dValue; return true; }
  int getSlowDownFactor() const { return iSlowDownFactor; }
  bool setSlowDownFactor(int iValue) { iSlowDownFactor = iValue; return true; }
  double getVisibleDistance() const { return dVisibleDistance; }
  bool setVisibleDistance(double dValue) { dVisibleDistance = dValue; return true; }
  // extra_stamina and effort_max are registered near the end of the list, apart from the related
  // effort_ and extra_stamina_delta_ settings; their position affects only the order in which
  // parameters are printed and saved.
  double getExtraStamina() const { return dExtraStamina; }
  bool setExtraStamina(double dValue) { dExtraStamina = dValue; return true; }
  // Returns the stored sum, not a fresh one, so it is current only because every path that changes
  // an input calls the recompute.
  double getMaximalKickDist() const { return dMaximalKickDist; }
  // Unlike the three input setters, this one does not recompute, and its value lasts only until
  // the next setValue, readValues or input setter: setMaximalKickDist(2.0) followed by
  // setBallSize(0.085) brings it back to 1.085 with the other defaults.
  bool setMaximalKickDist(double dValue) { dMaximalKickDist = dValue; return true; }
  // clang-format on

 private:
  // Private, so the sum rule stays inside the class; the shown callers are the constructor,
  // setValue, readValues and the setters of player size, ball size and kickable margin.
  void recomputeMaximalKickDist();

  // The defaults are in-class initializers, so they are in place before the constructor registers
  // the members' addresses, and they hold until a file or message replaces them.
  bool bBackPasses = true;
  bool bFreeKickFaults = true;
  int iMaxGoalKicks = 3;
  bool bPenCoachMovesPlayer = true;
  bool bPenRandomWinner = false;
  double dBallStuckArea = 3.0;
  double dRecoverInit = 1.0;
  double dEffortInit = 1.0;
  int iPenBeforeSetupWait = 30;
  int iPenMaxExtraKicks = 10;
  int iPenNrKicks = 5;
  int iPenReadyWait = 50;
  int iPenSetupWait = 100;
  int iPenTakenWait = 200;
  bool bPenaltyShootOuts = true;
  double dGoalWidth = 14.02;
  // First input of dMaximalKickDist, together with dBallSize and dKickableMargin below.
  double dPlayerSize = 0.3;
  double dPlayerDecay = 0.4;
  double dPlayerRand = 0.1;
  double dPlayerWeight = 60.0;
  double dPlayerSpeedMax = 1.2;
  double dPlayerAccelMax = 1.0;
  double dStaminaMax = 4000.0;
  double dStaminaIncMax = 45.0;
  double dRecoverDecThr = 0.3;
  double dRecoverDec = 0.002;
  double dRecoverMin = 0.5;
  double dEffortDecThr = 0.3;
  double dEffortDec = 0.005;
  double dEffortIncThr = 0.6;
  double dEffortInc = 0.01;
  double dEffortMin = 0.6;
  int iHearMax = 1;
  int iHearInc = 1;
  int iHearDecay = 1;
  double dInertiaMoment = 5.0;
  int iSenseBodyStep = 100;
  double dCatchableAreaL = 2.0;
  double dCatchableAreaW = 1.0;
  double dCatchProbability = 1.0;
  int iCatchBanCycle = 5;
  int iGoalieMaxMoves = 2;
  // Second input of dMaximalKickDist.
  double dBallSize = 0.085;
  double dBallDecay = 0.94;
  double dBallRand = 0.05;
  double dBallWeight = 0.2;
  double dBallSpeedMax = 3.0;
  double dBallAccelMax = 2.7;
  double dWindForce = 0.0;
  double dWindDir = 0.0;
  double dWindRand = 0.0;
  bool bWindRandom = false;
  // Third input; 0.7 + 0.3 + 0.085 = 1.085, the initial value of dMaximalKickDist at the end.
  double dKickableMargin = 0.7;
  double dCkickMargin = 1.0;
  double dDashPowerRate = 0.006;
  double dKickPowerRate = 0.027;
  double dKickRand = 0.0;
  double dVisibleAngle = 90.0;
  double dAudioCutDist = 50.0;
  double dQuantizeStep = 0.1;
  double dQuantizeStepL = 0.01;
  int iMaxPower = 100;
  // Each minimum here defaults to the negated maximum: -100/100 for power, -180/180 for moment and
  // neck moment, -90/90 for neck angle.
  int iMinPower = -100;
  int iMaxMoment = 180;
  int iMinMoment = -180;
  int iMaxNeckMoment = 180;
  int iMinNeckMoment = -180;
  int iMaxNeckAng = 90;
  int iMinNeckAng = -90;
  int iPort = 6000;
  int iCoachPort = 6001;
  int iOlCoachPort = 6002;
  int iSayCoachCntMax = 128;
  int iSayCoachMsgSize = 128;
  int iClangWinSize = 300;
  int iClangDefineWin = 1;
  int iClangMetaWin = 1;
  int iClangAdviceWin = 1;
  int iClangInfoWin = 1;
  int iClangMessDelay = 50;
  int iClangMessPerCycle = 1;
  int iSendViStep = 100;
  int iSimulatorStep = 100;
  int iSendStep = 150;
  int iRecvStep = 10;
  int iHalfTime = 300;
  int iDropBallTime = 200;
  int iSayMsgSize = 10;
  bool bUseOffside = true;
  double dOffsideActiveAreaSize = 2.5;
  bool bForbidKickOffOffside = true;
  double dOffsideKickMargin = 9.15;
  bool bVerbose = false;
  bool bLogTimes = false;
  bool bSynchMode = false;
  bool bFullStateL = false;
  bool bFullStateR = false;
  int iPtMax = 3;
  int iRandomSeed = -1;
  int iPlayerTypes = 18;
  int iSubsMax = 3;
  double dPlayerSpeedMaxDeltaMin = 0.0;
  double dPlayerSpeedMaxDeltaMax = 0.0;
  double dStaminaIncMaxDeltaFactor = 0.0;
  double dPlayerDecayDeltaMin = 0.0;
  double dPlayerDecayDeltaMax = 0.2;
  double dInertiaMomentDeltaFactor = 25.0;
  double dDashPowerRateDeltaMin = 0.0;
  double dDashPowerRateDeltaMax = 0.002;
  // Several delta factors default to negative values (this one -100.0, and -0.002 and -10000.0
  // below); registration and setters take negative doubles like any other.
  double dPlayerSizeDeltaFactor = -100.0;
  double dKickableMarginDeltaMin = 0.0;
  double dKickableMarginDeltaMax = 0.2;
  double dKickRandDeltaFactor = 0.5;
  double dExtraStaminaDeltaMin = 0.0;
  double dExtraStaminaDeltaMax = 100.0;
  double dEffortMaxDeltaFactor = -0.002;
  double dEffortMinDeltaFactor = -0.002;
  double dNewDashPowerRateDeltaMin = 0.0;
  double dNewDashPowerRateDeltaMax = 0.002;
  double dNewStaminaIncMaxDeltaFactor = -10000.0;
  double dPenDistX = 42.5;
  double dPenMaxGoalieDistX = 14.0;
  bool bPenAllowMultKicks = true;
  double dTackleDist = 2.0;
  double dTackleBackDist = 0.5;
  double dTackleWidth = 1.0;
  double dTackleExponent = 6.0;
  int iTackleCycles = 10;
  double dTacklePowerRate = 0.027;
  double dEffortMax = 1.0;
  int iSlowDownFactor = 1;
  double dVisibleDistance = 3.0;
  double dExtraStamina = 0.0;
  // Equals the sum of its three inputs' initializers, but the constructor's recompute overwrites
  // it anyway, so a changed input default still gives the right sum after construction without
  // editing this line.
  double dMaximalKickDist = 1.085;
};

#pragma once

#include "geometry/Geometry.h"
#include "lab/directpass/IF_StateMachine.h"

class WorldModel;

// Judges one direct pass from the world model alone, cycle by cycle: did the kicker play the
// ball in time, was the kick a pass towards the target line, did the ball reach the receiver
// in time, slow enough and away from the opponents?
//
//   INICIAL -> COBRADOR -> VALIDA_PASSE -> ANDAMENTO -> VALIDA_RECEPCAO -> PASSE_CORRETO
//                                |              |               |
//                                +--------------+---------------+--> PASSE_INCORRETO
//
// run() reports false when the scene is unusable: the kicker kept the ball for mTimeToPass
// cycles, or the ball left the kicker without being a pass (a step that ends in VALIDA_PASSE).
// A value type: the direct-pass sample holds one and is copied with it.
class EvaluateDirectPass : public IF_StateMachine {
 public:
  EvaluateDirectPass(VecPosition posInicial, VecPosition posFinal);

  bool isFinalState() override;
  bool isActive() override { return mIsActive; }
  // Starts watching; the state is left as it is.
  void Activate(SM_ActivationData data) override;
  // Takes every transition the present picture allows and tells whether the state reached
  // is a valid one.
  bool run(WorldModel& wm) override;
  StateT getState() override { return mCurrentState; }

  // The state's name ("INICIAL", "COBRADOR", ...; "DEFAULT" for a value outside the table).
  const char* statePrint() const;
  static const char* statePrint(StateT state);

  // Evaluates the current state once; true when a transition was taken and the next state
  // is to be evaluated in the same step.
  bool doTransitions(WorldModel& wm);

  void setCurrentCycle(int iCycle) { mCurrentCycle = iCycle; }
  int getElapsedCycles() const { return mCurrentCycle - mInitialCycle; }
  int getElapsedCyclesSincePass() const { return mCurrentCycle - mInitialCycle - mCycleOfPass; }
  int getTempoLimite() const { return mTempoLimite; }

  // The ends of the target line, mLimitDistance to each side of the target.
  void calcularPosicoesLimite();
  // The directions from the kicker's spot to the two ends of the target line.
  void calcularAngulosLimitesGeral();
  // Where the ball's present path crosses the target line.
  void atualizaDestino(const WorldModel& wm);
  // The tolerance cone around the ball's present heading.
  void calcularAngulosLimitesVariacaoBola(const WorldModel& wm);
  // Cycles allowed for the ball to reach the target line: the predicted travel plus 20 %.
  void registraTempoLimite(double dCiclosPrevistos);
  // The ball reaches the target line within what is left of mTempoLimite.
  bool bolaChegaEmTempoHabil(const WorldModel& wm) const;

  VecPosition getDestinoPasse() const { return mDestinoPasse; }
  VecPosition getPosLimite1() const { return mPosLimite1; }
  VecPosition getPosLimite2() const { return mPosLimite2; }
  AngDeg getAnguloLimite1() const { return mAnguloLimite1; }
  AngDeg getAnguloLimite2() const { return mAnguloLimite2; }
  AngDeg getAnguloLimiteVariacao1() const { return mAnguloLimiteVariacao1; }
  AngDeg getAnguloLimiteVariacao2() const { return mAnguloLimiteVariacao2; }
  ObjectT getCobrador() const { return mCobrador; }
  ObjectT getRecebedor() const { return mRecebedor; }
  double getMaxBallVelocityForDomainFar() const { return mMaxBallVelocityForDomainFar; }

 private:
  bool isCurrentStateValide() const;
  // Kickable distance of a player: its kickable margin and size plus the ball's size.
  static double kickableDistance(const WorldModel& wm, ObjectT player);

  bool transitionFromInitial(double dDistCobradorBola, double dKickableCobrador);
  bool transitionFromCobrador(double dDistCobradorBola, double dKickableCobrador);
  bool transitionFromValidatePass(WorldModel& wm);
  bool transitionFromOngoing(WorldModel& wm, double dDistRecebedorBola, double dKickableRecebedor);
  bool transitionFromValidateReception(WorldModel& wm);

  int mInitialCycle = 0;
  int mCycleOfPass = 0;
  int mCurrentCycle = 0;
  StateT mCurrentState = stateINITIAL;
  bool mIsActive = false;
  ObjectT mCobrador = OBJECT_ILLEGAL;
  ObjectT mRecebedor = OBJECT_ILLEGAL;
  VecPosition mPosInicial;
  VecPosition mPosFinal;
  VecPosition mDestinoPasse = VecPosition(0, 0);
  int mTimeToPass = 3;
  double mMinBallVelocity = 2.5;
  double mLimitDistance = 1.0;
  double mMaxBallVelocityForDomainFar = 1.9;  // reserved: no transition reads it
  double mMaxBallVelocityForDomainClose = 2.4;
  VecPosition mPosLimite1 = VecPosition(0, 0);
  VecPosition mPosLimite2 = VecPosition(0, 0);
  AngDeg mAnguloLimite1 = -10;
  AngDeg mAnguloLimite2 = 10;
  AngDeg mAnguloLimiteVariacao1 = -2;
  AngDeg mAnguloLimiteVariacao2 = 2;
  int mTempoLimite = 40;
};

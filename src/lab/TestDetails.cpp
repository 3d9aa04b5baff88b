/*
 * Keeps a sample's cycle clock and phase: a scheduled phase takes effect, and restarts the phase
 * count, only when setCurrentCycle next moves the clock.
 */
#include "lab/TestDetails.h"

TestDetails::TestDetails(int cycle)
    : nrCicloInicioExperimento(cycle), nrCicloInicioFaseAtual(cycle), mCycle(cycle) {}

void TestDetails::ScheduleChangeStateOnCycleChange(EstadoLaboratorio s) {
  mNextState = s;
  mHasSchedule = true;
}

void TestDetails::setCurrentCycle(int c) {
  mCycle = c;
  if (!mHasSchedule) return;
  mState = mNextState;
  nrCicloInicioFaseAtual = c;
  mHasSchedule = false;
}

void TestDetails::ChangeState(EstadoLaboratorio s) {
  mState = s;
  nrCicloInicioFaseAtual = mCycle;
  mHasSchedule = false;
}

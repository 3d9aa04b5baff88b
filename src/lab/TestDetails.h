#pragma once

#include "lab/LabPhases.h"

// The clock and phase record of the current sample. A phase change is scheduled during one
// cycle and takes effect when the run loop sets the next cycle, so each phase starts on a
// fresh cycle.
class TestDetails {
 public:
  // Not active, stopped, nothing pending, every cycle 0.
  TestDetails() = default;
  // Stopped, nothing pending, sample start, phase start and current cycle all `cycle`; the
  // caller sets the active flag.
  explicit TestDetails(int cycle);

  int getCiclosTotaisDecorridos() const { return mCycle - nrCicloInicioExperimento; }
  int getCiclosDecorridosFaseAtual() const { return mCycle - nrCicloInicioFaseAtual; }
  int getCurrentCycle() const { return mCycle; }
  EstadoLaboratorio CurrentState() const { return mState; }
  bool isActive() const { return mIsActive; }
  void Active(bool b) { mIsActive = b; }

  // The phase becomes `s` at the next setCurrentCycle.
  void ScheduleChangeStateOnCycleChange(EstadoLaboratorio s);
  // Sets the current cycle; a pending phase change takes effect now and its phase starts here.
  void setCurrentCycle(int c);
  // Changes the phase at once, starting it at the current cycle; drops a pending change.
  void ChangeState(EstadoLaboratorio s);

 private:
  bool mHasSchedule = false;
  EstadoLaboratorio mNextState = labPARADO;
  EstadoLaboratorio mState = labPARADO;
  int nrCicloInicioExperimento = 0;
  int nrCicloInicioFaseAtual = 0;
  int mCycle = 0;
  bool mIsActive = false;
};

#pragma once

#include <iostream>
#include <sstream>
#include <stdexcept>
#include <string>

#include "lab/CampoExperimento.h"
#include "lab/ExperimentResult.h"
#include "lab/GlobalGameSettings.h"
#include "lab/IExperiment.h"
#include "lab/LabCheck.h"
#include "lab/LabDiagnostics.h"
#include "lab/MessagingQueue.h"
#include "lab/TestDetails.h"
#include "link/ActHandler.h"
#include "worldmodel/WorldModel.h"

// The run loop of an experiment: a named series of samples, driven one step per simulation
// cycle. Each sample goes through the phases
//
//   labPARADO       reset: "(recover)", "(change_mode play_on)"
//   labPREPARANDO   Prepara every cycle until it ends; then "(change_mode play_on)"
//   labINICIADO     Avalia every cycle until it ends; then "(change_mode free_kick_l)"
//   labREINICIANDO  Finaliza: the sample's values join the result
//
// A phase scheduled in one call starts in the next, so a sample takes at least four calls. A
// sample answering pgERROR ends at once without values, is counted as failed and the next one
// is announced under the same number. After more than 8 completed samples, a share of failed
// ones above the error threshold gives the experiment up.
//
// A break in play (the play mode before_kick_off while the clock stands, as at half time when
// the simulator waits for the trainer) spoils the sample being prepared or observed: it is
// dropped without counting and started again, and its reset sets play on, so the clock runs
// again. Without that, nothing would restart the play and the series would stand still.
//
// The sample type is a copyable value with
//   ProgressT Prepara(TestDetails&, CampoExperimento&, WorldModel&);
//   ProgressT Avalia(TestDetails&, CampoExperimento&, WorldModel&);
//   void Finaliza(TestDetails&, SampleResult&);
// The factory makes each new sample (Create()).
//
// Runs on the coach's thread; reads the world model's view through its accessors.
template <class SampleFactoryT>
class GenericExperiment : public IExperiment, public SampleFactoryT {
 public:
  using SampleT = typename SampleFactoryT::SampleType;

  ~GenericExperiment() override = default;

  ExperimentResult Run() override;
  int getNrSamples() const override { return mNrSamples; }
  void setNrSamples(int n) override { mNrSamples = n; }
  std::string getName() const override { return mName; }

  void setName(const std::string& name) { mName = name; }
  void setWorldModel(WorldModel* wm) { mWm = wm; }
  void setActHandler(ActHandler* act) { mActHandler = act; }
  void setErrorThreshold(double d) { mErrorThreshold = d; }
  double getErrorThreshold() const { return mErrorThreshold; }

 protected:
  void pCreateSample() { mCurrSample = this->Create(); }
  void pAbortSample();
  double pGetErrorRatio() const {
    return static_cast<double>(mInvalid) / static_cast<double>(mInvalid + mFinished);
  }
  bool pHasExceedErrorThreshold() const {
    return mFinished > 8 && pGetErrorRatio() > mErrorThreshold;
  }
  void privSendAll(const MessagingQueue& queue);

 private:
  // Drops the sample being prepared or observed when a break has stopped the clock.
  void pDropSampleStoppedByBreak();
  // Starts a new sample when none is active.
  void pStartSampleIfIdle();
  // The work of the current phase.
  void pStep(CampoExperimento& campo, GlobalGameSettings& global);

  ExperimentResult mResult;
  std::string mName;
  int mNrSamples = 0;
  SampleT mCurrSample{};
  int mFinished = 0;
  ActHandler* mActHandler = nullptr;
  WorldModel* mWm = nullptr;
  int mInvalid = 0;
  TestDetails mTestDetails;
  double mErrorThreshold = 1.0;
};

template <class SampleFactoryT>
ExperimentResult GenericExperiment<SampleFactoryT>::Run() {
  LAB_REQUIRE(mNrSamples > 0, "GenericExperiment::Run");
  LAB_REQUIRE(mWm != nullptr && mActHandler != nullptr, "GenericExperiment::Run");

  CampoExperimento campo(mWm);
  GlobalGameSettings global;
  pDropSampleStoppedByBreak();
  pStartSampleIfIdle();
  mTestDetails.setCurrentCycle(mWm->getView().getCurrentCycle());
  pStep(campo, global);

  // Every move of this cycle goes out before its play-mode and stamina commands.
  privSendAll(campo.MessageQueue());
  privSendAll(global.MessageQueue());

  if (pHasExceedErrorThreshold()) {
    std::ostringstream warning;
    warning << "WARN: Error ratio of " << pGetErrorRatio() << " "
            << "for experiment " << getName() << " "
            << "exceeds threshold of " << mErrorThreshold << " "
            << "aborting this experiment";
    std::cout << warning.str() << std::endl;
    ExperimentResult givenUp;
    givenUp.Title(getName());
    givenUp.setError(warning.str());
    return givenUp;
  }
  mResult.Title(getName());
  if (mFinished < getNrSamples()) return ExperimentResult();
  return mResult;
}

template <class SampleFactoryT>
void GenericExperiment<SampleFactoryT>::pDropSampleStoppedByBreak() {
  const EstadoLaboratorio phase = mTestDetails.CurrentState();
  const bool bUnderWay =
      mTestDetails.isActive() && (phase == labPREPARANDO || phase == labINICIADO);
  // The cycle of the previous call is still the current one: the clock stands.
  const bool bClockStands = mWm->getView().getPlayMode() == PM_BEFORE_KICK_OFF &&
                            mWm->getView().getCurrentCycle() == mTestDetails.getCurrentCycle();
  if (!bUnderWay || !bClockStands) return;
  std::cout << "INFO: Sample number " << mFinished + 1 << " "
            << "from experiment '" << getName() << "'"
            << " stopped by a break in play, starting it again" << std::endl;
  mTestDetails.Active(false);
}

template <class SampleFactoryT>
void GenericExperiment<SampleFactoryT>::pStartSampleIfIdle() {
  if (mTestDetails.isActive()) return;
  // Part of the commentary a quiet run silences; a failed sample stays announced.
  labDiagnostics() << "INFO: Starting sample number " << mFinished + 1 << " "
                   << "of " << getNrSamples() << " "
                   << "from experiment '" << getName() << "'" << std::endl;
  pCreateSample();
  mTestDetails = TestDetails(mWm->getView().getCurrentCycle());
  mTestDetails.Active(true);
}

template <class SampleFactoryT>
void GenericExperiment<SampleFactoryT>::pStep(CampoExperimento& campo, GlobalGameSettings& global) {
  switch (mTestDetails.CurrentState()) {
    case labPARADO:
      global.RecoverStamina();
      global.GameModePlayOn();
      mTestDetails.ScheduleChangeStateOnCycleChange(labPREPARANDO);
      return;
    case labPREPARANDO:
      switch (mCurrSample.Prepara(mTestDetails, campo, *mWm)) {
        case pgENDED:
          global.GameModePlayOn();
          mTestDetails.ScheduleChangeStateOnCycleChange(labINICIADO);
          return;
        case pgERROR:
          pAbortSample();
          return;
        case pgRUNNING:
          return;
      }
      return;
    case labINICIADO:
      switch (mCurrSample.Avalia(mTestDetails, campo, *mWm)) {
        case pgENDED:
          global.GameModeFreeKickLeft();
          mTestDetails.ScheduleChangeStateOnCycleChange(labREINICIANDO);
          return;
        case pgERROR:
          pAbortSample();
          return;
        case pgRUNNING:
          return;
      }
      return;
    case labREINICIANDO: {
      SampleResult values;
      mCurrSample.Finaliza(mTestDetails, values);
      mResult += values;
      ++mFinished;
      mTestDetails.Active(false);
      return;
    }
    default:
      throw std::runtime_error("Unhandled experiment state");
  }
}

template <class SampleFactoryT>
void GenericExperiment<SampleFactoryT>::pAbortSample() {
  std::cout << "INFO: Sample number " << mFinished + 1 << " "
            << "from experiment '" << getName() << "'"
            << " could not complete" << std::endl;
  ++mInvalid;
  mTestDetails.Active(false);
}

template <class SampleFactoryT>
void GenericExperiment<SampleFactoryT>::privSendAll(const MessagingQueue& queue) {
  for (const std::string& text : queue) mActHandler->sendMessageDirect(text.c_str());
}

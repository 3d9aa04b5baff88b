#pragma once

#include <deque>
#include <iostream>
#include <memory>
#include <string>

#include "lab/ExperimentReader.h"
#include "lab/IExperiment.h"
#include "lab/LabCheck.h"
#include "lab/ProgressFile.h"

class ActHandler;
class WorldModel;

// The experiment list of a trainer run. Once per cycle the coach calls Run, which advances the
// front experiment by one step; when it ends, its result is written with the output policy (the
// base class, LabFileOutputPolicy in the program), it is destroyed and counted, and the
// progress file (when one was given with setProgressRecord) is replaced with the number of
// experiments of the series now finished, so that a kill never loses finished work. The block
// is on the disk before the progress says it is done.
//
// Results are appended by default (CreateFile false), so a resumed series keeps the blocks it
// resumes from; a caller that wants a fresh file sets CreateFile(true).
//
// The manager owns its experiments. Built and loaded on the main thread before the reception
// thread starts; Run is called only from the coach's loop.
template <class OutputPolicyT>
class LaboratorioManager : public OutputPolicyT {
 public:
  // An empty list; reports the team names the experiments will move players of.
  LaboratorioManager(WorldModel& wm, ActHandler& act);
  LaboratorioManager(WorldModel& wm, ActHandler& act, ExperimentReader& reader)
      : LaboratorioManager(wm, act) {
    Load(reader);
  }
  LaboratorioManager(const LaboratorioManager&) = delete;
  LaboratorioManager& operator=(const LaboratorioManager&) = delete;

  // Appends every experiment of the reader, in its order.
  void Load(ExperimentReader& reader) {
    while (reader) mExperimentos.push_back(reader.Read());
  }
  // Destroys the first n experiments (at most as many as there are; none for n <= 0).
  void Skip(int n) {
    for (int i = 0; i < n && !mExperimentos.empty(); ++i) mExperimentos.pop_front();
  }
  void Clear() { mExperimentos.clear(); }

  bool hasExperiments() const { return !mExperimentos.empty(); }
  int GetNrLeft() const { return static_cast<int>(mExperimentos.size()); }
  int GetNrFinished() const { return mFinished; }

  // After each finished experiment, `filename` receives base + the experiments finished by this
  // manager, or 0 once the list is empty. base is the number skipped at the start. An empty
  // name writes nothing.
  void setProgressRecord(const std::string& filename, int base) {
    mProgressFilename = filename;
    mProgressBase = base;
  }
  // The value the progress file holds now: 0 when every experiment is done.
  int ProgressValue() const { return mExperimentos.empty() ? 0 : mProgressBase + mFinished; }

  // One laboratory step; whether experiments remain. Running an empty list is a programming
  // error.
  bool Run();

 private:
  void pRecordProgress();

  WorldModel& mWm;
  ActHandler& mActHandler;
  std::deque<std::unique_ptr<IExperiment>> mExperimentos;
  int mFinished = 0;
  std::string mProgressFilename;
  int mProgressBase = 0;
};

// The team-name lines, apart so that the template needs no world model definition.
void announceLabTeamNames(const WorldModel& wm);

template <class OutputPolicyT>
LaboratorioManager<OutputPolicyT>::LaboratorioManager(WorldModel& wm, ActHandler& act)
    : mWm(wm), mActHandler(act) {
  this->CreateFile(false);
  announceLabTeamNames(mWm);
}

template <class OutputPolicyT>
bool LaboratorioManager<OutputPolicyT>::Run() {
  LAB_REQUIRE(!mExperimentos.empty(), "LaboratorioManager::Run");
  ExperimentResult r = mExperimentos.front()->Run();
  if (r) {
    std::cout << "Experiment " << mExperimentos.front()->getName() << " ended" << std::endl;
    this->Print(r);
    mExperimentos.pop_front();
    ++mFinished;
    pRecordProgress();
  }
  return !mExperimentos.empty();
}

template <class OutputPolicyT>
void LaboratorioManager<OutputPolicyT>::pRecordProgress() {
  if (mProgressFilename.empty()) return;
  if (!writeProgressFile(mProgressFilename, ProgressValue()))
    std::cerr << "(LaboratorioManager::Run) Could not write laboratory progress " << ProgressValue()
              << " to file \"" << mProgressFilename << "\"" << std::endl;
}

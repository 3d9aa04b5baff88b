#pragma once

#include <deque>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "lab/ExperimentReader.h"
#include "lab/IExperiment.h"
#include "lab/LabCheck.h"
#include "lab/ProgressFile.h"
#include "lab/SeriesSelectionReader.h"

class ActHandler;
class WorldModel;

// The experiment list of a trainer run. Once per cycle the coach calls Run, which advances the
// front experiment by one step; when it ends, its result is written with the output policy (the
// base class, LabFileOutputPolicy in the program), it is destroyed and counted, and the
// progress file (when one was given with setProgressRecord) is replaced with what of the series
// is now finished (ProgressFile.h), so that a kill never loses finished work. The block is on
// the disk before the progress says it is done; an experiment whose block could not be written
// is not named finished.
//
// Each experiment carries its position in the series (its letter): by default its place in the
// order of loading, or the positions given with setSeriesPositions when the run holds a part of
// the series (-x). Resume drops the experiments a saved progress names as finished.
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

  // Appends every experiment of the reader, in its order; each takes the next position.
  void Load(ExperimentReader& reader) {
    while (reader) {
      mExperimentos.push_back(Entry{reader.Read(), mSeriesLength});
      ++mSeriesLength;
    }
  }
  // The run holds a part of a series of iSeriesLength experiments: `positions` are those of the
  // experiments in the list, front first (one per experiment, a programming error otherwise).
  void setSeriesPositions(const std::vector<int>& positions, int iSeriesLength) {
    LAB_REQUIRE(positions.size() == mExperimentos.size(), "LaboratorioManager::setSeriesPositions");
    for (std::size_t k = 0; k < positions.size(); ++k) mExperimentos[k].iPosition = positions[k];
    mSeriesLength = iSeriesLength;
  }
  // Destroys the first n experiments (at most as many as there are; none for n <= 0).
  void Skip(int n) {
    for (int i = 0; i < n && !mExperimentos.empty(); ++i) mExperimentos.pop_front();
  }
  void Clear() { mExperimentos.clear(); }

  // Takes `saved` as what of the series is finished already: each experiment of the list it
  // names is destroyed, with a line on `out` saying so; what resolveSavedProgress reports goes
  // there too. The number of experiments dropped.
  int Resume(const SeriesProgress& saved, std::ostream& out);

  bool hasExperiments() const { return !mExperimentos.empty(); }
  int GetNrLeft() const { return static_cast<int>(mExperimentos.size()); }
  int GetNrFinished() const { return mFinished; }

  // After each finished experiment, `filename` receives ProgressText(). An empty name writes
  // nothing.
  void setProgressRecord(const std::string& filename) { mProgressFilename = filename; }
  // What the progress file says now: the finished experiments of the series (those the resumed
  // progress named and those this manager finished), "0" when none or all are.
  std::string ProgressText() const { return mDone.text(mSeriesLength); }

  // One laboratory step; whether experiments remain. Running an empty list is a programming
  // error.
  bool Run();

 private:
  struct Entry {
    std::unique_ptr<IExperiment> experiment;
    int iPosition;
  };
  void pRecordProgress();

  WorldModel& mWm;
  ActHandler& mActHandler;
  std::deque<Entry> mExperimentos;
  int mFinished = 0;
  int mSeriesLength = 0;
  SeriesProgress mDone;
  std::string mProgressFilename;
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
int LaboratorioManager<OutputPolicyT>::Resume(const SeriesProgress& saved, std::ostream& out) {
  mDone = SeriesProgress();
  for (int iPosition : resolveSavedProgress(saved, mSeriesLength, out))
    mDone.setFinished(iPosition);
  const std::size_t nBefore = mExperimentos.size();
  for (auto it = mExperimentos.begin(); it != mExperimentos.end();) {
    if (!mDone.isFinished(it->iPosition)) {
      ++it;
      continue;
    }
    out << "INFO: Experiment " << it->experiment->getName() << " (" << seriesLetter(it->iPosition)
        << ") is finished already, skipped" << std::endl;
    it = mExperimentos.erase(it);
  }
  return static_cast<int>(nBefore - mExperimentos.size());
}

template <class OutputPolicyT>
bool LaboratorioManager<OutputPolicyT>::Run() {
  LAB_REQUIRE(!mExperimentos.empty(), "LaboratorioManager::Run");
  IExperiment& front = *mExperimentos.front().experiment;
  ExperimentResult r = front.Run();
  if (r) {
    std::cout << "Experiment " << front.getName() << " ended" << std::endl;
    // A block that could not be written leaves its experiment unnamed in the progress, so that
    // the next run does it again rather than skip an experiment whose block is missing.
    if (this->Print(r)) mDone.setFinished(mExperimentos.front().iPosition);
    mExperimentos.pop_front();
    ++mFinished;
    pRecordProgress();
  }
  return !mExperimentos.empty();
}

template <class OutputPolicyT>
void LaboratorioManager<OutputPolicyT>::pRecordProgress() {
  if (mProgressFilename.empty()) return;
  if (!writeProgressFile(mProgressFilename, ProgressText()))
    std::cerr << "(LaboratorioManager::Run) Could not write laboratory progress " << ProgressText()
              << " to file \"" << mProgressFilename << "\"" << std::endl;
}

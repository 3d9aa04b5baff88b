#pragma once

#include <algorithm>
#include <deque>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "lab/ExperimentReader.h"
#include "lab/IExperiment.h"
#include "lab/LabCheck.h"
#include "lab/ProgressFile.h"
#include "lab/SeriesKeys.h"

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
// Each experiment carries its key in the series (its letter or a scenario's name, SeriesKeys.h)
// from the reader it is loaded from; one loaded without a key takes the letter of its place in
// the order of loading. The series is the loaded experiments, or, when the run holds a part of
// it (-x), the keys given with setSeriesKeys. Resume drops the experiments a saved progress
// names as finished; a progress that names the whole series starts it anew.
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

  // Appends every experiment of the reader, in its order, with its key.
  void Load(ExperimentReader& reader) {
    while (reader) {
      SeriesExperiment entry = reader.ReadKeyed();
      if (entry.key.empty()) entry.key = std::string(1, seriesLetter(mLoaded));
      ++mLoaded;
      mSeriesKeys.push_back(entry.key);
      mExperimentos.push_back(Entry{std::move(entry.experiment), entry.key});
    }
  }
  // The run holds a part of the series of these keys (series order); every experiment of the
  // list must have its key among them (a programming error otherwise).
  void setSeriesKeys(const std::vector<std::string>& seriesKeys) {
    for (const Entry& entry : mExperimentos)
      LAB_REQUIRE(std::find(seriesKeys.begin(), seriesKeys.end(), entry.key) != seriesKeys.end(),
                  "LaboratorioManager::setSeriesKeys");
    mSeriesKeys = seriesKeys;
  }
  // The keys of the experiments still in the list, front first.
  std::vector<std::string> Keys() const {
    std::vector<std::string> keys;
    for (const Entry& entry : mExperimentos) keys.push_back(entry.key);
    return keys;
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
  // What the resumed progress named outside the series (another series' experiments run in the
  // same folder) follows, so that no run loses what another one did.
  std::string ProgressText() const {
    const std::string strSeries = mDone.text(mSeriesKeys);
    if (mForeign.empty()) return strSeries;
    // Letters first, in order, then the names: the series' own, then the others.
    std::vector<std::string> finished;
    if (strSeries != "0")
      for (const std::string& key : mSeriesKeys)
        if (mDone.isFinished(key)) finished.push_back(key);
    finished.insert(finished.end(), mForeign.begin(), mForeign.end());
    const auto names =
        std::stable_partition(finished.begin(), finished.end(),
                              [](const std::string& key) { return letterPosition(key) >= 0; });
    std::sort(finished.begin(), names, [](const std::string& a, const std::string& b) {
      return letterPosition(a) < letterPosition(b);
    });
    return joinKeys(finished);
  }

  // One laboratory step; whether experiments remain. Running an empty list is a programming
  // error.
  bool Run();

 private:
  struct Entry {
    std::unique_ptr<IExperiment> experiment;
    std::string key;
  };
  void pRecordProgress();

  WorldModel& mWm;
  ActHandler& mActHandler;
  std::deque<Entry> mExperimentos;
  int mFinished = 0;
  int mLoaded = 0;
  std::vector<std::string> mSeriesKeys;
  std::vector<std::string> mForeign;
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
  const SeriesProgress toResume = startAnewWhenComplete(saved, mSeriesKeys, mProgressFilename, out);
  for (const std::string& key : resolveSavedProgress(toResume, mSeriesKeys, out))
    mDone.setFinished(key);
  mForeign = toResume.keysOutside(mSeriesKeys);
  const std::size_t nBefore = mExperimentos.size();
  for (auto it = mExperimentos.begin(); it != mExperimentos.end();) {
    if (!mDone.isFinished(it->key)) {
      ++it;
      continue;
    }
    out << "INFO: Experiment " << it->experiment->getName() << " (" << it->key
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
    if (this->Print(r)) mDone.setFinished(mExperimentos.front().key);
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

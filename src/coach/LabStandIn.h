/*
 * Declares the laboratory types the coach drives: an experiment interface, readers that hand
 * experiments out one at a time, a manager that queues and runs them, and two progress-file
 * helpers. Functions registered in the StaticExperimentReader singleton run in Configure and fill
 * its queue through Add. LaboratorioManager::Load then drains any reader into its own deque, Skip
 * drops those already done, and each Run call advances the front experiment. The manager inherits
 * its output policy, so a finished experiment's result goes to the policy's Print.
 */
#pragma once
// TEMPORARY stand-in for the laboratory's interfaces until src/lab/ lands; removed at the merge.
#include <cassert>
#include <deque>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>

class WorldModel;
class ActHandler;
class Formations;

class LabInformation {
 public:
  const std::string& ProgressFilename() const { return mProgressFilename; }
  void ProgressFilename(const std::string& s) { mProgressFilename = s; }
  const std::string& OutputFilename() const { return mOutputFilename; }
  void OutputFilename(const std::string& s) { mOutputFilename = s; }
  int progress() const { return mProgress; }
  void progress(int i) { mProgress = i; }

 private:
  std::string mProgressFilename;
  int mProgress = 0;
  std::string mOutputFilename;
};

class ExperimentResult {
 public:
  // Run treats a result as finished only when this is true; otherwise the experiment stays at the
  // front.
  explicit operator bool() const { return mDone; }
  bool mDone = false;
};

class IExperiment {
 public:
  virtual ~IExperiment() = default;
  virtual ExperimentResult Run() = 0;
  virtual int getNrSamples() const = 0;
  virtual void setNrSamples(int) = 0;
  virtual std::string getName() const = 0;
};

class ExperimentReader {
 public:
  virtual ~ExperimentReader() = default;
  virtual std::unique_ptr<IExperiment> Read() = 0;
  virtual explicit operator bool() const = 0;
};

class LabFileOutputPolicy {
 public:
  const std::string& Filename() const { return mFilename; }
  void Filename(const std::string& s) { mFilename = s; }
  bool CreateFile() const { return mCreateFile; }
  void CreateFile(bool b) { mCreateFile = b; }
  void Print(const ExperimentResult&) {}

 private:
  std::string mFilename;
  bool mCreateFile = true;
};

template <class OutputPolicyT>
class LaboratorioManager : public OutputPolicyT {
 public:
  // Takes the world model and act handler without keeping either.
  LaboratorioManager(WorldModel&, ActHandler&) {}
  // Reads while the reader says it has more, so an empty reader loads nothing.
  void Load(ExperimentReader& reader) {
    while (reader) mExperimentos.push_back(reader.Read());
  }
  // Drops at most n from the front and stops early on an empty queue; zero or a negative n drops
  // nothing.
  void Skip(int n) {
    for (int i = 0; i < n && !mExperimentos.empty(); ++i) mExperimentos.pop_front();
  }
  bool hasExperiments() const { return !mExperimentos.empty(); }
  int GetNrLeft() const { return static_cast<int>(mExperimentos.size()); }
  int GetNrFinished() const { return mFinished; }
  // Requires a non-empty queue. An unfinished experiment is run again on the next call; the result
  // is whether any experiment is left.
  bool Run() {
    assert(!mExperimentos.empty());
    ExperimentResult r = mExperimentos.front()->Run();
    if (r) {
      std::cout << "Experiment " << mExperimentos.front()->getName() << " ended" << std::endl;
      // this-> is needed because Print comes from the dependent base OutputPolicyT.
      this->Print(r);
      mExperimentos.pop_front();
      ++mFinished;
    }
    return !mExperimentos.empty();
  }
  std::deque<std::unique_ptr<IExperiment>>& experiments() { return mExperimentos; }

 private:
  std::deque<std::unique_ptr<IExperiment>> mExperimentos;
  int mFinished = 0;
};

// Yields 0 when the file cannot be opened or does not begin with an integer.
inline int retrieve_experiment_progress(const std::string& filename) {
  std::ifstream in(filename);
  int i = 0;
  if (in >> i) return i;
  return 0;
}

// Replaces the whole content with the number and a line end; false when the stream failed.
inline bool writeProgressFile(const std::string& filename, int i) {
  std::ofstream out(filename, std::ios::trunc);
  out << i << "\n";
  return static_cast<bool>(out);
}

#include <functional>
#include <vector>
class StaticExperimentReader : public ExperimentReader {
 public:
  using Function = std::function<void(StaticExperimentReader&, WorldModel*, ActHandler*, Formations&)>;
  static StaticExperimentReader& Instance() {
    static StaticExperimentReader r;
    return r;
  }
  void RegisterFunction(Function f) { mFunctions.push_back(f); }
  void Configure(WorldModel* wm, ActHandler* act, Formations& fs) {
    for (auto& f : mFunctions) f(*this, wm, act, fs);
    std::cout << "Experiment Loader retrieved " << mExp.size() << " experiments " << std::endl;
  }
  template <class T>
  void Add(std::unique_ptr<T>& p) { mExp.push_back(std::move(p)); }
  // Requires a non-empty queue; callers test operator bool first, as Load does.
  std::unique_ptr<IExperiment> Read() override {
    auto p = std::move(mExp.front());
    mExp.pop_front();
    return p;
  }
  explicit operator bool() const override { return !mExp.empty(); }

 private:
  std::vector<Function> mFunctions;
  std::deque<std::unique_ptr<IExperiment>> mExp;
};
inline void registerLaboratoryExperiments() {}

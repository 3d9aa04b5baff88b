#include "coach/CoachProgram.h"

#include <algorithm>
#include <fstream>
#include <iostream>
#include <optional>
#include <thread>
#include <utility>

#include "coach/BasicCoach.h"
#include "coach/SampleCountReader.h"
#include "coach/ServerGreeting.h"
#include "coach/ShutdownSignals.h"
#include "lab/LabDiagnostics.h"
#include "lab/ProgressFile.h"
#include "lab/SeriesSelectionReader.h"
#include "lab/StaticExperimentReader.h"
#include "lab/scenario/ScenarioSeries.h"
#include "link/ActHandler.h"
#include "link/Connection.h"
#include "link/DatagramSize.h"
#include "link/SenseHandler.h"
#include "runtime/CommandLine.h"
#include "runtime/Logger.h"
#include "runtime/PlayerSettings.h"
#include "runtime/ProvenanceLog.h"
#include "runtime/ServerSettings.h"
#include "worldmodel/Formations.h"
#include "worldmodel/WorldModel.h"

namespace {

void readParameterFiles(const StartupValues& values, ServerSettings& ss, PlayerSettings& cs) {
  for (const std::string& strFile : values.serverConfFiles) {
    if (!ss.readValues(strFile.c_str(), ":"))
      std::cerr << "Error in reading server file: " << strFile << std::endl;
  }
  for (const std::string& strFile : values.clientConfFiles) {
    if (!cs.readValues(strFile.c_str(), ":"))
      std::cerr << "Error in reading client file: " << strFile << std::endl;
  }
}

bool isConsoleMode(int iMode) {
  return iMode >= 1 && iMode <= 8;
}

// Start modes 1 to 8: the console reads the standard input until its quit command, the end of
// the input or a signal. Its lines go out through a sender of its own, over a copy of the
// server parameters, so that its pauses never read the set the world model's refresh writes.
void runConsole(BasicCoach& coach, Connection& c, ServerSettings& ss, ActHandler& act) {
  ServerSettings ssConsole;
  ssConsole.copyValuesFrom(ss);
  ActHandler consoleAct(&c, &ssConsole);
  coach.setConsoleSender(&consoleAct);
  std::thread listen(stdin_callback, &coach);
  listen.join();
  coach.setConsoleSender(&act);
}

// The experiments a run runs: those -x names; without -x, the scenarios when -S gives some,
// else the whole series.
std::vector<std::string> chosenKeys(const StartupValues& values,
                                    const StaticExperimentReader& registry,
                                    std::size_t nRegistered) {
  if (!values.strSeriesSelection.empty()) return selectionKeys(values.strSeriesSelection);
  std::vector<std::string> keys = registry.Keys();
  if (!values.scenarioFiles.empty()) keys.erase(keys.begin(), keys.begin() + nRegistered);
  return keys;
}

// -L 1: one line per experiment of the run, its key first, then its name.
void listExperiments(ExperimentReader& series, std::ostream& out) {
  while (series) {
    SeriesExperiment entry = series.ReadKeyed();
    out << entry.key << "\t" << entry.experiment->getName() << "\n";
  }
  out << std::flush;
}

}  // namespace

int runCoachProgram(int argc, const char* const argv[]) {
  // Every line and block this run writes says where it came from (runtime/ProvenanceLog.h);
  // the run begins here.
  RunFacts run = runFactsNow(argc, argv);
  CommandLineScan scan = scanCommandLine(argc, argv);
  std::cerr << scan.strErr;
  std::cout << scan.strOut;
  if (scan.outcome == CL_HELP) printOptions(std::cout);
  if (scan.outcome != CL_RUN) return scan.exitStatus();
  const StartupValues& values = scan.values;

  for (const LogLevelRange& range : values.logLevels) Log.addLogRange(range.iMin, range.iMax);
  ServerSettings ss;
  PlayerSettings cs;
  readParameterFiles(values, ss, cs);
  if (values.bInfo) printStartupReport(std::cout, values);

  // An -o file that cannot be opened leaves the stream failed, which silences the log.
  std::ofstream os;
  if (values.bSuppliedLogFile) {
    os.open(values.strLogFile);
    Log.setOutputStream(os);
  } else {
    Log.setOutputStream(std::cout);
  }
  Log.restartTimer();

  // Before any other thread exists: every later thread inherits the blocked signals.
  ShutdownSignals signals;

  Formations fs(values.strFormations.c_str(), static_cast<FormationT>(cs.getInitialFormation()), 0);
  WorldModel wm(&ss, &cs, &fs);
  // The records are written on this thread, after a refresh of the world model: the parameters
  // the server sent reach them on the world model's hand-over, as the server parameters do.
  ProvenanceLog provenance(std::move(run), &wm.getReceivedPairs());
  wm.setTeamName(values.strTeamName.c_str());
  wm.setOpponentTeamName(values.strOppTeamName.c_str());
  Connection c(values.strHost.c_str(), values.iPort, kMaxDatagramSize);
  ActHandler a(&c, &ss);

  StaticExperimentReader& registry = StaticExperimentReader::Instance();
  registry.Configure(&wm, &a, fs);
  // The scenarios follow the registered series. A malformed file runs nothing.
  const std::size_t nRegistered = registry.Keys().size();
  auto freshRecords = std::make_shared<bool>(false);  // set once the progress is known
  if (!scenario::addScenarioExperiments(values.scenarioFiles, registry, &wm, &a,
                                        values.strResultsFile, freshRecords, std::cerr)) {
    Log.setOutputStream(std::cout);
    return 2;
  }
  // Only the chosen experiments go on to the run (-x, or the scenarios of -S). The whole series
  // is built first, so each of them is placed as in a whole run.
  const bool bPartOfSeries = !values.strSeriesSelection.empty() || !values.scenarioFiles.empty();
  SeriesSelectionReader selection(registry, chosenKeys(values, registry, nRegistered));
  const std::string strAll = joinKeys(selection.SeriesKeys());
  if (!selection.UnknownKeys().empty()) {
    std::cerr << "(main) Argument of option -x names experiments the series does not have: "
              << joinKeys(selection.UnknownKeys()) << " (its experiments are "
              << (strAll.empty() ? "none" : strAll) << ")" << std::endl;
    Log.setOutputStream(std::cout);
    return 2;
  }
  if (values.bListSeries) {
    listExperiments(selection, std::cout);
    Log.setOutputStream(std::cout);
    return 0;
  }
  // The series the progress file counts: the scenarios alone when -S runs them without -x (so
  // that the same scenarios run again start anew once they are done), else the whole series.
  const std::vector<std::string> seriesKeys =
      values.strSeriesSelection.empty() && !values.scenarioFiles.empty() ? selection.ChosenKeys()
                                                                         : selection.SeriesKeys();
  if (bPartOfSeries)
    std::cout << "INFO: Running experiments " << joinKeys(selection.ChosenKeys())
              << " of the series " << joinKeys(seriesKeys) << std::endl;
  LabInformation labInfo;
  labInfo.ProgressFilename(values.strProgressFile);
  labInfo.OutputFilename(values.strResultsFile);
  // A series the progress file names complete starts anew, so that runs are never left with
  // nothing to do by their own progress file.
  labInfo.progress(startAnewWhenComplete(retrieve_experiment_progress(values.strProgressFile),
                                         seriesKeys, values.strProgressFile, std::cout));
  labInfo.SeriesKeys(seriesKeys);
  // A run that starts its results file anew (-w 1, nothing to resume) starts the scenarios'
  // records anew too.
  *freshRecords = values.bNewResultsFile && labInfo.progress().empty();

  SenseHandler s(&c, &wm, &ss);
  const bool isTrainer = ss.getCoachPort() == values.iPort;
  std::cout << "Creating basic coach" << std::endl;
  BasicCoach bp(&a, &wm, &ss, values.dVersion, isTrainer, labInfo);
  bp.setNewResultsFile(values.bNewResultsFile);
  bp.setDefaultPlayerTypes(values.bDefaultPlayerTypes);
  bp.setProvenance(&provenance);
  SampleCountReader experiments(selection, values.iNrSamples);
  bp.Load(experiments);
  setLabDiagnosticsQuiet(values.bQuietLab);

  // The server's answer to the init, before the reception thread runs: a refusal is named with
  // its cure and ends the run (status 3) instead of a silence that would end it much later.
  GreetingTimes times;
  times.iFirstAnswerMs = std::min(times.iFirstAnswerMs, 1000 * std::max(cs.getServerTimeOut(), 1));
  if (greetServer(c, s, bp, values.strHost, values.iPort, values.strTeamName, std::cerr, times) ==
      GREETING_REFUSED) {
    c.disconnect();
    Log.setOutputStream(std::cout);
    os.close();
    return 3;
  }

  std::thread sense(SenseHandler::sense_callback, &s);
  signals.start([&bp] { bp.requestShutdown(); });

  if (values.iMode == 0) {
    bp.mainLoopNormal();
  } else if (isConsoleMode(values.iMode)) {
    runConsole(bp, c, ss, a);
  }

  // Shutdown: the coach's last word to the server, then the threads, then the connection and
  // the log; the objects go last.
  bp.leaveServer();
  signals.stop();
  s.stop();
  c.shutdownReceive();
  sense.join();
  c.disconnect();
  Log.setOutputStream(std::cout);
  os.close();

  if (bp.wasServerSilent()) {
    std::cerr << "(main) no answer from the server at " << values.strHost << ":" << values.iPort
              << std::endl;
    return 1;
  }
  return 0;
}

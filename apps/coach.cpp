// Entry point of the coach client: reads the options, the parameter files and points the log.
#include <fstream>
#include <iostream>

#include "runtime/CommandLine.h"
#include "runtime/Logger.h"
#include "runtime/PlayerSettings.h"
#include "runtime/ServerSettings.h"

int main(int argc, char* argv[]) {
  CommandLineScan scan = scanCommandLine(argc, argv);
  std::cerr << scan.strErr;
  std::cout << scan.strOut;
  if (scan.outcome == CL_HELP) printOptions(std::cout);
  if (scan.outcome != CL_RUN) return scan.exitStatus();
  const StartupValues& values = scan.values;

  for (const LogLevelRange& range : values.logLevels) Log.addLogRange(range.iMin, range.iMax);

  ServerSettings ss;
  PlayerSettings cs;
  for (const std::string& strFile : values.serverConfFiles) {
    if (!ss.readValues(strFile.c_str(), ":")) {
      std::cerr << "Error in reading server file: " << strFile << std::endl;
    }
  }
  for (const std::string& strFile : values.clientConfFiles) {
    if (!cs.readValues(strFile.c_str(), ":")) {
      std::cerr << "Error in reading client file: " << strFile << std::endl;
    }
  }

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

  // The coach's start-up sequence (formations, world model, connection, coach) is not wired
  // yet; the client stops after reading its start-up values.

  Log.setOutputStream(std::cout);  // os is closed on return
  return 0;
}

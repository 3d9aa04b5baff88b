#pragma once
// The coach run as a child process (support::ChildProgram) inside a scratch folder, as the
// end-to-end tests run it: either the built executable, or the program function of the linked
// library (so that a test can register the experiments it wants in the child's own registry).

#include <fstream>
#include <string>
#include <vector>

#include "support/ChildProgram.h"

namespace coachtest {

using support::readFile;
using support::readLines;

// The built coach executable with these arguments.
inline std::vector<std::string> coachCommand(const std::vector<std::string>& args) {
  std::vector<std::string> command = {COACH_PATH};
  command.insert(command.end(), args.begin(), args.end());
  return command;
}

// A coach run in the folder strDir: its working folder, standard output and error into the
// files out and err there, standard input from the test (writeStdin, closeStdin).
inline support::ChildOptions inFolder(const std::string& strDir) {
  support::ChildOptions options;
  options.dir = strDir;
  options.outFile = strDir + "/out";
  options.errFile = strDir + "/err";
  options.bStdinPipe = true;
  return options;
}

}  // namespace coachtest

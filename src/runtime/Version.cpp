#include "runtime/Version.h"

const char* coachProgramName() {
  return "Vorlaxa coach";
}
const char* coachVersionString() {
  return "0.1.0";
}

/*
 * Returns the client's fixed name and version, and the description BuildVersion.h supplies.
 */
#include "runtime/Version.h"

#include "BuildVersion.h"

const char* coachProgramName() {
  return "Vorlaxa coach";
}
const char* coachVersionString() {
  return "0.1.0";
}
const char* coachBuildDescription() {
  return COACH_BUILD_DESCRIPTION;
}

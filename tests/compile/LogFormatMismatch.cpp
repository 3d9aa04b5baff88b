// include roots: runtime
// Must NOT compile with -Werror=format: the logger's format is checked against its arguments.
#include "runtime/Logger.h"

bool wrongFormat() {
  return Log.log(1, "cycle %d", "not a number");
}

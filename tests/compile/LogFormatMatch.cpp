// include roots: runtime
// Must compile with -Werror=format: the control for LogFormatMismatch.cpp.
#include "runtime/Logger.h"

bool rightFormat(const char* strNetworkText) {
  return Log.log(1, "cycle %d", 42) && Log.log(1, strNetworkText) &&
         Log.logWithTime(2, "%s", "x") && Log.logFromSignal(3, "%.1f", 1.5);
}

// Fuzz target: a parameter file given with -s or -c, read into both parameter sets with the
// separator the command line uses. Lines of any length and content must be refused or read,
// never written past a buffer.
#include <cstddef>
#include <cstdint>

#include "FuzzTempFile.h"
#include "runtime/PlayerSettings.h"
#include "runtime/ServerSettings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string& path = fuzzsupport::scratchFile(".conf");
  if (!fuzzsupport::writeScratchFile(path, data, size)) return 0;
  ServerSettings ss;
  ss.readValues(path.c_str(), ":");
  PlayerSettings ps;
  ps.readValues(path.c_str(), ":");
  return 0;
}

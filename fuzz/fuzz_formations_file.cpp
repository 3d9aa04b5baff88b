// Fuzz target: a formations file given with -f. Formation numbers, player indices and values
// out of range must be refused with a message, never used as indices.
#include <cstddef>
#include <cstdint>

#include "FuzzTempFile.h"
#include "worldmodel/Formations.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string& path = fuzzsupport::scratchFile(".formations");
  if (!fuzzsupport::writeScratchFile(path, data, size)) return 0;
  Formations formations(path.c_str(), FT_INITIAL, 0);
  formations.readFormations(path.c_str());
  return 0;
}

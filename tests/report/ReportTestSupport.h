/*
 * Gives the report tests the scratch-folder, file-reading and XML-check helpers and the path of
 * the series fixture under the TEST_FIXTURE_DIR macro.
 */
#pragma once

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/ScratchDir.h"
#include "support/TextFiles.h"
#include "support/XmlCheck.h"

using support::readFile;
using support::xmlFault;

inline std::string seriesFixturePath() {
  return std::string(TEST_FIXTURE_DIR) + "/results/direct_pass_series.data";
}

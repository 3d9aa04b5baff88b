#pragma once

#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "runtime/GenericValues.h"
#include "support/ScratchDir.h"
#include "support/TextFiles.h"

using support::ScratchDir;

using support::readFile;
using support::splitLines;

// A registry over one variable of each kind, as a derived parameter set would build it.
class SmallSet : public GenericValues {
 public:
  SmallSet() : GenericValues("SmallSet", 5) {
    addSetting("alpha", &dAlpha, GENERIC_VALUE_DOUBLE);
    addSetting("flag", &bFlag, GENERIC_VALUE_BOOLEAN);
    addSetting("count", &iCount, GENERIC_VALUE_INTEGER);
    addSetting("label", strLabel, GENERIC_VALUE_STRING, sizeof(strLabel));
  }
  double dAlpha = 1.5;
  bool bFlag = false;
  int iCount = 3;
  char strLabel[8] = "none";
};

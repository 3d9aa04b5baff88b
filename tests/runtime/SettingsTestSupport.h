#pragma once

#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "runtime/GenericValues.h"

// A directory of its own under /tmp for the files one test writes; removed with its files.
class ScratchDir {
 public:
  ScratchDir() {
    char strTemplate[] = "/tmp/settings_test_XXXXXX";
    const char* strDir = mkdtemp(strTemplate);
    m_strPath = strDir != nullptr ? strDir : "/tmp";
  }
  ~ScratchDir() {
    for (const std::string& strFile : m_files) std::remove(strFile.c_str());
    rmdir(m_strPath.c_str());
  }
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;

  // Path of a file in the directory (created or not), remembered for removal.
  std::string file(const std::string& strName) {
    m_files.push_back(m_strPath + "/" + strName);
    return m_files.back();
  }
  // Writes the text into a new file of the directory and returns its path.
  std::string write(const std::string& strName, const std::string& strText) {
    std::string strPath = file(strName);
    std::ofstream(strPath) << strText;
    return strPath;
  }

 private:
  std::string m_strPath;
  std::vector<std::string> m_files;
};

inline std::string readWholeFile(const std::string& strPath) {
  std::ifstream in(strPath);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

inline std::vector<std::string> splitLines(const std::string& strText) {
  std::vector<std::string> lines;
  std::istringstream in(strText);
  for (std::string strLine; std::getline(in, strLine);) lines.push_back(strLine);
  return lines;
}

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

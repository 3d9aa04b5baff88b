#pragma once
// A fresh folder under the temporary directory for one test, removed with everything in it at
// the end. Every test that writes files writes them into one of these.

#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "support/TextFiles.h"

namespace support {

class ScratchDir {
 public:
  // strPrefix names the folder (PREFIX-XXXXXX), so a folder left by a killed test says whose.
  // bOpenToOthers makes it readable and searchable by every user (mkdtemp gives 0700), for
  // daemons that drop to a user of their own.
  explicit ScratchDir(const std::string& strPrefix = "coachtest", bool bOpenToOthers = false) {
    std::string strTemplate =
        (std::filesystem::temp_directory_path() / (strPrefix + "-XXXXXX")).string();
    if (mkdtemp(strTemplate.data()) != nullptr) mPath = strTemplate;
    if (bOpenToOthers && !mPath.empty()) ::chmod(mPath.c_str(), 0755);
  }
  ~ScratchDir() {
    std::error_code ec;
    if (!mPath.empty()) std::filesystem::remove_all(mPath, ec);
  }
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;
  const std::string& path() const { return mPath; }
  std::string file(const std::string& strName) const { return mPath + "/" + strName; }
  // Writes the text into a file of the folder and returns its path.
  std::string write(const std::string& strName, const std::string& strText) const {
    writeFile(file(strName), strText);
    return file(strName);
  }

 private:
  std::string mPath;
};

}  // namespace support

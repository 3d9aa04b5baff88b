#pragma once
// A fresh folder under the temporary directory for one test, removed with everything in it at
// the end.

#include <stdlib.h>

#include <filesystem>
#include <string>

namespace support {

class ScratchDir {
 public:
  // strPrefix names the folder (PREFIX-XXXXXX), so a folder left by a killed test says whose.
  explicit ScratchDir(const std::string& strPrefix = "coachtest") {
    std::string strTemplate =
        (std::filesystem::temp_directory_path() / (strPrefix + "-XXXXXX")).string();
    if (mkdtemp(strTemplate.data()) != nullptr) mPath = strTemplate;
  }
  ~ScratchDir() {
    std::error_code ec;
    if (!mPath.empty()) std::filesystem::remove_all(mPath, ec);
  }
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;
  const std::string& path() const { return mPath; }
  std::string file(const std::string& strName) const { return mPath + "/" + strName; }

 private:
  std::string mPath;
};

}  // namespace support

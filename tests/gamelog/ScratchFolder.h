#pragma once
#include <stdlib.h>

#include <filesystem>
#include <string>

namespace gamelogtest {

// A fresh folder under the temporary directory, removed with everything in it at the end.
class ScratchDir {
 public:
  ScratchDir() {
    std::string strTemplate =
        (std::filesystem::temp_directory_path() / "gamelogtest-XXXXXX").string();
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

}  // namespace gamelogtest

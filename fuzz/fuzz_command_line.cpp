// Fuzz target: the coach's command line. The input is split at line ends into the words after
// the program name; the scan must answer every word list without reading past it.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "runtime/CommandLine.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::string> words{"coach"};
  std::string word;
  for (std::size_t i = 0; i < size && words.size() < 64; ++i) {
    if (data[i] == '\n') {
      words.push_back(word);
      word.clear();
    } else {
      word.push_back(static_cast<char>(data[i]));
    }
  }
  if (!word.empty()) words.push_back(word);
  std::vector<const char*> argv;
  for (const std::string& w : words) argv.push_back(w.c_str());
  argv.push_back(nullptr);
  scanCommandLine(static_cast<int>(words.size()), argv.data());
  return 0;
}

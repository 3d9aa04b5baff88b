// Fuzz target: the text scanners and the object-name reader on arbitrary server text. Every
// scanner must stop at the terminating zero and never read past it.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "runtime/Parse.h"
#include "soccer/SoccerTypes.h"

namespace {

std::vector<char> terminated(const std::uint8_t* data, std::size_t size) {
  std::vector<char> text(data, data + size);
  text.push_back('\0');
  return text;
}

void walkNumbers(std::vector<char> text) {
  char* p = text.data();
  while (*p != '\0') {
    char* before = p;
    Parse::parseFirstDouble(&p);
    if (p == before) ++p;  // a character that starts no number
  }
  p = text.data();
  while (*p != '\0') {
    Parse::parseFirstInt(&p);
    if (*p != '\0') ++p;
  }
}

void walkWords(std::vector<char> text) {
  char* p = text.data();
  while (Parse::gotoFirstOccurenceOf('(', &p) >= 0) {
    ++p;
    char* q = p;
    Parse::gotoFirstSpaceOrClosingBracket(&q);
    Parse::gotoFirstNonSpace(&q);
    bool isGoalie = false;
    char* name = p - 1;
    SoccerTypes::getObjectFromStr(&name, &isGoalie, "Vorlaxa");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<char> text = terminated(data, size);
  walkNumbers(text);
  walkWords(text);
  SoccerTypes::getPlayModeFromStr(text.data());
  SoccerTypes::getRefereeMessageFromStr(text.data());
  return 0;
}

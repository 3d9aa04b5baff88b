#pragma once
// A small reader for the S-expressions that clients send to the simulator:
// lists in round brackets, groups in square brackets, quoted strings and bare words.
#include <string>
#include <string_view>
#include <vector>

namespace fieldsim {

struct SNode {
  enum Kind { Word, Quoted, List, Bracket };
  Kind kind = Word;
  std::string text;          // the word or the quoted string's contents
  std::vector<SNode> items;  // the elements of a list or a bracket group

  bool isWord() const { return kind == Word; }
  bool isList() const { return kind == List; }
  bool isWord(std::string_view w) const { return kind == Word && text == w; }
  // The head word of a list, or an empty view when there is none.
  std::string_view head() const;
};

// Limits that keep a hostile datagram from costing much.
constexpr int kMaxDepth = 16;
constexpr std::size_t kMaxNodes = 512;

// Reads exactly one list from `text`. Blanks and zero bytes may surround it; anything else
// after it, unbalanced brackets, an unterminated string or a limit exceeded gives false.
bool readSExpr(std::string_view text, SNode& out);

// Strict number reading: the whole word must be a finite decimal number.
bool toDouble(const SNode& n, double& out);
// The whole word must be an integer that fits an int.
bool toInt(const SNode& n, int& out);

}  // namespace fieldsim

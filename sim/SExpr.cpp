#include "SExpr.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>

namespace fieldsim {

std::string_view SNode::head() const {
  if (kind != List || items.empty() || !items.front().isWord()) return {};
  return items.front().text;
}

namespace {

// '\0' counts as a blank so that a datagram's terminating zero byte after the list is accepted.
bool isBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\0';
}
bool isDelimiter(char c) {
  return isBlank(c) || c == '(' || c == ')' || c == '[' || c == ']' || c == '"';
}

class Reader {
 public:
  explicit Reader(std::string_view t) : text_(t) {}

  bool readTop(SNode& out) {
    skipBlanks();
    // Only a round list may stand at the top; "[a]" or a bare word gives false.
    if (pos_ >= text_.size() || text_[pos_] != '(') return false;
    if (!readNode(out, 0)) return false;
    skipBlanks();
    // Trailing text such as "(a) b" makes the whole read fail.
    return pos_ == text_.size();
  }

 private:
  void skipBlanks() {
    while (pos_ < text_.size() && isBlank(text_[pos_])) ++pos_;
  }

  bool readNode(SNode& out, int depth) {
    // The count is for the whole text, not per level, so 512 nodes is the total budget.
    if (++nodes_ > kMaxNodes) return false;
    char c = text_[pos_];
    if (c == '(' || c == '[') return readGroup(out, depth, c == '(' ? ')' : ']');
    if (c == '"') return readQuoted(out);
    // A closing bracket that does not match its group, as in "(a ]", ends up here and fails.
    if (c == ')' || c == ']') return false;
    std::size_t start = pos_;
    while (pos_ < text_.size() && !isDelimiter(text_[pos_])) ++pos_;
    out.kind = SNode::Word;
    out.text.assign(text_.substr(start, pos_ - start));
    return true;
  }

  bool readGroup(SNode& out, int depth, char close) {
    // The top list has depth 0, so at most 16 levels of nested groups are read.
    if (depth >= kMaxDepth) return false;
    out.kind = close == ')' ? SNode::List : SNode::Bracket;
    ++pos_;
    for (;;) {
      skipBlanks();
      if (pos_ >= text_.size()) return false;
      if (text_[pos_] == close) {
        ++pos_;
        return true;
      }
      out.items.emplace_back();
      if (!readNode(out.items.back(), depth + 1)) return false;
    }
  }

  bool readQuoted(SNode& out) {
    // There are no escapes: the string runs to the next quote, and brackets inside it are plain
    // text.
    std::size_t end = text_.find('"', pos_ + 1);
    if (end == std::string_view::npos) return false;
    out.kind = SNode::Quoted;
    out.text.assign(text_.substr(pos_ + 1, end - pos_ - 1));
    pos_ = end + 1;
    return true;
  }

  std::string_view text_;
  std::size_t pos_ = 0;
  std::size_t nodes_ = 0;
};

}  // namespace

bool readSExpr(std::string_view text, SNode& out) {
  // Resetting keeps a reused node from holding items from an earlier read.
  out = SNode{};
  Reader r(text);
  return r.readTop(out);
}

bool toDouble(const SNode& n, double& out) {
  if (n.kind != SNode::Word || n.text.empty()) return false;
  const char* begin = n.text.c_str();
  char* end = nullptr;
  errno = 0;
  double v = std::strtod(begin, &end);
  if (end != begin + n.text.size() || errno == ERANGE || !std::isfinite(v)) return false;
  // strtod also reads hexadecimal and "inf"/"nan" spellings; a client only writes decimals.
  for (char c : n.text) {
    bool ok = (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E';
    if (!ok) return false;
  }
  out = v;
  return true;
}

bool toInt(const SNode& n, int& out) {
  if (n.kind != SNode::Word || n.text.empty()) return false;
  const char* begin = n.text.c_str();
  char* end = nullptr;
  errno = 0;
  long v = std::strtol(begin, &end, 10);
  // The range check matters where long is wider than int, where "3000000000" would otherwise be
  // accepted.
  if (end != begin + n.text.size() || errno == ERANGE || v < INT_MIN || v > INT_MAX) return false;
  out = static_cast<int>(v);
  return true;
}

}  // namespace fieldsim

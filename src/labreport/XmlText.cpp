/*
 * Escapes text for XML one UTF-8 sequence at a time. convert copies well-formed multibyte
 * sequences unchanged and sends single bytes through appendAscii for entities and control
 * characters. A byte that starts no valid sequence becomes a numeric character reference of its
 * own value, which reads it as the Latin-1 character. xmlText converts the whole text;
 * xmlTextClipped stops after maxChars characters and adds an ellipsis.
 */
#include "labreport/XmlText.h"

#include <cstdint>
#include <cstdio>

namespace {

const char* const REPLACEMENT = "\xEF\xBF\xBD";
const char* const ELLIPSIS = "\xE2\x80\xA6";

bool isContinuation(unsigned char c) {
  return (c & 0xC0) == 0x80;
}

// Length of the well-formed UTF-8 sequence starting at text[i] (1 to 4), or 0 when the byte
// does not start one. Overlong forms, surrogates, code points past U+10FFFF and the two
// non-characters U+FFFE and U+FFFF, which XML refuses, count as malformed.
std::size_t utf8Length(std::string_view text, std::size_t i) {
  const unsigned char c = static_cast<unsigned char>(text[i]);
  auto at = [&](std::size_t k) -> unsigned char {
    return i + k < text.size() ? static_cast<unsigned char>(text[i + k]) : 0;
  };
  if (c < 0x80) return 1;
  // Lead bytes 0xC0 and 0xC1 could only start overlong two-byte forms, so valid two-byte leads
  // begin at 0xC2.
  if (c >= 0xC2 && c <= 0xDF) return isContinuation(at(1)) ? 2 : 0;
  if (c >= 0xE0 && c <= 0xEF) {
    const unsigned char c1 = at(1);
    if (!isContinuation(c1) || !isContinuation(at(2))) return 0;
    if (c == 0xE0 && c1 < 0xA0) return 0;  // overlong
    if (c == 0xED && c1 > 0x9F) return 0;  // surrogate
    if (c == 0xEF && c1 == 0xBF && (at(2) == 0xBE || at(2) == 0xBF)) return 0;
    return 3;
  }
  if (c >= 0xF0 && c <= 0xF4) {
    const unsigned char c1 = at(1);
    if (!isContinuation(c1) || !isContinuation(at(2)) || !isContinuation(at(3))) return 0;
    if (c == 0xF0 && c1 < 0x90) return 0;  // overlong
    if (c == 0xF4 && c1 > 0x8F) return 0;  // past U+10FFFF
    return 4;
  }
  return 0;
}

void appendAscii(std::string& out, char c) {
  switch (c) {
    case '&':
      out += "&amp;";
      break;
    case '<':
      out += "&lt;";
      break;
    case '>':
      out += "&gt;";
      break;
    case '"':
      out += "&quot;";
      break;
    case '\'':
      out += "&apos;";
      break;
    default:
      if (static_cast<unsigned char>(c) < 0x20 && c != '\t') {
        out += REPLACEMENT;
      } else {
        out += c;
      }
  }
}

std::string convert(std::string_view text, std::size_t maxChars) {
  std::string out;
  std::size_t chars = 0;
  // chars counts input characters, where an entity or a malformed byte counts as one; with
  // maxChars 2, "a&b" yields a, &amp; and the ellipsis, while "ab" ends at the text's end and gets
  // no ellipsis.
  for (std::size_t i = 0; i < text.size(); ++chars) {
    if (chars == maxChars) {
      out += ELLIPSIS;
      break;
    }
    const std::size_t length = utf8Length(text, i);
    if (length == 1) {
      appendAscii(out, text[i]);
    } else if (length > 1) {
      out.append(text.substr(i, length));
    } else {
      char reference[16];
      std::snprintf(reference, sizeof reference, "&#x%X;",
                    static_cast<unsigned>(static_cast<unsigned char>(text[i])));
      out += reference;
    }
    // A malformed byte advances by one, so the following byte is tried as a fresh sequence start.
    i += length == 0 ? 1 : length;
  }
  return out;
}

}  // namespace

std::string xmlText(std::string_view text) {
  return convert(text, std::string_view::npos);
}

std::string xmlTextClipped(std::string_view text, std::size_t maxChars) {
  return convert(text, maxChars);
}

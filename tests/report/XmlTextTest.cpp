/*
 * Checks xmlText and xmlTextClipped, which turn arbitrary bytes into text fit for XML character
 * data, by comparing their output with fixed expected strings; each row of the table names itself
 * in the failure message.
 */
#include <gtest/gtest.h>

#include <string>

#include "labreport/XmlText.h"

namespace {

// Markup characters become named entities, and an existing entity is escaped again. Well-formed
// UTF-8 passes unchanged. Each byte of an ill-formed, overlong, surrogate, non-character or
// out-of-range sequence becomes its own hexadecimal character reference. Control characters other
// than tab, including newline and an embedded zero byte, each become one fixed three-byte
// sequence.
TEST(XmlText, EscapesMarkupAndKeepsWellFormedUtf8) {
  const struct {
    const char* pszName;
    std::string strIn;
    std::string strOut;
  } cases[] = {
      {"plain", "PD medio na POS: A", "PD medio na POS: A"},
      {"markup", "a & b < c > d \"e\" 'f'", "a &amp; b &lt; c &gt; d &quot;e&quot; &apos;f&apos;"},
      {"an entity is not taken as one", "&amp;", "&amp;amp;"},
      {"utf-8 kept", "advers\xC3\xA1rio \xE2\x89\xA5 \xF0\x9F\x98\x80",
       "advers\xC3\xA1rio \xE2\x89\xA5 \xF0\x9F\x98\x80"},
      {"latin-1 byte taken as its character", "advers\xE1rio", "advers&#xE1;rio"},
      {"lone continuation byte", "a\x80z", "a&#x80;z"},
      {"truncated sequence at the end", "a\xC3", "a&#xC3;"},
      {"overlong form", "\xC0\xAF", "&#xC0;&#xAF;"},
      {"surrogate", "\xED\xA0\x80", "&#xED;&#xA0;&#x80;"},
      {"non-character U+FFFF", "\xEF\xBF\xBF", "&#xEF;&#xBF;&#xBF;"},
      {"past U+10FFFF", "\xF4\x90\x80\x80", "&#xF4;&#x90;&#x80;&#x80;"},
      {"control characters",
       std::string("a\x01"
                   "b\nc\0d",
                   7),
       "a\xEF\xBF\xBD"
       "b\xEF\xBF\xBD"
       "c\xEF\xBF\xBD"
       "d"},
      {"tab kept", "a\tb", "a\tb"},
  };
  for (const auto& c : cases) EXPECT_EQ(xmlText(c.strIn), c.strOut) << c.pszName;
}

// The limit counts characters, not bytes or escaped output. Two two-byte characters survive a
// limit of 2, "&&&&" keeps two ampersands of five escaped bytes each, and a three-byte marker is
// appended only when something was cut.
TEST(XmlText, ClipsByCharactersNeverInsideOne) {
  EXPECT_EQ(xmlTextClipped("abcdef", 3), "abc\xE2\x80\xA6");
  EXPECT_EQ(xmlTextClipped("abc", 3), "abc");
  EXPECT_EQ(xmlTextClipped("\xC3\xA1\xC3\xA9\xC3\xAD", 2), "\xC3\xA1\xC3\xA9\xE2\x80\xA6");
  EXPECT_EQ(xmlTextClipped("&&&&", 2), "&amp;&amp;\xE2\x80\xA6");
  EXPECT_EQ(xmlTextClipped("", 0), "");
}

}  // namespace

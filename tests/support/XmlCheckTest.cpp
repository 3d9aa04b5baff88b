/*
 * Checks the well-formedness checker on small texts: each table row is a text and whether xmlFault
 * should accept it, and a second test shows that naming a root refuses a document whose single
 * root has another name.
 */
#include <gtest/gtest.h>

#include "support/XmlCheck.h"

namespace {

struct XmlCase {
  const char* strName;
  const char* strXml;
  bool bWellFormed;
};

// The checker the picture tests rely on must itself tell a readable picture from a broken one.
TEST(XmlCheck, TellsWellFormedPicturesFromBrokenOnes) {
  // Each broken row carries one fault, e.g. "<svg><g x=1>" fails in attributeFault since the
  // character after '=' is no quote, and "<svg><text>" ends with <text> still open.
  const XmlCase cases[] = {
      {"declaration, entity, attribute",
       "<?xml version=\"1.0\"?>\n<svg a=\"1\"><text>A &amp; B &#38; &#x26;</text></svg>", true},
      {"empty element", "<svg><rect x='1' y=\"2\"/></svg>", true},
      {"bare ampersand", "<svg><text>A & B</text></svg>", false},
      {"crossed tags", "<svg><text>A</svg></text>", false},
      {"unquoted attribute", "<svg><g x=1></g></svg>", false},
      {"unclosed element", "<svg><text>", false},
      {"two roots", "<svg></svg><svg></svg>", false},
      {"markup in an attribute", "<svg><g x=\"<\"></g></svg>", false},
      {"control character", "<svg>\x01</svg>", false},
  };
  for (const XmlCase& c : cases)
    EXPECT_EQ(support::xmlFault(c.strXml).empty(), c.bWellFormed)
        << c.strName << ": " << support::xmlFault(c.strXml);
}

TEST(XmlCheck, NamesTheRootWhenAsked) {
  EXPECT_EQ(support::xmlFault("<svg></svg>", "svg"), "");
  EXPECT_NE(support::xmlFault("<html></html>", "svg"), "");
}

}  // namespace

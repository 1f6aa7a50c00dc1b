// Attribution texts: anchors, tags, entities and the plain text joined from
// their spans.
#include <gtest/gtest.h>

#include <string>

#include "tilevane/style/attribution.h"

namespace tilevane {
namespace {

struct Case {
  const char* html;
  const char* plain;
};

TEST(StyleAttributionParse, PlainTextRows) {
  // Entities are decoded once, so a doubly escaped ampersand comes out still escaped once. An
  // anchor without text adds nothing, and text after an anchor keeps its own spacing: a comma
  // follows directly.
  const Case cases[] = {
      {"  plain \n text  ", "plain text"},
      {"<a href=\"https://o.org\">© O</a>, more", "© O, more"},
      {"Data <a href='x'>O</a> and <b>bold</b>", "Data O and bold"},
      {"<a href=\"x\"><img src=y></a> tail", "tail"},
      {"&lt;b&gt; stays &amp;amp;", "<b> stays &amp;"},
      {"&copy;&nbsp;Map", "\xC2\xA9 Map"},
      {"<a href=x>A</a>. <a href=y>B</a>)", "A. B)"},
      {"<a>no link</a>", "no link"},
      {"<abbr href=\"x\">no anchor</abbr>", "no anchor"},
      {"<a href=\"x\">unclosed", "unclosed"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(StyleAttribution::parse(c.html).plainText, c.plain) << c.html;
}

TEST(StyleAttributionParse, AnchorFormsGiveTheSameSpan) {
  const AttributionSpan expected{"OSM", std::string("https://osm.org/c")};
  // Tag case, quote style, spaces around the equals sign, other attributes and blanks at the ends
  // of link or text must make no difference.
  for (const char* html : {"<a href=\"https://osm.org/c\">OSM</a>", "<A HREF='https://osm.org/c' target=_blank>OSM</a >",
                           "<a class=x href = https://osm.org/c>OSM</a>", "<a href=\" https://osm.org/c \">\nOSM\n</A>"}) {
    const auto spans = StyleAttribution::spans(html);
    ASSERT_EQ(spans.size(), 1u) << html;
    EXPECT_EQ(spans[0], expected) << html << " gives " << spans[0].toString();
  }
  // A link of blanks is trimmed to an empty string but still counts as a link, while an empty href
  // gives none.
  const auto blankLink = StyleAttribution::spans("<a href=\"  \">T</a><a href=\"\">U</a>");
  ASSERT_EQ(blankLink.size(), 2u);
  EXPECT_EQ(blankLink[0].link, std::string());
  EXPECT_EQ(blankLink[1].link, std::nullopt);
  EXPECT_EQ(blankLink[1].toString(), "\"U\"");
  EXPECT_EQ(StyleAttribution::spans("<a href=\"a&amp;b\">T</a>")[0].link, std::string("a&b"));
}

TEST(StyleAttributionParse, EqualityFollowsTheRawText) {
  EXPECT_EQ(StyleAttribution::parse("<b>A</b>"), StyleAttribution::parse("<b>A</b>"));
  // The texts differ only in their tags, yet that is enough to make them unequal.
  EXPECT_FALSE(StyleAttribution::parse("<b>A</b>") == StyleAttribution::parse("<i>A</i>"));
  // Hash and equality both rest on the raw text, so equal objects hash alike.
  EXPECT_EQ(std::hash<StyleAttribution>()(StyleAttribution::parse("x")), std::hash<std::string>()("x"));
}

TEST(StyleAttributionParse, HostileTextsStayBounded) {
  // Many unclosed anchors and tags: no recursion, one pass per start.
  std::string text;
  for (int i = 0; i < 20000; ++i) text += "<a href=x>";
  // The lone quote, followed by starts that each open a quote, puts quote matching under load:
  // about 400,000 characters with 40,000 anchor starts and no end tag.
  text += "\"";
  for (int i = 0; i < 20000; ++i) text += "<a href=\"y";
  EXPECT_FALSE(StyleAttribution::parse(text).plainText.empty());
  const std::string nested(200000, '<');
  // A less-than sign that opens no tag is ordinary text, so all 200,000 come back.
  EXPECT_EQ(StyleAttribution::parse(nested).plainText, nested);
}

}  // namespace
}  // namespace tilevane

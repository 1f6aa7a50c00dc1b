#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <memory>

#include <QByteArray>
#include <QCryptographicHash>
#include <QRawFont>
#include <nlohmann/json.hpp>

#include "tests/tilevane/paragraph/paragraph_test_support.h"
#include "tilevane/text/glyph_pbf.h"
#include "tilevane/text/glyph_range.h"

namespace tilevane {
namespace {

std::vector<std::uint8_t> fixtureBytes(const std::string& name) {
  std::ifstream in(std::string(ORVANTA_FIXTURES_DIR) + "/label/" + name, std::ios::binary);
  return std::vector<std::uint8_t>((std::istreambuf_iterator<char>(in)), {});
}

// A range made by the tiny-sdf encoder of the oracles (regenerate with
// tools/oracles/label_make_glyph_fixtures.mjs) reads as the pbf reference
// read it.
TEST(GlyphPbfReference, AnOpenSansRangeDecodesAsTheReferenceReadsIt) {
  const auto body = std::make_shared<const GlyphRange::Bytes>(fixtureBytes("open_sans_0-255.pbf"));
  ASSERT_FALSE(body->empty());
  const auto expectedBytes = fixtureBytes("open_sans_0-255.expected.json");
  const auto expected = nlohmann::json::parse(expectedBytes.begin(), expectedBytes.end());
  const auto glyphs = decodeGlyphPbf(*body);
  ASSERT_EQ(glyphs.size(), expected.size());
  for (std::size_t i = 0; i < glyphs.size(); ++i) {
    const SdfGlyph& g = glyphs[i];
    const auto& e = expected[i];
    EXPECT_EQ(g.id, e["id"].get<std::uint32_t>()) << i;
    EXPECT_EQ(g.width, e["width"].get<int>()) << g.id;
    EXPECT_EQ(g.height, e["height"].get<int>()) << g.id;
    EXPECT_EQ(g.left, e["left"].get<int>()) << g.id;
    EXPECT_EQ(g.top, e["top"].get<int>()) << g.id;
    EXPECT_EQ(g.advance, e["advance"].get<int>()) << g.id;
    if (e["bitmapSha256"].is_null()) {
      EXPECT_EQ(g.bitmap.data(), nullptr) << g.id;
    } else {
      const QByteArray bitmap(reinterpret_cast<const char*>(g.bitmap.data()), static_cast<qsizetype>(g.bitmap.size()));
      EXPECT_EQ(QCryptographicHash::hash(bitmap, QCryptographicHash::Sha256).toHex().toStdString(),
                e["bitmapSha256"].get<std::string>())
          << g.id;
      EXPECT_TRUE(g.hasBitmap()) << g.id;
    }
  }
  const auto range = GlyphRange::build(body, glyphs, 0);
  EXPECT_LE(range->image().width(), GlyphRange::kMaxImageSide);
  ASSERT_NE(range->glyph(U'A'), nullptr);
  const SdfGlyph& a = *range->glyph(U'A');
  // The bitmap's middle row sits unchanged in the range image.
  const int row = a.bitmapHeight() / 2;
  for (int c = 0; c < a.bitmapWidth(); ++c) {
    EXPECT_EQ(qAlpha(range->image().pixel(a.atlasX + c, a.atlasY + row)),
              a.bitmap[static_cast<std::size_t>(row * a.bitmapWidth() + c)]);
  }
}

// Every glyph's ink, as its distance field and left bearing place it, spans
// the font's own outline across: a generator that keeps only what lies right
// of the pen loses the hook of a "j" (drawn left of the pen) and half its
// stem with it.
TEST(GlyphPbfReference, OpenSansGlyphsKeepTheirInkAcrossTheWholeOutline) {
  const QString fontFile = QStringLiteral("/usr/share/fonts/truetype/open-sans/OpenSans-Regular.ttf");
  labels::testing::ensureLabelFonts();  // a GUI application, which fonts need
  const QRawFont font(fontFile, 24, QFont::PreferNoHinting);
  ASSERT_TRUE(font.isValid()) << "Open Sans is missing: run scripts/setup (fonts-open-sans)";
  const auto body = fixtureBytes("open_sans_0-255.pbf");
  int checked = 0;
  for (const SdfGlyph& g : decodeGlyphPbf(body)) {
    if (!g.hasBitmap()) continue;
    // Pixels at least half inside the outline: the field's edge value.
    int first = g.bitmapWidth(), last = -1;
    for (int row = 0; row < g.bitmapHeight(); ++row) {
      for (int c = 0; c < g.bitmapWidth(); ++c) {
        if (g.bitmap[static_cast<std::size_t>(row * g.bitmapWidth() + c)] < 192) continue;
        first = std::min(first, c);
        last = std::max(last, c);
      }
    }
    ASSERT_LE(first, last) << g.id << " has no ink";
    const double inkLeft = g.left + first - glyph_pbf::kBorder, inkRight = g.left + last + 1 - glyph_pbf::kBorder;
    const QString text(QChar(static_cast<char16_t>(g.id)));
    const auto indexes = font.glyphIndexesForString(text);
    ASSERT_EQ(indexes.size(), 1) << g.id;
    // The outline's box comes in whole pixels, rounded outwards.
    const QRectF outline = font.boundingRect(indexes[0]);
    EXPECT_NEAR(inkLeft, outline.left(), 1.5) << g.id << " '" << text.toStdString() << "'";
    EXPECT_NEAR(inkRight, outline.right(), 1.5) << g.id << " '" << text.toStdString() << "'";
    ++checked;
  }
  EXPECT_GT(checked, 60);
}

}  // namespace
}  // namespace tilevane

/*
 * Feeds hand-built glyph range bodies to decodeGlyphPbf and checks which damage costs one glyph
 * and which costs the whole body. Well-formed framing comes from glyphBody, while raw bytes and
 * putBytes serve where the framing itself must be wrong. A glyph with impossible metrics or no id
 * disappears alone, but broken framing throws GlyphPbfError. Decoded bitmaps point into the body,
 * so a body must outlive the use of its glyphs' bitmaps.
 */
#include <gtest/gtest.h>

#include <string>

#include "glyph_pbf_writer.h"
#include "tilevane/text/glyph_pbf.h"

namespace tilevane {
namespace {

using glyph_testing::GlyphFields;
using glyph_testing::PbfBytes;
using glyph_testing::glyphBody;
using glyph_testing::putBytes;
using glyph_testing::putVarint;

// Turns the outcome into text, so that rejected and accepted bodies fit in one table; accepted
// ones expect the string "no error". An exception of another type is not caught here and fails the
// test.
std::string decodeError(const PbfBytes& body) {
  try {
    decodeGlyphPbf(body);
  } catch (const GlyphPbfError& e) {
    return e.what();
  }
  return "no error";
}

TEST(GlyphPbf, DecodesMetricsAndViewsBitmapsInsideTheBody) {
  const PbfBytes body = glyphBody({{{.id = 65, .width = 10, .height = 12, .advance = 14, .left = -2, .top = -9},
                                    {.id = 32, .width = 0, .height = 0, .advance = 6, .withBitmap = false}}});
  const auto glyphs = decodeGlyphPbf(body);
  ASSERT_EQ(glyphs.size(), 2u);
  const SdfGlyph& a = glyphs[0];
  EXPECT_EQ(a.id, 65u);
  EXPECT_EQ(a.width, 10);
  EXPECT_EQ(a.height, 12);
  EXPECT_EQ(a.left, -2);
  EXPECT_EQ(a.top, -9);
  EXPECT_EQ(a.advance, 14);
  // The bitmap is 6 columns wider than the glyph: 10 + 6 = 16.
  EXPECT_EQ(a.bitmapWidth(), 16);
  EXPECT_TRUE(a.hasBitmap());
  // The view has to begin and end within the body's own bytes, which a copied bitmap would not.
  EXPECT_GE(a.bitmap.data(), body.data());
  EXPECT_LE(a.bitmap.data() + a.bitmap.size(), body.data() + body.size());
  EXPECT_EQ(glyphs[1].bitmap.data(), nullptr);
  EXPECT_FALSE(glyphs[1].hasBitmap());
  EXPECT_EQ(glyphs[1].advance, 6);
}

TEST(GlyphPbf, TheFirstGlyphOfACodePointWinsAcrossFontStacks) {
  const PbfBytes body = glyphBody({{{.id = 66, .width = 1, .height = 1, .advance = 5}},
                                   {{.id = 66, .width = 2, .height = 2, .advance = 9}, {.id = 67, .advance = 3}}});
  const auto glyphs = decodeGlyphPbf(body);
  ASSERT_EQ(glyphs.size(), 2u);
  // Advance 5 belongs to the first stack. The second stack's 66, with advance 9, is ignored, but
  // its 67 is still added.
  EXPECT_EQ(glyphs[0].advance, 5);
  EXPECT_EQ(glyphs[1].id, 67u);
}

TEST(GlyphPbf, ShortBitmapsStayAsGlyphsWithoutABitmap) {
  const auto glyphs = decodeGlyphPbf(glyphBody({{{.id = 70, .width = 4, .height = 4, .advance = 7, .bitmapBytes = 99}}}));
  ASSERT_EQ(glyphs.size(), 1u);
  EXPECT_FALSE(glyphs[0].hasBitmap());  // 10 x 10 needed
  EXPECT_EQ(glyphs[0].advance, 7);
}

TEST(GlyphPbf, GlyphsWithImpossibleMetricsOrNoCodePointAreDroppedAlone) {
  struct Case {
    const char* what;
    GlyphFields glyph;
  };
  // Apart from 2^40, each entry is one step past a limit. The low 32 bits of 2^40 are zero, so a
  // check made after narrowing to 32 bits would take it for a height of 0.
  const Case dropped[] = {
      {"code point above U+10FFFF", {.id = 0x110000, .advance = 5, .withBitmap = false}},
      {"width above 255", {.id = 71, .width = 256, .height = 1, .withBitmap = false}},
      {"height of 2^40", {.id = 71, .width = 1, .height = std::uint64_t{1} << 40, .withBitmap = false}},
      {"advance above 255", {.id = 71, .advance = 256, .withBitmap = false}},
      {"left below -128", {.id = 71, .left = -129, .withBitmap = false}},
      {"top above 127", {.id = 71, .top = 128, .withBitmap = false}},
  };
  for (const auto& c : dropped) {
    // Glyph 72 shares the font stack with the bad glyph, so its survival shows that decoding goes
    // on with the next glyph.
    const auto glyphs = decodeGlyphPbf(glyphBody({{c.glyph, {.id = 72, .advance = 4, .withBitmap = false}}}));
    ASSERT_EQ(glyphs.size(), 1u) << c.what;
    EXPECT_EQ(glyphs[0].id, 72u) << c.what;
  }
  // The extremes that a glyph can have are kept.
  const auto kept = decodeGlyphPbf(glyphBody(
      {{{.id = 0x10FFFF, .width = 255, .height = 255, .advance = 255, .left = -128, .top = 127, .withBitmap = false}}}));
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(kept[0].left, -128);

  // glyphMessage writes an id into each glyph, so this one is put together by hand with an advance
  // as its only field.
  PbfBytes noId;
  PbfBytes glyph;
  putVarint(glyph, glyph_pbf::kAdvance);
  putVarint(glyph, 3);
  PbfBytes stack;
  putBytes(stack, glyph_pbf::kGlyph, glyph);
  putBytes(noId, glyph_pbf::kFontStack, stack);
  EXPECT_TRUE(decodeGlyphPbf(noId).empty());
}

TEST(GlyphPbf, FramingErrorsFailTheWholeBodyWithTheirMessage) {
  // Gives the stack and the body correct lengths around the glyph, so the only framing error is
  // the one inside it.
  auto wrap = [](const PbfBytes& glyph) {
    PbfBytes stack, body;
    putBytes(stack, glyph_pbf::kGlyph, glyph);
    putBytes(body, glyph_pbf::kFontStack, stack);
    return body;
  };
  // The length says 5 bytes, but only 2 follow.
  PbfBytes truncatedStack{10, 5, 26, 1};
  PbfBytes truncatedBitmap{8, 65, 18, 9, 1, 2};
  // Ten bytes with the continuation bit come before the last one, while a 64-bit varint has at
  // most ten bytes in all.
  PbfBytes longVarint{8, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x01};
  PbfBytes truncatedVarint{8, 0x80};
  // Key 9 is field 1 with wire type 1, which takes 8 bytes; only 2 follow.
  PbfBytes truncatedFixed64{8, 65, 9, 1, 2};
  PbfBytes truncatedFixed32{8, 65, 13, 1};
  PbfBytes truncatedSkippedBytes{8, 65, 42, 3, 1};
  struct Case {
    const char* what;
    PbfBytes body;
    std::string error;
  };
  // A key is the field number times 8 plus the wire type, so 11 is field 1 with wire type 3 and 59
  // is field 7 with wire type 3.
  const Case cases[] = {
      {"font stack past the body", truncatedStack, "truncated message"},
      {"glyph past its font stack", PbfBytes{10, 2, 26, 9}, "truncated message"},
      {"bitmap past its glyph", wrap(truncatedBitmap), "truncated bytes"},
      {"eleventh varint byte", wrap(longVarint), "varint too long"},
      {"varint cut by the end of the glyph", wrap(truncatedVarint), "truncated varint"},
      {"fixed64 past the glyph", wrap(truncatedFixed64), "truncated field"},
      {"fixed32 past the glyph", wrap(truncatedFixed32), "truncated field"},
      {"skipped bytes past the glyph", wrap(truncatedSkippedBytes), "truncated field"},
      {"wire type 3 in the body", PbfBytes{11}, "unsupported wire type 3"},
      {"wire type 3 in a font stack", PbfBytes{10, 1, 27}, "unsupported wire type 3"},
      {"wire type 3 in a glyph", wrap(PbfBytes{8, 65, 59}), "unsupported wire type 3"},
      {"wire type 4", PbfBytes{12}, "unsupported wire type 4"},
      {"wire type 6", PbfBytes{14}, "unsupported wire type 6"},
      {"wire type 7", PbfBytes{15}, "unsupported wire type 7"},
      {"a listed field with another wire type is skipped", wrap(PbfBytes{13, 1, 2, 3, 4, 8, 65}), "no error"},
      {"key 10 plus 2^35 is not a font stack", PbfBytes{0x8A, 0x80, 0x80, 0x80, 0x80, 0x01, 0}, "no error"},
      {"an empty body", PbfBytes{}, "no error"},
  };
  for (const auto& c : cases) EXPECT_EQ(decodeError(c.body), c.error) << c.what;
}

}  // namespace
}  // namespace tilevane

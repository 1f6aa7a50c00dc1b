#pragma once
// Writes glyph range bodies for tests, field by field, so that a test can
// build exactly the malformed input it needs.
#include <cstdint>
#include <string>
#include <vector>

#include "tilevane/text/glyph_pbf.h"

namespace tilevane::glyph_testing {

using PbfBytes = std::vector<std::uint8_t>;

inline void putVarint(PbfBytes& out, std::uint64_t v) {
  while (v >= 0x80) {
    out.push_back(static_cast<std::uint8_t>(v | 0x80));
    v >>= 7;
  }
  out.push_back(static_cast<std::uint8_t>(v));
}

inline std::uint64_t zigzagOf(std::int64_t v) {
  return (static_cast<std::uint64_t>(v) << 1) ^ static_cast<std::uint64_t>(v >> 63);
}

inline void putBytes(PbfBytes& out, std::uint64_t key, const PbfBytes& payload) {
  putVarint(out, key);
  putVarint(out, payload.size());
  out.insert(out.end(), payload.begin(), payload.end());
}

struct GlyphFields {
  std::uint64_t id = 0;
  std::uint64_t width = 0, height = 0, advance = 0;
  std::int64_t left = 0, top = 0;
  bool withBitmap = true;
  // Bytes of the bitmap; by default (width + 6) x (height + 6) bytes of `fill`.
  int bitmapBytes = -1;
  std::uint8_t fill = 0x80;
};

inline PbfBytes glyphMessage(const GlyphFields& g) {
  PbfBytes out;
  putVarint(out, glyph_pbf::kId);
  putVarint(out, g.id);
  if (g.withBitmap) {
    const std::size_t n = g.bitmapBytes >= 0 ? static_cast<std::size_t>(g.bitmapBytes)
                                             : static_cast<std::size_t>((g.width + 6) * (g.height + 6));
    PbfBytes bitmap(n, g.fill);
    // Distinct bytes make misplaced copies visible.
    for (std::size_t i = 0; i < n; ++i) bitmap[i] = static_cast<std::uint8_t>(g.fill + i);
    putBytes(out, glyph_pbf::kBitmap, bitmap);
  }
  putVarint(out, glyph_pbf::kWidth);
  putVarint(out, g.width);
  putVarint(out, glyph_pbf::kHeight);
  putVarint(out, g.height);
  putVarint(out, glyph_pbf::kLeft);
  putVarint(out, zigzagOf(g.left));
  putVarint(out, glyph_pbf::kTop);
  putVarint(out, zigzagOf(g.top));
  putVarint(out, glyph_pbf::kAdvance);
  putVarint(out, g.advance);
  return out;
}

// A font stack message: name (field 1), range (field 2), then the glyphs.
inline PbfBytes fontStackMessage(const std::vector<GlyphFields>& glyphs, const std::string& name = "Test Sans") {
  PbfBytes out;
  putBytes(out, 10, PbfBytes(name.begin(), name.end()));
  const std::string range = "0-255";
  putBytes(out, 18, PbfBytes(range.begin(), range.end()));
  for (const auto& g : glyphs) putBytes(out, glyph_pbf::kGlyph, glyphMessage(g));
  return out;
}

inline PbfBytes glyphBody(const std::vector<std::vector<GlyphFields>>& stacks) {
  PbfBytes out;
  for (const auto& glyphs : stacks) putBytes(out, glyph_pbf::kFontStack, fontStackMessage(glyphs));
  return out;
}

}  // namespace tilevane::glyph_testing

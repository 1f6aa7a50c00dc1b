#pragma once
// Lays the signed-distance-field glyphs of a glyph-shapeable text out into
// lines, with balanced line breaking. Lengths are pixels at a 24-pixel em (the
// glyph metrics' unit); sizes given in ems are multiplied by 24 on entry. A
// pure function: the result depends only on the text, the glyphs and the
// options.
//
//   RangeGlyphLookup lookup(*source, "Open Sans Regular");
//   auto shaped = shapeGlyphs(u"Main St", lookup, 10, 0.5, 0, 1.2);
//   if (!shaped) useParagraphPath();  // a glyph is missing or still loading
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "tilevane/text/glyph_pbf.h"

namespace tilevane {

// The glyph of one UTF-16 code unit. Asked once per code unit in text order,
// so an implementation can keep the range of the last answer at hand.
class GlyphLookup {
 public:
  virtual ~GlyphLookup() = default;
  // nullptr when there is no glyph (yet) for the code unit.
  virtual const SdfGlyph* glyph(char16_t codeUnit) = 0;
};

struct ShapedGlyphs {
  // The visible glyphs (with bitmaps), line by line in text order. They
  // point into the ranges the lookup answered from, which must outlive this.
  std::vector<const SdfGlyph*> glyphs;
  // Two per glyph: the pen x (from the left edge of the widest line) and the
  // y of its line's centre (from the top of the block).
  std::vector<float> positions;
  double width = 0;   // the widest line
  double height = 0;  // lines × line height
  int lineCount = 0;
  double justify = 0;  // 0 left, 0.5 centre, 1 right
  std::vector<std::uint16_t> glyphLines;
  std::vector<float> lineWidths;
};

// nullopt when a code unit other than U+000A and U+200B has no glyph. `maxWidth`
// (ems) is none for labels that follow a line: only line feeds break then.
std::optional<ShapedGlyphs> shapeGlyphs(std::u16string_view text, GlyphLookup& lookup,
                                        std::optional<double> maxWidth, double justify, double letterSpacing,
                                        double lineHeight);

namespace glyph_shaper_detail {

struct ShapingEntry {
  char16_t codeUnit;
  const SdfGlyph* glyph;  // nullptr for U+000A and U+200B
};

// The entry indexes at which lines start after the first, in increasing
// order. `maxWidth` and `spacing` in pixels.
std::vector<std::size_t> breakLines(const std::vector<ShapingEntry>& entries, std::optional<double> maxWidth,
                                    double spacing);

}  // namespace glyph_shaper_detail

}  // namespace tilevane

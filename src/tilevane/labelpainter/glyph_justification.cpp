/*
 * Maps a justification name to a factor and moves glyphs sideways by its change, leaving their
 * vertical positions, the line breaks and the block's width as shaped.
 */
#include "tilevane/labelpainter/glyph_justification.h"

namespace tilevane::labels {

double justifyFactor(std::u16string_view justify) {
  if (justify == u"left") return 0;
  if (justify == u"right") return 1;
  return 0.5;
}

ShapedGlyphs justifiedGlyphs(const ShapedGlyphs& glyphs, double justify) {
  if (justify == glyphs.justify || glyphs.lineCount <= 1) return glyphs;
  ShapedGlyphs out = glyphs;
  const double change = justify - glyphs.justify;
  for (std::size_t i = 0; i < out.glyphs.size() && 2 * i < out.positions.size(); ++i) {
    const std::size_t line = i < out.glyphLines.size() ? out.glyphLines[i] : 0;
    const double lineWidth = line < out.lineWidths.size() ? out.lineWidths[line] : out.width;
    out.positions[2 * i] = static_cast<float>(out.positions[2 * i] + (out.width - lineWidth) * change);
  }
  out.justify = justify;
  return out;
}

}  // namespace tilevane::labels

#pragma once
// Realigns the lines of a shaped glyph block without laying it out again:
// each glyph moves by its line's slack (the widest line's width less its
// own) times the change of the justification (0 left, 0.5 centre, 1 right).
//
//   const ShapedGlyphs right = justifiedGlyphs(shaped, 1);
#include <string_view>

#include "tilevane/text/glyph_shaper.h"

namespace tilevane::labels {

// The justification as a number: 0 for "left", 1 for "right", 0.5 else.
double justifyFactor(std::u16string_view justify);

// The same glyphs when `justify` is theirs or they have at most one line.
ShapedGlyphs justifiedGlyphs(const ShapedGlyphs& glyphs, double justify);

}  // namespace tilevane::labels

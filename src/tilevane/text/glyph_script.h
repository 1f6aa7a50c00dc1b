#pragma once
// Which label texts can be drawn from signed-distance-field glyphs, and which
// can be drawn glyph by glyph along a curved line. Both look at UTF-16 code
// units only and never fail.
#include <string_view>

namespace tilevane {

// True when every code unit is one the glyph path draws correctly: letters
// that neither join nor reorder, without combining marks, joiners, direction
// marks or characters with emoji presentation. Persian and Arabic (and every
// other script from U+0590 to U+109F) are not: they take the paragraph path.
// An empty text is shapeable.
bool isGlyphShapeable(std::u16string_view text);

// True when every code point lies in a script whose letters may be set one by
// one along a curve (below U+0590, U+1E00..U+2BFF, U+2E80..U+A4CF,
// U+AC00..U+D7FF, U+F900..U+FAFF, U+FF00..U+FFEF). A surrogate pair is one
// supplementary code point, outside every range; so is a lone surrogate.
bool isCurveSafe(std::u16string_view text);

}  // namespace tilevane

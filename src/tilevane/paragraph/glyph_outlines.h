#pragma once
// The outlines of the glyphs label paragraphs are made of, kept by font and
// glyph. Asking a font for a glyph's outline loads the glyph afresh (and runs
// the font's size program) every time, which made outlines most of the cost
// of laying a label out; the kept path is the very one the font gave, so what
// is drawn from it does not change.
//
// Any thread (one lock); bounded by a glyph count, past which it starts over.
//
//   const GlyphOutlines::Font font = GlyphOutlines::fontOf(run.rawFont());
//   QPainterPath glyph = GlyphOutlines::outline(font, run.rawFont(), index);
#include <cstddef>
#include <cstdint>

#include <QPainterPath>
#include <QRawFont>
#include <QString>

namespace tilevane::labels {

class GlyphOutlines {
 public:
  static constexpr std::size_t kMaxGlyphs = 4096;

  // What tells one font face at one size from another: family, style name,
  // weight, slant, pixel size, hinting and the face file's checksum.
  struct Font {
    QString key;
  };
  static Font fontOf(const QRawFont& font);

  // The glyph's outline as `font` (described by `key`) draws it.
  static QPainterPath outline(const Font& key, const QRawFont& font, quint32 glyph);

  // For tests: forget every kept outline; how many are kept.
  static void clear();
  static std::size_t size();
};

}  // namespace tilevane::labels

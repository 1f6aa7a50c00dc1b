#pragma once
// The glyph range format: a protocol-buffer body of font stack messages, each
// holding glyph messages with a code point, signed-distance-field metrics
// (pixels at a 24-pixel em) and a bitmap with a 3-pixel border.
//
// Framing errors (a truncated varint, message, field or bitmap, a varint over
// ten bytes, an unsupported wire type) fail the whole body with
// GlyphPbfError, whose what() is exactly one of the messages below. A glyph
// whose metrics no glyph can have (a code point above U+10FFFF, a width or
// height above 255, a bearing outside -128..127, an advance above 255) or
// that has no code point is dropped alone: texts that need it take the
// paragraph path. Of two glyphs with one code point the first read wins.
//
//   std::vector<SdfGlyph> glyphs = decodeGlyphPbf(bytes);  // views into bytes
#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <vector>

namespace tilevane {

// Field keys (field number × 8 + wire type), shared with the tests' writer.
namespace glyph_pbf {
inline constexpr std::uint64_t kFontStack = 10;  // body: 1, length-delimited
inline constexpr std::uint64_t kGlyph = 26;      // font stack: 3, length-delimited
inline constexpr std::uint64_t kId = 8;          // glyph: 1, varint
inline constexpr std::uint64_t kBitmap = 18;     // glyph: 2, length-delimited
inline constexpr std::uint64_t kWidth = 24;      // glyph: 3, varint
inline constexpr std::uint64_t kHeight = 32;     // glyph: 4, varint
inline constexpr std::uint64_t kLeft = 40;       // glyph: 5, zigzag varint
inline constexpr std::uint64_t kTop = 48;        // glyph: 6, zigzag varint
inline constexpr std::uint64_t kAdvance = 56;    // glyph: 7, varint
// The SDF border on every side of a bitmap.
inline constexpr int kBorder = 3;
}  // namespace glyph_pbf

class GlyphPbfError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct SdfGlyph {
  std::uint32_t id = 0;  // the code point
  int width = 0;         // without the border
  int height = 0;
  int left = 0;  // from the pen to the glyph's left edge
  int top = 0;   // from the baseline to the glyph's top edge
  int advance = 0;
  // Signed distances, one byte a pixel, row by row: a view into the decoded
  // body, which must outlive the glyph. Empty (data() null) when the glyph
  // has no bitmap field.
  std::span<const std::uint8_t> bitmap;
  // Top-left of the bitmap in its range image; written only while packing.
  int atlasX = 0;
  int atlasY = 0;

  int bitmapWidth() const { return width + 2 * glyph_pbf::kBorder; }
  int bitmapHeight() const { return height + 2 * glyph_pbf::kBorder; }
  // A bitmap that covers the glyph and its border: only such glyphs are
  // packed and drawn; the others still move the pen.
  bool hasBitmap() const {
    return bitmap.data() != nullptr && width > 0 && height > 0 &&
           bitmap.size() >= static_cast<std::size_t>(bitmapWidth()) * static_cast<std::size_t>(bitmapHeight());
  }
};

// Every glyph of every font stack message in the order first read, one per
// code point.
std::vector<SdfGlyph> decodeGlyphPbf(std::span<const std::uint8_t> body);

}  // namespace tilevane

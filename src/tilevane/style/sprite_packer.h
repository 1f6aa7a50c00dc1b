#pragma once
// Sheet images of sprites: decoding with an allocation limit, raw RGBA pixels,
// and re-packing a sheet so that every icon has a transparent border of 2
// pixels (so that sampling an icon's edge never picks up its neighbour).
//
// Raw RGBA bytes are premultiplied both ways: decodeRgbaPixels reads them as
// premultiplied and re-packing reads the sheet back in the same form, so the
// bytes of every icon are copied exactly.
#include <cstddef>
#include <stdexcept>

#include <QByteArray>
#include <QImage>

#include "tilevane/style/sprite_atlas.h"

namespace tilevane {

struct SpriteSheetError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Widest and tallest re-packed sheet; larger ones stay as loaded.
inline constexpr int kMaxPackedSheetSide = 4096;
// Largest decoded sheet: 8192 × 4096 pixels of four bytes, so that a hostile
// PNG header cannot make the decoder allocate gigabytes.
inline constexpr std::size_t kMaxSheetBytes = std::size_t{128} << 20;

// A PNG (or other supported) sheet; throws SpriteSheetError for bytes that do
// not decode or a sheet over kMaxSheetBytes.
QImage decodeSpriteSheet(const QByteArray& bytes);

// An image of width × height premultiplied RGBA pixels, row after row; throws
// SpriteSheetError when the byte count does not match or the image cannot be
// allocated.
QImage decodeRgbaPixels(const QByteArray& bytes, int width, int height);
// The same, taking the bytes over without copying them: the image keeps the
// buffer (its rows are the buffer's rows).
QImage decodeRgbaPixels(QByteArray&& bytes, int width, int height);

// The re-packed atlas, or the same atlas when there is nothing to re-pack or
// the result would exceed kMaxPackedSheetSide. Throws SpriteSheetError when
// the new image cannot be built; callers then keep the atlas as loaded.
SpriteAtlas padSpriteSheet(const SpriteAtlas& atlas);

}  // namespace tilevane

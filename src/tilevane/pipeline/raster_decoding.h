#pragma once
// Decoding the image bytes of raster and elevation tiles, off the UI thread.
// Map images come out premultiplied (ready to draw); elevation images as
// straight RGBA, as their channels encode heights. Outside bytes are bounded:
// gzip inflation is capped, and an image larger than 2048 pixels on a side is
// refused before its pixels are allocated.
#include <cstdint>
#include <memory>
#include <vector>

#include <QImage>
#include <qcoro/qcorotask.h>

namespace tilevane {

inline constexpr int kMaxRasterTileSide = 2048;

// The first frame of the bytes (gunzipped first when they start with 1F 8B);
// a null image for bytes that are not an image, are too large or fail.
QImage decodeRasterImage(const std::vector<std::uint8_t>& bytes, bool elevation);

// decodeRasterImage on a thread of decodingPool().
QCoro::Task<QImage> decodeRasterImageOffThread(std::shared_ptr<const std::vector<std::uint8_t>> bytes, bool elevation);

}  // namespace tilevane

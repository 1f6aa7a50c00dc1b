/*
 * Turns outside image bytes into a QImage of the pixel format the caller needs, inflating gzip
 * first. Every failure, thrown or reported, ends as a null image, and the second function runs the
 * same work on a pool thread.
 */
#include "tilevane/pipeline/raster_decoding.h"

#include <QBuffer>
#include <QImageReader>
#include <QtConcurrent/QtConcurrentRun>
#include <qcoro/qcorofuture.h>

#include "tilevane/core/decoding_pool.h"
#include "tilevane/core/gunzip.h"

namespace tilevane {

namespace {
// The largest image allowed, 2048² pixels of 4 bytes, in the reader's MiB.
constexpr int kAllocationLimitMiB = kMaxRasterTileSide * kMaxRasterTileSide * 4 / (1024 * 1024);
}  // namespace

QImage decodeRasterImage(const std::vector<std::uint8_t>& bytes, bool elevation) {
  try {
    const bool gzip = bytes.size() >= 2 && bytes[0] == 0x1F && bytes[1] == 0x8B;
    std::vector<std::uint8_t> inflated;
    if (gzip) inflated = gunzip(bytes);
    const auto& raw = gzip ? inflated : bytes;
    // Wraps the bytes without copying, so `inflated` or `bytes` must outlive the buffer and the
    // reader.
    QByteArray data = QByteArray::fromRawData(reinterpret_cast<const char*>(raw.data()), qsizetype(raw.size()));
    QBuffer buffer(&data);
    if (!buffer.open(QIODevice::ReadOnly)) return {};
    QImageReader reader(&buffer);
    // The limit works out at 2048 × 2048 × 4 / 1048576 = 16 MiB.
    reader.setAllocationLimit(kAllocationLimitMiB);
    const QSize size = reader.size();
    // An image whose size the reader cannot tell beforehand is refused too.
    if (!size.isValid() || size.width() > kMaxRasterTileSide || size.height() > kMaxRasterTileSide) return {};
    QImage image;
    if (!reader.read(&image) || image.isNull()) return {};
    return image.convertToFormat(elevation ? QImage::Format_RGBA8888 : QImage::Format_ARGB32_Premultiplied);
  } catch (...) {
    return {};
  }
}

QCoro::Task<QImage> decodeRasterImageOffThread(std::shared_ptr<const std::vector<std::uint8_t>> bytes, bool elevation) {
  if (!bytes) co_return QImage();
  // The lambda holds its own pointer, which keeps the bytes alive until the pool thread is done.
  QFuture<QImage> decoding = QtConcurrent::run(&decodingPool(), [bytes, elevation] { return decodeRasterImage(*bytes, elevation); });
  co_return co_await decoding;
}

}  // namespace tilevane

#include "tilevane/render/rasterizer/tile_image_buffers.h"

#include <cstddef>
#include <cstdlib>
#include <mutex>
#include <vector>

namespace tilevane {

namespace {

// A buffer starts with its pixel bytes' count; the pixels follow, aligned
// as malloc aligns.
constexpr std::size_t kHeader = 64;

struct Kept {
  std::mutex mutex;
  std::vector<void*> buffers;
  std::size_t bytes = 0;
};

// Never destroyed: images let go while the process exits still come back.
Kept& kept() {
  static Kept* const k = new Kept;
  return *k;
}

std::size_t sizeOf(void* buffer) { return *static_cast<std::size_t*>(buffer); }

// Keeps the buffers let go last: after a change of pixel ratio the old
// size makes room for the new.
void giveBack(void* buffer) {
  std::vector<void*> dropped;
  {
    Kept& k = kept();
    const std::lock_guard lock(k.mutex);
    const std::size_t size = sizeOf(buffer);
    if (size > TileImageBuffers::kKeptBytes) {
      dropped.push_back(buffer);
    } else {
      std::size_t oldest = 0;
      while (k.bytes + size > TileImageBuffers::kKeptBytes) {
        k.bytes -= sizeOf(k.buffers[oldest]);
        dropped.push_back(k.buffers[oldest++]);
      }
      k.buffers.erase(k.buffers.begin(), k.buffers.begin() + static_cast<std::ptrdiff_t>(oldest));
      k.buffers.push_back(buffer);
      k.bytes += size;
    }
  }
  for (void* b : dropped) std::free(b);
}

void* keptBuffer(std::size_t size) {
  Kept& k = kept();
  const std::lock_guard lock(k.mutex);
  for (auto it = k.buffers.rbegin(); it != k.buffers.rend(); ++it) {
    if (sizeOf(*it) != size) continue;
    void* buffer = *it;
    k.buffers.erase(std::next(it).base());
    k.bytes -= size;
    return buffer;
  }
  return nullptr;
}

}  // namespace

QImage TileImageBuffers::take(int width, int height) {
  if (width <= 0 || height <= 0) return QImage();
  const qsizetype bytesPerLine = static_cast<qsizetype>(width) * 4;
  const std::size_t size = static_cast<std::size_t>(bytesPerLine) * static_cast<std::size_t>(height);
  void* buffer = keptBuffer(size);
  if (!buffer) {
    buffer = std::malloc(kHeader + size);
    if (!buffer) return QImage(width, height, QImage::Format_ARGB32_Premultiplied);
    *static_cast<std::size_t*>(buffer) = size;
  }
  return QImage(static_cast<uchar*>(buffer) + kHeader, width, height, bytesPerLine, QImage::Format_ARGB32_Premultiplied,
                &giveBack, buffer);
}

std::size_t TileImageBuffers::keptBytes() {
  Kept& k = kept();
  const std::lock_guard lock(k.mutex);
  return k.bytes;
}

}  // namespace tilevane

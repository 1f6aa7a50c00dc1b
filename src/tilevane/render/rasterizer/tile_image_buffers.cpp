#include "tilevane/render/rasterizer/tile_image_buffers.h"

#include <condition_variable>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace tilevane {

namespace {

// A buffer starts with its pixel bytes' count; the pixels follow, aligned
// as malloc aligns.
constexpr std::size_t kHeader = 64;
// Buffers of the size last asked for that a thread of their own maps in
// ahead, so that a run of new tiles (a zoom, a jump) finds them ready.
constexpr std::size_t kReadyAhead = 4;

std::size_t sizeOf(void* buffer) { return *static_cast<std::size_t*>(buffer); }

// Kept buffers, the last let go at the back; buffers mapped ahead join at
// the front, so that a tile takes the one let go last first.
struct Kept {
  std::mutex mutex;
  std::condition_variable wanted;
  std::vector<void*> buffers;
  std::size_t bytes = 0;
  // The size the next tiles want (0 before the first and after a release).
  std::size_t wantedSize = 0;
  // False from a release until the next take: buffers let go meanwhile go
  // back to the system.
  bool keeping = true;
  bool fillerStarted = false;

  std::size_t readyOf(std::size_t size) const {
    std::size_t n = 0;
    for (void* b : buffers) n += sizeOf(b) == size ? 1 : 0;
    return n;
  }
  bool wantsMore() const {
    return wantedSize > 0 && readyOf(wantedSize) < kReadyAhead &&
           bytes + wantedSize <= TileImageBuffers::kKeptBytes;
  }
};

// Never destroyed: images let go while the process exits still come back.
Kept& kept() {
  static Kept* const k = new Kept;
  return *k;
}

void* newBuffer(std::size_t size) {
  void* buffer = std::malloc(kHeader + size);
  if (buffer) *static_cast<std::size_t*>(buffer) = size;
  return buffer;
}

void fill(Kept& k) {
  std::unique_lock lock(k.mutex);
  for (;;) {
    k.wanted.wait(lock, [&] { return k.wantsMore(); });
    const std::size_t size = k.wantedSize;
    lock.unlock();
    void* buffer = newBuffer(size);
    // Writing every page maps it in here rather than on the render thread.
    if (buffer) std::memset(static_cast<char*>(buffer) + kHeader, 0, size);
    lock.lock();
    if (!buffer) return;
    if (k.keeping && k.bytes + size <= TileImageBuffers::kKeptBytes) {
      k.buffers.insert(k.buffers.begin(), buffer);
      k.bytes += size;
    } else {
      std::free(buffer);
    }
  }
}

// Keeps the buffers let go last: after a change of pixel ratio the old
// size makes room for the new.
void giveBack(void* buffer) {
  std::vector<void*> dropped;
  {
    Kept& k = kept();
    const std::lock_guard lock(k.mutex);
    const std::size_t size = sizeOf(buffer);
    if (!k.keeping || size > TileImageBuffers::kKeptBytes) {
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
  if (!k.fillerStarted) {
    k.fillerStarted = true;
    // Without the thread, tiles map their buffers in themselves.
    try {
      std::thread([&k] { fill(k); }).detach();
    } catch (const std::system_error&) {
    }
  }
  k.wantedSize = size;
  k.keeping = true;
  void* found = nullptr;
  for (auto it = k.buffers.rbegin(); it != k.buffers.rend(); ++it) {
    if (sizeOf(*it) != size) continue;
    found = *it;
    k.buffers.erase(std::next(it).base());
    k.bytes -= size;
    break;
  }
  if (k.wantsMore()) k.wanted.notify_one();
  return found;
}

}  // namespace

QImage TileImageBuffers::take(int width, int height) {
  if (width <= 0 || height <= 0) return QImage();
  const qsizetype bytesPerLine = static_cast<qsizetype>(width) * 4;
  const std::size_t size = static_cast<std::size_t>(bytesPerLine) * static_cast<std::size_t>(height);
  void* buffer = keptBuffer(size);
  if (!buffer) buffer = newBuffer(size);
  if (!buffer) return QImage(width, height, QImage::Format_ARGB32_Premultiplied);
  return QImage(static_cast<uchar*>(buffer) + kHeader, width, height, bytesPerLine, QImage::Format_ARGB32_Premultiplied,
                &giveBack, buffer);
}

bool TileImageBuffers::hasKept(int width, int height) {
  if (width <= 0 || height <= 0) return false;
  Kept& k = kept();
  const std::lock_guard lock(k.mutex);
  return k.readyOf(static_cast<std::size_t>(width) * 4 * static_cast<std::size_t>(height)) > 0;
}

std::size_t TileImageBuffers::keptBytes() {
  Kept& k = kept();
  const std::lock_guard lock(k.mutex);
  return k.bytes;
}

void TileImageBuffers::releaseKept() {
  std::vector<void*> dropped;
  {
    Kept& k = kept();
    const std::lock_guard lock(k.mutex);
    dropped.swap(k.buffers);
    k.bytes = 0;
    k.wantedSize = 0;
    k.keeping = false;
  }
  for (void* b : dropped) std::free(b);
}

}  // namespace tilevane

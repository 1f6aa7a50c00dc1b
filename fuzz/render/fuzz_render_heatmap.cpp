// Heatmap density jobs built from fuzzed bytes: any window, ratio,
// intensity, point position, weight, radius (raw floats, so NaN, infinities
// and huge values too) and mask of any length render without reading or
// writing out of range, and a result's pixel buffer always matches its size.
#include <cstdint>
#include <cstring>
#include <cstdlib>
#include <span>

#include "tilevane/render/heatmap/heatmap_density.h"

namespace {

class Bytes {
 public:
  explicit Bytes(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
  std::uint8_t byte() { return at_ < bytes_.size() ? bytes_[at_++] : 0; }
  float raw() {
    std::uint32_t bits = 0;
    for (int i = 0; i < 4; ++i) bits |= static_cast<std::uint32_t>(byte()) << (8 * i);
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
  }
  // Mostly ordinary numbers, sometimes raw floats.
  double number(double scale) {
    const std::uint8_t kind = byte();
    if (kind < 32) return raw();
    return (static_cast<double>(byte() | (byte() << 8)) - 32768) / 32768 * scale * (kind % 8 + 1);
  }
  bool empty() const { return at_ >= bytes_.size(); }

 private:
  std::span<const std::uint8_t> bytes_;
  std::size_t at_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Bytes in(std::span<const std::uint8_t>(data, size));
  tilevane::HeatmapJob job;
  job.left = in.number(1e5);
  job.top = in.number(1e5);
  // Windows up to about 2000 pass pixels, or anything raw.
  job.width = std::abs(in.number(250));
  job.height = std::abs(in.number(250));
  job.pixelRatio = in.number(0.5);
  job.intensity = in.number(2);
  for (auto& entry : job.ramp) entry = in.byte() * 0x01010101u;
  const int tiles = in.byte() % 4;
  for (int t = 0; t < tiles && !in.empty(); ++t) {
    tilevane::HeatmapTileInput tile;
    tile.offsetX = in.number(1000);
    tile.offsetY = in.number(1000);
    tile.scale = in.number(2);
    const int points = in.byte();
    auto positions = std::make_shared<std::vector<float>>();
    for (int i = 0; i < 2 * points; ++i) positions->push_back(static_cast<float>(in.number(300)));
    tile.positions = positions;
    const std::uint8_t shape = in.byte();
    if (shape & 1) {
      auto weights = std::make_shared<std::vector<float>>();
      for (int i = 0; i < points - (shape >> 6); ++i) weights->push_back(static_cast<float>(in.number(2)));
      tile.weights = weights;
    } else {
      tile.weight = in.number(2);
    }
    if (shape & 2) {
      auto radii = std::make_shared<std::vector<float>>();
      for (int i = 0; i < points; ++i) radii->push_back(static_cast<float>(in.number(100)));
      tile.radii = radii;
    } else {
      tile.radius = in.number(100);
    }
    if (shape & 4) {
      tile.skip = std::make_shared<std::vector<std::uint8_t>>(static_cast<std::size_t>(in.byte() % 70), in.byte() & 1);
    }
    job.tiles.push_back(tile);
  }
  const auto result = tilevane::renderHeatmap(job);
  if (result && result->pixels.size() != static_cast<qsizetype>(result->width) * result->height * 4) std::abort();
  return 0;
}

#include "tilevane/mvt/mvt_geometry.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace tilevane {
namespace {

// Coordinate buffer of the open part, reused across features on one thread.
class Scratch {
 public:
  Scratch() : data_(512) {}
  void clear() { size_ = 0; }
  std::size_t size() const { return size_; }
  const float* data() const { return data_.data(); }
  void push(float x, float y) {
    if (size_ + 2 > data_.size()) {
      std::size_t n = data_.size();
      while (n < size_ + 2) n *= 2;
      data_.resize(n);
    }
    data_[size_++] = x;
    data_[size_++] = y;
  }

 private:
  std::vector<float> data_;
  std::size_t size_ = 0;
};

thread_local Scratch tScratch;

inline std::int64_t zigzag(std::uint32_t v) {
  return static_cast<std::int64_t>(static_cast<std::int32_t>((v >> 1) ^ (0u - (v & 1u))));
}

std::size_t minimumPoints(MvtGeomType type) {
  switch (type) {
    case MvtGeomType::point: return 1;
    case MvtGeomType::lineString: return 2;
    default: return 3;
  }
}

}  // namespace

double mvtRingArea(const float* xy, std::size_t floatCount) {
  const std::size_t n = floatCount / 2;
  double sum = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const std::size_t j = i + 1 == n ? 0 : i + 1;
    const double xi = xy[2 * i], yi = xy[2 * i + 1];
    const double xj = xy[2 * j], yj = xy[2 * j + 1];
    sum += (xi - xj) * (yi + yj);
  }
  return sum / 2;
}

bool decodeMvtGeometry(const std::vector<std::uint32_t>& commands, MvtFeature& f) {
  f.geometry.clear();
  f.ringAreas.clear();
  if (f.type == MvtGeomType::unknown || commands.empty()) return false;

  Scratch& part = tScratch;
  part.clear();
  bool open = false;
  const std::size_t minFloats = minimumPoints(f.type) * 2;
  const bool polygon = f.type == MvtGeomType::polygon;

  // The box lives in locals while parts are read and is stored once at the
  // end. Float comparisons give the same box as double ones (the widening is
  // exact and keeps order), and are written so that a NaN never shrinks or
  // grows it.
  float minX = std::numeric_limits<float>::infinity(), minY = minX;
  float maxX = -std::numeric_limits<float>::infinity(), maxY = maxX;
  auto closePart = [&] {
    if (!open) return;
    open = false;
    const std::size_t n = part.size();
    if (n < minFloats) return;
    const float* p = part.data();
    for (std::size_t i = 0; i < n; i += 2) {
      const float px = p[i], py = p[i + 1];
      minX = px < minX ? px : minX;
      maxX = px > maxX ? px : maxX;
      minY = py < minY ? py : minY;
      maxY = py > maxY ? py : maxY;
    }
    if (polygon) f.ringAreas.push_back(mvtRingArea(p, n));
    f.geometry.emplace_back(p, p + n);
  };

  std::int64_t x = 0, y = 0;
  const std::size_t total = commands.size();
  std::size_t i = 0;
  while (i < total) {
    const std::uint32_t c = commands[i++];
    const std::uint32_t command = c & 7;
    const std::size_t count = std::min<std::size_t>(c >> 3, (total - i) / 2);
    if (command == 1) {
      if (f.type == MvtGeomType::point) {
        if (!open) {
          part.clear();
          open = true;
        }
        for (std::size_t k = 0; k < count; ++k, i += 2) {
          x += zigzag(commands[i]);
          y += zigzag(commands[i + 1]);
          part.push(static_cast<float>(x), static_cast<float>(y));
        }
      } else {
        for (std::size_t k = 0; k < count; ++k, i += 2) {
          closePart();
          x += zigzag(commands[i]);
          y += zigzag(commands[i + 1]);
          part.clear();
          open = true;
          part.push(static_cast<float>(x), static_cast<float>(y));
        }
      }
    } else if (command == 2) {
      if (!open) return false;
      for (std::size_t k = 0; k < count; ++k, i += 2) {
        x += zigzag(commands[i]);
        y += zigzag(commands[i + 1]);
        part.push(static_cast<float>(x), static_cast<float>(y));
      }
    } else if (command != 7) {
      return false;
    }
  }
  closePart();
  if (f.geometry.empty()) return false;
  f.minX = minX;
  f.minY = minY;
  f.maxX = maxX;
  f.maxY = maxY;

  if (polygon) {
    const auto first = std::find_if(f.ringAreas.begin(), f.ringAreas.end(), [](double a) { return a != 0; });
    if (first != f.ringAreas.end() && *first < 0) {
      for (auto& ring : f.geometry) {
        const std::size_t n = ring.size() / 2;
        for (std::size_t a = 0, b = n - 1; a < b; ++a, --b) {
          std::swap(ring[2 * a], ring[2 * b]);
          std::swap(ring[2 * a + 1], ring[2 * b + 1]);
        }
      }
      for (double& area : f.ringAreas) area = -area;
    }
  }
  return true;
}

}  // namespace tilevane

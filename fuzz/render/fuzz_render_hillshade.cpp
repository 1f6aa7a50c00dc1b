// Hillshade on fuzzed DEMs and layer values: DEM tiles of any size and
// pixels (square or not, neighbours of any size), any encoding factors (NaN
// and huge ones too), DEM tiles deeper than, as deep as or shallower than
// the display tile, and fuzzed values of every hillshade paint property draw
// without a fault.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <span>
#include <string>

#include <QImage>

#include "tilevane/cache/shared_future.h"
#include "tilevane/render/hillshade/hillshade_renderer.h"
#include "tilevane/render/rasterizer/tile_rasterizer.h"
#include "tilevane/style/json_value.h"
#include "tilevane/style/theme_reader.h"

namespace {

using tilevane::Json;

// Hands out the input front to back, so what each value becomes depends on how many bytes the
// reads before it took; adding or moving a read changes what every saved input means. Past the end
// it yields zeros, so a short input still builds a whole style and tile.
class Bytes {
 public:
  explicit Bytes(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
  std::uint8_t byte() { return at_ < bytes_.size() ? bytes_[at_++] : 0; }
  // About one time in eleven (kind 0 to 23) four bytes are taken as raw float bits, which may be
  // NaN or infinite. Otherwise 16 bits are spread over -1 to just under 1 and stretched: kind 25
  // gives 25 % 8 + 1 = 2, so a scale of 400 covers -800 to just under 800. An exhausted input
  // gives kind 0 and zero bits, hence 0.
  double number(double scale) {
    const std::uint8_t kind = byte();
    if (kind < 24) {
      std::uint32_t bits = 0;
      for (int i = 0; i < 4; ++i) bits |= static_cast<std::uint32_t>(byte()) << (8 * i);
      float f;
      std::memcpy(&f, &bits, sizeof f);
      return f;
    }
    return (static_cast<double>(byte() | (byte() << 8)) - 32768) / 32768 * scale * (kind % 8 + 1);
  }
  // A JSON number: raw NaN and infinities do not survive JSON, so they
  // become huge values.
  Json json(double scale) {
    const double v = number(scale);
    // NaN compares false with 0, so it lands on -1e300 together with minus infinity.
    return std::isfinite(v) ? Json(v) : Json(v > 0 ? 1e300 : -1e300);
  }
  std::string colour() {
    char text[16];
    std::snprintf(text, sizeof text, "#%02x%02x%02x%02x", byte(), byte(), byte(), byte());
    return text;
  }

 private:
  std::span<const std::uint8_t> bytes_;
  std::size_t at_ = 0;
};

// Takes one byte for the format and three for each pixel, so a 2 x 2 image uses 13. Alpha stays
// 255, which makes the plain and the premultiplied format hold the same colour values.
QImage demOf(Bytes& in, int width, int height) {
  QImage image(width, height, (in.byte() & 1) ? QImage::Format_ARGB32 : QImage::Format_ARGB32_Premultiplied);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) image.setPixel(x, y, qRgba(in.byte(), in.byte(), in.byte(), 255));
  }
  return image;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tilevane;
  Bytes in(std::span<const std::uint8_t>(data, size));
  HillshadePrograms::load();
  // Bits 0-1 choose the depth, bits 2-3 the pixel ratio and bit 7 whether the height is drawn
  // apart from the width.
  const std::uint8_t shape = in.byte();
  const int n = 2 + in.byte() % 30;
  const int height = (shape & 0x80) ? 2 + in.byte() % 30 : n;

  static const char* kMethods[] = {"standard", "basic", "combined", "igor", "multidirectional", "other"};
  Json paint = Json::object();
  paint["hillshade-method"] = kMethods[in.byte() % 6];
  Json directions = Json::array(), altitudes = Json::array(), shadows = Json::array(), highlights = Json::array();
  // The count is read once, when the loop starts. Each of the four lists gets its own length of 1
  // to 5, so directions, altitudes and colours often differ in number.
  for (int i = 0, count = 1 + in.byte() % 5; i < count; ++i) directions.push_back(in.json(400));
  for (int i = 0, count = 1 + in.byte() % 5; i < count; ++i) altitudes.push_back(in.json(200));
  for (int i = 0, count = 1 + in.byte() % 5; i < count; ++i) shadows.push_back(in.colour());
  for (int i = 0, count = 1 + in.byte() % 5; i < count; ++i) highlights.push_back(in.colour());
  paint["hillshade-illumination-direction"] = directions;
  paint["hillshade-illumination-altitude"] = altitudes;
  paint["hillshade-shadow-color"] = shadows;
  paint["hillshade-highlight-color"] = highlights;
  paint["hillshade-accent-color"] = in.colour();
  paint["hillshade-exaggeration"] = in.json(1);
  if (in.byte() & 1) paint["resampling"] = "nearest";
  Json style = Json::parse(R"({"version": 8, "sources": {"dem": {"type": "raster-dem"}},
      "layers": [{"id": "h", "type": "hillshade", "source": "dem"}]})");
  style["layers"][0]["paint"] = paint;
  const auto theme = ThemeReader().read(style);

  // The DEM tile two deeper, one deeper, as deep or two shallower.
  static const int kDepths[] = {2, 1, 0, -2};
  // DEM zoom minus display zoom: positive when the DEM tile is the smaller of the two.
  const int depth = kDepths[shape & 3];
  // 1000 and 2040 are multiples of 4, so the tile takes any of the 16 places inside one ancestor
  // two zooms up.
  const TileKey dem(12, 1000 + in.byte() % 4, 2040 + in.byte() % 4);
  DisplayTileData tile;
  // With depth 2 the display tile is the ancestor at zoom 10. With depth -2 it is a zoom 14 tile
  // inside the DEM tile: 1000/2040 gives 4001/8163.
  tile.key = depth >= 0 ? dem.ancestorAt(12 - depth) : TileKey(14, dem.x() * 4 + 1, dem.y() * 4 + 3);
  // Uses number() and not json(), so NaN and infinities reach the encoding. Braces fix the order
  // of the four reads from left to right.
  tile.demEncodings["dem"] = DemEncoding{in.number(7000), in.number(30), in.number(1), in.number(20000)};
  auto raster = std::make_shared<RasterTile>();
  raster->key = dem;
  raster->image = demOf(in, n, height);
  if (depth > 0) {
    tile.descendantRasters["dem"].push_back(raster);
  } else {
    tile.rasters["dem"] = raster;
  }
  for (const auto& [dx, dy] : HillshadeRenderer::neighboursNeeded(tile.key, dem)) {
    // 0 leaves the neighbour out, 1 makes it n pixels square and 2 one pixel larger. It is square
    // even where the centre tile is not. The byte is consumed even when there is no key.
    const std::uint8_t kind = in.byte() % 3;
    const auto key = HillshadeRenderer::neighbourKey(dem, dx, dy);
    if (kind == 0 || !key) continue;
    auto neighbour = std::make_shared<RasterTile>();
    neighbour->key = *key;
    neighbour->image = demOf(in, kind == 1 ? n : n + 1, kind == 1 ? n : n + 1);
    tile.neighbourRasters["dem"].push_back(neighbour);
  }
  static const double kRatios[] = {1, 2, 1.5, 0.5};
  const double ratio = kRatios[(shape >> 2) & 3];
  const auto slice = TileRasterizer::recordSlice(tile, 1, true, 0, nullptr, nullptr, ratio, 11, *theme);
  (void)TileRasterizer::toImage(slice.picture, ratio);
  return 0;
}

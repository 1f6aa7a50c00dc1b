// Preparing arbitrary bytes as a vector tile, plain or gzip-wrapped, with
// filters resolved and meshes built for every layer, never crashes, hangs or
// exhausts memory: a broken tile fails with the decoder's or gzip's error.
#include <cstddef>
#include <cstdint>
#include <zlib.h>

#include "tilevane/core/gunzip.h"
#include "tilevane/mvt/mvt_decoder.h"
#include "tilevane/pipeline/tile_preparation.h"

using namespace tilevane;

namespace {

const CompiledFilters& filters() {
  static const CompiledFilters compiled = [] {
    CompiledFilters f;
    f.addAll({{0, R"(["==", "class", "primary"])"},
              {1, R"(["all", ["has", "name"], ["!=", "$type", "Point"]])"},
              {2, R"(["in", ["get", "kind"], ["literal", ["a", "b", 3]]])"},
              {3, R"([">", ["to-number", ["get", "height"]], 10])"}});
    return f;
  }();
  return compiled;
}

std::vector<std::uint8_t> gzipOf(const std::uint8_t* data, std::size_t size) {
  z_stream z{};
  deflateInit2(&z, 1, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY);
  std::vector<std::uint8_t> out(deflateBound(&z, static_cast<uLong>(size)) + 32);
  z.next_in = const_cast<Bytef*>(data);
  z.avail_in = static_cast<uInt>(size);
  z.next_out = out.data();
  z.avail_out = static_cast<uInt>(out.size());
  deflate(&z, Z_FINISH);
  out.resize(z.total_out);
  deflateEnd(&z);
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::uint8_t options = data[0];
  ++data;
  --size;
  PrepareInput input;
  input.z = 14;
  input.x = 100;
  input.y = 200;
  auto bytes = std::make_shared<std::vector<std::uint8_t>>(data, data + size);
  if (options & 1) *bytes = gzipOf(data, size);
  input.bytes = bytes;
  try {
    // The layers the tile names, wanted whole or by a few keys.
    const auto tile = decodeMvt(*maybeGunzip(input.bytes));
    for (const auto& layer : tile.layers) {
      if (options & 2) {
        input.wanted[layer.name] = std::set<std::string>{"class", "name", "kind", "height"};
      } else {
        input.wanted[layer.name] = std::nullopt;
      }
      if (options & 4) input.promoteIds[layer.name] = "name";
      if (options & 8) input.extrusionLayers.insert(layer.name);
      if (options & 16) {
        if (!input.filterIds) input.filterIds.emplace();
        (*input.filterIds)[layer.name] = {0, 1, 2, 3, 7};
      }
    }
    (void)prepareTileSync(input, (options & 32) ? nullptr : &filters());
  } catch (const MvtFormatError&) {
  } catch (const GunzipError&) {
  }
  return 0;
}

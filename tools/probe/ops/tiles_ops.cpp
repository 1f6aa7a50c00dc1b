// Probe ops of the map tile formats: vector tile decoding, PMTiles archives
// and polygon triangulation.
#include <fstream>
#include <iterator>
#include <string>
#include <vector>
#include <nlohmann/json.hpp>

#include <QByteArray>
#include <QCryptographicHash>

#include "probe_registry.h"
#include "tilevane/cache/run_synchronously.h"
#include "tilevane/provider/file_range_client.h"
#include "tilevane/provider/pmtiles_provider.h"
#include "tilevane/mvt/mvt_decoder.h"
#include "tilevane/render/earcut/earcut.h"

namespace {

using orvanta::probe::Json;
using orvanta::probe::ProbeError;
using orvanta::probe::requireField;

// Loads the whole file into memory. Binary mode keeps line-end translation from changing tile
// bytes, and an empty file gives an empty vector, not an error.
std::vector<std::uint8_t> readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw ProbeError("cannot open " + path);
  return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// Maps whichever alternative the variant holds to the matching JSON type, with the empty
// alternative becoming null.
Json valueJson(const tilevane::MvtValue& v) {
  return std::visit(
      [](const auto& x) -> Json {
        using T = std::decay_t<decltype(x)>;
        // The branch is chosen at compile time for each alternative, so no conversion from
        // std::monostate to JSON is ever needed.
        if constexpr (std::is_same_v<T, std::monostate>) {
          return nullptr;
        } else {
          return x;
        }
      },
      v);
}

// Needs the layer as well as the feature, because parts, ring areas and tags are all looked up
// through the layer. Geometry becomes one list of points per part.
Json featureJson(const tilevane::MvtLayer& layer, const tilevane::MvtFeature& f) {
  Json geometry = Json::array();
  Json ringAreas = Json::array();
  for (std::size_t k = 0; k < f.partCount(); ++k) {
    const auto part = layer.part(f, k);
    Json points = Json::array();
    // Coordinates lie flat as x, y, x, y. Testing i + 1 keeps the pair read inside the part:
    // [3,4,7,8] gives [[3,4],[7,8]], and an odd number left at the end would be skipped.
    for (std::size_t i = 0; i + 1 < part.size(); i += 2) points.push_back(Json::array({part[i], part[i + 1]}));
    geometry.push_back(std::move(points));
    // One area is added per part, so for polygons ringAreas[k] belongs to geometry[k]. For other
    // types the list stays empty.
    if (f.type == tilevane::MvtGeomType::polygon) ringAreas.push_back(layer.ringArea(f, k));
  }
  // In the vector tile format tags alternate between key and value indexes, so [0,2] pairs keys[0]
  // with values[2]. They are written as numbers, and the layer's keys and values stand beside the
  // features to resolve them.
  const auto tags = layer.tags(f);
  return Json{{"id", f.id},
              {"type", static_cast<int>(f.type)},
              {"tags", std::vector<std::uint32_t>(tags.begin(), tags.end())},
              {"geometry", std::move(geometry)},
              {"ringAreas", std::move(ringAreas)},
              {"bbox", Json::array({f.minX, f.minY, f.maxX, f.maxY})}};
}

// Decodes the file once and then writes the layers, values and features in the order the decoder
// holds them. That order matters for values, since a tag refers to them by position.
Json mvtDecode(const Json& request) {
  const auto bytes = readFile(requireField(request, "path").get<std::string>());
  const tilevane::MvtTile tile = tilevane::decodeMvt(bytes);
  Json layers = Json::array();
  for (const auto& layer : tile.layers) {
    Json values = Json::array();
    for (const auto& v : layer.values) values.push_back(valueJson(v));
    Json features = Json::array();
    for (const auto& f : layer.features) features.push_back(featureJson(layer, f));
    layers.push_back(Json{{"name", layer.name},
                          {"version", layer.version},
                          {"extent", layer.extent},
                          {"keys", layer.keys},
                          {"values", std::move(values)},
                          {"features", std::move(features)}});
  }
  return Json{{"layers", std::move(layers)}};
}

// Vertices may carry more than two numbers each; only x and y are used.
Json earcutOp(const Json& request) {
  const auto vertices = requireField(request, "vertices").get<std::vector<double>>();
  // Null counts as absent, giving a polygon without holes. The indexes are passed on as they are,
  // which works because the copying below keeps vertex numbers unchanged.
  const std::vector<std::uint32_t> holes =
      request.contains("holes") && !request["holes"].is_null() ? request["holes"].get<std::vector<std::uint32_t>>()
                                                               : std::vector<std::uint32_t>{};
  const std::size_t dimensions =
      request.contains("dimensions") && !request["dimensions"].is_null() ? request["dimensions"].get<std::size_t>() : 2;
  // Must come before the division below, which 0 would break. With 1, reading vertices[i + 1]
  // would run past the end at the last vertex.
  if (dimensions < 2) throw ProbeError("dimensions must be at least 2");
  std::vector<double> xy;
  xy.reserve(vertices.size() / dimensions * 2);
  // Steps over whole vertices and keeps the first two numbers of each: with 3 dimensions,
  // [0,0,5,4,0,5] becomes [0,0,4,0]. Numbers at the end that do not fill a vertex are dropped.
  for (std::size_t i = 0; i + dimensions <= vertices.size(); i += dimensions) {
    xy.push_back(vertices[i]);
    xy.push_back(vertices[i + 1]);
  }
  std::vector<std::uint32_t> triangles;
  // The triangles come back as vertex indexes, three to a triangle. Vertex i of xy is vertex i of
  // the request, so they apply directly to the caller's own list.
  tilevane::earcut(xy, holes, triangles);
  return Json{{"triangles", triangles}};
}

// The bytes of one tile of a local archive file as their length and SHA-256,
// or null when the archive has no such tile.
Json pmtilesTile(const Json& request) {
  const auto path = requireField(request, "path").get<std::string>();
  const auto z = requireField(request, "z").get<std::int64_t>();
  const auto x = requireField(request, "x").get<std::int64_t>();
  const auto y = requireField(request, "y").get<std::int64_t>();
  // Declared before the source, so it is destroyed after it; the same holds for the failure text
  // that the logger writes to by reference.
  tilevane::FileRangeClient client(path);
  tilevane::PmTilesVectorTileProvider::Options options;
  // Local reads do not fail for a while and then recover: no waiting.
  options.delay = [](std::chrono::milliseconds) -> QCoro::Task<void> { co_return; };
  std::string failure;
  // Each message replaces the one before, so an error reports just the last thing logged.
  options.logger = [&failure](const std::string& m) { failure = m; };
  std::shared_ptr<tilevane::PmTilesVectorTileProvider> source;
  // Problems with the archive itself surface while opening and become probe errors with their own
  // text. Exceptions of other types pass through unchanged.
  try {
    source = tilevane::runSynchronously(tilevane::PmTilesVectorTileProvider::open(path, client, options));
  } catch (const tilevane::PmTilesException& e) {
    throw ProbeError(e.toString());
  } catch (const tilevane::RangeNotSupportedException& e) {
    throw ProbeError(e.toString());
  }
  const tilevane::TileResponse response = tilevane::runSynchronously(
      source->load(tilevane::TileKey(z, x, y), tilevane::CancellationToken::none()));
  // The source is done with once the load has finished, but response.bytes is still read below, so
  // those bytes must not depend on the source staying open.
  source->dispose();
  switch (response.kind) {
    case tilevane::TileResponse::Kind::kData: {
      const auto& bytes = *response.bytes;
      // The view does not copy the bytes; the response keeps them alive until the digest is made.
      // The hex text is 64 lowercase digits.
      const QByteArray digest = QCryptographicHash::hash(
          QByteArrayView(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size())),
          QCryptographicHash::Sha256);
      return Json{{"length", bytes.size()}, {"sha256", digest.toHex().toStdString()}};
    }
    case tilevane::TileResponse::Kind::kNotFound:
      return nullptr;
    // Any kind other than data or not found is an error, which keeps a failed load apart from the
    // null answer for a missing tile. The logged text is appended only when there is one.
    default:
      throw ProbeError("tile load failed" + (failure.empty() ? std::string() : ": " + failure));
  }
}

const orvanta::probe::ProbeRegistrar pmtilesTileOp("pmtiles.tile", &pmtilesTile);
const orvanta::probe::ProbeRegistrar mvtDecodeOp("mvt.decode", &mvtDecode);
const orvanta::probe::ProbeRegistrar earcutRegistrar("earcut", &earcutOp);

}  // namespace

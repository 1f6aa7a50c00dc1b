#include "features/map/presentation/standin_vector_layer.h"

#include <QPainter>
#include <QPainterPath>
#include <QtConcurrent/QtConcurrentRun>
#include <qcoro/qcorofuture.h>

#include "features/map/domain/map_endpoints.h"
#include "tilevane/core/gunzip.h"
#include "tilevane/mvt/mvt_decoder.h"

namespace orvanta::standin {

namespace {

bool nameHas(const std::string& name, std::initializer_list<const char*> parts) {
  for (const char* part : parts) {
    if (name.find(part) != std::string::npos) return true;
  }
  return false;
}

QColor fillOf(const std::string& layer) {
  if (nameHas(layer, {"water", "ocean", "lake", "sea"})) return QColor(0xaa, 0xd3, 0xdf);
  if (nameHas(layer, {"park", "green", "landcover", "wood", "forest"})) return QColor(0xd4, 0xe6, 0xc3);
  if (nameHas(layer, {"building"})) return QColor(0xd9, 0xd0, 0xc9);
  if (nameHas(layer, {"landuse"})) return QColor(0xe9, 0xe4, 0xd8);
  return QColor(0xec, 0xe8, 0xdf);
}

QPen strokeOf(const std::string& layer) {
  if (nameHas(layer, {"boundary", "admin", "border"})) return QPen(QColor(0x9e, 0x9c, 0xab), 1.2, Qt::DashLine);
  if (nameHas(layer, {"water", "river"})) return QPen(QColor(0xaa, 0xd3, 0xdf), 1.5);
  if (nameHas(layer, {"road", "transport", "street", "highway"})) return QPen(QColor(0xc4, 0xb8, 0xa8), 1.5);
  return QPen(QColor(0xbb, 0xbb, 0xbb), 1);
}

}  // namespace

QImage drawStandinTile(const QByteArray& bytes, MapTileId display, MapTileId data, QColor background) {
  tilevane::MvtTile tile;
  try {
    std::vector<std::uint8_t> raw(bytes.begin(), bytes.end());
    if (raw.size() >= 2 && raw[0] == 0x1f && raw[1] == 0x8b) raw = tilevane::gunzip(raw);
    tile = tilevane::decodeMvt(raw);
  } catch (...) {
    return {};
  }
  QImage image(256, 256, QImage::Format_ARGB32_Premultiplied);
  image.fill(background);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  // The display tile is one square of the data tile's 2^d by 2^d grid.
  const int d = display.z - data.z;
  const int part = 1 << d;
  const double column = display.x - (data.x << d), row = display.y - (data.y << d);
  for (int pass = 0; pass < 2; ++pass) {  // fills first, then lines over them
    for (const tilevane::MvtLayer& layer : tile.layers) {
      const double scale = 256.0 * part / double(std::max<std::int64_t>(1, layer.extent));
      painter.setTransform(QTransform(scale, 0, 0, scale, -column * 256, -row * 256));
      for (const tilevane::MvtFeature& feature : layer.features) {
        const bool polygon = feature.type == tilevane::MvtGeomType::polygon;
        const bool line = feature.type == tilevane::MvtGeomType::lineString;
        if ((pass == 0 && !polygon) || (pass == 1 && !line)) continue;
        QPainterPath path;
        path.setFillRule(Qt::WindingFill);
        for (std::size_t k = 0; k < feature.partCount(); ++k) {
          const auto coords = layer.part(feature, k);
          if (coords.size() < 4) continue;
          path.moveTo(coords[0], coords[1]);
          for (std::size_t i = 2; i + 1 < coords.size(); i += 2) path.lineTo(coords[i], coords[i + 1]);
          if (polygon) path.closeSubpath();
        }
        if (polygon) {
          painter.fillPath(path, fillOf(layer.name));
        } else {
          QPen pen = strokeOf(layer.name);
          pen.setCosmetic(true);
          painter.strokePath(path, pen);
        }
      }
    }
  }
  painter.end();
  return image;
}

QCoro::Task<QImage> StandinVectorLayer::load(MapTileId id, std::shared_ptr<MapCancel> cancel) {
  auto style = style_;
  const IranVectorSource* source = nullptr;
  for (const auto& candidate : style->sources) {
    if (id.z - 1 >= candidate.minzoom) {
      source = &candidate;
      break;
    }
  }
  if (!source) co_return QImage();
  const int dataZoom = std::min(std::max(id.z - 1, 0), source->maxzoom);
  const int d = id.z - dataZoom;
  const MapTileId data{dataZoom, id.x >> d, id.y >> d};
  const QUrl url(fillTileTemplate(source->tiles, data.z, data.x, data.y));
  QCoro::Task<MapResponse> fetching = style->tileClient->send("GET", url, std::move(cancel));
  const MapResponse response = co_await std::move(fetching);
  if (response.status != 200) co_return QImage();
  QFuture<QImage> drawing = QtConcurrent::run(drawStandinTile, response.body, id, data, style->background);
  co_return co_await drawing;
}

}  // namespace orvanta::standin

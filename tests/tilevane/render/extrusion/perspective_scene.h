#pragma once
// A view of prepared tiles drawn as the vector layer draws it in perspective
// extrusion mode: each tile's image without its extrusion layers, then the
// extrusion layers of all tiles in perspective over them. For the goldens,
// the probe and the benchmarks; the tiles' meshes are built here as the tile
// preparation builds them.
#include <cmath>
#include <memory>
#include <numbers>
#include <span>
#include <vector>

#include <QImage>

#include "tilevane/mesh/extrusion_mesh_builder.h"
#include "tilevane/render/canvas/raster_canvas.h"
#include "tilevane/render/extrusion/extrusion_painter.h"
#include "tilevane/render/rasterizer/tile_rasterizer.h"

namespace tilevane::testing {

// The tile with an extrusion mesh on every source layer that has polygons.
inline PreparedTilePtr withExtrusionMeshes(const PreparedTilePtr& tile) {
  auto out = std::make_shared<PreparedTile>();
  out->key = tile->key;
  for (const auto& [name, layer] : tile->layers) {
    ExtrusionMeshBuilder builder(layer->extent());
    const auto& features = layer->features();
    for (std::size_t i = 0; i < features.size(); ++i) {
      if (features[i].type != PreparedGeomType::polygon || !features[i].parts) continue;
      std::vector<std::span<const float>> parts;
      std::vector<double> areas;
      for (const auto& ring : *features[i].parts) {
        double area = 0;
        for (std::size_t k = 0; k + 1 < ring.size(); k += 2) {
          const std::size_t next = (k + 2) % ring.size();
          area += static_cast<double>(ring[k]) * ring[next + 1] - static_cast<double>(ring[next]) * ring[k + 1];
        }
        parts.emplace_back(ring);
        areas.push_back(area / 2);
      }
      builder.add(static_cast<std::int32_t>(i), parts, areas);
    }
    auto mesh = builder.isEmpty() ? nullptr : std::make_shared<const ExtrusionMesh>(builder.build());
    out->layers[name] = std::make_shared<PreparedSourceLayer>(name, layer->extent(), features, layer->filterResults(),
                                                              std::move(mesh));
  }
  return out;
}

struct PerspectiveScene {
  std::shared_ptr<const Theme> theme;
  std::string source;
  std::vector<PreparedTilePtr> tiles;  // one zoom, with meshes
  std::shared_ptr<const ExtrusionLayers> layers;
  std::vector<ExtrusionTileRecord> records;

  PerspectiveScene(std::shared_ptr<const Theme> t, std::string s, std::vector<PreparedTilePtr> prepared)
      : theme(std::move(t)), source(std::move(s)) {
    layers = std::make_shared<const ExtrusionLayers>(ExtrusionLayouter::layersOf(*theme));
    for (const auto& tile : prepared) tiles.push_back(withExtrusionMeshes(tile));
    for (const auto& tile : tiles) {
      DisplayTileData data;
      data.key = tile->key;
      data.sources[source] = tile;
      const auto layouts = ExtrusionLayouter::layout(data, *layers, std::max<double>(0, tile->key.z() - 1));
      if (!layouts) continue;
      for (const auto& layout : *layouts) records.push_back(ExtrusionTileRecord{layout, 1, nullptr});
    }
  }

  // The frame centred on `frame.centre`, of frame.size logical pixels at
  // `ratio`; `flat` draws the tiles' own images first.
  QImage draw(ExtrusionPainter& painter, const ExtrusionFrame& frame, double ratio, bool flat,
              std::int64_t generation = 1) const {
    QImage image(static_cast<int>(std::ceil(frame.size.width() * ratio)),
                 static_cast<int>(std::ceil(frame.size.height() * ratio)), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    RasterCanvas canvas(image);
    canvas.scale(ratio, ratio);
    canvas.translate(frame.size.width() / 2, frame.size.height() / 2);
    if (flat) {
      for (const auto& tile : tiles) {
        DisplayTileData data;
        data.key = tile->key;
        data.sources[source] = tile;
        const int n = static_cast<int>(theme->layers().size());
        const auto slice = TileRasterizer::recordSlice(data, n, false, 0, nullptr, nullptr, ratio,
                                                       std::max<double>(0, tile->key.z() - 1), *theme);
        const QImage tileImage = TileRasterizer::toImage(slice.picture, ratio);
        const double g = 256 * std::exp2(frame.cameraZoom - static_cast<double>(tile->key.z()));
        Paint paint;
        paint.filterQuality = FilterQuality::low;
        canvas.drawImageRect(tileImage, QRectF(0, 0, tileImage.width(), tileImage.height()),
                             QRectF(static_cast<double>(tile->key.x()) * g - frame.centre.x(),
                                    static_cast<double>(tile->key.y()) * g - frame.centre.y(), g, g),
                             paint);
      }
    }
    painter.paint(canvas, generation, layers, [this] { return records; }, theme->light() ? &*theme->light() : nullptr,
                  frame);
    return image;
  }
};

}  // namespace tilevane::testing

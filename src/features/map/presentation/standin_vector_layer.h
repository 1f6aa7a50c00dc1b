#pragma once
// Stand-in for the vector map layer until the rasterizer and the layer land:
// draws each 256-pixel display tile from the data tile one zoom level above it
// (over-zoomed past the source's deepest level), with flat fills for polygons
// and thin strokes for lines chosen by the source layer's name. No labels, no
// style expressions. Decoding and drawing run on worker threads.
#include <memory>

#include "features/map/application/standin_iran_map_style.h"
#include "features/map/presentation/map_tile_layer.h"

namespace orvanta::standin {

class StandinVectorLayer final : public MapTileLayer {
  Q_OBJECT

 public:
  StandinVectorLayer(std::shared_ptr<const IranMapStyle> style, QObject* parent = nullptr)
      : MapTileLayer(parent), style_(std::move(style)) {}

  int maxNativeZoom() const override { return 22; }
  QColor background() const override { return style_->background; }
  const std::shared_ptr<const IranMapStyle>& style() const { return style_; }

 protected:
  QCoro::Task<QImage> load(MapTileId id, std::shared_ptr<MapCancel> cancel) override;

 private:
  std::shared_ptr<const IranMapStyle> style_;
};

// Draws one display tile from the bytes of its data tile (gzip or plain MVT);
// a null image when the bytes do not decode.
QImage drawStandinTile(const QByteArray& bytes, MapTileId display, MapTileId data, QColor background);

}  // namespace orvanta::standin

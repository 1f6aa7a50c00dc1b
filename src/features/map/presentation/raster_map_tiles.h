#pragma once
// Street or imagery raster tiles through the map transport: the URL comes
// from the source's template, the bytes from the transport (cache, health,
// limits), and the image is decoded on a worker thread. Anything but a 200
// with an image is a transparent tile.
#include <memory>

#include <QString>

#include "features/map/data/map_transport.h"
#include "features/map/presentation/map_tile_layer.h"

namespace orvanta {

class RasterMapTiles final : public MapTileLayer {
  Q_OBJECT

 public:
  RasterMapTiles(std::shared_ptr<MapTransport> transport, MapSource source, QString urlTemplate, int maxNativeZoom,
                 QObject* parent = nullptr)
      : MapTileLayer(parent),
        transport_(std::move(transport)),
        source_(source),
        template_(std::move(urlTemplate)),
        maxNativeZoom_(maxNativeZoom) {}

  int maxNativeZoom() const override { return maxNativeZoom_; }
  MapSource source() const { return source_; }

 protected:
  QCoro::Task<QImage> load(MapTileId id, std::shared_ptr<MapCancel> cancel) override;

 private:
  std::shared_ptr<MapTransport> transport_;
  MapSource source_;
  QString template_;
  int maxNativeZoom_;
};

}  // namespace orvanta

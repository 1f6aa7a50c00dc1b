/*
 * Turns a tile id into an image: fills the URL template, awaits the response, then awaits the
 * decoding.
 */
#include "features/map/presentation/raster_map_tiles.h"

namespace orvanta {

QCoro::Task<QImage> RasterMapTiles::load(MapTileId id, std::shared_ptr<MapCancel> cancel) {
  // The copy keeps the transport alive while the coroutine is suspended.
  auto transport = transport_;
  const QUrl url(fillTileTemplate(template_, id.z, id.x, id.y));
  QCoro::Task<MapResponse> requesting = transport->resource(source_, url, std::move(cancel));
  const MapResponse response = co_await std::move(requesting);
  if (response.status != 200) co_return QImage();
  QCoro::Task<QImage> decoding = decodeTileImage(response.body);
  co_return co_await std::move(decoding);
}

}  // namespace orvanta

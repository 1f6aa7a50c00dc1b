#pragma once
// What a MapView draws under the screen's own items: square tile images by
// tile id. A layer loads tiles when asked, keeps the decoded images in its
// own bounded store (never in the toolkit's image cache), and says when one
// arrives. A tile that cannot be had is remembered as empty and drawn as
// nothing; the source's health, not the tile, tells the user.
#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <set>

#include <QColor>
#include <QImage>
#include <QObject>
#include <qcoro/qcorotask.h>

#include "features/map/data/map_response.h"
#include "features/map/domain/web_mercator.h"

namespace orvanta {

class MapTileLayer : public QObject {
  Q_OBJECT

 public:
  // Decoded images kept per layer beyond the wanted ones, least recently
  // drawn dropped first: 16 MiB is 64 tiles of 256 px, about two and a half
  // screens of 1024 by 760. The wanted tiles are always kept, whatever the
  // window's size.
  static constexpr std::int64_t kKeptBytes = 16 << 20;
  // Tiles remembered (empty ones cost no pixels but an entry).
  static constexpr std::size_t kKeptEntries = 512;
  // Raster tiles larger than this are not decoded (outside bytes).
  static constexpr int kMaxTilePixels = 1024;

  explicit MapTileLayer(QObject* parent = nullptr) : QObject(parent) {}
  ~MapTileLayer() override;

  // The deepest zoom with tiles of their own; deeper views scale these up.
  virtual int maxNativeZoom() const = 0;
  // The zoom of the tiles drawn for a view zoom (display tiles by default).
  virtual int tileZoomFor(double viewZoom) const;
  // Painted under the tiles; transparent for none.
  virtual QColor background() const { return Qt::transparent; }

  // The image of a loaded tile (null when none or empty).
  const QImage* image(const MapTileId& id);
  bool isSettled(const MapTileId& id) const { return images_.count(id) != 0; }
  // Starts loading every tile of `wanted` that is neither loaded nor on its
  // way, and cancels loads no longer wanted.
  void want(const std::vector<MapTileId>& wanted);
  std::size_t pendingCount() const { return pending_.size(); }
  // Drops every image and cancels every load (a map that is not shown);
  // the next want() loads again (from the disk cache).
  void release();
  std::int64_t keptBytes() const { return bytes_; }
  // Milliseconds a layer that renders its own tiles spent rendering in each
  // frame (benchmarks); empty for other layers.
  virtual std::vector<double> pumpTimesMs() const { return {}; }
  std::size_t keptCount() const { return images_.size(); }

 signals:
  void tileReady();

 protected:
  // Loads one tile; an empty image for a missing or broken tile. Throws
  // MapRequestAborted when cancelled.
  virtual QCoro::Task<QImage> load(MapTileId id, std::shared_ptr<MapCancel> cancel) = 0;
  // Told of every want() before it acts: the view's camera moved.
  virtual void wanted(const std::vector<MapTileId>& ids) {}

 private:
  QCoro::Task<> fetch(MapTileId id, std::shared_ptr<MapCancel> cancel);
  void store(const MapTileId& id, QImage image);

  std::map<MapTileId, std::pair<QImage, std::list<MapTileId>::iterator>> images_;
  std::list<MapTileId> recency_;  // least recent first
  std::map<MapTileId, std::shared_ptr<MapCancel>> pending_;
  std::set<MapTileId> wanted_;
  std::int64_t bytes_ = 0;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// Decodes a raster tile on a worker thread; a null image for bytes that are
// not an image or exceed kMaxTilePixels on a side.
QCoro::Task<QImage> decodeTileImage(QByteArray bytes);

}  // namespace orvanta

/*
 * Loads tiles on demand and keeps their decoded images in a least-recently-used store limited by
 * bytes and by entries. want() compares the wanted tiles with what is stored or pending, fetch()
 * awaits the subclass's load() and passes the result to store(), and tileReady announces it.
 * images_, recency_ and bytes_ must change together, since each stored image holds the iterator of
 * its own recency node.
 */
#include "features/map/presentation/map_tile_layer.h"

#include <cmath>

#include <QBuffer>
#include <QImageReader>
#include <QtConcurrent/QtConcurrentRun>
#include <qcoro/qcorofuture.h>

#include "core/diagnostics/detached_task.h"
#include "tilevane/core/decoding_pool.h"

namespace orvanta {

MapTileLayer::~MapTileLayer() {
  *alive_ = false;
  for (auto& [id, cancel] : pending_) cancel->cancel();
}

int MapTileLayer::tileZoomFor(double viewZoom) const {
  // The small term keeps rounding from costing a level: a zoom of 4.9999999999 still selects tiles
  // of zoom 5.
  return std::clamp(int(std::floor(viewZoom + 1e-9)), 0, maxNativeZoom());
}

const QImage* MapTileLayer::image(const MapTileId& id) {
  auto found = images_.find(id);
  if (found == images_.end()) return nullptr;
  // Looking a tile up counts as using it. splice() moves the node without invalidating the
  // iterator stored beside the image.
  recency_.splice(recency_.end(), recency_, found->second.second);
  return found->second.first.isNull() ? nullptr : &found->second.first;
}

void MapTileLayer::want(const std::vector<MapTileId>& wanted) {
  this->wanted(wanted);
  wanted_ = std::set<MapTileId>(wanted.begin(), wanted.end());
  for (auto it = pending_.begin(); it != pending_.end();) {
    if (wanted_.count(it->first)) {
      ++it;
    } else {
      auto cancel = it->second;
      it = pending_.erase(it);
      cancel->cancel();
    }
  }
  for (const MapTileId& id : wanted) {
    if (images_.count(id) || pending_.count(id)) continue;
    auto cancel = std::make_shared<MapCancel>();
    // Registered before fetch() starts, because a load that completes without suspending erases
    // this entry before runDetached() returns.
    pending_[id] = cancel;
    runDetached(fetch(id, cancel));
  }
}

QCoro::Task<> MapTileLayer::fetch(MapTileId id, std::shared_ptr<MapCancel> cancel) {
  auto alive = alive_;
  QImage image;
  try {
    QCoro::Task<QImage> loading = load(id, cancel);
    image = co_await std::move(loading);
  } catch (const MapRequestAborted&) {
    co_return;
  } catch (...) {
    image = QImage();
  }
  // A cancelled load must leave pending_ alone: the same tile may have been wanted again, and the
  // entry would then belong to the newer load.
  if (!*alive || cancel->isCancelled()) co_return;
  pending_.erase(id);
  store(id, std::move(image));
  emit tileReady();
}

void MapTileLayer::release() {
  auto pending = std::move(pending_);
  pending_.clear();
  for (auto& [id, cancel] : pending) cancel->cancel();
  images_.clear();
  recency_.clear();
  wanted_.clear();
  bytes_ = 0;
}

void MapTileLayer::store(const MapTileId& id, QImage image) {
  if (auto found = images_.find(id); found != images_.end()) {
    bytes_ -= found->second.first.sizeInBytes();
    recency_.erase(found->second.second);
    images_.erase(found);
  }
  bytes_ += image.sizeInBytes();
  recency_.push_back(id);
  images_.emplace(id, std::make_pair(std::move(image), std::prev(recency_.end())));
  // Least recent first; the tiles the view wants now stay.
  for (auto it = recency_.begin(); it != recency_.end() && (bytes_ > kKeptBytes || images_.size() > kKeptEntries);) {
    if (wanted_.count(*it)) {
      ++it;
      continue;
    }
    const auto found = images_.find(*it);
    bytes_ -= found->second.first.sizeInBytes();
    images_.erase(found);
    it = recency_.erase(it);
  }
}

QCoro::Task<QImage> decodeTileImage(QByteArray bytes) {
  QFuture<QImage> decoding = QtConcurrent::run(&tilevane::decodingPool(), [bytes = std::move(bytes)]() -> QImage {
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    const QSize size = reader.size();
    // The size is checked before read(), so an oversized image is rejected without decoding its
    // pixels.
    if (!size.isValid() || size.width() > MapTileLayer::kMaxTilePixels || size.height() > MapTileLayer::kMaxTilePixels) return {};
    QImage image;
    if (!reader.read(&image)) return {};
    return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  });
  co_return co_await decoding;
}

}  // namespace orvanta

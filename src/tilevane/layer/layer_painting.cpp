// The layer's frame: background, tile images with their fades, the
// viewport-wide overlays and the labels, and the inputs the overlay painters
// ask for while tiles of two zoom levels overlap.
#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <tuple>

#include "tilevane/core/timeline.h"
#include "tilevane/layer/image_drawing.h"
#include "tilevane/layer/vector_tile_layer_state.h"
#include "tilevane/render/canvas/raster_canvas.h"
#include "tilevane/render/heatmap/heatmap_layouter.h"

namespace tilevane {

namespace {

bool hasHeatmapInput(const DisplayTile* tile) { return tile && tile->heatmap && !tile->heatmap->empty(); }

int heatmapLayersAt(const Theme& theme, double styleZoom) {
  return static_cast<int>(std::count_if(theme.layers().begin(), theme.layers().end(), [&](const auto& layer) {
    return layer && layer->type() == ThemeLayerType::heatmap && layer->visibleAt(styleZoom);
  }));
}

}  // namespace

// Makes `image` a clear image over the whole view, for what is drawn on a
// canvas of its own and put down over the tiles in one piece. The same image
// serves frame after frame (a view's worth of pixels, megabytes at ratio 2),
// cleared without Qt's thread pool (see clearToTransparent). Its pixel ratio is 1 while the canvas draws (the canvas
// scales by the ratio itself).
QImage& VectorTileLayerState::clearViewImage(QImage& image, double ratio) const {
  const QSize pixels(std::max(1, int(std::ceil(camera_.width * ratio))),
                     std::max(1, int(std::ceil(camera_.height * ratio))));
  if (image.size() != pixels || image.format() != QImage::Format_ARGB32_Premultiplied) {
    image = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
  }
  image.setDevicePixelRatio(1);
  clearToTransparent(image);
  return image;
}

// The frame's own pixels when the labels (or a lone heatmap) can be drawn
// straight into them with the picture they would have on a view image of
// their own put down pixel for pixel over the frame: the painter draws into a premultiplied
// image that nothing else shares, unturned, at the view's pixel ratio with
// no offset, clip or opacity, and the view covers whole device pixels. A
// null image otherwise. This saves clearing and composing a view's worth of
// pixels every frame (megabytes at ratio 2). The returned image shares the
// frame's pixels: the painter's raster engine has written everything drawn
// so far, and draws nothing while they are drawn.
QImage VectorTileLayerState::frameForDrawingInPlace(QPainter& painter, double ratio) const {
  QPaintDevice* device = painter.device();
  if (!device || device->devType() != QInternal::Image) return {};
  auto& frame = *static_cast<QImage*>(device);
  if (frame.format() != QImage::Format_ARGB32_Premultiplied || !frame.isDetached()) return {};
  const QTransform transform = painter.deviceTransform();
  const double width = camera_.width * ratio, height = camera_.height * ratio;
  if (transform.type() > QTransform::TxScale || transform.m11() != ratio || transform.m22() != ratio ||
      transform.dx() != 0 || transform.dy() != 0 || painter.hasClipping() || painter.opacity() != 1 ||
      painter.compositionMode() != QPainter::CompositionMode_SourceOver || width != std::ceil(width) ||
      height != std::ceil(height)) {
    return {};
  }
  // The labels' own image would end at the view's edge; so does this one.
  const int w = std::min(frame.width(), static_cast<int>(width));
  const int h = std::min(frame.height(), static_cast<int>(height));
  if (w <= 0 || h <= 0) return {};
  return QImage(frame.bits(), w, h, frame.bytesPerLine(), QImage::Format_ARGB32_Premultiplied);
}

void VectorTileLayerState::paint(QPainter& painter) {
  if (!built_ || !mounted_) return;
  const orvanta::Instant now = clock_->now();
  const LayerCamera& camera = camera_;
  const double styleZoom = std::max(0.0, camera.zoom + static_cast<double>(options_.tileOffset));
  const QSizeF size(camera.width, camera.height);

  if (auto colour = options_.theme->backgroundColor(styleZoom); colour && colour->a > 0) {
    const TimelineSection section("VT background");
    painter.fillRect(QRectF(QPointF(0, 0), size),
                     QColor::fromRgbF(static_cast<float>(colour->r), static_cast<float>(colour->g),
                                      static_cast<float>(colour->b), static_cast<float>(colour->a)));
  }
  const QPointF centre(size.width() / 2, size.height() / 2);
  const auto [ox, oy] = camera.origin();
  const QPointF origin(ox, oy);

  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
  // Tiles are placed where the unturned view has them (and snapped to device
  // pixels when drawn at their own size, see drawLayerImage); a turned map
  // turns them about the view's centre.
  if (camera.rotationDegrees != 0) {
    painter.translate(centre);
    painter.rotate(camera.rotationDegrees);
    painter.translate(-centre);
  }
  std::optional<TimelineSection> tilesSection(std::in_place, "VT tile images");
  std::vector<const DisplayTile*> retained;
  for (const auto& [key, tile] : retained_) retained.push_back(tile.get());
  std::stable_sort(retained.begin(), retained.end(),
                   [](const DisplayTile* a, const DisplayTile* b) { return a->key().z() < b->key().z(); });
  for (const DisplayTile* tile : retained) drawTileImage(painter, *tile, 1);
  for (const auto& [key, tile] : current_) drawTileImage(painter, *tile, tile->fadeProgress(now));
  if (perspectiveExtrusions()) {
    // Over images lie above the extrusions: retained ones where no current
    // tile that has faded in covers them, then the current ones.
    for (const DisplayTile* tile : retained) {
      if (tile->overImage().isNull()) continue;
      painter.save();
      QRegion clip(painter.viewport());
      bool clipped = false;
      for (const auto& [key, current] : current_) {
        if (!current->hasImage() || !tilesOverlap(key, tile->key()) || current->fadeProgress(now) < 1) continue;
        const TileRect r = camera.viewRectOf(key);
        clip -= painter.transform().mapRect(QRectF(r.left, r.top, r.right - r.left, r.bottom - r.top)).toAlignedRect();
        clipped = true;
      }
      if (clipped) painter.setClipRegion(painter.transform().inverted().map(clip));
      drawTileImage(painter, *tile, 1, true);
      painter.restore();
    }
    for (const auto& [key, tile] : current_) {
      if (!tile->overImage().isNull() || !tile->fadeFromOverImage().isNull()) {
        drawTileImage(painter, *tile, tile->fadeProgress(now), true);
      }
    }
  }
  tilesSection.reset();
  painter.restore();
  paintOverlays(painter, styleZoom, origin);
  paintLabels(painter, size, centre, origin, styleZoom);
}

void VectorTileLayerState::drawTileImage(QPainter& painter, const DisplayTile& tile, double t, bool over) const {
  const QImage& image = over ? tile.overImage() : tile.image();
  const QImage& previous = over ? tile.fadeFromOverImage() : tile.fadeFromImage();
  if (image.isNull() && previous.isNull()) return;
  const TileRect r = camera_.viewRectOf(tile.key());
  const QRectF rect(r.left, r.top, r.right - r.left, r.bottom - r.top);
  if (!previous.isNull() && t < 1) paintTileImage(painter, previous, rect, image.isNull() ? 1 - t : 1);
  if (!image.isNull() && t > 0) paintTileImage(painter, image, rect, t);
}

void VectorTileLayerState::paintTileImage(QPainter& painter, const QImage& image, const QRectF& rect,
                                          double opacity) const {
  painter.setOpacity(std::min(1.0, opacity));
  drawLayerImage(painter, image, rect);
}

void VectorTileLayerState::paintOverlays(QPainter& painter, double styleZoom, QPointF origin) {
  const Theme& theme = *options_.theme;
  const bool heatmaps = HeatmapLayouter::any(theme);
  const bool extrusions = perspectiveExtrusions();
  if (!heatmaps && !extrusions) return;
  const TimelineSection section("VT overlays");
  // The overlay painters draw on a canvas of their own, centred on the view
  // and turned with the map, put down over the tiles in one piece. A lone
  // heatmap layer gives the same pixels drawn straight into the frame (one
  // blend over transparent pixels, then that put down, is the blend itself),
  // which saves clearing and composing a view's worth of pixels.
  const double ratio = devicePixelRatio();
  const double rotation = camera_.rotationRadians();
  const QSizeF size(camera_.width, camera_.height);
  const ExtrusionFrame frame{origin, camera_.latitude, rotation, styleZoom, size, camera_.zoom};
  const HeatmapView view{size, camera_.zoom, ratio, rotation, styleZoom, origin};
  // The painters catch up with the tiles and the camera every frame (a
  // heatmap pass may be due); what they draw may not have changed.
  if (extrusions) {
    extrusionPainter_.update(static_cast<std::int64_t>(renderer_->extrusionVersion()), extrusionLayers(),
                             [this] { return extrusionOffers(); },
                             options_.theme->light() ? &*options_.theme->light() : nullptr, frame);
  }
  if (heatmaps) {
    if (!heatmapPainter_) {
      const std::weak_ptr<bool> alive = alive_;
      heatmapPainter_ = std::make_unique<HeatmapPainter>(
          [this, alive] {
            if (!alive.expired()) repaint();
          },
          *timers_, *clock_,
          environment_.heatmapThreads ? *environment_.heatmapThreads : WorkerThreadStarter::standard());
    }
    heatmapPainter_->update(static_cast<std::int64_t>(renderer_->heatmapVersion()), theme,
                            [this] { return heatmapOffers(); }, view);
  }
  const auto drawOverlays = [&](QImage& target) {
    RasterCanvas canvas(target);
    canvas.scale(ratio, ratio);
    canvas.translate(camera_.width / 2, camera_.height / 2);
    if (rotation != 0) canvas.rotate(rotation);
    if (extrusions) extrusionPainter_.draw(canvas);
    if (heatmaps) heatmapPainter_->draw(canvas, theme, view);
  };
  QImage direct;
  if (!extrusions && heatmapLayersAt(theme, styleZoom) == 1) direct = frameForDrawingInPlace(painter, ratio);
  if (!direct.isNull()) {
    overlayImage_ = QImage();
    drawOverlays(direct);
    return;
  }
  // A still view draws the same overlays frame after frame: the last image
  // is put down again while nothing it was drawn from changed (the
  // extrusions scan-converted afresh cost milliseconds a frame).
  const OverlayInputs inputs{camera_,
                             ratio,
                             styleZoom,
                             optionsSerial_,
                             extrusions ? extrusionPainter_.batchesSerial() : 0,
                             heatmaps ? heatmapPainter_->imagesSerial() : 0,
                             extrusions,
                             heatmaps};
  if (overlayImage_.isNull() || overlayInputs_ != inputs) {
    drawOverlays(clearViewImage(overlayImage_, ratio));
    overlayImage_.setDevicePixelRatio(ratio);
    overlayInputs_ = inputs;
    ++overlayDraws_;
  }
  drawLayerImage(painter, overlayImage_, QRectF(0, 0, camera_.width, camera_.height));
}

std::vector<HeatmapTileRecord> VectorTileLayerState::heatmapOffers() const {
  std::vector<HeatmapTileRecord> offers;
  for (const auto& [key, tile] : current_) {
    if (hasHeatmapInput(tile.get())) offers.push_back({*tile->heatmap, key, nullptr});
  }
  if (retained_.empty() || !currentZoom_) return offers;
  std::set<std::int64_t> levels;
  for (const auto& [key, tile] : retained_) levels.insert(key.z());
  const auto level = nearestLevel(levels, *currentZoom_);
  if (!level || *currentZoom_ - *level > 3) return offers;
  for (const auto& [key, tile] : retained_) {
    if (key.z() != *level || !hasHeatmapInput(tile.get())) continue;
    const auto part = uncoveredPart(key, *currentZoom_ - *level,
                                    [this](const TileKey& k) { return hasHeatmapInput(current_.find(k)); });
    if (part) offers.push_back({*tile->heatmap, key, part->skip});
  }
  return offers;
}

std::vector<ExtrusionTileRecord> VectorTileLayerState::extrusionOffers() const {
  // Display tiles that share a data tile share its layouts: one layout per
  // layer, data tile and zoom key is offered.
  using LayoutKey = std::tuple<std::string, std::int64_t, std::int64_t, std::int64_t, std::optional<std::int32_t>>;
  using Chosen = std::map<LayoutKey, ExtrusionLayoutPtr>;
  const ExtrusionLayers& layers = *extrusionLayers();
  const auto isCurrentLayer = [&layers](const ExtrusionLayout& layout) {
    return std::find(layers.begin(), layers.end(), layout.layer) != layers.end();
  };
  const auto choose = [&](Chosen& chosen, const DisplayTile& tile) {
    if (!tile.extrusions) return;
    for (const ExtrusionLayoutPtr& layout : *tile.extrusions) {
      if (!layout || !layout->layer) continue;
      const LayoutKey key{layout->layer->id, layout->key.z(), layout->key.x(), layout->key.y(), layout->zoomKey};
      auto [entry, fresh] = chosen.try_emplace(key, layout);
      if (!fresh && isCurrentLayer(*layout) && !isCurrentLayer(*entry->second)) entry->second = layout;
    }
  };
  Chosen real, provisional;
  for (const auto& [key, tile] : current_) choose(tile->imageProvisional() ? provisional : real, *tile);

  std::vector<ExtrusionTileRecord> offers;
  std::map<std::string, TileKeySet, std::less<>> covered;
  for (const auto& [key, layout] : real) {
    offers.push_back({layout, 1, nullptr});
    covered[layout->layer->id].insert(layout->key);
  }
  // Layouts of tiles that only stand in for others offer what the real
  // ones leave uncovered.
  const auto offerUncovered = [&](const Chosen& chosen) {
    std::vector<const ExtrusionLayout*> added;
    for (const auto& [key, layout] : chosen) {
      const auto part = uncoveredByKeys(layout->key, covered[layout->layer->id]);
      if (!part) continue;
      offers.push_back({layout, part->side, part->skip});
      added.push_back(layout.get());
    }
    for (const ExtrusionLayout* layout : added) covered[layout->layer->id].insert(layout->key);
  };
  offerUncovered(provisional);
  if (!retained_.empty() && currentZoom_) {
    std::set<std::int64_t> levels;
    for (const auto& [key, tile] : retained_) levels.insert(key.z());
    if (const auto level = nearestLevel(levels, *currentZoom_)) {
      Chosen retained;
      for (const auto& [key, tile] : retained_) {
        if (key.z() == *level) choose(retained, *tile);
      }
      offerUncovered(retained);
    }
  }
  return offers;
}

void VectorTileLayerState::paintLabels(QPainter& painter, QSizeF size, QPointF centre, QPointF origin,
                                       double styleZoom) {
  const double a = camera_.rotationRadians();
  const double cosA = std::cos(a), sinA = std::sin(a);
  const orvanta::Instant now = clock_->now();
  std::vector<labels::PlacedSymbol> frame;
  std::vector<labels::TileLabelInput> inputs;
  const auto add = [&](const TileKey& key, const SymbolsPtr& symbols, const LabelIdsPtr& ids, bool ghostOnly,
                       bool retained) {
    if (!symbols || symbols->empty()) return;
    const TileRect rect = GridLayout::displayTileRect(key, camera_.zoom);
    const double dx = rect.left - origin.x(), dy = rect.top - origin.y();
    const QPointF tileOrigin = centre + QPointF(dx * cosA - dy * sinA, dx * sinA + dy * cosA);
    auto transform = std::make_shared<const labels::TileTransform>(tileOrigin, (rect.right - rect.left) / 256, a);
    inputs.push_back({ghostOnly, ids, static_cast<int>(frame.size()), retained, symbols, std::move(transform)});
    labels::appendPlacedSymbols(inputs.back(), frame);
  };
  for (const auto& [key, tile] : current_) add(key, tile->symbols(), tile->labelIds(), false, false);
  if (!retained_.empty()) {
    if (!retainedWithSymbols_) retainedWithSymbols_ = retainedKeysWithSymbols();
    for (const auto& [key, tile] : retained_) {
      add(key, tile->symbols(), tile->labelIds(), retainedWithSymbols_->count(key) == 0, true);
    }
  }
  for (const GhostLabels& ghost : renderer_->ghostLabels()) add(ghost.key, ghost.symbols, ghost.ids, true, false);
  if (frame.empty()) {
    drawnLabelIds_.clear();
    labelPainter_.reset();
    return;
  }
  labelPainter_.setForeground(active_);
  ensureLabelWorker();
  const double ratio = devicePixelRatio();
  std::vector<labels::PlacedSymbol> drawn;
  const auto paintInto = [&](QImage& target) {
    RasterCanvas canvas(target);
    canvas.scale(ratio, ratio);
    drawn = labelPainter_.paint(canvas, inputs, now.time_since_epoch().count(),
                                static_cast<std::int64_t>(renderer_->labelEpoch()), size, ratio, styleZoom,
                                options_.sprites, frame);
  };
  if (QImage direct = frameForDrawingInPlace(painter, ratio); !direct.isNull()) {
    labelImage_ = QImage();
    paintInto(direct);
  } else {
    QImage& labels = clearViewImage(labelImage_, ratio);
    paintInto(labels);
    if (!drawn.empty()) {
      labels.setDevicePixelRatio(ratio);
      drawLayerImage(painter, labels, QRectF(QPointF(0, 0), size));
    }
  }
  drawnLabelIds_.clear();
  for (const auto& placed : drawn) drawnLabelIds_.insert(placed.id);
  if (LabelBoxOutline::enabled()) labelBoxes_.paint(painter, frame, size, styleZoom);
  if (labelPainter_.hasActiveFades() || labelPainter_.placementPending()) requestFadeFrames();
}

}  // namespace tilevane

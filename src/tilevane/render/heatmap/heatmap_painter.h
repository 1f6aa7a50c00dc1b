#pragma once
// Heatmaps are drawn over the whole view, not per tile: a heatmap's colour at
// a place depends on every point within its radius, whichever tile holds
// it. The painter keeps, per visible heatmap layer, one image of the layer's
// coloured density covering the view and a margin, made in a pass at some
// zoom, and draws it every frame scaled to the current zoom. A pass gathers
// the layers' points from the display tiles, renders one density job per
// layer on the heatmap worker and decodes the pixels into an image.
//
// A new pass starts at once when there was none, the pixel ratio or the view
// size changed, or the view left the covered area; when only the zoom or the
// tile content changed, at most once per 100 ms (a timer asks for a repaint
// when the wait is over). No pass starts while jobs are in flight.
//
//   HeatmapPainter painter([&] { layer.update(); }, timers, clock);
//   // every frame, canvas translated to the view centre and rotated:
//   painter.paint(canvas, contentGeneration, theme, tileRecords, view);
//
// UI thread only. Nothing is reported: a job without result removes its
// layer's image until a later pass brings one.
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include <QImage>
#include <QRectF>
#include <QSizeF>

#include "core/time/clock.h"
#include "core/time/timer_service.h"
#include "tilevane/core/tile_key.h"
#include "tilevane/core/weak_side_table.h"
#include "tilevane/core/worker_thread.h"
#include "tilevane/render/canvas/canvas.h"
#include "tilevane/render/heatmap/heatmap_layouter.h"
#include "tilevane/render/heatmap/heatmap_worker.h"

namespace tilevane {

// One display tile as a pass sees it.
struct HeatmapTileRecord {
  std::vector<HeatmapPointsPtr> heatmap;
  TileKey key;
  // Square mask of the sub-squares that current tiles already draw; null
  // for none.
  std::shared_ptr<const std::vector<std::uint8_t>> skip;
};

// The frame a painter draws.
struct HeatmapView {
  QSizeF size;             // logical pixels
  double cameraZoom = 0;
  double pixelRatio = 1;
  double bearing = 0;      // radians
  double styleZoom = 0;    // camera zoom − 1, not below 0
  QPointF centre;          // world pixels at the camera zoom
};

class HeatmapPainter {
 public:
  using TileRecords = std::function<std::vector<HeatmapTileRecord>()>;
  static constexpr std::chrono::milliseconds kMinPassInterval{100};
  // World pixels grown on each side of the view.
  static constexpr double kMargin = 64;

  HeatmapPainter(std::function<void()> repaint, orvanta::TimerService& timers, const orvanta::Clock& clock,
                 WorkerThreadStarter& starter = WorkerThreadStarter::standard());
  ~HeatmapPainter();
  HeatmapPainter(const HeatmapPainter&) = delete;
  HeatmapPainter& operator=(const HeatmapPainter&) = delete;

  // `tiles` is called only when a pass starts. paint() is update() then
  // draw().
  void paint(Canvas& canvas, std::int64_t contentGeneration, const Theme& theme, const TileRecords& tiles,
             const HeatmapView& view);
  // Starts a pass when one is due; draws nothing.
  void update(std::int64_t contentGeneration, const Theme& theme, const TileRecords& tiles, const HeatmapView& view);
  // Draws the images the passes so far left.
  void draw(Canvas& canvas, const Theme& theme, const HeatmapView& view) const;
  // Changes whenever the images may have changed: while it stays the same,
  // draw() draws the same thing for the same theme and view.
  std::uint64_t imagesSerial() const { return imagesSerial_; }
  // Forgets every image and the last pass; results in flight are dropped
  // when they arrive.
  void reset();
  void dispose();

  int inFlight() const { return inFlight_; }
  std::int64_t passes() const { return passes_; }

  // The half size of the axis-aligned box around the view turned by
  // `bearing`.
  static std::pair<double, double> halfExtents(QSizeF size, double bearing);

 private:
  struct Signature {
    double pixelRatio;
    std::int64_t contentGeneration;
    QSizeF size;
    double cameraZoom;
    friend bool operator==(const Signature&, const Signature&) = default;
  };
  struct Image {
    std::shared_ptr<HeatmapThemeLayer> layer;
    QImage image;
    double zoom = 0;
    QRectF world;  // at `zoom`
  };

  static std::vector<std::shared_ptr<HeatmapThemeLayer>> visibleLayers(const Theme& theme, double styleZoom);
  void maybePass(const std::vector<std::shared_ptr<HeatmapThemeLayer>>& visible, std::int64_t contentGeneration,
                 const TileRecords& tiles, const HeatmapView& view);
  void pass(const std::vector<std::shared_ptr<HeatmapThemeLayer>>& visible, const TileRecords& tiles,
            const HeatmapView& view);
  const std::vector<std::uint32_t>& rampOf(HeatmapThemeLayer& layer, double styleZoom);
  std::vector<HeatmapTileInput> inputsOf(HeatmapThemeLayer& layer, const std::vector<HeatmapTileRecord>& records,
                                         double cameraZoom, double styleZoom, const EvalContext& context);
  void complete(const std::shared_ptr<HeatmapThemeLayer>& layer, std::int64_t passNumber, double zoom,
                std::optional<HeatmapImage> result);

  std::function<void()> repaint_;
  orvanta::TimerService& timers_;
  const orvanta::Clock& clock_;
  WorkerThreadStarter& starter_;
  // By the serial of the layer's identity, in no particular order.
  std::map<std::uint64_t, Image> images_;
  WeakSideTable<std::vector<std::uint32_t>> ramps_;
  std::unique_ptr<HeatmapWorker> worker_;
  std::optional<Signature> lastPass_;
  std::optional<QRectF> covered_;
  orvanta::Instant lastPassStart_{};
  std::int64_t generation_ = 0;
  int inFlight_ = 0;
  std::int64_t passes_ = 0;
  std::uint64_t imagesSerial_ = 0;
  orvanta::TimerHandle timer_;
  bool disposed_ = false;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace tilevane

/*
 * Turns the point features of display tiles into one coloured density image per visible heatmap
 * layer, and draws those images each frame. A frame first goes through update(), which decides
 * whether a pass is due and hands one job per layer to the worker, then through draw(), which
 * places whatever images have arrived. Finished jobs come back to complete(), which swaps the
 * layer's image and asks for a repaint. A generation number shared by pass(), reset() and
 * complete() tells current results from stale ones, and the in-flight count holds back the next
 * pass until each job has answered.
 */
#include "tilevane/render/heatmap/heatmap_painter.h"

#include <algorithm>
#include <cmath>


namespace tilevane {

namespace {

// 1 / √(2π): the painter's share of the kernel's normalisation.
constexpr double kKernelScale = 0.3989422804014327;

EvalContext layerContext(double zoom) { return EvalContext(zoom, emptyMap(), u"", ExprValue()); }

std::uint64_t serialOf(const ThemeLayer& layer) { return layer.identity().serial(); }

}  // namespace

HeatmapPainter::HeatmapPainter(std::function<void()> repaint, orvanta::TimerService& timers,
                               const orvanta::Clock& clock, WorkerThreadStarter& starter)
    : repaint_(std::move(repaint)), timers_(timers), clock_(clock), starter_(starter) {}

// The token is cleared before dispose() because disposing the worker runs the callbacks of its
// unfinished jobs at once, and those must return without entering complete() on a painter being
// destroyed.
HeatmapPainter::~HeatmapPainter() {
  *alive_ = false;
  dispose();
}

// An 800 × 600 view gives (400, 300) at bearing 0 and (300, 400) after a quarter turn; the
// absolute values make the result independent of the direction of the turn.
std::pair<double, double> HeatmapPainter::halfExtents(QSizeF size, double bearing) {
  const double c = std::abs(std::cos(bearing)), s = std::abs(std::sin(bearing));
  return {(size.width() * c + size.height() * s) / 2, (size.width() * s + size.height() * c) / 2};
}

std::vector<std::shared_ptr<HeatmapThemeLayer>> HeatmapPainter::visibleLayers(const Theme& theme, double styleZoom) {
  std::vector<std::shared_ptr<HeatmapThemeLayer>> visible;
  for (const auto& layer : theme.layers()) {
    if (!layer || layer->type() != ThemeLayerType::heatmap || !layer->visibleAt(styleZoom)) continue;
    // The two-argument form shares ownership with the theme's pointer while pointing at the
    // heatmap type, so a job's callback can hold the layer after the theme has let it go.
    visible.emplace_back(layer, layer->as<HeatmapThemeLayer>());
  }
  return visible;
}

void HeatmapPainter::paint(Canvas& canvas, std::int64_t contentGeneration, const Theme& theme,
                           const TileRecords& tiles, const HeatmapView& view) {
  update(contentGeneration, theme, tiles, view);
  draw(canvas, theme, view);
}

void HeatmapPainter::update(std::int64_t contentGeneration, const Theme& theme, const TileRecords& tiles,
                            const HeatmapView& view) {
  if (disposed_) return;
  const auto visible = visibleLayers(theme, view.styleZoom);
  if (!visible.empty()) maybePass(visible, contentGeneration, tiles, view);
}

void HeatmapPainter::draw(Canvas& canvas, const Theme& theme, const HeatmapView& view) const {
  if (disposed_) return;
  const auto visible = visibleLayers(theme, view.styleZoom);
  const EvalContext context = layerContext(view.styleZoom);
  for (const auto& layer : visible) {
    const auto it = images_.find(serialOf(*layer));
    if (it == images_.end()) continue;
    const double opacity = std::clamp(layer->opacity.eval(context), 0.0, 1.0);
    // Written as a negation so that a NaN opacity, which passes through the clamp, is skipped too.
    if (!(opacity > 0)) continue;
    const Image& image = it->second;
    // Rescales from the pass's zoom to the current one: an image made at zoom 10 and drawn at 11
    // has s = 2, so a world left edge of 500 becomes 1000 before the centre is subtracted.
    const double s = std::exp2(view.cameraZoom - image.zoom);
    Paint paint;
    paint.antialias = false;
    paint.filterQuality = FilterQuality::low;
    paint.color = Color{1, 1, 1, opacity};
    canvas.drawImageRect(image.image, QRectF(0, 0, image.image.width(), image.image.height()),
                         QRectF(image.world.left() * s - view.centre.x(), image.world.top() * s - view.centre.y(),
                                image.world.width() * s, image.world.height() * s),
                         paint);
  }
}

void HeatmapPainter::maybePass(const std::vector<std::shared_ptr<HeatmapThemeLayer>>& visible,
                               std::int64_t contentGeneration, const TileRecords& tiles, const HeatmapView& view) {
  if (inFlight_ > 0) return;
  const Signature signature{view.pixelRatio, contentGeneration, view.size, view.cameraZoom};
  const auto [hx, hy] = halfExtents(view.size, view.bearing);
  const double cx = view.centre.x(), cy = view.centre.y();
  // Centre and bearing are left out of the signature: moving or turning the view matters only once
  // its box leaves the covered area, which is tested next.
  bool now = !lastPass_ || !covered_ || lastPass_->pixelRatio != view.pixelRatio || lastPass_->size != view.size;
  if (!now) {
    // Brings the current view box into the pixels of the last pass. With that pass at zoom 10 and
    // the camera at 11, m is 0.5, so an edge at 1000 is compared as 500.
    const double m = std::exp2(lastPass_->cameraZoom - view.cameraZoom);
    const bool inside = (cx - hx) * m >= covered_->left() && (cy - hy) * m >= covered_->top() &&
                        (cx + hx) * m <= covered_->right() && (cy + hy) * m <= covered_->bottom();
    now = !inside;
  }
  if (!now) {
    if (signature == *lastPass_) return;
    const auto since = clock_.now() - lastPassStart_;
    if (since < kMinPassInterval) {
      // A running timer is left alone, so many frames within one interval lead to a single repaint
      // request. A frame 30 ms after the last pass waits the remaining 70 ms.
      if (!timer_.isActive()) {
        const auto alive = alive_;
        timer_ = timers_.singleShot(kMinPassInterval - since, [this, alive] {
          if (*alive && !disposed_ && repaint_) repaint_();
        });
      }
      return;
    }
  }
  timer_.cancel();
  // Signature and covered area are stored before pass() runs, since pass() and inputsOf() take the
  // job's rectangle and the tile offsets from covered_.
  lastPass_ = signature;
  covered_ = QRectF(QPointF(cx - hx - kMargin, cy - hy - kMargin), QPointF(cx + hx + kMargin, cy + hy + kMargin));
  lastPassStart_ = clock_.now();
  pass(visible, tiles, view);
}

void HeatmapPainter::pass(const std::vector<std::shared_ptr<HeatmapThemeLayer>>& visible, const TileRecords& tiles,
                          const HeatmapView& view) {
  const std::int64_t passNumber = ++generation_;
  ++passes_;
  const std::vector<HeatmapTileRecord> records = tiles ? tiles() : std::vector<HeatmapTileRecord>{};
  const EvalContext context = layerContext(view.styleZoom);
  if (!worker_) worker_ = std::make_unique<HeatmapWorker>(starter_);
  for (const auto& layer : visible) {
    const double intensity = layer->intensity.eval(context);
    auto job = std::make_shared<HeatmapJob>();
    job->left = covered_->left();
    job->top = covered_->top();
    job->width = covered_->width();
    job->height = covered_->height();
    job->pixelRatio = view.pixelRatio;
    // A negative or NaN intensity counts as 0; the job is still sent, so its answer replaces the
    // layer's older image.
    job->intensity = (intensity > 0 ? intensity : 0) * kKernelScale;
    job->ramp = rampOf(*layer, view.styleZoom);
    job->tiles = inputsOf(*layer, records, view.cameraZoom, view.styleZoom, context);
    // Counted before render(), because a disposed worker answers inside that call and complete()
    // then counts down.
    ++inFlight_;
    const auto alive = alive_;
    const double zoom = view.cameraZoom;
    worker_->render(std::move(job), [this, alive, layer, passNumber, zoom](std::optional<HeatmapImage> result) {
      if (*alive) complete(layer, passNumber, zoom, std::move(result));
    });
    if (!*alive) return;
  }
  // Images of layers no longer visible are dropped here, while visible layers keep their previous
  // image until the new result arrives.
  for (auto it = images_.begin(); it != images_.end();) {
    const bool shown = std::any_of(visible.begin(), visible.end(),
                                   [&](const auto& layer) { return serialOf(*layer) == it->first; });
    if (!shown) ++imagesSerial_;
    it = shown ? std::next(it) : images_.erase(it);
  }
}

// The table is filled once per layer identity, at the style zoom of the first call; later calls
// return it whatever their zoom, until reset() clears it.
const std::vector<std::uint32_t>& HeatmapPainter::rampOf(HeatmapThemeLayer& layer, double styleZoom) {
  if (const auto* ramp = ramps_.find(layer.identity())) return *ramp;
  std::vector<std::uint32_t> ramp(256);
  for (int i = 0; i < 256; ++i) {
    // The last argument is the density that the colour expression reads: entry 0 is density 0,
    // entry 51 is 0.2 and entry 255 is 1.
    const FeatureEvalContext context(styleZoom, emptyMap(), u"", ExprValue(), nullptr, i / 255.0);
    const Color c = layer.color.eval(context);
    ramp[static_cast<std::size_t>(i)] = HeatmapGrid::packRgba(c.r, c.g, c.b, c.a);
  }
  ramps_.set(layer.identity(), std::move(ramp));
  return *ramps_.find(layer.identity());
}

std::vector<HeatmapTileInput> HeatmapPainter::inputsOf(HeatmapThemeLayer& layer,
                                                       const std::vector<HeatmapTileRecord>& records,
                                                       double cameraZoom, double styleZoom,
                                                       const EvalContext& context) {
  std::vector<HeatmapTileInput> inputs;
  for (const HeatmapTileRecord& record : records) {
    HeatmapPointsPtr points;
    for (const auto& candidate : record.heatmap) {
      // Matching by id as well as by pointer accepts records laid out for another object of the
      // same layer. Without a break, the last match wins.
      if (candidate && (candidate->layer().get() == &layer || candidate->layer()->id == layer.id)) points = candidate;
    }
    if (!points || points->count() == 0) continue;
    HeatmapTileInput input;
    std::pair<HeatmapPoints::Floats, HeatmapPoints::Floats> perPass;
    const bool needPerPass = (!points->weights() && HeatmapPoints::perPass(layer.weight)) ||
                             (!points->radii() && HeatmapPoints::perPass(layer.radius));
    if (needPerPass) perPass = points->perPassAt(styleZoom);
    input.weights = points->weights() ? points->weights() : perPass.first;
    // No array means the weight is constant or depends on zoom alone, so one value serves the
    // whole tile; zero, negative or NaN skips the tile. The radius follows the same rule.
    if (!input.weights) {
      input.weight = layer.weight.eval(context);
      if (!(input.weight > 0)) continue;
    }
    input.radii = points->radii() ? points->radii() : perPass.second;
    if (!input.radii) {
      input.radius = layer.radius.eval(context);
      if (!(input.radius > 0)) continue;
    }
    const TileKey& key = record.key;
    // A tile of zoom 10 seen at camera zoom 11 has size 2 and is 512 world pixels wide; with x = 3
    // its left edge is at 1536, and the offset is measured from the covered area's corner.
    const double size = std::exp2(cameraZoom - static_cast<double>(key.z()));
    const double tile = 256 * size;
    const double left = static_cast<double>(key.x()) * tile;
    input.offsetX = left - covered_->left();
    input.offsetY = static_cast<double>(key.y()) * tile - covered_->top();
    // Evaluated left to right, this is the distance between the rounded tile edges, which can
    // differ from tile in the last bits when left is large. For a width of 512 the scale is 2.
    input.scale = (left + tile - left) / 256;
    input.positions = points->positions();
    input.skip = record.skip;
    inputs.push_back(std::move(input));
  }
  return inputs;
}

void HeatmapPainter::complete(const std::shared_ptr<HeatmapThemeLayer>& layer, std::int64_t passNumber, double zoom,
                              std::optional<HeatmapImage> result) {
  // Stale and empty results count down as well; otherwise maybePass() would never start another
  // pass.
  --inFlight_;
  if (!disposed_ && passNumber == generation_) {
    ++imagesSerial_;
    // Erased before the result is examined, so a job that returns nothing leaves no outdated image
    // behind.
    images_.erase(serialOf(*layer));
    if (result && !result->image.isNull()) {
      images_[serialOf(*layer)] =
          Image{layer, std::move(result->image), zoom,
                QRectF(result->originX, result->originY, result->worldWidth, result->worldHeight)};
    }
    if (repaint_) repaint_();
  } else if (!disposed_ && inFlight_ == 0 && repaint_) {
    // A stale result: the last one asks for the repaint that starts the
    // next pass.
    repaint_();
  }
}

// The in-flight count is kept, because outstanding jobs still answer; the raised generation makes
// complete() discard their images. With the last pass forgotten, the next update() after those
// answers starts a pass without waiting for the interval.
void HeatmapPainter::reset() {
  ++generation_;
  ++imagesSerial_;
  images_.clear();
  ramps_ = WeakSideTable<std::vector<std::uint32_t>>();
  lastPass_.reset();
  covered_.reset();
  timer_.cancel();
}

void HeatmapPainter::dispose() {
  if (disposed_) return;
  reset();
  // Set before the worker is disposed: its failed jobs call complete() synchronously, which then
  // just counts down and requests no repaint.
  disposed_ = true;
  if (worker_) worker_->dispose();
}

}  // namespace tilevane

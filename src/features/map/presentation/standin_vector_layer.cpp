/*
 * Turns map tile requests into images. A load gathers prepared data from the stores, registers
 * itself in waiting_, queues a raster job and suspends on a promise. The renderer starts the
 * ticker, whose timeouts pump the jobs, and its repaint call posts a hand-over that sets the
 * promises of finished tiles. The resumed load removes its tile and returns the image. Since the
 * layer may be destroyed while a load is suspended, the load checks the shared alive_ flag before
 * touching members again.
 */
#include "features/map/presentation/standin_vector_layer.h"

#include <set>

#include "tilevane/cache/shared_future.h"
#include "tilevane/jobs/display_tile.h"

namespace orvanta::standin {

namespace {

// Cancelled when the map no longer wants the tile.
class MapCancelToken final : public tilevane::CancellationToken {
 public:
  explicit MapCancelToken(std::shared_ptr<MapCancel> cancel) : cancel_(std::move(cancel)) {}
  bool isCancelled() const override { return cancelled_ || (cancel_ && cancel_->isCancelled()); }

 private:
  std::shared_ptr<MapCancel> cancel_;
};

QColor colourOf(const std::optional<tilevane::Color>& c) {
  if (!c) return QColor(0xf2, 0xef, 0xe9);
  return QColor::fromRgbF(static_cast<float>(c->r), static_cast<float>(c->g), static_cast<float>(c->b),
                          static_cast<float>(c->a));
}

}  // namespace

// A display tile whose render job is queued, and the map's wait for its image.
struct StandinVectorLayer::Waiting {
  std::unique_ptr<tilevane::DisplayTile> tile;
  tilevane::SharedPromise<QImage> image;
};

StandinVectorLayer::StandinVectorLayer(std::shared_ptr<const IranMapStyle> style, std::shared_ptr<Clock> clock,
                                       std::shared_ptr<TimerService> timers, QObject* parent)
    : MapTileLayer(parent), style_(std::move(style)), clock_(std::move(clock)), timers_(std::move(timers)) {
  background_ = colourOf(style_->style().theme->backgroundColor(5));
  executor_ = std::make_shared<tilevane::PlatformExecutor>();
  renderer_ = std::make_unique<tilevane::TileRenderer>(*this, clock_, timers_);
  ticker_.setInterval(kFrame);
  connect(&ticker_, &QTimer::timeout, this, &StandinVectorLayer::frame);
  buildStores();
}

// The flag goes down first, so a load resumed during or after teardown returns without touching
// members. The renderer is cleared before the tiles it was given are disposed, and the stores go
// before the executor they share.
StandinVectorLayer::~StandinVectorLayer() {
  *alive_ = false;
  ticker_.stop();
  renderer_->clear();
  for (auto& [tile, waiting] : waiting_) waiting->tile->dispose();
  waiting_.clear();
  for (auto& store : stores_) store->dispose();
  executor_->dispose();
}

void StandinVectorLayer::buildStores() {
  const tilevane::Theme& theme = *style_->style().theme;
  for (const auto& [id, provider] : style_->style().providers.providers) {
    std::map<std::string, tilevane::PrepareInput::KeySet> wanted;
    std::vector<const tilevane::ThemeLayer*> layers;
    for (const auto& layer : theme.layers()) {
      if (layer->source != id) continue;
      layers.push_back(layer.get());
      if (!layer->sourceLayer) continue;
      // The union of what the layers read; none (every key) wins.
      auto [entry, fresh] = wanted.try_emplace(*layer->sourceLayer, layer->propertyKeys);
      if (fresh) continue;
      // An unset list stands for every key, and once reset it stays so. Lists {a, b} and {b, c}
      // merge to {a, b, c}; a further layer without a list resets the entry.
      if (!entry->second || !layer->propertyKeys) {
        entry->second.reset();
      } else {
        entry->second->insert(layer->propertyKeys->begin(), layer->propertyKeys->end());
      }
    }
    // A source whose layers name no source layer gets no store. Both vectors are pushed together
    // below, so an index means the same source in each.
    if (wanted.empty()) continue;
    std::map<std::string, std::string> promoteIds;
    if (const auto* promote = style_->style().providers.promoteIdOf(id)) {
      for (auto& [sourceLayer, keys] : wanted) {
        if (auto key = promote->keyFor(sourceLayer)) {
          promoteIds[sourceLayer] = *key;
          // The promoted key has to be among the wanted ones; an unset list already covers it.
          if (keys) keys->insert(*key);
        }
      }
    }
    tilevane::TileStore::Options options;
    options.provider = provider;
    options.executor = executor_;
    options.wanted = std::move(wanted);
    options.promoteIds = std::move(promoteIds);
    options.filterPlan = std::make_shared<tilevane::TileFilterPlan>(layers, provider->minzoom(), provider->maxzoom());
    // 12 << 20 is 12,582,912, given to each store, so the total grows with the number of sources.
    options.memoryBudget = 12 << 20;
    options.clock = clock_;
    stores_.push_back(std::make_unique<tilevane::TileStore>(std::move(options)));
    storeSources_.push_back(id);
  }
}

// Only the time of the call matters, not the ids: 149 ms later cameraStill is still false, at 150
// ms it turns true.
void StandinVectorLayer::wanted(const std::vector<MapTileId>&) { lastMove_ = std::chrono::steady_clock::now(); }

bool StandinVectorLayer::cameraStill() const { return std::chrono::steady_clock::now() - lastMove_ >= kStillAfter; }

QCoro::Task<QImage> StandinVectorLayer::load(MapTileId id, std::shared_ptr<MapCancel> cancel) {
  auto alive = alive_;
  auto waiting = std::make_shared<Waiting>();
  waiting->tile = std::make_unique<tilevane::DisplayTile>(tilevane::TileKey(id.z, id.x, id.y), clock_, timers_);
  tilevane::DisplayTile* tile = waiting->tile.get();
  auto token = std::make_shared<MapCancelToken>(cancel);
  cancel->onCancel([token] { token->cancel(); });

  tilevane::SourceTiles sources;
  for (std::size_t i = 0; i < stores_.size(); ++i) {
    auto& store = *stores_[i];
    const auto dataKey = store.dataKeyFor(tile->key());
    if (!dataKey) continue;
    tilevane::PreparedTilePtr prepared = store.peek(*dataKey);
    if (!prepared) {
      const tilevane::SharedFuture<tilevane::PreparedTilePtr> obtaining = store.obtain(*dataKey, token, 0);
      prepared = co_await obtaining;
      if (!*alive) co_return QImage();
    }
    if (token->isCancelled()) throw MapRequestAborted();
    if (prepared) sources[storeSources_[i]] = std::move(prepared);
  }
  if (sources.empty()) co_return QImage();
  // Registered before the job is queued, so the hand-over can find the tile once the job ends.
  waiting_[tile] = waiting;
  tilevane::RasterRequest request;
  request.sources = std::move(sources);
  request.complete = true;
  request.fadeIn = false;
  renderer_->enqueueRaster(*tile, std::move(request));
  // The weak pointer keeps the cancel callback from holding the tile. The empty image wakes the
  // load, which removes its tile and then throws MapRequestAborted.
  cancel->onCancel([weak = std::weak_ptr<Waiting>(waiting)] {
    if (auto w = weak.lock()) w->image.setValue(QImage());
  });
  const tilevane::SharedFuture<QImage> drawing = waiting->image.future();
  QImage image = co_await drawing;
  if (!*alive) co_return QImage();
  if (auto it = waiting_.find(tile); it != waiting_.end()) {
    renderer_->removeTile(*tile);
    tile->dispose();
    waiting_.erase(it);
  }
  if (token->isCancelled()) throw MapRequestAborted();
  co_return image;
}

void StandinVectorLayer::repaint() {
  // A render job finished. Its tile is handed over from the event loop, not
  // from inside the pump.
  if (handOverPosted_) return;
  // Repaints that come before the timer fires share this hand-over: three finished jobs post one.
  handOverPosted_ = true;
  QTimer::singleShot(0, this, [this] {
    handOverPosted_ = false;
    std::vector<std::shared_ptr<Waiting>> done;
    // Finished entries are copied out first, because a load resumed by setValue erases its entry
    // from waiting_, which would upset this iteration.
    for (const auto& [tile, waiting] : waiting_) {
      if (tile->state() != tilevane::TileState::loading) done.push_back(waiting);
    }
    for (auto& waiting : done) waiting->image.setValue(waiting->tile->image());
  });
}

void StandinVectorLayer::frame() {
  const auto start = std::chrono::steady_clock::now();
  renderer_->pump();
  const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  // Kept for the benchmark run of the program; a long session keeps the last
  // hundred thousand frames.
  if (pumpTimes_.size() < 100000) pumpTimes_.push_back(ms);
}

}  // namespace orvanta::standin

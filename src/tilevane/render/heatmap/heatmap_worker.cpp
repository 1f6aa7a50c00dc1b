#include "tilevane/render/heatmap/heatmap_worker.h"

#include <exception>

#include "tilevane/style/sprite_packer.h"

namespace tilevane {

namespace {

// On the worker thread, where the bytes have no other owner: the image
// wraps them without a copy.
std::optional<HeatmapImage> imageOf(std::optional<HeatmapResult> rendered) {
  if (!rendered) return std::nullopt;
  return HeatmapImage{decodeRgbaPixels(std::move(rendered->pixels), rendered->width, rendered->height),
                      rendered->originX, rendered->originY, rendered->worldWidth, rendered->worldHeight};
}

}  // namespace

HeatmapWorker::HeatmapWorker(WorkerThreadStarter& starter) : starter_(starter) {}

HeatmapWorker::~HeatmapWorker() {
  *alive_ = false;
  dispose();
}

void HeatmapWorker::start() {
  port_ = std::make_unique<Port>(
      kThreadName,
      [] {
        return [](const Request& request, const WorkerStop&) -> std::shared_ptr<const Rendered> {
          auto rendered = std::make_shared<Rendered>();
          rendered->id = request.id;
          try {
            if (request.job) rendered->result = imageOf(renderHeatmap(*request.job));
          } catch (const std::exception&) {
            rendered->result.reset();
          }
          return rendered;
        };
      },
      Port::Events{.ready = nullptr,
                   .result = [this](std::shared_ptr<const Rendered> r) { onResult(std::move(r)); },
                   .exited = [this] { onExit(); }},
      starter_);
}

void HeatmapWorker::render(std::shared_ptr<const HeatmapJob> job, Done done) {
  if (disposed_) {
    if (done) done(std::nullopt);
    return;
  }
  retired_.clear();
  if (!port_) start();
  const std::int64_t id = nextId_++;
  pending_.emplace_back(id, std::move(done));
  port_->send(std::make_shared<const Request>(Request{id, std::move(job)}));
}

void HeatmapWorker::onResult(std::shared_ptr<const Rendered> rendered) {
  // Answers come in the order of the jobs; a null answer (a handler that
  // could not even answer) belongs to the oldest job.
  if (pending_.empty()) return;
  std::optional<std::int64_t> id;
  if (rendered) id = rendered->id;
  auto it = pending_.begin();
  if (id) {
    while (it != pending_.end() && it->first != *id) ++it;
    if (it == pending_.end()) return;  // no job of that identifier
  }
  Done done = std::move(it->second);
  pending_.erase(it);
  std::optional<HeatmapImage> result;
  // The image shares the rendered pixels, which are only ever read.
  if (rendered && rendered->result) result = *rendered->result;
  rendered.reset();
  if (done) done(std::move(result));
}

void HeatmapWorker::onExit() {
  if (disposed_) return;
  // The thread is gone: its port is of no more use, and the next job starts
  // a new one. The port is only let go later: this runs inside its event.
  if (port_) {
    port_->dispose();
    retired_.push_back(std::move(port_));
  }
  failPending();
}

void HeatmapWorker::failPending() {
  auto pending = std::move(pending_);
  pending_.clear();
  const auto alive = alive_;
  for (auto& [id, done] : pending) {
    if (done) done(std::nullopt);
    if (!*alive) return;
  }
}

void HeatmapWorker::dispose() {
  if (disposed_) return;
  disposed_ = true;
  if (port_) port_->dispose();
  failPending();
}

}  // namespace tilevane

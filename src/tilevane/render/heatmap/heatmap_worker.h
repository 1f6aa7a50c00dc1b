#pragma once
// Runs heatmap density jobs off the UI thread: one worker thread, named
// "vector-tile-heatmap", started on the first job. Jobs go out with an
// identifier and each result comes back, on the UI thread, to the callback
// of its job; the pixels are moved into their image on the worker thread
// (premultiplied RGBA, wrapping the rendered bytes) and cross as that image,
// never copied.
//
// - A thread that cannot be started leaves the worker rendering inline on
//   the UI thread (one job per turn of its event loop) for its whole life.
// - A thread that ends on its own fails the jobs in flight (their callbacks
//   get nothing); the next job starts a new thread.
// - dispose() fails the jobs in flight and ends the thread without waiting;
//   a job given afterwards gets nothing at once.
//
//   HeatmapWorker worker;
//   worker.render(job, [](std::optional<HeatmapResult> result) { ... });
//
// UI thread only; no callback runs after dispose() except those of the jobs
// it fails (at once, inside dispose).
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <QImage>

#include "tilevane/core/worker_port.h"
#include "tilevane/render/heatmap/heatmap_density.h"

namespace tilevane {

// A rendered pass ready to draw.
struct HeatmapImage {
  QImage image;  // premultiplied RGBA8888
  // Pass-pixel position of the image's top-left corner and the pass-pixel
  // size it covers.
  double originX = 0, originY = 0, worldWidth = 0, worldHeight = 0;
};

class HeatmapWorker {
 public:
  using Done = std::function<void(std::optional<HeatmapImage>)>;
  static constexpr const char* kThreadName = "vector-tile-heatmap";

  explicit HeatmapWorker(WorkerThreadStarter& starter = WorkerThreadStarter::standard());
  ~HeatmapWorker();
  HeatmapWorker(const HeatmapWorker&) = delete;
  HeatmapWorker& operator=(const HeatmapWorker&) = delete;

  // `done` gets the job's result, or nothing when no point contributes, the
  // rendering failed, the thread ended or the worker was disposed.
  void render(std::shared_ptr<const HeatmapJob> job, Done done);
  void dispose();

  // Whether a worker thread (rather than the UI thread) renders the jobs;
  // false before the first job.
  bool runsOnThread() const { return port_ && port_->runsOnThread(); }
  std::size_t pendingCount() const { return pending_.size(); }

 private:
  struct Request {
    std::int64_t id;
    std::shared_ptr<const HeatmapJob> job;
  };
  struct Rendered {
    std::int64_t id;
    std::optional<HeatmapImage> result;
  };
  using Port = WorkerPort<Request, Rendered>;

  void start();
  void onResult(std::shared_ptr<const Rendered> rendered);
  void onExit();
  void failPending();

  WorkerThreadStarter& starter_;
  std::unique_ptr<Port> port_;
  // Ports whose thread ended, kept until the next job (their event may
  // still be on the stack when they retire).
  std::vector<std::unique_ptr<Port>> retired_;
  std::deque<std::pair<std::int64_t, Done>> pending_;
  std::int64_t nextId_ = 0;
  bool disposed_ = false;
  // Callbacks may dispose the worker; they check this token afterwards.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace tilevane

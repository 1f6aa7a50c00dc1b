/*
 * Lets a pipeline test decide what the code under test receives and when. Tiles are described as
 * TestLayer and TestFeature values, with geometry from squareRing, point or line, and encodeTile
 * turns them into vector tile bytes. ScriptedProvider keeps each load suspended until the test
 * calls answer, while MemoryByteCache replies without suspending. start and watch put the outcome
 * of a task or future into a Pending, which may be read only after done gives true.
 */
#pragma once
// Shared by the pipeline tests: vector tiles written in a few lines, gzip,
// tasks watched without an event loop, a scripted tile source and an
// in-memory byte cache.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include <QCoreApplication>
#include <zlib.h>

#include "tilevane/cache/byte_cache.h"
#include "tilevane/cache/shared_future.h"
#include "tilevane/mvt/proto_writer.h"
#include "tilevane/provider/vector_tile_provider.h"

namespace tilevane::pipeline_testing {

using Bytes = std::vector<std::uint8_t>;

// An application that already exists is reused, because Qt allows one at a time. argc and argv are
// static since Qt refers to them for as long as the application lives.
inline QCoreApplication& app() {
  if (auto* existing = QCoreApplication::instance()) return *existing;
  static int argc = 1;
  static char name[] = "pipeline_test";
  static char* argv[] = {name, nullptr};
  static QCoreApplication instance(argc, argv);
  return instance;
}

// One feature of a test tile: type 1 point, 2 line, 3 polygon; geometry as
// drawing commands (testing::cmd, testing::zz); tags as key and value indices.
struct TestFeature {
  std::uint64_t id = 0;
  int type = 3;
  std::vector<std::uint32_t> geometry{};
  // Read in pairs: {0, 0, 1, 3} gives key 0 the value 0 and key 1 the value 3 of the layer's
  // lists.
  std::vector<std::uint32_t> tags{};
};
using TestValue = std::variant<std::string, double, std::int64_t, bool>;
struct TestLayer {
  std::string name;
  std::vector<std::string> keys{};
  std::vector<TestValue> values{};
  std::vector<TestFeature> features{};
  std::uint32_t extent = 4096;
};

// Works from the inside out: features and values are messages of their own, nested in their layer,
// and the layers in the tile. Tag indices are written as given, so they must fit the layer's keys
// and values.
inline Bytes encodeTile(const std::vector<TestLayer>& layers) {
  testing::Proto tile;
  for (const auto& l : layers) {
    testing::Proto layer;
    layer.field(15, 2).text(1, l.name);
    for (const auto& f : l.features) {
      testing::Proto feature;
      // An id of 0 is not written, so the feature reaches the decoder without an id field.
      if (f.id) feature.field(1, f.id);
      if (!f.tags.empty()) feature.packed(2, f.tags);
      feature.field(3, static_cast<std::uint64_t>(f.type)).packed(4, f.geometry);
      layer.message(2, feature);
    }
    for (const auto& k : l.keys) layer.text(3, k);
    for (const auto& v : l.values) {
      testing::Proto value;
      // The variant holds one alternative at a time, so one of these four tests succeeds and the
      // value gets a single field.
      if (auto* s = std::get_if<std::string>(&v)) value.text(1, *s);
      if (auto* d = std::get_if<double>(&v)) value.fixed64(3, *d);
      // The integer is narrowed to 32 bits before it is zigzag-coded, so test values have to fit
      // in an int32.
      if (auto* i = std::get_if<std::int64_t>(&v)) value.field(6, testing::zz(static_cast<std::int32_t>(*i)));
      if (auto* b = std::get_if<bool>(&v)) value.field(7, *b ? 1 : 0);
      layer.message(4, value);
    }
    layer.field(5, l.extent);
    tile.message(3, layer);
  }
  return tile.data();
}

// Drawing commands with the cursor carried from one command to the next, as
// the format wants.
class Geometry {
 public:
  Geometry& moveTo(std::int32_t x, std::int32_t y) {
    commands.push_back(testing::cmd(1, 1));
    delta(x, y);
    return *this;
  }
  Geometry& lineTo(const std::vector<std::pair<std::int32_t, std::int32_t>>& points) {
    // The command carries the number of points, and as many coordinate pairs must follow it.
    commands.push_back(testing::cmd(2, static_cast<std::uint32_t>(points.size())));
    for (auto [x, y] : points) delta(x, y);
    return *this;
  }
  // Closing a ring takes no parameters and leaves the cursor at the last point written, so a
  // following moveTo is measured from there and not from the start of the ring.
  Geometry& close() {
    commands.push_back(testing::cmd(7, 1));
    return *this;
  }
  // Exterior rings run clockwise on screen; holes the other way.
  Geometry& square(std::int32_t x, std::int32_t y, std::int32_t side, bool hole = false) {
    // For a side of 10 at (0, 0) the exterior goes on to (10, 0), (10, 10) and (0, 10), a hole to
    // (0, 10), (10, 10) and (10, 0). The fourth side comes from close, so the first point is not
    // repeated.
    moveTo(x, y);
    if (hole) return lineTo({{x, y + side}, {x + side, y + side}, {x + side, y}}).close();
    return lineTo({{x + side, y}, {x + side, y + side}, {x, y + side}}).close();
  }
  std::vector<std::uint32_t> commands;

 private:
  // Writes the step from the cursor and then moves the cursor to the point. From the start, (5, 5)
  // followed by (15, 5) gives the steps 5, 5 and 10, 0, which zigzag coding stores as 10, 10 and
  // 20, 0.
  void delta(std::int32_t x, std::int32_t y) {
    commands.push_back(testing::zz(x - x_));
    commands.push_back(testing::zz(y - y_));
    x_ = x;
    y_ = y;
  }
  std::int32_t x_ = 0, y_ = 0;
};

inline std::vector<std::uint32_t> squareRing(std::int32_t x, std::int32_t y, std::int32_t side) {
  return Geometry().square(x, y, side).commands;
}
inline std::vector<std::uint32_t> point(std::int32_t x, std::int32_t y) { return Geometry().moveTo(x, y).commands; }
inline std::vector<std::uint32_t> line(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1) {
  return Geometry().moveTo(x0, y0).lineTo({{x1, y1}}).commands;
}

inline Bytes gzip(const Bytes& raw) {
  z_stream z{};
  // Adding 16 to the window bits makes zlib write a gzip header and trailer in place of its own
  // wrapper.
  deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY);
  // deflate is called once, with Z_FINISH, so the whole result must fit here. The 64 spare bytes
  // hold the header and trailer and the growth of small inputs that do not compress.
  Bytes out(raw.size() + 64);
  z.next_in = const_cast<Bytef*>(raw.data());
  z.avail_in = static_cast<uInt>(raw.size());
  z.next_out = out.data();
  z.avail_out = static_cast<uInt>(out.size());
  deflate(&z, Z_FINISH);
  out.resize(z.total_out);
  deflateEnd(&z);
  return out;
}

// A byte cache that is there at once.
inline SharedFuture<std::shared_ptr<ByteCache>> cacheFuture(std::shared_ptr<ByteCache> cache) {
  SharedPromise<std::shared_ptr<ByteCache>> promise;
  promise.setValue(std::move(cache));
  return promise.future();
}

inline std::shared_ptr<const Bytes> share(Bytes bytes) { return std::make_shared<const Bytes>(std::move(bytes)); }

// A task's result once it has one; the task runs on its own meanwhile.
template <typename T>
struct Pending {
  // Shared with the running task, so copies of a Pending see the same result and the task can
  // still write it after the Pending is gone.
  std::shared_ptr<std::optional<T>> value = std::make_shared<std::optional<T>>();
  bool done() const { return value->has_value(); }
  const T& get() const { return **value; }
};
// The task goes in as a parameter and not as a capture: parameters live in the coroutine's frame,
// while captures would die with the temporary lambda at the first suspension. A QCoro task starts
// at once and runs on when its Task object is dropped.
template <typename T>
Pending<T> start(QCoro::Task<T> task) {
  Pending<T> pending;
  [](QCoro::Task<T> t, std::shared_ptr<std::optional<T>> out) -> QCoro::Task<void> {
    out->emplace(co_await std::move(t));
  }(std::move(task), pending.value);
  return pending;
}
// The callback holds its own copies of the future and of the result slot, so the caller need not
// keep either.
template <typename T>
Pending<T> watch(SharedFuture<T> future) {
  Pending<T> pending;
  future.onReady([future, out = pending.value] { out->emplace(future.get()); });
  return pending;
}

// A tile source whose every load waits until the test answers it.
class ScriptedProvider final : public VectorTileProvider {
 public:
  struct Call {
    TileKey key;
    std::shared_ptr<CancellationToken> token;
    SharedPromise<TileResponse> answer;
  };
  explicit ScriptedProvider(std::string cacheKey = "https://t.example/{z}/{x}/{y}", int minzoom = 0, int maxzoom = 14)
      : cacheKey_(std::move(cacheKey)), minzoom_(minzoom), maxzoom_(maxzoom) {}

  // The call is recorded before the first suspension, so a test can count or answer it as soon as
  // the load has started. The token is only kept for inspection: cancelling it does not end the
  // wait here.
  QCoro::Task<TileResponse> load(TileKey key, std::shared_ptr<CancellationToken> token) override {
    auto call = std::make_shared<Call>(Call{key, token, {}});
    calls.push_back(call);
    const SharedFuture<TileResponse> answer = call->answer.future();
    co_return co_await answer;
  }
  std::string cacheKey() const override { return cacheKey_; }
  int minzoom() const override { return minzoom_; }
  int maxzoom() const override { return maxzoom_; }
  void dispose() override {}

  // i counts loads in the order they came in; at() throws if that load was never made.
  void answer(std::size_t i, TileResponse response) { calls.at(i)->answer.setValue(std::move(response)); }
  void answerData(std::size_t i, Bytes bytes) { answer(i, TileResponse::data(std::move(bytes))); }

  std::vector<std::shared_ptr<Call>> calls;

 private:
  std::string cacheKey_;
  int minzoom_;
  int maxzoom_;
};

// Byte cache entries with a fresh flag, answered at once.
class MemoryByteCache final : public ByteCache {
 public:
  struct Entry {
    Bytes bytes;
    // When false, get misses the entry while getStale still returns it.
    bool fresh = true;
  };
  QCoro::Task<std::optional<Bytes>> get(std::string key) override {
    auto it = entries.find(key);
    if (it == entries.end() || !it->second.fresh) co_return std::nullopt;
    // A copy: co_return moves from what it is given.
    co_return std::optional<Bytes>(it->second.bytes);
  }
  QCoro::Task<std::optional<Bytes>> getStale(std::string key) override {
    auto it = entries.find(key);
    if (it == entries.end()) co_return std::nullopt;
    co_return std::optional<Bytes>(it->second.bytes);
  }
  // Storing replaces the whole entry and makes it fresh again.
  QCoro::Task<void> put(std::string key, Bytes bytes) override {
    entries[key] = {std::move(bytes), true};
    ++puts;
    co_return;
  }
  std::map<std::string, Entry> entries;
  int puts = 0;
};

}  // namespace tilevane::pipeline_testing

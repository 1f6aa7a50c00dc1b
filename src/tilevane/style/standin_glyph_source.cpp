/*
 * Loads 256-code-point glyph ranges on demand and keeps their bytes. ensure() files each unknown
 * range as pending and starts loadRange, which moves it from pending to settled when the load
 * ends, with empty bytes on failure. The shared state lets a running load finish after the source
 * is gone.
 */
#include "tilevane/style/standin_glyph_source.h"

#include <QByteArray>
#include <QUrl>

#include "tilevane/cache/shared_future.h"
#include "tilevane/core/text_edits.h"

namespace tilevane {

struct GlyphSource::State {
  Load load;
  StyleLogger logger;
  bool disposed = false;
  // A range sits in at most one of the two maps: ensure() skips known ranges, and loadRange erases
  // the pending entry before it files the bytes here.
  std::map<Range, Bytes> settled;
  std::map<Range, SharedFuture<bool>> pending;
};

namespace {

// Rethrowing is the way to get the type back from the pointer, which must not be null.
std::string describe(std::exception_ptr error) {
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "unknown error";
  }
}

// Loads one range and files its outcome; the state outlives the source while
// a load is out, and a disposed source drops what arrives.
QCoro::Task<bool> loadRange(std::shared_ptr<GlyphSource::State> state, GlyphSource::Range range) {
  GlyphSource::Bytes bytes;
  std::exception_ptr error;
  try {
    QCoro::Task<GlyphSource::Bytes> loading = state->load(range.first, range.second);
    bytes = co_await std::move(loading);
  } catch (...) {
    error = std::current_exception();
  }
  // Runs on success, failure and disposal alike, so no outcome leaves the range marked as loading.
  state->pending.erase(range);
  if (state->disposed) co_return false;
  if (error) {
    if (state->logger) {
      state->logger("glyphs \"" + range.first + "\" " + std::to_string(range.second) + "-" +
                    std::to_string(range.second + 255) + " unavailable, drawn with system fonts: " + describe(error));
    }
    bytes.clear();
  }
  state->settled[range] = std::move(bytes);
  co_return !error;
}

// Waiting one by one costs no extra time, as the loads already run side by side. The flags are
// ignored because loadRange has reported any failure.
QCoro::Task<void> awaitAll(std::vector<SharedFuture<bool>> futures) {
  for (const auto& future : futures) co_await future;
}

}  // namespace

GlyphSource::GlyphSource(Load load, StyleLogger logger, std::string urlTemplate)
    : state_(std::make_shared<State>()), urlTemplate_(std::move(urlTemplate)) {
  state_->load = std::move(load);
  state_->logger = std::move(logger);
}

GlyphSource::~GlyphSource() { dispose(); }

std::optional<QCoro::Task<void>> GlyphSource::ensure(const std::vector<Range>& ranges) {
  std::vector<SharedFuture<bool>> waiting;
  for (const auto& range : ranges) {
    if (state_->settled.count(range)) continue;
    if (auto it = state_->pending.find(range); it != state_->pending.end()) {
      waiting.push_back(it->second);
      continue;
    }
    // The empty entry makes range() return an empty buffer instead of nullptr, and later calls
    // skip the range.
    if (state_->disposed) {
      state_->settled[range] = {};
      continue;
    }
    SharedPromise<bool> promise;
    // Must come before loadRange is called: the task starts at once, and a load that finishes
    // without suspending erases this entry before the call returns.
    state_->pending.emplace(range, promise.future());
    waiting.push_back(promise.future());
    completeFrom(loadRange(state_, range), promise);
  }
  // A load that settled at once leaves nothing to wait for.
  std::erase_if(waiting, [](const SharedFuture<bool>& f) { return f.isReady(); });
  if (waiting.empty()) return std::nullopt;
  return awaitAll(std::move(waiting));
}

// The pointer leads into the map. Adding other ranges leaves it valid, but dispose() ends it.
const GlyphSource::Bytes* GlyphSource::range(const std::string& fontStack, int start) const {
  auto it = state_->settled.find(Range(fontStack, start));
  return it == state_->settled.end() ? nullptr : &it->second;
}

bool GlyphSource::isPending(const std::string& fontStack, int start) const {
  return state_->pending.count(Range(fontStack, start)) != 0;
}

std::size_t GlyphSource::pendingCount() const { return state_->pending.size(); }

void GlyphSource::dispose() {
  state_->disposed = true;
  state_->settled.clear();
}

bool GlyphSource::isDisposed() const { return state_->disposed; }

std::string GlyphSource::glyphRangeUrl(const std::string& urlTemplate, const std::string& fontStack, int start) {
  // Encoding turns braces into escapes, so a font name cannot be taken for "{range}" below. "Sans
  // Bold,Serif" becomes "Sans%20Bold,Serif", and a start of 256 gives "256-511".
  std::string stack = QUrl::toPercentEncoding(QString::fromStdString(fontStack), "!*'()").toStdString();
  replaceAll(stack, "%2C", ",");
  std::string url = urlTemplate;
  replaceAll(url, "{fontstack}", stack);
  replaceAll(url, "{range}", std::to_string(start) + "-" + std::to_string(start + 255));
  return url;
}

}  // namespace tilevane

#include "tilevane/text/glyph_source.h"

#include <map>

#include <QByteArray>
#include <QString>
#include <QUrl>

#include "core/diagnostics/exception_text.h"
#include "tilevane/cache/shared_future.h"
#include "tilevane/core/text_edits.h"

namespace tilevane {

struct GlyphSource::State {
  Load load;
  Logger logger;
  bool disposed = false;
  // Settled pairs; nullptr for a pair that failed or settled after disposal.
  std::map<Range, GlyphRangePtr> settled;
  std::map<Range, SharedFuture<bool>> pending;
};

namespace {

// Loads, decodes and packs one range and files its outcome. The state
// outlives the source while a load is out; a disposed source drops the range
// it made.
QCoro::Task<bool> loadGlyphRange(std::shared_ptr<GlyphSource::State> state, GlyphSource::Range range) {
  GlyphRangePtr loaded;
  std::exception_ptr error;
  try {
    QCoro::Task<GlyphSource::Bytes> loading = state->load(range.first, range.second);
    auto body = std::make_shared<const GlyphSource::Bytes>(co_await std::move(loading));
    loaded = GlyphRange::build(body, decodeGlyphPbf(*body), static_cast<std::uint32_t>(range.second));
  } catch (...) {
    error = std::current_exception();
  }
  state->pending.erase(range);
  if (state->disposed) {
    // Settled after disposal: the range made meanwhile is released here.
    co_return false;
  }
  if (error && state->logger) {
    state->logger("glyphs \"" + range.first + "\" " + std::to_string(range.second) + "-" +
                  std::to_string(range.second + 255) + " unavailable, drawn with system fonts: " +
                  orvanta::exceptionText(error));
  }
  state->settled[range] = std::move(loaded);
  co_return !error;
}

QCoro::Task<void> awaitGlyphRanges(std::vector<SharedFuture<bool>> futures) {
  for (const auto& future : futures) co_await future;
}

}  // namespace

GlyphSource::GlyphSource(Load load, Logger logger, std::string urlTemplate)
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
    if (state_->disposed) {
      state_->settled[range] = nullptr;
      continue;
    }
    SharedPromise<bool> promise;
    state_->pending.emplace(range, promise.future());
    waiting.push_back(promise.future());
    completeFrom(loadGlyphRange(state_, range), promise);
  }
  // A load that settled at once leaves nothing to wait for.
  std::erase_if(waiting, [](const SharedFuture<bool>& f) { return f.isReady(); });
  if (waiting.empty()) return std::nullopt;
  return awaitGlyphRanges(std::move(waiting));
}

bool GlyphSource::isLoading(const std::string& fontStack, int start) const {
  return state_->pending.count(Range(fontStack, start)) != 0;
}

GlyphRangePtr GlyphSource::rangeOf(const std::string& fontStack, int start) const {
  auto it = state_->settled.find(Range(fontStack, start));
  return it == state_->settled.end() ? nullptr : it->second;
}

std::size_t GlyphSource::pendingCount() const { return state_->pending.size(); }

void GlyphSource::dispose() {
  if (state_->disposed) return;
  state_->disposed = true;
  state_->settled.clear();
}

bool GlyphSource::isDisposed() const { return state_->disposed; }

std::string GlyphSource::glyphRangeUrl(const std::string& urlTemplate, const std::string& fontStack, int start) {
  // What a URI component leaves alone: letters, digits and - _ . ! ~ * ' ( ).
  std::string stack = QUrl::toPercentEncoding(QString::fromStdString(fontStack), "!*'()").toStdString();
  replaceAll(stack, "%2C", ",");
  std::string url = urlTemplate;
  replaceAll(url, "{fontstack}", stack);
  replaceAll(url, "{range}", std::to_string(start) + "-" + std::to_string(start + 255));
  return url;
}

}  // namespace tilevane

#pragma once
// The glyph ranges of a style: a URL template with "{fontstack}" and
// "{range}", and the ranges of 256 code points loaded through it on demand,
// each decoded and packed into one range image. A pair (font stack, range
// start) is loaded at most once for the life of the source: one that fails
// (the loader throws, the body is malformed) is reported to the logger once
// and settles without a range, so its labels are drawn with system fonts.
//
//   GlyphSource glyphs(load, logger, "https://…/{fontstack}/{range}.pbf");
//   if (auto pending = glyphs.ensure({{"Open Sans Regular", 0}})) co_await std::move(*pending);
//   if (GlyphRangePtr range = glyphs.rangeOf("Open Sans Regular", 0)) shape(*range);
//
// Everything runs on the UI thread; loads are asynchronous and settle there.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <qcoro/qcorotask.h>

#include "tilevane/text/glyph_range.h"

namespace tilevane {

class GlyphSource {
 public:
  using Bytes = std::vector<std::uint8_t>;
  // Completes with the whole body of one range, or throws.
  using Load = std::function<QCoro::Task<Bytes>(std::string fontStack, int start)>;
  // Receives the warning of a failed range; may be empty.
  using Logger = std::function<void(const std::string&)>;
  using Range = std::pair<std::string, int>;  // font stack, first code point

  GlyphSource(Load load, Logger logger, std::string urlTemplate);
  ~GlyphSource();
  GlyphSource(const GlyphSource&) = delete;
  GlyphSource& operator=(const GlyphSource&) = delete;

  // Starts loading every pair not requested before. nullopt when none of the
  // listed pairs is still loading; otherwise a task that ends (never with an
  // error) once all of them have settled.
  std::optional<QCoro::Task<void>> ensure(const std::vector<Range>& ranges);

  // True while a requested pair has not settled.
  bool isLoading(const std::string& fontStack, int start) const;
  // The range of a settled pair; nullptr for a pair never requested, still
  // loading, failed, or settled after dispose().
  GlyphRangePtr rangeOf(const std::string& fontStack, int start) const;
  // Pairs still loading.
  std::size_t pendingCount() const;
  const std::string& urlTemplate() const { return urlTemplate_; }

  // Releases every range image and forgets every pair; pairs asked for
  // afterwards settle at once without a range, and loads still in flight
  // drop what they make. Safe to call twice.
  void dispose();
  bool isDisposed() const;

  // "{fontstack}" → the font stack encoded as a URI component with "%2C"
  // turned back into ","; "{range}" → "<start>-<start + 255>".
  static std::string glyphRangeUrl(const std::string& urlTemplate, const std::string& fontStack, int start);

  // What loads in flight share with the source (defined with it).
  struct State;

 private:
  std::shared_ptr<State> state_;
  std::string urlTemplate_;
};

}  // namespace tilevane

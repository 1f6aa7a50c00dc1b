#pragma once
// The glyph ranges of a style: a URL template with "{fontstack}" and
// "{range}", and the ranges of 256 code points loaded through it on demand.
// Each range is loaded once; one that fails settles empty and is reported.
//
// Stand-in: keeps each range's bytes as loaded; decoding them into glyph
// images belongs to the label work, which replaces this class.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <qcoro/qcorotask.h>

#include "tilevane/style/style_logger.h"

namespace tilevane {

class GlyphSource {
 public:
  using Bytes = std::vector<std::uint8_t>;
  using Load = std::function<QCoro::Task<Bytes>(std::string fontStack, int start)>;
  using Range = std::pair<std::string, int>;  // font stack, first code point

  GlyphSource(Load load, StyleLogger logger, std::string urlTemplate);
  ~GlyphSource();
  GlyphSource(const GlyphSource&) = delete;
  GlyphSource& operator=(const GlyphSource&) = delete;

  // Starts loading every range not known yet. nullopt when nothing is
  // pending; otherwise a task that ends once the pending ranges settled.
  std::optional<QCoro::Task<void>> ensure(const std::vector<Range>& ranges);

  // The bytes of a settled range (empty when it failed); nullptr while it is
  // loading or was never asked for.
  const Bytes* range(const std::string& fontStack, int start) const;
  bool isPending(const std::string& fontStack, int start) const;
  std::size_t pendingCount() const;
  const std::string& urlTemplate() const { return urlTemplate_; }

  // Forgets every range; ranges asked for afterwards settle empty at once.
  // Safe to call twice.
  void dispose();
  bool isDisposed() const;

  // "{fontstack}" → the percent-encoded stack with "%2C" turned back into
  // ","; "{range}" → "<start>-<start + 255>".
  static std::string glyphRangeUrl(const std::string& urlTemplate, const std::string& fontStack, int start);

  // What loads in flight share with the source (defined with it).
  struct State;

 private:
  std::shared_ptr<State> state_;
  std::string urlTemplate_;
};

}  // namespace tilevane

#pragma once
// The glyph lookup of one font stack over a glyph source's loaded ranges. It
// keeps the range of the last answer, so consecutive code units of one range
// cost one comparison, and records the ranges that are still loading (the
// caller retries those labels later; failed ranges are not retried).
#include <string>
#include <vector>

#include "tilevane/text/glyph_shaper.h"
#include "tilevane/text/glyph_source.h"

namespace tilevane {

class RangeGlyphLookup final : public GlyphLookup {
 public:
  // The source must outlive the lookup; the ranges it answers from are held.
  RangeGlyphLookup(const GlyphSource& source, std::string fontStack)
      : source_(source), fontStack_(std::move(fontStack)) {}

  const SdfGlyph* glyph(char16_t codeUnit) override;

  // Range starts asked for that had not settled, each once, in order.
  const std::vector<int>& loading() const { return loading_; }
  // The ranges answered from, which keep the glyphs handed out alive.
  const std::vector<GlyphRangePtr>& ranges() const { return ranges_; }

 private:
  const GlyphSource& source_;
  std::string fontStack_;
  int lastStart_ = -1;
  const GlyphRange* last_ = nullptr;
  std::vector<int> loading_;
  std::vector<GlyphRangePtr> ranges_;
};

}  // namespace tilevane

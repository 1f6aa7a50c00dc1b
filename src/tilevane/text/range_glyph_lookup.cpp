/*
 * Answers a code unit from the block of 256 it falls in, going back to the source only when the
 * block changes.
 */
#include "tilevane/text/range_glyph_lookup.h"

#include <algorithm>

namespace tilevane {

const SdfGlyph* RangeGlyphLookup::glyph(char16_t codeUnit) {
  const int start = codeUnit & ~0xFF;
  if (start != lastStart_) {
    lastStart_ = start;
    // A block without a range is remembered as null, so the code units that follow in it do not
    // ask the source again.
    last_ = nullptr;
    if (GlyphRangePtr range = source_.rangeOf(fontStack_, start)) {
      last_ = range.get();
      if (std::find(ranges_.begin(), ranges_.end(), range) == ranges_.end()) ranges_.push_back(std::move(range));
    } else if (source_.isLoading(fontStack_, start) &&
               std::find(loading_.begin(), loading_.end(), start) == loading_.end()) {
      loading_.push_back(start);
    }
  }
  return last_ ? last_->glyph(codeUnit) : nullptr;
}

}  // namespace tilevane

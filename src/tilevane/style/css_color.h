#pragma once
// CSS colour texts: hex forms, rgb()/rgba(), hsl()/hsla() and the named
// colours. Every accepted text gives channels on the 1/255 grid.
#include <optional>
#include <string_view>

#include "tilevane/style/expr_value.h"

namespace tilevane {

// The colour of a CSS colour text, or nullopt. Results (failures too) are
// cached per thread by the exact text; the cache is emptied whole once it
// holds 1024 entries.
std::optional<Color> parseCssColor(std::u16string_view text);

// Entries in the calling thread's cache (for tests).
std::size_t cssColorCacheSize();

}  // namespace tilevane

// Parsing any text as an attribution never crashes or hangs (no recursion,
// no quadratic rescans of unclosed anchors).
#include <cstddef>
#include <cstdint>
#include <string>

#include "tilevane/style/attribution.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  (void)tilevane::StyleAttribution::parse(text);
  return 0;
}

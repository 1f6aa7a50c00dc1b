// Any cache-control, age, date and expires text gives directives and a
// freshness answer for every source without crashing.
#include <cstddef>
#include <cstdint>
#include <string>

#include "features/map/domain/map_cache_entry.h"

using namespace orvanta;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  // The same bytes stand for each header in turn.
  const MapHeaders headers{{"cache-control", text}, {"age", text}, {"expires", text}, {"date", text}, {"vary", text}};
  (void)cacheDirectives(headers);
  const MapCacheEntry entry{QByteArray("x"), headers, Instant{}};
  for (MapSource source : kAllMapSources) (void)entry.isFresh(source, Instant{} + std::chrono::hours(1), std::chrono::hours(24));
  return 0;
}

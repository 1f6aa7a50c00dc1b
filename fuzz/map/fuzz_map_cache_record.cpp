// Reading arbitrary bytes as a map cache record either gives an entry that
// encodes back to a record that reads the same, or fails with
// MapCacheRecordError; nothing else escapes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "features/map/domain/map_cache_entry.h"

using namespace orvanta;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const QByteArray record(reinterpret_cast<const char*>(data), qsizetype(size));
  try {
    const MapCacheEntry entry = MapCacheEntry::decode(record);
    if (!(MapCacheEntry::decode(entry.encode()) == entry)) std::abort();
  } catch (const MapCacheRecordError&) {
  }
  return 0;
}

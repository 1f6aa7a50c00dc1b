// Any text reads as an HTTP date or as none, without crashing.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "features/map/domain/map_cache_entry.h"

using namespace orvanta;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  (void)parseHttpDate(std::string_view(reinterpret_cast<const char*>(data), size));
  return 0;
}

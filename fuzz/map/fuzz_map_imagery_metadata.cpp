// Any bytes read as imagery metadata give metadata with a zoom in 0..30, or
// one of the documented errors.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string_view>

#include "features/map/domain/esri_metadata.h"

using namespace orvanta;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    const EsriMetadata metadata = EsriMetadata::fromBytes(std::string_view(reinterpret_cast<const char*>(data), size));
    if (metadata.maxZoom < 0 || metadata.maxZoom > 30 || metadata.attribution.empty()) std::abort();
  } catch (const IncompatibleImageryError&) {
  } catch (const std::invalid_argument&) {
  }
  return 0;
}

// Stored places and the place catalogue: any text must read without a crash
// (the catalogue may refuse it with its own format error); a stored place
// list written back reads to the same places; every catalogue list sorts.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "features/weather/domain/location_catalog.h"
#include "features/weather/domain/weather_records.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  namespace w = orvanta::weather;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  (void)w::readStoredPlace(text);
  const auto places = w::readStoredPlaces(text);
  if (w::readStoredPlaces(w::placeListText(places)) != places) std::abort();
  try {
    const auto catalog = w::LocationCatalog::parse(text);
    for (const char* language : {"fa", "ar", "en"}) {
      for (const auto& region : catalog.regions(language)) (void)catalog.cities(region.code, language);
    }
    (void)catalog.nearestTimeZone(35.7, 51.4);
  } catch (const w::CatalogFormatError&) {
  }
  return 0;
}

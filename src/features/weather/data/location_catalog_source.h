#pragma once
// The bundled place catalogue, read and indexed once per run on first use.
// A missing or broken asset fails the first load and every later one the
// same way (it is never read again); callers show an error or fall back.
//
//   auto catalog = source->load();   // throws CatalogFormatError or std::runtime_error

#include <exception>
#include <functional>
#include <memory>
#include <string>

#include "features/weather/domain/location_catalog.h"

namespace orvanta::weather {

class LocationCatalogSource {
 public:
  // Gives the asset's bytes; throws when they cannot be had.
  using Reader = std::function<std::string()>;

  explicit LocationCatalogSource(Reader read) : read_(std::move(read)) {}

  // The bundled "assets/data/locations.json".
  static std::shared_ptr<LocationCatalogSource> bundled();
  // Already parsed content (tests, tools).
  static std::shared_ptr<LocationCatalogSource> of(LocationCatalog catalog);

  std::shared_ptr<const LocationCatalog> load();

 private:
  Reader read_;
  std::shared_ptr<const LocationCatalog> catalog_;
  std::exception_ptr failure_;
};

// The bytes of the bundled catalogue; throws std::runtime_error when the
// asset is missing.
std::string readBundledCatalog();

}  // namespace orvanta::weather

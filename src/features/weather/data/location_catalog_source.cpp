/*
 * Serves the place catalogue from one shared, immutable copy. The first load() parses what the
 * reader gives and remembers either the catalogue or the exception, so later calls return or
 * rethrow that without reaching the reader again.
 */
#include "features/weather/data/location_catalog_source.h"

#include <stdexcept>

#include <QFile>

void orvantaWeatherAssetsLinked();

namespace orvanta::weather {

std::string readBundledCatalog() {
  // Keeps the object file that carries the resource in the link.
  orvantaWeatherAssetsLinked();
  QFile file(QStringLiteral(":/assets/data/locations.json"));
  if (!file.open(QIODevice::ReadOnly)) throw std::runtime_error("the place catalogue asset is missing");
  const QByteArray bytes = file.readAll();
  return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

std::shared_ptr<LocationCatalogSource> LocationCatalogSource::bundled() {
  return std::make_shared<LocationCatalogSource>(&readBundledCatalog);
}

std::shared_ptr<LocationCatalogSource> LocationCatalogSource::of(LocationCatalog catalog) {
  // The empty reader is not called: the catalogue set on the next line makes load() return before
  // it gets to read_.
  auto source = std::make_shared<LocationCatalogSource>(Reader{});
  source->catalog_ = std::make_shared<const LocationCatalog>(std::move(catalog));
  return source;
}

std::shared_ptr<const LocationCatalog> LocationCatalogSource::load() {
  if (catalog_) return catalog_;
  if (failure_) std::rethrow_exception(failure_);
  try {
    catalog_ = std::make_shared<const LocationCatalog>(LocationCatalog::parse(read_()));
    return catalog_;
  } catch (...) {
    failure_ = std::current_exception();
    throw;
  }
}

}  // namespace orvanta::weather

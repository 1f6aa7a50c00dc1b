/*
 * Fills one of two lists: the regions of the chosen language while no region is open, otherwise
 * the open region's cities. A change of language or open region goes through watchList, which
 * subscribes to the matching provider and then calls rebuild; a new filter or current location
 * needs rebuild alone. Both methods, and retry, choose the provider by the same test on
 * openRegion_ and must stay in step, or the list would be read from one provider and watched on
 * another.
 */
#include "features/weather/presentation/city_region_model.h"

#include "core/l10n/qml/qt_text.h"
#include "features/weather/application/city_picker_providers.h"
#include "features/weather/application/weather_location_controller.h"
#include "features/weather/domain/city_picker_rules.h"

namespace orvanta::weather {

namespace {

std::pair<std::string, std::string> citiesKey(const QVariantMap& region, const QString& language) {
  return {region.value(QStringLiteral("code")).toString().toStdString(), language.toStdString()};
}

template <class T>
QString statusOf(const state::AsyncValue<T>& value) {
  // The error is tested first, so a value holding both an error and data reads as "error"; rebuild
  // empties the list in that same case.
  if (value.hasError()) return QStringLiteral("error");
  if (value.hasValue()) return QStringLiteral("data");
  return QStringLiteral("loading");
}

}  // namespace

CityRegionModel::CityRegionModel(QObject* parent) : ScopedViewModel("weather.city_regions", parent) {}
CityRegionModel::~CityRegionModel() = default;

void CityRegionModel::attach() {
  subscriptions_.clear();
  subscriptions_.push_back(scope().listen(weatherLocationProvider, [this](const auto*, const auto&) { rebuild(); }));
  watchList();
}

void CityRegionModel::setLanguage(const QString& language) {
  if (language_ == language) return;
  language_ = language;
  emit languageChanged();
  // The language is part of the provider key, so the old subscription no longer fits and a rebuild
  // alone would not do.
  watchList();
}

void CityRegionModel::setFilter(const QString& filter) {
  if (filter_ == filter) return;
  filter_ = filter;
  emit filterChanged();
  // The filter is applied to the list after it is read, so the subscription stays as it is.
  rebuild();
}

QString CityRegionModel::openTitle() const {
  if (openRegion_.isEmpty()) return {};
  const QString name = openRegion_.value(QStringLiteral("name")).toString();
  if (openRegion_.value(QStringLiteral("isProvince")).toBool()) return name;
  return openRegion_.value(QStringLiteral("flag")).toString() + QStringLiteral("  ") + name;
}

void CityRegionModel::open(const QVariantMap& region) {
  // A map without a code counts as empty. close() and the empty map that RegionListModel::region
  // returns for a bad row both lead back to the region list this way.
  const QVariantMap next = region.value(QStringLiteral("code")).toString().isEmpty() ? QVariantMap() : region;
  if (next == openRegion_) return;
  openRegion_ = next;
  emit openRegionChanged();
  watchList();
}

void CityRegionModel::retry() {
  if (!bound()) return;
  if (openRegion_.isEmpty()) {
    scope().invalidate(locationRegionsProvider(language_.toStdString()));
  } else {
    scope().invalidate(regionCitiesProvider(citiesKey(openRegion_, language_)));
  }
}

// The list shown is watched while it is shown: its provider stays computed
// (kept for the run) when the tab moves on.
void CityRegionModel::watchList() {
  if (!bound()) return;
  list_ = {};
  const auto again = [this](const auto*, const auto&) { rebuild(); };
  if (openRegion_.isEmpty()) {
    list_ = scope().listen(locationRegionsProvider(language_.toStdString()), again);
  } else {
    list_ = scope().listen(regionCitiesProvider(citiesKey(openRegion_, language_)), again);
  }
  // Shows the new provider's present state at once instead of waiting for its next change.
  rebuild();
}

void CityRegionModel::rebuild() {
  if (!bound()) return;
  const std::string filter = filter_.toStdString();
  QString status;
  if (openRegion_.isEmpty()) {
    const auto value = scope().read(locationRegionsProvider(language_.toStdString()));
    status = statusOf(value);
    if (const auto* regions = value.valueOrNull(); regions && !value.hasError()) {
      auto shown = filterRegions(*regions, filter);
      // firstCountry has to be a row of the filtered list, because RegionListModel compares it
      // with the row number to place the heading.
      regions_.setRegions(std::move(shown.kept), shown.firstCountry);
    } else {
      // Rows of an earlier language must not stay on screen under a "loading" or "error" status.
      regions_.setRegions({}, std::nullopt);
    }
  } else {
    const auto value = scope().read(regionCitiesProvider(citiesKey(openRegion_, language_)));
    status = statusOf(value);
    if (const auto* cities = value.valueOrNull(); cities && !value.hasError()) {
      cities_.setPlaces(filterCities(*cities, filter), scope().read(weatherLocationProvider));
    } else {
      cities_.setPlaces({}, scope().read(weatherLocationProvider));
    }
  }
  if (status != status_) status_ = status;
  // Sent after every rebuild, even when the status is the same.
  emit changed();
}

}  // namespace orvanta::weather

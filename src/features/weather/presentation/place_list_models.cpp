/*
 * Holds the rows of the picker's lists and converts places to and from the maps that QML hands
 * around. placeToVariant and placeFromVariant must agree on their keys for a place to survive the
 * round trip. Both models replace their rows inside a model reset and skip it when nothing
 * changed; the place list also has a lighter path for a change of marks alone. Its two vectors run
 * in parallel, with current_[i] belonging to places_[i].
 */
#include "features/weather/presentation/place_list_models.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "core/l10n/qml/qt_text.h"
#include "features/weather/domain/city_picker_rules.h"
#include "features/weather/domain/place_names.h"

namespace orvanta::weather {

// An absent admin1 or countryCode becomes an invalid QVariant, which placeFromVariant reads back
// as null, so absent stays distinct from an empty string. The subtitle, current and key entries
// are derived and are not read back.
QVariantMap placeToVariant(const WeatherLocation& place, const WeatherLocation& current) {
  return QVariantMap{{QStringLiteral("name"), q(place.name)},
                     {QStringLiteral("subtitle"), q(placeSubtitle(place))},
                     {QStringLiteral("current"), isCurrentPlace(place, current)},
                     {QStringLiteral("key"), q(place.cacheKey())},
                     {QStringLiteral("latitude"), place.latitude},
                     {QStringLiteral("longitude"), place.longitude},
                     {QStringLiteral("timeZone"), q(place.timeZone)},
                     {QStringLiteral("admin1"), place.admin1 ? QVariant(q(*place.admin1)) : QVariant()},
                     {QStringLiteral("countryCode"), place.countryCode ? QVariant(q(*place.countryCode)) : QVariant()}};
}

// The map is first turned into JSON, so the decision on what counts as a place stays with
// WeatherLocation::tryFromJson. A standard exception from there becomes an empty result instead of
// reaching the caller.
std::optional<WeatherLocation> placeFromVariant(const QVariantMap& map) {
  nlohmann::ordered_json json = nlohmann::ordered_json::object();
  const auto text = [&](const char* key) {
    const QVariant value = map.value(QLatin1String(key));
    return value.isValid() && !value.isNull() ? nlohmann::ordered_json(value.toString().toStdString())
                                              : nlohmann::ordered_json(nullptr);
  };
  const auto number = [&](const char* key) {
    bool ok = false;
    // Text that holds a number converts too: "35.7" gives 35.7, while "abc" or a missing key
    // leaves ok false and gives null.
    const double value = map.value(QLatin1String(key)).toDouble(&ok);
    return ok ? nlohmann::ordered_json(value) : nlohmann::ordered_json(nullptr);
  };
  json["name"] = text("name");
  json["latitude"] = number("latitude");
  json["longitude"] = number("longitude");
  json["timeZone"] = text("timeZone");
  json["admin1"] = text("admin1");
  json["countryCode"] = text("countryCode");
  try {
    return WeatherLocation::tryFromJson(json);
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

// ---- PlaceListModel

int PlaceListModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : count(); }

QVariant PlaceListModel::data(const QModelIndex& index, int role) const {
  // Rejects invalid indexes, those of another model and rows out of range, which is what makes the
  // unchecked vector access below valid.
  if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) return {};
  const WeatherLocation& place = places_[std::size_t(index.row())];
  switch (role) {
    case NameRole: return q(place.name);
    case SubtitleRole: return q(placeSubtitle(place));
    // Indexing a std::vector<bool> that is not const yields a proxy object; the cast puts a plain
    // bool into the QVariant.
    case CurrentRole: return bool(current_[std::size_t(index.row())]);
    default: return {};
  }
}

QHash<int, QByteArray> PlaceListModel::roleNames() const {
  return {{NameRole, "name"}, {SubtitleRole, "subtitle"}, {CurrentRole, "current"}};
}

void PlaceListModel::setPlaces(std::vector<WeatherLocation> places, const WeatherLocation& current) {
  std::vector<bool> marks;
  marks.reserve(places.size());
  for (const auto& place : places) marks.push_back(isCurrentPlace(place, current));
  // The sizes are compared first because std::equal with three iterators would read past the end
  // of a shorter places_. admin1 and countryCode are checked besides ==, so a difference in either
  // also leads to a reset.
  const bool samePlaces = places.size() == places_.size() &&
                          std::equal(places.begin(), places.end(), places_.begin(), [](const auto& a, const auto& b) {
                            return a == b && a.admin1 == b.admin1 && a.countryCode == b.countryCode;
                          });
  if (samePlaces) {
    for (std::size_t i = 0; i < marks.size(); ++i) {
      // Only rows whose mark flips are announced. When the current place moves from row 1 to row
      // 3, views hear of those two rows and keep their delegates and scroll position.
      if (marks[i] == current_[i]) continue;
      current_[i] = marks[i];
      emit dataChanged(index(int(i)), index(int(i)), {CurrentRole});
    }
    return;
  }
  const int before = count();
  // Both vectors are swapped within the reset, so a view never sees places and marks of different
  // lengths.
  beginResetModel();
  places_ = std::move(places);
  current_ = std::move(marks);
  endResetModel();
  // Replacing five places by five others resets the rows but leaves the count unannounced.
  if (before != count()) emit countChanged();
}

QVariantMap PlaceListModel::place(int row) const {
  if (row < 0 || row >= count()) return {};
  // The model does not store the current location, so the place stands in as its own; the mark
  // this yields is then overwritten with the stored one.
  QVariantMap map = placeToVariant(places_[std::size_t(row)], places_[std::size_t(row)]);
  map[QStringLiteral("current")] = bool(current_[std::size_t(row)]);
  return map;
}

// ---- RegionListModel

int RegionListModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : count(); }

QVariant RegionListModel::data(const QModelIndex& index, int role) const {
  if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) return {};
  const std::size_t row = std::size_t(index.row());
  const LocationRegion& region = regions_[row];
  switch (role) {
    case CodeRole: return q(region.code);
    case NameRole: return q(region.name);
    case IsProvinceRole: return region.isProvince;
    case FlagRole: return region.isProvince ? QString() : q(region.flag());
    case CountryCodeRole: return q(lowerCase(region.countryCode));
    case HeadingRole:
      // With firstCountry_ at 3 and a province in row 0, row 0 gets the provinces heading, row 3
      // the countries heading and the others an empty string. If a filter leaves only countries,
      // firstCountry_ is 0 and row 0 gets the countries heading.
      if (firstCountry_ && *firstCountry_ == row) return QStringLiteral("pickerCountries");
      if (row == 0 && region.isProvince) return QStringLiteral("pickerProvinces");
      return QString();
    default: return {};
  }
}

QHash<int, QByteArray> RegionListModel::roleNames() const {
  return {{CodeRole, "code"},       {NameRole, "name"},           {IsProvinceRole, "isProvince"},
          {FlagRole, "flag"},       {CountryCodeRole, "countryCode"}, {HeadingRole, "heading"}};
}

void RegionListModel::setRegions(std::vector<LocationRegion> regions, std::optional<std::size_t> firstCountry) {
  // firstCountry is compared as well because the headings depend on it even when the regions are
  // equal.
  if (regions == regions_ && firstCountry == firstCountry_) return;
  const int before = count();
  beginResetModel();
  regions_ = std::move(regions);
  firstCountry_ = firstCountry;
  endResetModel();
  if (before != count()) emit countChanged();
}

QVariantMap RegionListModel::region(int row) const {
  // CityRegionModel::open takes this empty map as a request to show the region list.
  if (row < 0 || row >= count()) return {};
  const LocationRegion& region = regions_[std::size_t(row)];
  return QVariantMap{{QStringLiteral("code"), q(region.code)},
                     {QStringLiteral("name"), q(region.name)},
                     {QStringLiteral("isProvince"), region.isProvince},
                     {QStringLiteral("flag"), region.isProvince ? QString() : q(region.flag())}};
}

}  // namespace orvanta::weather

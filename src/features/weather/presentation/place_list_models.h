#pragma once
// The lists of the city picker: places (search results, a region's cities,
// the recent places) and the catalogue's regions with their two headings.
//
//   ListView { model: search.results; delegate: … required property string name … }
//   picker.select(search.results.place(index))
//
// A place as QML sees it is a map {name, subtitle, current, key, latitude,
// longitude, timeZone, admin1, countryCode}; placeFromVariant reads it back.
#include <optional>
#include <vector>

#include <QAbstractListModel>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include "features/weather/domain/location_catalog.h"
#include "features/weather/domain/weather_location.h"

namespace orvanta::weather {

QVariantMap placeToVariant(const WeatherLocation& place, const WeatherLocation& current);
// None unless the map holds a place WeatherLocation::tryFromJson accepts.
std::optional<WeatherLocation> placeFromVariant(const QVariantMap& map);

class PlaceListModel : public QAbstractListModel {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("made by the picker's view-models")
  Q_PROPERTY(int count READ count NOTIFY countChanged)

 public:
  enum Role { NameRole = Qt::UserRole + 1, SubtitleRole, CurrentRole };

  using QAbstractListModel::QAbstractListModel;
  int rowCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QHash<int, QByteArray> roleNames() const override;
  int count() const { return int(places_.size()); }

  // Replaces the rows (the whole list when the places changed, only the
  // marks when just the current place did).
  void setPlaces(std::vector<WeatherLocation> places, const WeatherLocation& current);
  const std::vector<WeatherLocation>& places() const { return places_; }
  Q_INVOKABLE QVariantMap place(int row) const;

 signals:
  void countChanged();

 private:
  std::vector<WeatherLocation> places_;
  std::vector<bool> current_;
};

class RegionListModel : public QAbstractListModel {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("made by the region tab's view-model")
  Q_PROPERTY(int count READ count NOTIFY countChanged)

 public:
  // heading: "" or the text key of the heading above the row.
  enum Role { CodeRole = Qt::UserRole + 1, NameRole, IsProvinceRole, FlagRole, CountryCodeRole, HeadingRole };

  using QAbstractListModel::QAbstractListModel;
  int rowCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QHash<int, QByteArray> roleNames() const override;
  int count() const { return int(regions_.size()); }

  void setRegions(std::vector<LocationRegion> regions, std::optional<std::size_t> firstCountry);
  Q_INVOKABLE QVariantMap region(int row) const;

 signals:
  void countChanged();

 private:
  std::vector<LocationRegion> regions_;
  std::optional<std::size_t> firstCountry_;
};

}  // namespace orvanta::weather

#pragma once
// The picker's region tab: the catalogue's provinces and countries, or the
// cities of the open region, filtered by the field's text (nothing is sent
// anywhere). The lists come from the scope's per-language providers.
//
//   CityRegionModel { id: regions; language: picker.language; filter: field.text }
//   regions.open(regions.regions.region(index)); regions.close()
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include "core/app/scope/scoped_view_model.h"
#include "features/weather/presentation/place_list_models.h"

namespace orvanta::weather {

class CityRegionModel : public ScopedViewModel {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QString language READ language WRITE setLanguage NOTIFY languageChanged)
  Q_PROPERTY(QString filter READ filter WRITE setFilter NOTIFY filterChanged)
  // The open region {code, name, isProvince, flag}; empty when none is open.
  Q_PROPERTY(QVariantMap openRegion READ openRegion NOTIFY openRegionChanged)
  Q_PROPERTY(bool regionOpen READ regionOpen NOTIFY openRegionChanged)
  // The open region's row title: its name, or its flag, two spaces and its name.
  Q_PROPERTY(QString openTitle READ openTitle NOTIFY openRegionChanged)
  // "loading", "error" or "data" of the list shown.
  Q_PROPERTY(QString status READ status NOTIFY changed)
  Q_PROPERTY(orvanta::weather::RegionListModel* regions READ regions CONSTANT)
  Q_PROPERTY(orvanta::weather::PlaceListModel* cities READ cities CONSTANT)

 public:
  explicit CityRegionModel(QObject* parent = nullptr);
  ~CityRegionModel() override;

  QString language() const { return language_; }
  void setLanguage(const QString& language);
  QString filter() const { return filter_; }
  void setFilter(const QString& filter);
  QVariantMap openRegion() const { return openRegion_; }
  bool regionOpen() const { return !openRegion_.isEmpty(); }
  QString openTitle() const;
  QString status() const { return status_; }
  RegionListModel* regions() { return &regions_; }
  PlaceListModel* cities() { return &cities_; }

  // Opens a region (a map of RegionListModel::region), or with an empty map
  // goes back to the region list. The screen clears the filter field.
  Q_INVOKABLE void open(const QVariantMap& region);
  Q_INVOKABLE void close() { open({}); }
  // Loads the list shown again after a failure.
  Q_INVOKABLE void retry();

 signals:
  void languageChanged();
  void filterChanged();
  void openRegionChanged();
  void changed();

 protected:
  void attach() override;

 private:
  void watchList();
  void rebuild();

  QString language_ = QStringLiteral("fa");
  QString filter_;
  QVariantMap openRegion_;
  QString status_ = QStringLiteral("loading");
  RegionListModel regions_;
  PlaceListModel cities_;
  std::vector<state::Subscription> subscriptions_;
  state::Subscription list_;
};

}  // namespace orvanta::weather

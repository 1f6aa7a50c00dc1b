#pragma once
// The view-models of the air-quality pages: the gauges of a city, the guide's
// bands, the station map page and the details page of a city or a station.
// QML creates them; each binds itself to the engine's provider scope.
//
//   AirQualityGaugesModel { cityName: "تهران"; cityState: "تهران" }
//   AirStationsModel { id: stations; initialCity: routeArguments.initialCity; onTop: … }
//   AirDetailsModel { station: stations.stations[0] }      // or cityName/cityState
//
// Lists of maps are fixed records rebuilt as a whole: gauges {label, aqi,
// indexText, caption, bandLabel}; bands {name, label, range, color, advice};
// stations {id, name, aqi, aqiText, color, latitude, longitude, stale,
// pollutant, observedAtMs, accessible}; picker rows {key, name, state,
// title, subtitle, selected}; chart points {label, caption, description,
// value}.

#include <memory>
#include <optional>
#include <vector>

#include <QObject>
#include <QPointF>
#include <QQmlParserStatus>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include "core/state/provider_container.h"
#include "features/map/domain/web_mercator.h"

namespace orvanta::weather {

class AirStationsController;

// The base of the models: binds to the scope when QML has built it.
class AirScopedModel : public QObject, public QQmlParserStatus {
  Q_OBJECT
  Q_INTERFACES(QQmlParserStatus)

 public:
  using QObject::QObject;
  void classBegin() override {}
  void componentComplete() override;
  // Binds to a scope directly (tests).
  void bind(state::ProviderContainer& scope);

 signals:
  void changed();

 protected:
  virtual void attach() = 0;
  state::ProviderContainer* scope_ = nullptr;
  bool complete_ = false;
};

class AirQualityGaugesModel : public AirScopedModel {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QString cityName READ cityName WRITE setCityName NOTIFY cityChanged)
  Q_PROPERTY(QString cityState READ cityState WRITE setCityState NOTIFY cityChanged)
  Q_PROPERTY(QVariantList gauges READ gauges NOTIFY changed)
  // The first answer is awaited.
  Q_PROPERTY(bool loading READ loading NOTIFY changed)

 public:
  using AirScopedModel::AirScopedModel;
  QString cityName() const { return cityName_; }
  QString cityState() const { return cityState_; }
  void setCityName(const QString& v);
  void setCityState(const QString& v);
  QVariantList gauges() const { return gauges_; }
  bool loading() const { return loading_; }

 signals:
  void cityChanged();

 protected:
  void attach() override;

 private:
  void rebuild();
  QString cityName_;
  QString cityState_;
  QVariantList gauges_;
  bool loading_ = false;
  std::vector<state::Subscription> subscriptions_;
};

class AirQualityGuideModel : public AirScopedModel {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QVariantList bands READ bands NOTIFY changed)
  Q_PROPERTY(QString monitoringUrl READ monitoringUrl CONSTANT)

 public:
  using AirScopedModel::AirScopedModel;
  QVariantList bands() const { return bands_; }
  QString monitoringUrl() const;
  // Opens an https address in the system browser; anything else is refused.
  Q_INVOKABLE bool openLink(const QString& url) const;

 protected:
  void attach() override;

 private:
  void rebuild();
  QVariantList bands_;
  std::vector<state::Subscription> subscriptions_;
};

class AirStationsModel : public AirScopedModel {
  Q_OBJECT
  QML_ELEMENT
  // {name, state} from the route, or nothing.
  Q_PROPERTY(QVariantMap initialCity READ initialCity WRITE setInitialCity NOTIFY initialCityChanged)
  Q_PROPERTY(bool onTop READ onTop WRITE setOnTop NOTIFY onTopChanged)
  Q_PROPERTY(bool hasCityButton READ hasCityButton NOTIFY changed)
  Q_PROPERTY(bool cityButtonEnabled READ cityButtonEnabled NOTIFY changed)
  Q_PROPERTY(QString cityButtonText READ cityButtonText NOTIFY changed)
  Q_PROPERTY(bool hasCity READ hasCity NOTIFY changed)
  Q_PROPERTY(QString cityName READ cityName NOTIFY changed)
  Q_PROPERTY(QString cityState READ cityState NOTIFY changed)
  Q_PROPERTY(QString cityKey READ cityKey NOTIFY changed)
  Q_PROPERTY(QString cityTitle READ cityTitle NOTIFY changed)
  Q_PROPERTY(bool citiesReloading READ citiesReloading NOTIFY changed)
  // "loading", "failed" or "data": the stations with a city, the cities without.
  Q_PROPERTY(QString bodyState READ bodyState NOTIFY changed)
  // Without a city and with data: what the body says.
  Q_PROPERTY(QString bodyText READ bodyText NOTIFY changed)
  Q_PROPERTY(QVariantList stations READ stations NOTIFY changed)
  Q_PROPERTY(QVariantList points READ points NOTIFY changed)
  Q_PROPERTY(QString linkUrl READ linkUrl NOTIFY changed)
  Q_PROPERTY(int refreshes READ refreshes NOTIFY changed)
  // Bumped on every rebuild: bindings over pickerRows() depend on it.
  Q_PROPERTY(int revision READ revision NOTIFY changed)

 public:
  explicit AirStationsModel(QObject* parent = nullptr);
  ~AirStationsModel() override;

  QVariantMap initialCity() const { return initialCity_; }
  void setInitialCity(const QVariantMap& v);
  bool onTop() const { return onTop_; }
  void setOnTop(bool v);
  bool hasCityButton() const { return hasCityButton_; }
  bool cityButtonEnabled() const { return cityButtonEnabled_; }
  QString cityButtonText() const { return cityButtonText_; }
  bool hasCity() const { return !cityName_.isEmpty(); }
  QString cityName() const { return cityName_; }
  QString cityState() const { return cityState_; }
  QString cityKey() const { return cityKey_; }
  QString cityTitle() const { return cityButtonText_; }
  bool citiesReloading() const { return citiesReloading_; }
  QString bodyState() const { return bodyState_; }
  QString bodyText() const { return bodyText_; }
  QVariantList stations() const { return stations_; }
  QVariantList points() const { return points_; }
  QString linkUrl() const { return linkUrl_; }
  int refreshes() const;
  int revision() const { return revision_; }

  // The picker's rows for a query (matched after normalising).
  Q_INVOKABLE QVariantList pickerRows(const QString& query) const;
  Q_INVOKABLE void choose(const QString& name, const QString& state);
  Q_INVOKABLE void refresh();
  Q_INVOKABLE void retry();
  Q_INVOKABLE void stationDetailsClosed();
  Q_INVOKABLE bool openLink() const;
  // The map's camera for a view of width × height: Iran at zoom 4.5 without
  // points, the one point at zoom 11.3, two or more fitted inside a 36-pixel
  // inset up to zoom 13.5. {latitude, longitude, zoom}
  Q_INVOKABLE QVariantMap mapCamera(double width, double height) const;

 signals:
  void initialCityChanged();
  void onTopChanged();

 protected:
  void attach() override;

 private:
  void rebuild();
  QVariantMap initialCity_;
  bool onTop_ = false;
  std::unique_ptr<AirStationsController> controller_;
  bool hasCityButton_ = false;
  bool cityButtonEnabled_ = false;
  QString cityButtonText_;
  QString cityName_;
  QString cityState_;
  QString cityKey_;
  bool citiesReloading_ = false;
  QString bodyState_;
  QString bodyText_;
  QVariantList stations_;
  QVariantList points_;
  QString linkUrl_;
  int revision_ = 0;
};

class AirDetailsModel : public AirScopedModel {
  Q_OBJECT
  QML_ELEMENT
  // One of the two: a station of AirStationsModel.stations, or a city.
  Q_PROPERTY(QVariantMap station READ station WRITE setStation NOTIFY subjectChanged)
  Q_PROPERTY(QString cityName READ cityName WRITE setCityName NOTIFY subjectChanged)
  Q_PROPERTY(QString cityState READ cityState WRITE setCityState NOTIFY subjectChanged)
  Q_PROPERTY(bool hoursView READ hoursView WRITE setHoursView NOTIFY changed)
  Q_PROPERTY(bool isStation READ isStation NOTIFY changed)
  Q_PROPERTY(QString stationTitle READ stationTitle NOTIFY changed)
  Q_PROPERTY(QString stationSubtitle READ stationSubtitle NOTIFY changed)
  Q_PROPERTY(QString pollutantLine READ pollutantLine NOTIFY changed)
  Q_PROPERTY(QString yearText READ yearText NOTIFY changed)
  Q_PROPERTY(bool hasPreviousYear READ hasPreviousYear NOTIFY changed)
  Q_PROPERTY(bool hasNextYear READ hasNextYear NOTIFY changed)
  // "loading", "failed" or "data".
  Q_PROPERTY(QString status READ status NOTIFY changed)
  Q_PROPERTY(bool empty READ empty NOTIFY changed)
  Q_PROPERTY(QString averageLine READ averageLine NOTIFY changed)
  Q_PROPERTY(QString observationsLine READ observationsLine NOTIFY changed)
  Q_PROPERTY(QString rangeLine READ rangeLine NOTIFY changed)
  Q_PROPERTY(QString lowestLine READ lowestLine NOTIFY changed)
  Q_PROPERTY(QString highestLine READ highestLine NOTIFY changed)
  Q_PROPERTY(QStringList scaleLabels READ scaleLabels NOTIFY changed)
  Q_PROPERTY(qreal scaleTop READ scaleTop NOTIFY changed)
  Q_PROPERTY(QVariantList points READ points NOTIFY changed)
  // Changes with the year and the view: a new chart starts at its start.
  Q_PROPERTY(QString chartKey READ chartKey NOTIFY changed)

 public:
  using AirScopedModel::AirScopedModel;
  QVariantMap station() const { return station_; }
  void setStation(const QVariantMap& v);
  QString cityName() const { return cityName_; }
  void setCityName(const QString& v);
  QString cityState() const { return cityState_; }
  void setCityState(const QString& v);
  bool hoursView() const { return hoursView_; }
  void setHoursView(bool v);
  bool isStation() const { return !station_.isEmpty(); }
  QString stationTitle() const { return stationTitle_; }
  QString stationSubtitle() const { return stationSubtitle_; }
  QString pollutantLine() const { return pollutantLine_; }
  QString yearText() const { return yearText_; }
  bool hasPreviousYear() const { return previousYear_.has_value(); }
  bool hasNextYear() const { return nextYear_.has_value(); }
  QString status() const { return status_; }
  bool empty() const { return empty_; }
  QString averageLine() const { return averageLine_; }
  QString observationsLine() const { return observationsLine_; }
  QString rangeLine() const { return rangeLine_; }
  QString lowestLine() const { return lowestLine_; }
  QString highestLine() const { return highestLine_; }
  QStringList scaleLabels() const { return scaleLabels_; }
  qreal scaleTop() const { return scaleTop_; }
  QVariantList points() const { return points_; }
  QString chartKey() const { return chartKey_; }

  Q_INVOKABLE void previousYear();
  Q_INVOKABLE void nextYear();
  Q_INVOKABLE void retry();

 signals:
  void subjectChanged();

 protected:
  void attach() override;

 private:
  void rebuild();
  void watchStatistics();
  std::optional<std::int64_t> shownYear_;
  QVariantMap station_;
  QString cityName_;
  QString cityState_;
  bool hoursView_ = false;
  std::vector<state::Subscription> subscriptions_;
  state::Subscription statistics_;
  QString stationTitle_;
  QString stationSubtitle_;
  QString pollutantLine_;
  QString yearText_;
  std::optional<std::int64_t> previousYear_;
  std::optional<std::int64_t> nextYear_;
  QString status_ = QStringLiteral("loading");
  bool empty_ = true;
  QString averageLine_;
  QString observationsLine_;
  QString rangeLine_;
  QString lowestLine_;
  QString highestLine_;
  QStringList scaleLabels_;
  qreal scaleTop_ = 50;
  QVariantList points_;
  QString chartKey_;
};

}  // namespace orvanta::weather

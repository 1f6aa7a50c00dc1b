#pragma once
// What the weather tab shows below the summary card: the grid of current
// measurements, the hourly and daily forecast charts, the daily dialog's
// rows and the air-quality section, in the interface language and its
// digits. QML creates one inside the tab; it binds itself to the engine's
// provider scope and rebuilds when the weather, the settings or today change.
//
//   WeatherDetailsModel { id: details }
//   HourlyForecastCanvas { temperatures: details.hourlyTemperatures; … }
//   onPulled: details.pullRefresh()          // `pulling` until it completes
//
// Lists of maps are fixed records rebuilt as a whole with the data: hours
// {icon, night, clock, percent, accessible}, days {heading, isToday,
// dateText, percent, precipitation, icon, low, high, lowText, highText,
// accessible, title, conditionName, rows: [{icon, label, value}]} and
// readings {hasIndex, chipText, chipAccessible, chipColor, measured,
// stationLine, pmLine, updatedLine}.

#include <vector>

#include <QColor>
#include <QObject>
#include <QQmlParserStatus>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include "core/state/provider_container.h"

namespace orvanta::weather {

class WeatherDetailsModel : public QObject, public QQmlParserStatus {
  Q_OBJECT
  Q_INTERFACES(QQmlParserStatus)
  QML_ELEMENT
  Q_PROPERTY(bool hasData READ hasData NOTIFY changed)
  Q_PROPERTY(bool hasGrid READ hasGrid NOTIFY changed)
  Q_PROPERTY(QString humidity READ humidity NOTIFY changed)
  Q_PROPERTY(QString wind READ wind NOTIFY changed)
  Q_PROPERTY(QString pressure READ pressure NOTIFY changed)
  Q_PROPERTY(QString uv READ uv NOTIFY changed)
  Q_PROPERTY(int hourCount READ hourCount NOTIFY changed)
  Q_PROPERTY(QVariantList hourlyTemperatures READ hourlyTemperatures NOTIFY changed)
  Q_PROPERTY(QVariantList hourlyFeelsLike READ hourlyFeelsLike NOTIFY changed)
  Q_PROPERTY(QVariantList hourlyPrecipitation READ hourlyPrecipitation NOTIFY changed)
  Q_PROPERTY(QStringList hourlyTemperatureLabels READ hourlyTemperatureLabels NOTIFY changed)
  Q_PROPERTY(QVariantList hours READ hours NOTIFY changed)
  Q_PROPERTY(int dayCount READ dayCount NOTIFY changed)
  Q_PROPERTY(QVariantList days READ days NOTIFY changed)
  Q_PROPERTY(qreal dailyScaleMin READ dailyScaleMin NOTIFY changed)
  Q_PROPERTY(qreal dailyScaleMax READ dailyScaleMax NOTIFY changed)
  Q_PROPERTY(QVariantList dailyFeelsLows READ dailyFeelsLows NOTIFY changed)
  Q_PROPERTY(QVariantList dailyFeelsHighs READ dailyFeelsHighs NOTIFY changed)
  Q_PROPERTY(QVariantList airReadings READ airReadings NOTIFY changed)
  // A refresh started by pulling the list runs.
  Q_PROPERTY(bool pulling READ pulling NOTIFY pullingChanged)

 public:
  explicit WeatherDetailsModel(QObject* parent = nullptr);
  ~WeatherDetailsModel() override;

  void classBegin() override {}
  void componentComplete() override;
  void bind(state::ProviderContainer& scope);

  bool hasData() const { return hasData_; }
  bool hasGrid() const { return hasGrid_; }
  QString humidity() const { return humidity_; }
  QString wind() const { return wind_; }
  QString pressure() const { return pressure_; }
  QString uv() const { return uv_; }
  int hourCount() const { return static_cast<int>(hours_.size()); }
  QVariantList hourlyTemperatures() const { return hourlyTemperatures_; }
  QVariantList hourlyFeelsLike() const { return hourlyFeelsLike_; }
  QVariantList hourlyPrecipitation() const { return hourlyPrecipitation_; }
  QStringList hourlyTemperatureLabels() const { return hourlyTemperatureLabels_; }
  QVariantList hours() const { return hours_; }
  int dayCount() const { return static_cast<int>(days_.size()); }
  QVariantList days() const { return days_; }
  qreal dailyScaleMin() const { return dailyScaleMin_; }
  qreal dailyScaleMax() const { return dailyScaleMax_; }
  QVariantList dailyFeelsLows() const { return dailyFeelsLows_; }
  QVariantList dailyFeelsHighs() const { return dailyFeelsHighs_; }
  QVariantList airReadings() const { return airReadings_; }
  bool pulling() const { return pulling_; }

  // Refreshes the weather; `pulling` stays true until that refresh ends (at
  // once when one already runs).
  Q_INVOKABLE void pullRefresh();

 signals:
  void changed();
  void pullingChanged();

 private:
  void rebuild();
  void setPulling(bool value);

  state::ProviderContainer* scope_ = nullptr;
  std::vector<state::Subscription> subscriptions_;
  int pullGeneration_ = 0;

  bool hasData_ = false;
  bool hasGrid_ = false;
  QString humidity_;
  QString wind_;
  QString pressure_;
  QString uv_;
  QVariantList hourlyTemperatures_;
  QVariantList hourlyFeelsLike_;
  QVariantList hourlyPrecipitation_;
  QStringList hourlyTemperatureLabels_;
  QVariantList hours_;
  QVariantList days_;
  qreal dailyScaleMin_ = 0;
  qreal dailyScaleMax_ = 1;
  QVariantList dailyFeelsLows_;
  QVariantList dailyFeelsHighs_;
  QVariantList airReadings_;
  bool pulling_ = false;
};

}  // namespace orvanta::weather

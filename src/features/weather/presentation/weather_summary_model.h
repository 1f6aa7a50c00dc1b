#pragma once
// The weather summary card's texts, built from the current place, the
// weather state and the interface language. QML creates one inside the
// card; it binds itself to the engine's provider scope.
//
//   WeatherSummaryModel { id: model }
//   Text { text: model.placeName }
//   BusyIndicator { visible: model.loading }
//   onClicked: model.refresh()
//
// Every text is plain text in the interface language and its digits; an
// empty text means the line is not shown. While the card exists it looks
// every minute whether the forecast has expired, so the freshness line turns
// into the out-of-date line without waiting for another change.

#include <QColor>
#include <QObject>
#include <QQmlParserStatus>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <chrono>
#include <vector>

#include "core/state/provider_container.h"
#include "core/time/timer_service.h"

namespace orvanta::weather {

class WeatherSummaryModel : public QObject, public QQmlParserStatus {
  Q_OBJECT
  Q_INTERFACES(QQmlParserStatus)
  QML_ELEMENT
  Q_PROPERTY(QString placeName READ placeName NOTIFY changed)
  // False when this build has no backend: nothing is fetched.
  Q_PROPERTY(bool available READ available NOTIFY changed)
  // A fetch is under way: the refresh button is a spinner.
  Q_PROPERTY(bool loading READ loading NOTIFY changed)
  Q_PROPERTY(bool hasData READ hasData NOTIFY changed)
  // The message row ("Loading weather…", "Couldn't load the weather.", not
  // available); empty when the data rows show.
  Q_PROPERTY(QString message READ message NOTIFY changed)
  Q_PROPERTY(bool showRetry READ showRetry NOTIFY changed)
  Q_PROPERTY(bool hasCurrent READ hasCurrent NOTIFY changed)
  Q_PROPERTY(QString conditionIcon READ conditionIcon NOTIFY changed)
  Q_PROPERTY(QString temperature READ temperature NOTIFY changed)
  Q_PROPERTY(QString conditionName READ conditionName NOTIFY changed)
  Q_PROPERTY(QString feelsLike READ feelsLike NOTIFY changed)
  Q_PROPERTY(QString range READ range NOTIFY changed)
  Q_PROPERTY(QString conditionSummary READ conditionSummary NOTIFY changed)
  Q_PROPERTY(bool hasAqi READ hasAqi NOTIFY changed)
  Q_PROPERTY(QString aqiText READ aqiText NOTIFY changed)
  Q_PROPERTY(QString aqiAccessibleText READ aqiAccessibleText NOTIFY changed)
  Q_PROPERTY(QColor aqiColor READ aqiColor NOTIFY changed)
  // "This information is out of date; last updated: 09:30".
  Q_PROPERTY(QString staleText READ staleText NOTIFY changed)
  // "Updated 09:30" while the forecast is current.
  Q_PROPERTY(QString updatedText READ updatedText NOTIFY changed)
  // The last fetch failed and the data shown is still current.
  Q_PROPERTY(QString failedText READ failedText NOTIFY changed)

 public:
  explicit WeatherSummaryModel(QObject* parent = nullptr);
  ~WeatherSummaryModel() override;

  void classBegin() override {}
  void componentComplete() override;
  // Binds to a scope directly (tests, or C++ owners).
  void bind(state::ProviderContainer& scope);

  QString placeName() const { return placeName_; }
  bool available() const { return available_; }
  bool loading() const { return loading_; }
  bool hasData() const { return hasData_; }
  QString message() const { return message_; }
  bool showRetry() const { return showRetry_; }
  bool hasCurrent() const { return hasCurrent_; }
  QString conditionIcon() const { return conditionIcon_; }
  QString temperature() const { return temperature_; }
  QString conditionName() const { return conditionName_; }
  QString feelsLike() const { return feelsLike_; }
  QString range() const { return range_; }
  QString conditionSummary() const { return conditionSummary_; }
  bool hasAqi() const { return hasAqi_; }
  QString aqiText() const { return aqiText_; }
  QString aqiAccessibleText() const { return aqiAccessibleText_; }
  QColor aqiColor() const { return aqiColor_; }
  QString staleText() const { return staleText_; }
  QString updatedText() const { return updatedText_; }
  QString failedText() const { return failedText_; }

  // Starts a refresh of the current place's weather (not while one runs).
  Q_INVOKABLE void refresh();
  // The application came back to the foreground: a forecast that expired
  // meanwhile is refreshed. Called on every activation of the application.
  Q_INVOKABLE void resumed();

  // How often the card looks again whether its forecast has expired: the
  // freshness line must not say "Updated" for long after it has.
  static constexpr std::chrono::seconds kStaleCheckInterval{60};

 signals:
  void changed();

 private:
  void rebuild();
  // Rebuilds when the forecast expired (or came back) since the last build.
  void checkStaleness();

  state::ProviderContainer* scope_ = nullptr;
  std::vector<state::Subscription> subscriptions_;
  TimerHandle staleCheck_;
  // The data shown was stale at the last build.
  bool staleShown_ = false;

  QString placeName_;
  bool available_ = true;
  bool loading_ = false;
  bool hasData_ = false;
  QString message_;
  bool showRetry_ = false;
  bool hasCurrent_ = false;
  QString conditionIcon_;
  QString temperature_;
  QString conditionName_;
  QString feelsLike_;
  QString range_;
  QString conditionSummary_;
  bool hasAqi_ = false;
  QString aqiText_;
  QString aqiAccessibleText_;
  QColor aqiColor_;
  QString staleText_;
  QString updatedText_;
  QString failedText_;
};

}  // namespace orvanta::weather

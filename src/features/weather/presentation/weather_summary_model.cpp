/*
 * Turns the provider state into the ready-made texts and flags that QML reads, and keeps them
 * current. Completing the QML component leads to bind, which subscribes one shared rebuild to four
 * providers and starts a periodic staleness check. A rebuild reads everything afresh, resets the
 * fields, fills those that have data and emits a single signal for all properties. Expiry comes
 * from the clock, which no subscription here reports, so the timer and the return to the
 * foreground compare it with staleShown_, recorded by the last build.
 */
#include "features/weather/presentation/weather_summary_model.h"

#include <QDateTime>
#include <QGuiApplication>
#include <QQmlEngine>
#include <QtCore/qdebug.h>

#include "core/app/scope/app_scope.h"
#include "core/diagnostics/detached_task.h"
#include "core/l10n/qml/qt_text.h"
#include "core/time/time_providers.h"
#include "features/settings/application/settings_controller.h"
#include "features/weather/application/weather_controller.h"
#include "features/weather/application/weather_location_controller.h"
#include "features/weather/application/weather_providers.h"
#include "features/weather/domain/weather_format.h"
#include "features/weather/presentation/device_local_time.h"

namespace orvanta::weather {

WeatherSummaryModel::WeatherSummaryModel(QObject* parent) : QObject(parent) {
  // The cast gives null under a plain QCoreApplication; resumed then runs only when something
  // calls it directly.
  if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
    connect(app, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
      if (state == Qt::ApplicationActive) resumed();
    });
  }
}
WeatherSummaryModel::~WeatherSummaryModel() = default;

void WeatherSummaryModel::componentComplete() {
  if (state::ProviderContainer* scope = AppScope::of(this)) {
    bind(*scope);
  } else {
    // The fields keep their initial values here, so available() stays true and message() stays
    // empty.
    qWarning("weather.not_attached: the weather card has no provider scope");
  }
}

void WeatherSummaryModel::bind(state::ProviderContainer& scope) {
  // Cleared first so that binding again does not keep listening to the previous scope.
  subscriptions_.clear();
  try {
    const auto again = [this](const auto*, const auto&) { rebuild(); };
    subscriptions_.push_back(scope.listen(weatherLocationProvider, again));
    subscriptions_.push_back(scope.listen(weatherProvider, again));
    // The repository says whether there is a backend at all. A new address
    // can leave the weather state as it was (no data either way), so the
    // weather state alone would not tell the card.
    subscriptions_.push_back(scope.listen(weatherRepositoryProvider, again));
    subscriptions_.push_back(scope.listen(settingsControllerProvider, again));
    staleCheck_ = scope.read(timerServiceProvider)->periodic(kStaleCheckInterval, [this] { checkStaleness(); });
    // Set only after every subscription and the timer exist. During a first bind, an earlier
    // notification finds scope_ null and rebuild returns at once.
    scope_ = &scope;
    rebuild();
  } catch (const std::exception& e) {
    // Without its store the card stays empty rather than taking QML down.
    subscriptions_.clear();
    // The exception may come from rebuild, when the timer is already running, so it has to be
    // stopped here as well.
    staleCheck_.cancel();
    scope_ = nullptr;
    qWarning().noquote() << "weather.card_unavailable:" << e.what();
  }
}

void WeatherSummaryModel::refresh() {
  if (!scope_) return;
  runDetached(scope_->read(weatherProvider.notifier()).refresh());
}

void WeatherSummaryModel::resumed() {
  if (!scope_) return;
  // Brings staleShown_ up to date before it is tested, since the forecast may have expired after
  // the last timer tick.
  checkStaleness();
  if (staleShown_ && available_) refresh();
}

void WeatherSummaryModel::checkStaleness() {
  if (!scope_) return;
  const WeatherState weather = scope_->read(weatherProvider);
  const bool stale = weather.data && weather.data->staleAt(scope_->read(clockProvider)->now());
  // Comparing with what is shown keeps a tick without news from emitting changed. Missing data
  // counts as not stale.
  if (stale != staleShown_) rebuild();
}

void WeatherSummaryModel::rebuild() {
  if (!scope_) return;
  state::ProviderContainer& scope = *scope_;
  const WeatherLocation place = scope.read(weatherLocationProvider);
  const WeatherState weather = scope.read(weatherProvider);
  const bool backend = scope.read(weatherRepositoryProvider)->backendConfigured();
  const AppLanguage language = scope.read(settingsControllerProvider).language();
  const Instant now = scope.read(clockProvider)->now();
  const WeatherFormat format(language, &deviceLocalTime);
  const AppLocalizations& texts = format.texts();
  const auto text = [&texts](std::string_view key) { return std::string(texts.text(key)); };

  placeName_ = q(place.name);
  available_ = backend;
  loading_ = backend && weather.status == WeatherStatus::loading;
  hasData_ = weather.data.has_value();
  const bool failed = weather.status == WeatherStatus::failed;

  // A missing backend outranks everything else. Without data, any status other than failed reads
  // as loading, including one where no fetch has begun.
  if (!backend) {
    message_ = q(text("weatherNotAvailable"));
  } else if (!hasData_) {
    message_ = q(text(failed ? "weatherLoadFailed" : "weatherLoading"));
  } else {
    message_.clear();
  }
  showRetry_ = backend && !hasData_ && failed;

  // Each part of the data is optional, so everything is reset first; otherwise a new place without
  // air quality would keep the previous place's chip.
  hasCurrent_ = false;
  conditionIcon_.clear();
  temperature_.clear();
  conditionName_.clear();
  feelsLike_.clear();
  range_.clear();
  conditionSummary_.clear();
  hasAqi_ = false;
  aqiText_.clear();
  aqiAccessibleText_.clear();
  aqiColor_ = QColor();
  staleText_.clear();
  updatedText_.clear();
  failedText_.clear();
  staleShown_ = false;

  if (const auto& data = weather.data) {
    const auto& report = data->weather;
    if (report && report->current) {
      const CurrentConditions& current = *report->current;
      hasCurrent_ = true;
      conditionIcon_ = q(std::string(WeatherFormat::icon(current.condition, current.isDay).name));
      temperature_ = q(format.temperature(current.temperatureC));
      conditionName_ = q(format.condition(current.condition));
      if (current.feelsLikeC) feelsLike_ = q(text("weatherFeelsLike") + " " + format.temperature(current.feelsLikeC));
      // The first daily entry is taken as today; with no entries the range line stays empty.
      if (!report->daily.empty()) {
        const DailyPoint& today = report->daily.front();
        range_ = q(text("weatherLow") + " " + format.temperature(today.minC) + " \u00B7 " + text("weatherHigh") + " " +
                   format.temperature(today.maxC));
      }
      conditionSummary_ = q(format.condition(current.condition) + "\u060C " + format.temperature(current.temperatureC));
    }
    // Only the first air-quality entry counts, and one without an index shows no chip.
    if (!data->airQuality.empty() && data->airQuality.front().index) {
      const AirQualityInfo& air = data->airQuality.front();
      hasAqi_ = true;
      aqiText_ = q(format.aqiChipText(air));
      aqiAccessibleText_ = q(format.aqiChipAccessibleText(air));
      aqiColor_ = QColor::fromRgba(WeatherFormat::aqiColor(air.category));
    }
    const bool stale = data->staleAt(now);
    staleShown_ = stale;
    if (stale) {
      // Data without a weather report has no fetch time of its own, so the time it was received
      // stands in.
      const Instant updated = report ? report->fetchedAtUtc : data->receivedAt;
      staleText_ = q(text("weatherOutOfDate") + " " + format.localTime(updated));
    } else if (report) {
      updatedText_ = q(text("weatherUpdated") + " " + format.localTime(report->fetchedAtUtc));
    }
    // Once the data is stale, the out-of-date line stands alone. A failure while data fetched at
    // 09:30 is still current shows both the updated line and this one.
    if (backend && failed && !stale) failedText_ = q(text("weatherLoadFailed"));
  }
  emit changed();
}

}  // namespace orvanta::weather

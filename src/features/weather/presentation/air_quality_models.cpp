/*
 * Feeds the air-quality views in QML: a city's gauges, the guide to the index bands, the station
 * map and the yearly history of a station or city. A model is bound to a provider scope once its
 * component is complete; before that its setters only store values. attach() then renews the
 * listeners or the controller, and rebuild() reads the current state, fills the members with
 * finished texts and signals the view. Later provider changes run rebuild() again.
 */
#include "features/weather/presentation/air_quality_models.h"

#include <QColor>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QUrl>
#include <QtCore/qdebug.h>

#include "core/app/scope/app_scope.h"
#include "core/l10n/qml/qt_text.h"
#include "core/l10n/text_template.h"
#include "features/calendar/application/calendar_base_providers.h"
#include "features/calendar/application/calendar_providers.h"
#include "features/settings/application/settings_controller.h"
#include "features/weather/application/air_quality_providers.h"
#include "features/weather/application/air_quality_texts.h"
#include "features/weather/application/air_stations_controller.h"
#include "features/weather/domain/air_quality_history.h"
#include "features/weather/domain/air_station_rules.h"
#include "features/weather/domain/aqi_band.h"
#include "features/weather/presentation/air_city_picker_rows.h"

namespace orvanta::weather {

namespace {

std::string s(const QString& text) { return text.toStdString(); }


// Made anew for each use, so that the language and calendar converter are those in force now.
AirQualityTexts textsIn(state::ProviderContainer& scope) {
  return AirQualityTexts(currentLanguage(scope), scope.read(calendarConverterProvider));
}

// An invalid QVariant keeps a missing index apart from a real 0.
QVariant orNull(const std::optional<std::int64_t>& v) { return v ? QVariant(qlonglong(*v)) : QVariant(); }

// A stale reading gets the same grey as a missing one, whatever its index. Otherwise the index
// picks a band, and the band's name is the category key that aqiColor looks up.
QColor aqiColorOf(std::optional<std::int64_t> aqi, bool stale) {
  if (!aqi || stale) return QColor::fromRgba(WeatherFormat::aqiColor(std::nullopt));
  return QColor::fromRgba(WeatherFormat::aqiColor(std::string(aqiBandName(aqiBandForIndex(*aqi)))));
}

bool openHttps(const QString& address) {
  const QUrl url(address, QUrl::StrictMode);
  if (!url.isValid() || url.scheme() != QLatin1String("https") || url.host().isEmpty()) return false;
  return QDesktopServices::openUrl(url);
}

// Drops anything finer than a millisecond; stationOf turns the same count back into an Instant.
std::int64_t millisOf(Instant instant) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(instant.time_since_epoch()).count();
}

// Reads back the map that AirStationsModel::rebuild makes for a station, so the key names must
// agree in both places. A missing key gives an empty text, 0 or false.
StationReading stationOf(const QVariantMap& map) {
  StationReading station;
  station.id = s(map.value("id").toString());
  station.name = s(map.value("name").toString());
  station.aqi = map.value("aqi").toLongLong();
  station.latitude = map.value("latitude").toDouble();
  station.longitude = map.value("longitude").toDouble();
  station.observedAt = Instant(std::chrono::milliseconds(map.value("observedAtMs").toLongLong()));
  // The pollutant stays unset for a missing or null entry; toString alone would make it an empty
  // text.
  if (map.contains("pollutant") && !map.value("pollutant").isNull()) station.pollutant = s(map.value("pollutant").toString());
  station.stale = map.value("stale").toBool();
  return station;
}

}  // namespace

// ---- AirScopedModel

void AirScopedModel::componentComplete() {
  complete_ = true;
  // The scope is looked up only now, when the component is complete. Without one the model keeps
  // its initial values and only logs a warning.
  if (state::ProviderContainer* scope = AppScope::of(this)) {
    bind(*scope);
  } else {
    qWarning("weather.not_attached: an air-quality view has no provider scope");
  }
}

void AirScopedModel::bind(state::ProviderContainer& scope) {
  // Set before attach(), which reads its providers through scope_.
  scope_ = &scope;
  complete_ = true;
  try {
    attach();
  } catch (const std::exception& e) {
    // After a failed attach the model counts as unbound, so the setters that test scope_ do not
    // try again.
    scope_ = nullptr;
    qWarning().noquote() << "weather.air_unavailable:" << e.what();
  }
}

// ---- AirQualityGaugesModel

void AirQualityGaugesModel::setCityName(const QString& v) {
  if (v == cityName_) return;
  cityName_ = v;
  emit cityChanged();
  // A new city needs a new listener, not just a rebuild, because the provider is chosen by city.
  if (scope_) attach();
}

void AirQualityGaugesModel::setCityState(const QString& v) {
  if (v == cityState_) return;
  cityState_ = v;
  emit cityChanged();
  if (scope_) attach();
}

void AirQualityGaugesModel::attach() {
  // Drops the listeners of the previous city, whose changes no longer matter.
  subscriptions_.clear();
  if (!scope_) return;
  const auto again = [this](const auto*, const auto&) { rebuild(); };
  subscriptions_.push_back(scope_->listen(settingsControllerProvider, again));
  // The name and state arrive through separate setters. While only one is set there is no city to
  // ask for, and the gauges show no readings.
  if (!cityName_.isEmpty() && !cityState_.isEmpty()) {
    subscriptions_.push_back(scope_->listen(cityAirSummaryProvider(AirCity{s(cityName_), s(cityState_)}), again));
  }
  rebuild();
}

void AirQualityGaugesModel::rebuild() {
  if (!scope_) return;
  const AirQualityTexts texts = textsIn(*scope_);
  std::optional<CitySummary> summary;
  loading_ = false;
  if (!cityName_.isEmpty() && !cityState_.isEmpty()) {
    const auto value = scope_->read(cityAirSummaryProvider(AirCity{s(cityName_), s(cityState_)}));
    if (const auto* data = value.valueOrNull()) summary = *data;
    // Only a first load counts as loading; during a reload the earlier values stay on the gauges.
    loading_ = value.isLoading() && !value.hasValue();
  }
  const auto aqiOf = [](const std::optional<SummaryReading>& r) {
    return r ? std::optional<std::int64_t>(r->aqi) : std::nullopt;
  };
  const std::optional<SummaryReading> none;
  // Without a summary all three readings are empty, yet the three gauges are still built, with a
  // null index.
  const auto& now = summary ? summary->current : none;
  const auto& today = summary ? summary->today : none;
  const auto& yesterday = summary ? summary->yesterday : none;
  gauges_.clear();
  // Only the current reading has a clock time under it; the today and yesterday gauges pass false
  // and get an empty caption.
  const auto gauge = [&](const char* label, const std::optional<SummaryReading>& reading, bool captioned) {
    const auto aqi = aqiOf(reading);
    gauges_.push_back(QVariantMap{{"label", q(texts.text(label))},
                                  {"aqi", orNull(aqi)},
                                  {"indexText", q(texts.index(aqi))},
                                  {"caption", captioned && reading ? q(texts.tehranClock(reading->observedAt)) : QString()},
                                  {"bandLabel", q(texts.bandLabel(aqi))}});
  };
  gauge("aqiNow", now, true);
  gauge("aqiToday", today, false);
  gauge("aqiYesterday", yesterday, false);
  emit changed();
}

// ---- AirQualityGuideModel

QString AirQualityGuideModel::monitoringUrl() const { return q(airQualityMonitoringUri()); }

bool AirQualityGuideModel::openLink(const QString& url) const { return openHttps(url); }

void AirQualityGuideModel::attach() {
  subscriptions_.clear();
  // The bands themselves are fixed, so a change of settings is the only reason to build the texts
  // again.
  subscriptions_.push_back(scope_->listen(settingsControllerProvider, [this](const auto*, const auto&) { rebuild(); }));
  rebuild();
}

void AirQualityGuideModel::rebuild() {
  if (!scope_) return;
  const AirQualityTexts texts = textsIn(*scope_);
  bands_.clear();
  for (AqiBand band : kAqiBands) {
    bands_.push_back(QVariantMap{
        {"name", q(std::string(aqiBandName(band)))},
        {"label", q(texts.bandLabel(band))},
        {"range", q(texts.bandRange(band))},
        {"color", QColor::fromRgba(WeatherFormat::aqiColor(std::string(aqiBandName(band))))},
        {"advice", q(texts.bandAdvice(band))},
    });
  }
  emit changed();
}

// ---- AirStationsModel

AirStationsModel::AirStationsModel(QObject* parent) : AirScopedModel(parent) {
  // The cast fails when the application object is not a GUI application; the model then works
  // without foreground tracking.
  if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
    connect(app, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
      // Only leaving for the background counts: an inactive window (a
      // dialog of another program over it) is still in the foreground.
      if (controller_) controller_->setForeground(state != Qt::ApplicationSuspended && state != Qt::ApplicationHidden);
    });
  }
}

// Defined here because destroying the controller through its unique_ptr needs the complete
// AirStationsController type.
AirStationsModel::~AirStationsModel() = default;

// Counted by the controller, so the number starts afresh when attach() makes a new one.
int AirStationsModel::refreshes() const { return controller_ ? controller_->refreshes() : 0; }

void AirStationsModel::setInitialCity(const QVariantMap& v) {
  if (v == initialCity_) return;
  initialCity_ = v;
  emit initialCityChanged();
  // The route hands its arguments over once the page is built: start again
  // with the city it names.
  if (scope_) attach();
}

void AirStationsModel::setOnTop(bool v) {
  if (v == onTop_) return;
  onTop_ = v;
  // Passed on only if a controller exists; attach() hands the stored value to the next one.
  if (controller_) controller_->setOnTop(v);
  emit onTopChanged();
}

void AirStationsModel::attach() {
  std::optional<AirCity> initial;
  const QVariantMap& map = initialCity_;
  // A city needs both its name and its state; with either one empty the controller starts without
  // an initial city.
  if (!map.value("name").toString().isEmpty() && !map.value("state").toString().isEmpty()) {
    initial = AirCity{s(map.value("name").toString()), s(map.value("state").toString())};
  }
  // The old controller goes first, so the two never work side by side. Until the new one is
  // assigned controller_ is null, and a rebuild() called back during its construction returns at
  // once; the explicit call below fills the view.
  controller_.reset();
  controller_ = std::make_unique<AirStationsController>(*scope_, initial, [this] { rebuild(); });
  controller_->setOnTop(onTop_);
  rebuild();
}

void AirStationsModel::rebuild() {
  if (!scope_ || !controller_) return;
  const AirStationsView& view = controller_->view();
  const AppLanguage language = currentLanguage(*scope_);
  const AirQualityTexts texts = textsIn(*scope_);
  // With a city shown but no recent cities, the button stays visible with the city's title but is
  // disabled, as there is nothing to choose from.
  hasCityButton_ = !view.recentCities.empty() || view.shown.has_value();
  cityButtonEnabled_ = !view.recentCities.empty();
  cityButtonText_ = view.shown ? q(airCityWithState(*view.shown, language)) : q(texts.text("aqiChooseCity"));
  cityName_ = view.shown ? q(view.shown->name) : QString();
  cityState_ = view.shown ? q(view.shown->state) : QString();
  cityKey_ = view.shown ? q(view.shown->key) : QString();
  citiesReloading_ = view.citiesReloading;
  // The page body follows the stations once a city is shown and the list of cities before that. In
  // both cases loading wins over failed, so a retry after a failure shows as loading.
  if (view.shown) {
    bodyState_ = view.stationsLoading ? "loading" : view.stationsFailed ? "failed" : "data";
    bodyText_.clear();
  } else {
    bodyState_ = view.citiesLoading ? "loading" : view.citiesFailed ? "failed" : "data";
    // An empty list gets the text about missing recent readings; otherwise the text asks for a
    // choice of city.
    bodyText_ = q(texts.text(view.recentCities.empty() ? "aqiNoRecentReadings" : "aqiChooseCityHint"));
  }
  stations_.clear();
  std::vector<GeoPoint> positions;
  for (const StationReading& station : view.recentStations) {
    // Collected beside the rows, then reduced to distinct positions for the map's camera.
    positions.push_back({station.latitude, station.longitude});
    stations_.push_back(QVariantMap{
        {"id", q(station.id)},
        {"name", q(station.name)},
        {"aqi", qlonglong(station.aqi)},
        {"aqiText", q(texts.index(station.aqi))},
        {"color", aqiColorOf(station.aqi, station.stale)},
        {"latitude", station.latitude},
        {"longitude", station.longitude},
        {"stale", station.stale},
        {"pollutant", station.pollutant ? QVariant(q(*station.pollutant)) : QVariant()},
        {"observedAtMs", qlonglong(millisOf(station.observedAt))},
        {"accessible", q(station.name + " \u00B7 AQI " + texts.index(station.aqi))},
    });
  }
  points_.clear();
  for (const GeoPoint& p : distinctPositions(positions)) {
    points_.push_back(QVariantMap{{"latitude", p.latitude}, {"longitude", p.longitude}});
  }
  linkUrl_ = q(view.linkUrl);
  // Grows with each rebuild, so a change can be noticed even if the other values come out the
  // same.
  ++revision_;
  emit changed();
}

QVariantList AirStationsModel::pickerRows(const QString& query) const {
  if (!scope_ || !controller_) return {};
  // The shown city's key marks the selected row; it is empty while no city is shown, which selects
  // none.
  return airCityPickerRows(controller_->view().recentCities, query, currentLanguage(*scope_), s(cityKey_));
}

void AirStationsModel::choose(const QString& name, const QString& state) {
  if (controller_) controller_->choose(AirCity{s(name), s(state)});
}

void AirStationsModel::refresh() {
  if (controller_) controller_->refresh();
}

void AirStationsModel::retry() {
  if (!controller_) return;
  // The same test as in rebuild() picks the body's source, so the load that is retried is the one
  // whose failure is on the page.
  if (controller_->view().shown) {
    controller_->retryStations();
  } else {
    controller_->retryCities();
  }
}

void AirStationsModel::stationDetailsClosed() {
  if (controller_) controller_->stationDetailsClosed();
}

bool AirStationsModel::openLink() const { return openHttps(linkUrl_); }

// ---- AirDetailsModel

void AirDetailsModel::setStation(const QVariantMap& v) {
  if (v == station_) return;
  station_ = v;
  emit subjectChanged();
  // The statistics listener belongs to one station or city, so a new subject attaches again.
  if (scope_) attach();
}

void AirDetailsModel::setCityName(const QString& v) {
  if (v == cityName_) return;
  cityName_ = v;
  emit subjectChanged();
  if (scope_) attach();
}

void AirDetailsModel::setCityState(const QString& v) {
  if (v == cityState_) return;
  cityState_ = v;
  emit subjectChanged();
  if (scope_) attach();
}

void AirDetailsModel::setHoursView(bool v) {
  if (v == hoursView_) return;
  hoursView_ = v;
  // The weeks and hours views come from the same statistics, so no new listener is needed.
  rebuild();
}

void AirDetailsModel::attach() {
  subscriptions_.clear();
  const auto again = [this](const auto*, const auto&) { rebuild(); };
  subscriptions_.push_back(scope_->listen(settingsControllerProvider, again));
  subscriptions_.push_back(scope_->listen(todayProvider, again));
  watchStatistics();
  rebuild();
}

// Listens to the statistics of the shown subject and year. It is separate from attach() so that a
// step to another year replaces this listener alone and leaves those for settings and today in
// place.
void AirDetailsModel::watchStatistics() {
  // Ends the old listener first; if there is no subject, none remains.
  statistics_ = state::Subscription();
  if (!scope_) return;
  const AirQualityTexts texts = textsIn(*scope_);
  const std::int64_t current = texts.solarYearOf(scope_->read(todayProvider)).value_or(0);
  // Until the user steps to another year, the current solar year is shown.
  const std::int64_t year = shownYear_.value_or(current);
  const auto again = [this](const auto*, const auto&) { rebuild(); };
  if (isStation()) {
    statistics_ = scope_->listen(stationStatisticsProvider({s(station_.value("id").toString()), year}), again);
  } else if (!cityName_.isEmpty() && !cityState_.isEmpty()) {
    statistics_ = scope_->listen(cityAirStatisticsProvider({AirCity{s(cityName_), s(cityState_)}, year}), again);
  }
}

void AirDetailsModel::rebuild() {
  if (!scope_) return;
  const AirQualityTexts texts = textsIn(*scope_);
  const std::int64_t current = texts.solarYearOf(scope_->read(todayProvider)).value_or(0);
  const std::int64_t year = shownYear_.value_or(current);

  state::AsyncValue<AirStatistics> stats;
  // A station takes precedence over a city. With neither, stats keeps its default value.
  if (isStation()) {
    const StationReading station = stationOf(station_);
    stationTitle_ = q(texts.stationTitle(station));
    stationSubtitle_ = q(texts.stationSubtitle(station));
    pollutantLine_ = q(texts.pollutantLine(station).value_or(""));
    stats = scope_->read(stationStatisticsProvider({station.id, year}));
  } else if (!cityName_.isEmpty() && !cityState_.isEmpty()) {
    stats = scope_->read(cityAirStatisticsProvider({AirCity{s(cityName_), s(cityState_)}, year}));
  }
  // Data is ignored during any load, unlike in the gauges, so earlier numbers never stand beside
  // the loading state.
  const AirStatistics* data = stats.isLoading() ? nullptr : stats.valueOrNull();
  const bool loading = stats.isLoading();
  // Without data the available years are passed as unknown. The steps that come back decide which
  // way previousYear() and nextYear() may go.
  const AirYearSteps steps =
      airYearSteps(year, data ? data->availableYears : std::nullopt, current, loading);
  previousYear_ = steps.previous;
  nextYear_ = steps.next;
  yearText_ = q(texts.year(year));
  status_ = loading ? "loading" : stats.hasError() ? "failed" : "data";
  // Differs for each year and view, for example "1403|weeks" and "1403|hours", so a change of
  // either is a change of chart.
  chartKey_ = QString::number(year) + (hoursView_ ? "|hours" : "|weeks");

  AirHistoryView view;
  // Without data the view stays empty, which also clears the lines and points of the year shown
  // before.
  if (data) view = texts.history(*data, hoursView_);
  empty_ = view.empty;
  averageLine_ = q(view.averageLine);
  observationsLine_ = q(view.observationsLine);
  rangeLine_ = q(view.rangeLine);
  lowestLine_ = q(view.lowestLine);
  highestLine_ = q(view.highestLine);
  scaleTop_ = static_cast<qreal>(view.scaleTop);
  scaleLabels_.clear();
  for (const auto& label : view.scaleLabels) scaleLabels_.push_back(q(label));
  points_.clear();
  for (const AirHistoryPoint& p : view.points) {
    points_.push_back(QVariantMap{{"label", q(p.label)},
                                  {"caption", p.caption ? QVariant(q(*p.caption)) : QVariant()},
                                  {"description", q(p.description)},
                                  {"value", p.value ? QVariant(*p.value) : QVariant()}});
  }
  emit changed();
}

void AirDetailsModel::previousYear() {
  // No earlier year to go to: the last rebuild() left the step empty, and the call does nothing.
  if (!previousYear_) return;
  shownYear_ = *previousYear_;
  // The listener moves to the new year before rebuild() reads that year's statistics.
  watchStatistics();
  rebuild();
}

void AirDetailsModel::nextYear() {
  if (!nextYear_) return;
  shownYear_ = *nextYear_;
  watchStatistics();
  rebuild();
}

void AirDetailsModel::retry() {
  if (!scope_) return;
  const AirQualityTexts texts = textsIn(*scope_);
  // Must give the same year as rebuild(), since the provider is keyed by subject and year; another
  // year would invalidate an entry that is not on the page.
  const std::int64_t year = shownYear_.value_or(texts.solarYearOf(scope_->read(todayProvider)).value_or(0));
  if (isStation()) {
    scope_->invalidate(stationStatisticsProvider({s(station_.value("id").toString()), year}));
  } else if (!cityName_.isEmpty()) {
    scope_->invalidate(cityAirStatisticsProvider({AirCity{s(cityName_), s(cityState_)}, year}));
  }
}

// ---- The station map's camera

QVariantMap AirStationsModel::mapCamera(double width, double height) const {
  std::vector<GeoPoint> points;
  // Uses the distinct positions from the last rebuild(), so several stations at one spot count
  // once. The size is that of the map view, so a resized map needs a new call.
  for (const QVariant& item : points_) {
    const QVariantMap p = item.toMap();
    points.push_back({p.value("latitude").toDouble(), p.value("longitude").toDouble()});
  }
  const MapCameraState camera = stationMapCamera(points, width, height);
  return QVariantMap{{"latitude", camera.center.latitude}, {"longitude", camera.center.longitude}, {"zoom", camera.zoom}};
}

}  // namespace orvanta::weather

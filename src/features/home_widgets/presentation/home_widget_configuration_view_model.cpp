/*
 * Holds the configuration being edited for one widget and turns it, together with provider values
 * and a loaded snapshot, into the maps, lists and texts a page shows. Attaching to a scope
 * subscribes to the sources and queues the snapshot load. Edits replace config_ and then call
 * refresh(), as do source changes and a finished load; refresh() rebuilds the labels and the
 * preview and emits changed(). The getters compute their results on request from the same config_
 * and mapCity_. Before a scope is attached there are labels but no preview and no city data.
 */
#include "features/home_widgets/presentation/home_widget_configuration_view_model.h"

#include <QCoroTask>
#include <QtCore/qdebug.h>
#include <nlohmann/json.hpp>

#include "core/app/router/router_provider.h"
#include "core/app/scope/app_scope.h"
#include "core/diagnostics/detached_task.h"
#include "core/l10n/app_localizations.h"
#include "core/l10n/qml/qt_text.h"
#include "core/state/state.h"
#include "core/time/time_providers.h"
#include "features/calendar/application/calendar_providers.h"
#include "features/home_widgets/application/widget_snapshot_task.h"
#include "features/home_widgets/l10n/widget_labels.h"
#include "features/home_widgets/presentation/widget_page_language.h"
#include "features/home_widgets/presentation/widget_page_rules.h"
#include "features/prayer/application/prayer_providers.h"
#include "features/reminders/platform/device_time_zone.h"
#include "features/settings/application/settings_controller.h"
#include "features/weather/application/air_quality_providers.h"
#include "features/weather/domain/air_station_rules.h"
#include "features/weather/presentation/air_city_picker_rows.h"

namespace orvanta {

namespace {

using Json = nlohmann::ordered_json;

std::string s(const QString& text) { return text.toStdString(); }

// A QML value as JSON; anything else reads as null (and so as missing).
Json toJson(const QVariant& value) {
  switch (value.typeId()) {
    case QMetaType::Bool:
      return value.toBool();
    case QMetaType::Int:
    case QMetaType::LongLong:
      // Both integer widths become a 64-bit JSON integer, so whole numbers stay integers instead
      // of turning into doubles.
      return value.toLongLong();
    case QMetaType::Double:
    case QMetaType::Float:
      return value.toDouble();
    case QMetaType::QString:
      return s(value.toString());
    case QMetaType::QVariantMap: {
      Json out = Json::object();
      const QVariantMap map = value.toMap();
      // The recursion converts nested values too; an unsupported one inside the map becomes a null
      // member rather than being dropped.
      for (auto it = map.begin(); it != map.end(); ++it) out[s(it.key())] = toJson(it.value());
      return out;
    }
    default:
      return nullptr;
  }
}

// The order of the tests matters: is_number() is also true for integers, so integers are taken out
// first. Null and arrays give an invalid QVariant.
QVariant toVariant(const Json& value) {
  if (value.is_boolean()) return value.get<bool>();
  if (value.is_number_integer()) return QVariant::fromValue(value.get<qint64>());
  if (value.is_number()) return value.get<double>();
  if (value.is_string()) return q(value.get<std::string>());
  if (value.is_object()) {
    QVariantMap out;
    for (const auto& [key, item] : value.items()) out.insert(q(key), toVariant(item));
    return out;
  }
  return {};
}

}  // namespace

HomeWidgetConfigurationViewModel::HomeWidgetConfigurationViewModel(QObject* parent)
    : QObject(parent), preview_(new HomeWidgetPreviewModel(this)) {}

// Ends the token that loadTask() holds, so a load still suspended when the page goes away returns
// at its next check instead of touching freed members.
HomeWidgetConfigurationViewModel::~HomeWidgetConfigurationViewModel() { alive_.kill(); }

void HomeWidgetConfigurationViewModel::setKind(const QString& kind) {
  if (kind_ == kind) return;
  kind_ = kind;
  // Edits belong to the old kind; the next editedConfig() call builds the initial configuration of
  // the new one.
  config_.reset();
  // The shell hands a page its route arguments after the page is made, so the
  // kind can turn into an air-quality one after attaching: the city list must
  // then be listened to, or it is never kept alive long enough to load.
  if (scope_) listenToSources();
  refresh();
}

void HomeWidgetConfigurationViewModel::setWidgetId(int id) {
  if (widgetId_ == id) return;
  widgetId_ = id;
  emit changed();
}

// Without a scope nothing is subscribed or loaded, and the getters that need providers return
// empty or false.
void HomeWidgetConfigurationViewModel::componentComplete() {
  if (auto* scope = AppScope::of(this)) {
    attach(*scope);
  } else {
    qWarning("widgets.not_attached: the widget configuration page has no provider scope");
  }
}

void HomeWidgetConfigurationViewModel::attach(state::ProviderContainer& scope) {
  // Has to be set first: listenToSources() dereferences scope_, and refresh() skips the preview
  // while it is null.
  scope_ = &scope;
  listenToSources();
  followWidgetPageLanguage(this, [this] { refresh(); });
  // A prefix match, so the route still counts when a query or further path follows it.
  plainTitleBar_ = scope.read(platformInitialRouteProvider).startsWith(QLatin1String("/widgets/configure"));
  refresh();
  // Right after the page is made, not inside its making.
  QMetaObject::invokeMethod(
      this, [this] { runDetached(loadTask()); }, Qt::QueuedConnection);
}

// Can run again when the kind changes, so the old subscriptions are dropped first; otherwise each
// source change would call refresh() several times. The city sources are followed just for
// air-quality kinds.
void HomeWidgetConfigurationViewModel::listenToSources() {
  subscriptions_.clear();
  const auto again = [this](const auto*, const auto&) { refresh(); };
  subscriptions_.push_back(std::make_unique<state::Subscription>(scope_->listen(settingsControllerProvider, again)));
  if (isAirQuality(editedConfig().kind)) {
    subscriptions_.push_back(std::make_unique<state::Subscription>(scope_->listen(weather::airCitiesProvider, again)));
    subscriptions_.push_back(
        std::make_unique<state::Subscription>(scope_->listen(weather::selectedAirMapCityProvider, again)));
  }
}

QCoro::Task<void> HomeWidgetConfigurationViewModel::loadTask() {
  // The token lives in the coroutine's own frame, so it can still be tested after the view model
  // is destroyed. Every resume after a co_await must check it before using a member.
  const state::AliveToken alive = alive_.token();
  try {
    if (!alive || !scope_) co_return;
    // A time zone chosen in the prayer settings makes the device zone unnecessary, so the wait is
    // skipped then.
    if (!scope_->read(prayerSettingsProvider).timeZoneId) {
      // Prayer times follow the device zone: make sure it is the current one.
      auto zone = scope_->read(deviceTimeZoneProvider.notifier()).refresh();
      co_await std::move(zone);
    }
    if (!alive) co_return;
    auto build = buildWidgetSnapshot(*scope_, alive);
    std::optional<Json> snapshot = co_await std::move(build);
    if (!alive || !snapshot) co_return;
    snapshot_ = std::make_shared<const Json>(std::move(*snapshot));
    loading_ = false;
  } catch (const std::exception& e) {
    // The exception may arrive after the view model is gone; setting the flags below would then
    // write to freed memory.
    if (!alive) co_return;
    qWarning().noquote() << "widgets.configuration_load_failed:" << e.what();
    loading_ = false;
    // Control goes on to refresh() after a failure as well, so the page learns of the new flags.
    failed_ = true;
  }
  refresh();
}

// Creates the configuration on first use and keeps it, so repeated calls see the same edits. The
// reference points into config_: do not hold it across setKind() or an edit, which reset or
// replace that value.
const HomeWidgetConfig& HomeWidgetConfigurationViewModel::editedConfig() const {
  if (!config_) config_ = initialWidgetConfig(s(kind_));
  return *config_;
}

// Depends on the mapCity_ that the last refresh() stored. The result is for display and is not
// written back here, so following the map leaves the city in config_ unchanged.
HomeWidgetConfig HomeWidgetConfigurationViewModel::effectiveConfig() const {
  return editedConfig().resolveAirMapCity(mapCity_);
}

void HomeWidgetConfigurationViewModel::refresh() {
  const AppLanguage language = widgetPageLanguage(this, scope_);
  // Cleared before anything is read, so a kind without air quality, an absent map city or a failed
  // read leaves no city from an earlier pass.
  mapCity_.reset();
  const WidgetLabels widgetLabels(language);
  QVariantMap labels;
  for (const auto& [key, text] : widgetLabels.all()) labels.insert(q(key), q(text));
  labels_ = labels;
  const AppLocalizations l10n(language);
  // The kind's key doubles as its label key, which gives the page title.
  texts_ = QVariantMap{
      {QStringLiteral("title"), q(widgetLabels(homeWidgetKindKey(editedConfig().kind)))},
      {QStringLiteral("settings"), q(l10n.text("settingsTitle"))},
      {QStringLiteral("chooseCity"), q(l10n.text("settingsChooseCity"))},
      {QStringLiteral("dayNumberSize"), q(l10n.text("settingsDayNumberSize"))},
      {QStringLiteral("prayerTimeSize"), q(l10n.text("settingsPrayerTimeSize"))},
      {QStringLiteral("loadFailed"), q(l10n.text("widgetConfigLoadFailed"))},
  };
  if (scope_) {
    try {
      if (isAirQuality(editedConfig().kind)) {
        // This must happen before the preview is shown, because effectiveConfig() below takes the
        // city from mapCity_.
        if (const auto city = scope_->read(weather::selectedAirMapCityProvider)) {
          mapCity_ = WidgetAirCity{city->name, city->state};
        }
      }
      const AppSettings settings = scope_->read(settingsControllerProvider);
      preview_->show(effectiveConfig(), snapshot_, language, scope_->read(clockProvider)->now(),
                     settings.primaryCalendar(), scope_->read(calendarConverterProvider));
    } catch (const std::exception& e) {
      // A scope without a store: the page shows its controls without a preview.
      qWarning().noquote() << "widgets.configuration_unavailable:" << e.what();
    }
  }
  // Reached after a caught failure as well, and raised before the signal so that handlers of
  // changed() already see the new number.
  ++revision_;
  emit changed();
}

QVariantMap HomeWidgetConfigurationViewModel::config() const { return toVariant(editedConfig().toJson()).toMap(); }

QString HomeWidgetConfigurationViewModel::kindKey() const { return q(homeWidgetKindKey(editedConfig().kind)); }
bool HomeWidgetConfigurationViewModel::airQuality() const { return isAirQuality(editedConfig().kind); }
bool HomeWidgetConfigurationViewModel::offersRefresh() const { return widgetOffersRefresh(editedConfig().kind); }

QVariantList HomeWidgetConfigurationViewModel::contentSwitches() const {
  const Json json = editedConfig().toJson();
  const WidgetLabels labels(widgetPageLanguage(this, scope_));
  QVariantList out;
  for (const WidgetContentSwitch& entry : widgetContentSwitches(editedConfig().kind)) {
    // A switch's key names both its JSON member and its label. A key missing from the JSON shows
    // as off.
    const auto value = json.find(entry.key);
    out.push_back(QVariantMap{{QStringLiteral("key"), q(entry.key)},
                              {QStringLiteral("title"), q(labels(entry.key))},
                              {QStringLiteral("hint"), entry.hint.empty() ? QString() : q(labels(entry.hint))},
                              {QStringLiteral("checked"), value != json.end() && value->is_boolean() && value->get<bool>()}});
  }
  return out;
}

QVariantList HomeWidgetConfigurationViewModel::paletteChoices() const {
  const WidgetLabels labels(widgetPageLanguage(this, scope_));
  QVariantList out;
  for (const WidgetPalette& palette : kWidgetPalettes) {
    out.push_back(QVariantMap{{QStringLiteral("key"), q(palette.key)},
                              {QStringLiteral("label"), q(labels(palette.key))},
                              {QStringLiteral("color"), QColor::fromRgba(palette.colors[0])}});
  }
  return out;
}

QVariantList HomeWidgetConfigurationViewModel::refreshChoices() const {
  const WidgetLabels labels(widgetPageLanguage(this, scope_));
  QVariantList out;
  // The rows keep the order of kRefreshChoices, which refreshIndex() relies on. Label keys are
  // built from the number: 0 gives "refreshOff" and 15 gives "refresh15".
  for (int minutes : HomeWidgetConfig::kRefreshChoices) {
    out.push_back(QVariantMap{
        {QStringLiteral("value"), minutes},
        {QStringLiteral("label"), q(labels(minutes == 0 ? std::string("refreshOff") : "refresh" + std::to_string(minutes)))}});
  }
  return out;
}

// Position of the current interval among the refreshChoices() rows: 60 minutes gives 3. An
// interval outside the list gives -1, meaning no row.
int HomeWidgetConfigurationViewModel::refreshIndex() const {
  int index = 0;
  for (int minutes : HomeWidgetConfig::kRefreshChoices) {
    if (minutes == editedConfig().refreshMinutes) return index;
    ++index;
  }
  return -1;
}

QString HomeWidgetConfigurationViewModel::fontPercent() const {
  return q(widgetPercent(editedConfig().fontScale, widgetPageLanguage(this, scope_)));
}
QString HomeWidgetConfigurationViewModel::opacityPercent() const {
  return q(widgetPercent(editedConfig().opacity, widgetPageLanguage(this, scope_)));
}

QString HomeWidgetConfigurationViewModel::cityButtonText() const {
  const WidgetAirCity city = effectiveConfig().airCity;
  std::string text = weather::airCityLabel(city.name, widgetPageLanguage(this, scope_));
  // The stored names are compared, not the translated label, so a city named like its province, as
  // the default city is, shows one name instead of two.
  if (city.state != city.name) text += " · " + city.state;
  return q(text);
}

bool HomeWidgetConfigurationViewModel::cityButtonEnabled() const {
  if (!scope_ || !airQuality()) return false;
  const auto cities = scope_->read(weather::airCitiesProvider);
  // A reload may still carry the previous list, so isLoading() is tested as well; the button stays
  // off until a non-empty list has settled.
  return cities.hasValue() && !cities.isLoading() && !cities.value().empty();
}

bool HomeWidgetConfigurationViewModel::citiesLoading() const {
  return scope_ && airQuality() && scope_->read(weather::airCitiesProvider).isLoading();
}

// An empty text means there is nothing to retry. Loading is tested first, so a retry under way
// hides the message of the earlier failure.
QString HomeWidgetConfigurationViewModel::citiesRetryText() const {
  if (!scope_ || !airQuality()) return {};
  const auto cities = scope_->read(weather::airCitiesProvider);
  if (cities.isLoading()) return {};
  const AppLocalizations l10n(widgetPageLanguage(this, scope_));
  if (cities.hasError()) return q(l10n.text("aqiLoadFailed"));
  if (cities.hasValue() && cities.value().empty()) return q(l10n.text("aqiNoRecentReadings"));
  return {};
}

void HomeWidgetConfigurationViewModel::change(const QString& key, const QVariant& value) {
  // withValue() reads the result back through fromJson(), so the page may send out-of-range
  // values: a fontScale of 2.0 is stored as 1.6. A value of an unsupported type arrives as null
  // and resets that key to its default.
  config_ = editedConfig().withValue(s(key), toJson(value));
  refresh();
}

void HomeWidgetConfigurationViewModel::setFollowMap(bool follow) {
  if (follow) {
    change(QStringLiteral("useMapCity"), true);
    return;
  }
  // Starts from the effective configuration, so the map city now on display becomes the fixed
  // city. Starting from editedConfig() would make the page jump back to the city stored earlier.
  config_ = effectiveConfig().withValue("useMapCity", false);
  refresh();
}

void HomeWidgetConfigurationViewModel::chooseCity(const QString& name, const QString& state) {
  Json city = Json::object();
  city["name"] = s(name);
  city["state"] = s(state);
  // Following the map has to end with the choice, or resolveAirMapCity() would put the map's city
  // over it. Both edits are made before the one refresh(), so no state in between is shown.
  config_ = editedConfig().withValue("useMapCity", false).withValue("airCity", city);
  refresh();
}

void HomeWidgetConfigurationViewModel::retryCities() {
  // No refresh() is needed here: for air-quality kinds the listener from listenToSources() calls
  // it when the list changes.
  if (scope_) scope_->invalidate(weather::airCitiesProvider);
}

QVariantList HomeWidgetConfigurationViewModel::pickerRows(const QString& query) const {
  if (!scope_ || !airQuality()) return {};
  const auto cities = scope_->read(weather::airCitiesProvider);
  if (!cities.hasValue()) return {};
  // Uses the effective city, so the row marked as chosen is the map's city while the widget
  // follows the map. The picker gets it as province, bar, name, which tells apart equal names in
  // different provinces.
  const WidgetAirCity chosen = effectiveConfig().airCity;
  return weather::airCityPickerRows(cities.value(), query, widgetPageLanguage(this, scope_),
                                    chosen.state + "|" + chosen.name);
}

}  // namespace orvanta

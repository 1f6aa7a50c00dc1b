/*
 * Turns the prayer settings, the adhan catalogue and the interface language into the values the
 * hub screen shows. A change in a provider it listens to calls rebuild, which reads everything
 * again and emits a single changed signal. The switches go the other way: they call the settings
 * notifier and leave the model's own fields alone, so a new value shows up through the listeners.
 * Until bind has set the scope, rebuild and both setters return without doing anything.
 */
#include "features/prayer/presentation/prayer_settings_hub_model.h"

#include <QVariantMap>
#include <QtCore/qdebug.h>

#include "core/app/scope/app_scope.h"
#include "core/l10n/app_localizations.h"
#include "core/l10n/qml/qt_text.h"
#include "features/prayer/application/adhan_catalog_controller.h"
#include "features/prayer/application/prayer_providers.h"
#include "features/prayer/domain/prayer_settings_texts.h"
#include "features/prayer/presentation/prayer_settings_save.h"
#include "features/settings/application/settings_controller.h"

namespace orvanta {
PrayerSettingsHubModel::PrayerSettingsHubModel(QObject* parent) : QObject(parent) {}
PrayerSettingsHubModel::~PrayerSettingsHubModel() = default;

void PrayerSettingsHubModel::componentComplete() {
  if (state::ProviderContainer* scope = AppScope::of(this)) {
    try {
      bind(*scope);
    } catch (const std::exception& e) {
      // A scope without the settings store (a shell without a profile): the screen stays empty.
      subscriptions_.clear();
      // bind can throw after some listeners were added; dropping them and the scope puts the model
      // back in its unbound state.
      scope_ = nullptr;
      qWarning().noquote() << "prayer.settings_unavailable:" << e.what();
    }
  } else {
    qWarning("prayer.not_attached: the prayer settings hub has no provider scope");
  }
}

// Old subscriptions go first, so binding again doesn't rebuild twice for one change. The scope is
// kept as a bare pointer and must outlive its use here.
void PrayerSettingsHubModel::bind(state::ProviderContainer& scope) {
  subscriptions_.clear();
  const auto again = [this](const auto*, const auto&) { rebuild(); };
  subscriptions_.push_back(scope.listen(prayerSettingsProvider, again));
  subscriptions_.push_back(scope.listen(adhanCatalogProvider, again));
  subscriptions_.push_back(scope.listen(settingsControllerProvider, again));
  scope_ = &scope;
  rebuild();
}

void PrayerSettingsHubModel::rebuild() {
  if (!scope_) return;
  // An exception stops here instead of reaching the provider's callback or QML. Fields assigned
  // before it keep their new values, and changed is emitted either way.
  try {
    const AppLanguage language = screenLanguage(scope_);
    const AppLocalizations texts(language);
    const PrayerSettings settings = scope_->read(prayerSettingsProvider);
    const AdhanCatalogState catalog = scope_->read(adhanCatalogProvider);
    methodName_ = q(texts.prayerMethodName(settings.method.id));
    showCard_ = settings.showCard;
    rows_.clear();
    for (PrayerTime time : kAllPrayerTimes) {
      const PrayerAlert& alert = settings.alertOf(time);
      const Muezzin* reciter = catalog.byId(alert.muezzinId);
      const std::optional<std::string> reciterName = reciter ? std::optional(reciter->name) : std::nullopt;
      // The "time" value is the key the screen passes back to setTimeEnabled. The label depends on
      // the calculation method as well as the time, and the summary gets no reciter name when the
      // catalogue doesn't know the id.
      rows_.append(QVariantMap{
          {QStringLiteral("time"), q(prayerTimeName(time))},
          {QStringLiteral("name"), q(texts.prayerTimeName(prayerTimeKey(time, settings.method)))},
          {QStringLiteral("summary"), q(prayerAlertSummary(time, alert, reciterName, language))},
          {QStringLiteral("enabled"), settings.enabledTimes.contains(time)},
      });
    }
  } catch (const std::exception& e) {
    qWarning().noquote() << "prayer.hub_failed:" << e.what();
  }
  emit changed();
}

void PrayerSettingsHubModel::saveFailed() {
  const AppLanguage language = scope_ ? screenLanguage(scope_) : kDefaultAppLanguage;
  emit message(q(AppLocalizations(language).text("prayerSettingsSaveFailed")));
}

void PrayerSettingsHubModel::setTimeEnabled(const QString& time, bool on) {
  const auto parsed = prayerTimeFromName(time.toStdString());
  // A name that is no prayer time is ignored, with no message to the screen.
  if (!scope_ || !parsed) return;
  // Capturing by reference works because the operation is started before runPrayerSettingsSave
  // returns. The failure callback may run much later and uses this, which is why the alive token
  // goes with it.
  runPrayerSettingsSave([&] { return scope_->read(prayerSettingsProvider.notifier()).setTimeEnabled(*parsed, on); },
                        alive_.token(), [this] { saveFailed(); });
}

void PrayerSettingsHubModel::setShowCard(bool on) {
  if (!scope_) return;
  runPrayerSettingsSave([&] { return scope_->read(prayerSettingsProvider.notifier()).setShowCard(on); }, alive_.token(),
                        [this] { saveFailed(); });
}

}  // namespace orvanta

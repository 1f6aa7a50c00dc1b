/*
 * Feeds two settings views, the calculation settings and the asr card, in the same way. On
 * completion each model finds its provider scope, subscribes to the providers it shows and
 * rebuilds its fields as values for QML; a later change of those providers rebuilds them and emits
 * changed. The setters do not touch the fields: they save through the settings notifiers, and the
 * new value comes back by the subscriptions. A failed save is told to the user by the message
 * signal. Without a scope the models stay empty and the setters do nothing.
 */
#include "features/prayer/presentation/calculation_settings_model.h"

#include <QDesktopServices>
#include <QtCore/qdebug.h>

#include "core/app/scope/app_scope.h"
#include "core/l10n/app_localizations.h"
#include "core/l10n/qml/qt_text.h"
#include "features/calendar/application/calendar_base_providers.h"
#include "features/prayer/application/prayer_providers.h"
#include "features/prayer/domain/prayer_settings_texts.h"
#include "features/prayer/presentation/prayer_settings_save.h"
#include "features/settings/application/settings_controller.h"

#ifndef ORVANTA_PRAYER_METHODS_URL
#define ORVANTA_PRAYER_METHODS_URL ""
#endif

namespace orvanta {

// The result tells whether the system took the address, and openAbout relies on it for its
// message.
const state::Provider<BrowserOpener> browserOpenerProvider{
    "browserOpenerProvider", [](state::Ref) -> BrowserOpener {
      return [](const QUrl& address) { return QDesktopServices::openUrl(address); };
    }};

CalculationSettingsModel::CalculationSettingsModel(QObject* parent) : QObject(parent) {}
CalculationSettingsModel::~CalculationSettingsModel() = default;

void CalculationSettingsModel::componentComplete() {
  if (state::ProviderContainer* scope = AppScope::of(this)) {
    try {
      // bind can fail after some of its subscriptions are made, so the handler drops them all and
      // the setters see no scope.
      bind(*scope);
    } catch (const std::exception& e) {
      // A scope without the settings store (a shell without a profile): the screen stays empty.
      subscriptions_.clear();
      scope_ = nullptr;
      qWarning().noquote() << "prayer.settings_unavailable:" << e.what();
    }
  } else {
    qWarning("prayer.not_attached: the calculation settings have no provider scope");
  }
}

void CalculationSettingsModel::bind(state::ProviderContainer& scope) {
  // Dropped first, so binding again does not leave two subscriptions calling rebuild for one
  // change.
  subscriptions_.clear();
  const auto again = [this](const auto*, const auto&) { rebuild(); };
  subscriptions_.push_back(scope.listen(prayerSettingsProvider, again));
  subscriptions_.push_back(scope.listen(settingsControllerProvider, again));
  subscriptions_.push_back(scope.listen(feedClockShiftHoursProvider, again));
  // Set only after every listen has succeeded; rebuild and the setters take a non-null scope_ as
  // bound.
  scope_ = &scope;
  rebuild();
}

QString CalculationSettingsModel::text(const char* key) const {
  return scope_ ? q(AppLocalizations(screenLanguage(scope_)).text(key)) : QString();
}

QString CalculationSettingsModel::aboutUrl() const { return QStringLiteral(ORVANTA_PRAYER_METHODS_URL); }

// Reads everything anew, whichever provider changed. An exception partway leaves the fields after
// it at their former values, and changed is still emitted.
void CalculationSettingsModel::rebuild() {
  if (!scope_) return;
  try {
    const AppSettings app = scope_->read(settingsControllerProvider);
    const AppLanguage language = app.language();
    const AppLocalizations texts(language);
    const PrayerSettings settings = scope_->read(prayerSettingsProvider);
    // setClockShift tests this copy, so it has to follow the setting at each rebuild.
    autoReceive_ = app.autoReceiveOfficialCalendar();
    clockShift_ = resolveClockShiftHours(autoReceive_, settings.clockShiftHours, scope_->read(feedClockShiftHoursProvider));
    // Made anew each time because the labels depend on the language, which may be what changed.
    shiftOptions_ = {
        QVariantMap{{QStringLiteral("value"), 0}, {QStringLiteral("label"), q(texts.text("calculationShiftNone"))}},
        QVariantMap{{QStringLiteral("value"), 1}, {QStringLiteral("label"), q(texts.text("calculationShiftForward"))}},
        QVariantMap{{QStringLiteral("value"), -1}, {QStringLiteral("label"), q(texts.text("calculationShiftBack"))}},
    };
    methodId_ = q(settings.method.id);
    // append only adds, so without this every rebuild would list all the methods once more.
    methodOptions_.clear();
    for (const PrayerMethod& method : PrayerMethod::all()) {
      methodOptions_.append(QVariantMap{{QStringLiteral("id"), q(method.id)},
                                        {QStringLiteral("label"), q(texts.prayerMethodName(method.id))}});
    }
    const CalculationMethodLines lines = calculationMethodLines(settings.method, language);
    methodLines_ = QVariantMap{
        {QStringLiteral("fajrLabel"), q(lines.fajrLabel)},       {QStringLiteral("fajrValue"), q(lines.fajrValue)},
        {QStringLiteral("maghribLabel"), q(lines.maghribLabel)}, {QStringLiteral("maghribValue"), q(lines.maghribValue)},
        {QStringLiteral("ishaLabel"), q(lines.ishaLabel)},       {QStringLiteral("ishaValue"), q(lines.ishaValue)},
        {QStringLiteral("midnightLabel"), q(lines.midnightLabel)},
        {QStringLiteral("midnightValue"), q(lines.midnightValue)},
    };
  } catch (const std::exception& e) {
    qWarning().noquote() << "prayer.calculation_failed:" << e.what();
  }
  emit changed();
}

void CalculationSettingsModel::setAutoReceive(bool on) {
  if (!scope_) return;
  // Stays false when the call throws, so a refused write and an exception end in the same single
  // message.
  bool saved = false;
  try {
    // The settings report a failed write by their answer, not by throwing.
    saved = scope_->read(settingsControllerProvider.notifier()).setAutoReceiveOfficialCalendar(on);
  } catch (const std::exception& e) {
    qWarning().noquote() << "prayer.auto_receive_failed:" << e.what();
  }
  if (!saved) emit message(text("prayerSettingsSaveFailed"));
}

void CalculationSettingsModel::setClockShift(int hours) {
  // With automatic receiving on, a manual shift is ignored without a message.
  if (!scope_ || autoReceive_) return;
  runPrayerSettingsSave([&] { return scope_->read(prayerSettingsProvider.notifier()).setClockShift(hours); },
                        alive_.token(), [this] { emit message(text("prayerSettingsSaveFailed")); });
}

void CalculationSettingsModel::setMethod(const QString& id) {
  if (!scope_) return;
  const std::string key = id.toStdString();
  // The first lambda holds key by reference, so it has to run before this method returns. The
  // failure callback uses this and is handed over together with the alive_ token.
  runPrayerSettingsSave(
      [&] { return scope_->read(prayerSettingsProvider.notifier()).setMethod(PrayerMethod::byId(key)); },
      alive_.token(), [this] { emit message(text("prayerSettingsSaveFailed")); });
}

void CalculationSettingsModel::openAbout() {
  if (!scope_) return;
  const QUrl address(aboutUrl(), QUrl::StrictMode);
  bool opened = false;
  try {
    // An address without a scheme, such as "about/methods", is relative and fails here; the opener
    // is then not even read, and opened stays false.
    opened = address.isValid() && !address.isRelative() && scope_->read(browserOpenerProvider)(address);
  } catch (const std::exception& e) {
    qWarning().noquote() << "prayer.browser_failed:" << e.what();
  }
  if (!opened) emit message(text("calculationBrowserFailed"));
}

AsrVirtueModel::AsrVirtueModel(QObject* parent) : QObject(parent) {}
AsrVirtueModel::~AsrVirtueModel() = default;

void AsrVirtueModel::componentComplete() {
  if (state::ProviderContainer* scope = AppScope::of(this)) {
    try {
      bind(*scope);
    } catch (const std::exception& e) {
      // A scope without the settings store (a shell without a profile): the screen stays empty.
      subscriptions_.clear();
      scope_ = nullptr;
      qWarning().noquote() << "prayer.settings_unavailable:" << e.what();
    }
  } else {
    qWarning("prayer.not_attached: the asr card has no provider scope");
  }
}

void AsrVirtueModel::bind(state::ProviderContainer& scope) {
  subscriptions_.clear();
  const auto again = [this](const auto*, const auto&) { rebuild(); };
  subscriptions_.push_back(scope.listen(prayerSettingsProvider, again));
  subscriptions_.push_back(scope.listen(settingsControllerProvider, again));
  // The effective settings, today's times and the location matter only under the fixed rule, but
  // they are followed under both, so a switch to that rule needs no new subscriptions.
  subscriptions_.push_back(scope.listen(effectivePrayerSettingsProvider, again));
  subscriptions_.push_back(scope.listen(todayPrayerTimesProvider, again));
  subscriptions_.push_back(scope.listen(weather::weatherLocationProvider, again));
  scope_ = &scope;
  rebuild();
}

void AsrVirtueModel::rebuild() {
  if (!scope_) return;
  try {
    const AppLanguage language = screenLanguage(scope_);
    const AppLocalizations texts(language);
    const PrayerSettings settings = scope_->read(prayerSettingsProvider);
    const bool fixed = settings.asrVirtueMethod == AsrVirtueMethod::fixedAfterDhuhr;
    rule_ = q(asrVirtueMethodName(settings.asrVirtueMethod));
    options_ = {
        QVariantMap{{QStringLiteral("id"), q(asrVirtueMethodName(AsrVirtueMethod::shadowTwoSevenths))},
                    {QStringLiteral("label"), q(texts.text("asrVirtueShadow"))}},
        QVariantMap{{QStringLiteral("id"), q(asrVirtueMethodName(AsrVirtueMethod::fixedAfterDhuhr))},
                    {QStringLiteral("label"), q(texts.text("asrVirtueFixed"))}},
    };
    explanation_ = q(texts.text(fixed ? "asrVirtueFixedExplanation" : "asrVirtueShadowExplanation"));
    // Cleared first, so the shadow rule, a missing window or an exception further down leaves no
    // line from an earlier state.
    todayText_.clear();
    if (fixed) {
      const PrayerSettings effective = scope_->read(effectivePrayerSettingsProvider);
      const std::string zone = effective.timeZoneFor(scope_->read(weather::weatherLocationProvider).timeZone);
      const auto window = asrVirtueWindowText(settings, scope_->read(todayPrayerTimesProvider), zone, language);
      if (window) todayText_ = q(*window);
    }
  } catch (const std::exception& e) {
    qWarning().noquote() << "prayer.asr_card_failed:" << e.what();
  }
  emit changed();
}

void AsrVirtueModel::setRule(const QString& rule) {
  const auto parsed = asrVirtueMethodFromName(rule.toStdString());
  // An unknown name is dropped without a message. The save below refers to parsed by reference, so
  // it has to be called before this method returns.
  if (!scope_ || !parsed) return;
  runPrayerSettingsSave(
      [&] { return scope_->read(prayerSettingsProvider.notifier()).setAsrVirtueMethod(*parsed); }, alive_.token(),
      [this] { emit message(q(AppLocalizations(screenLanguage(scope_)).text("prayerSettingsSaveFailed"))); });
}

}  // namespace orvanta

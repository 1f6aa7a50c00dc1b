/*
 * Presents the spoken-alert settings to QML and passes edits back to the settings store.
 * componentComplete() binds to the scope, and rebuild() copies the prayer settings into display
 * values whenever they or the app settings change. The setters do not touch those values: they
 * start a save on the notifier, and the stored result returns through the subscription. If a save
 * fails, the values stay as they were and message() carries a translated notice. The preview clips
 * also depend on the time of day, which no subscription follows.
 */
#include "features/prayer/presentation/voice_settings_model.h"

#include <QtCore/qdebug.h>

#include "core/app/scope/app_scope.h"
#include "core/calendar/formatting/calendar_date_formatter.h"
#include "core/l10n/app_localizations.h"
#include "core/l10n/qml/qt_text.h"
#include "core/prayer/zoned_times.h"
#include "features/calendar/application/calendar_base_providers.h"
#include "features/prayer/application/prayer_providers.h"
#include "features/prayer/domain/adhan_schedule_event.h"
#include "features/prayer/domain/voice_clips.h"
#include "features/prayer/presentation/prayer_settings_save.h"
#include "features/settings/application/settings_controller.h"

namespace orvanta {
namespace {

// A clip name becomes a playable reference by putting the raw-sound prefix in front of it.
QString rawClip(const std::string& name) { return q(std::string(sound_ref::kRaw) + name); }

// The minutes offered as chips, in display order.
constexpr int kClockMinutes[] = {0, 15, 30, 45};

}  // namespace

VoiceSettingsModel::VoiceSettingsModel(QObject* parent) : QObject(parent) {}
VoiceSettingsModel::~VoiceSettingsModel() = default;

void VoiceSettingsModel::componentComplete() {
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
    qWarning("prayer.not_attached: the voice settings have no provider scope");
  }
}

void VoiceSettingsModel::bind(state::ProviderContainer& scope) {
  // Dropping old subscriptions first keeps a second bind from running rebuild() twice for one
  // change.
  subscriptions_.clear();
  const auto again = [this](const auto*, const auto&) { rebuild(); };
  subscriptions_.push_back(scope.listen(prayerSettingsProvider, again));
  subscriptions_.push_back(scope.listen(settingsControllerProvider, again));
  // Set after both listens have succeeded and before rebuild(), which does nothing without it. The
  // pointer is kept, so the container must outlive its use here.
  scope_ = &scope;
  rebuild();
}

void VoiceSettingsModel::rebuild() {
  if (!scope_) return;
  // Errors are caught here because rebuild() also runs as a listener, outside the catch in
  // componentComplete(). Values filled in before a failure are new, the later ones stay old, and
  // changed() is emitted either way.
  try {
    const AppLanguage language = screenLanguage(scope_);
    const CalendarDateFormatter formatter(language);
    const PrayerSettings settings = scope_->read(prayerSettingsProvider);
    voiceVolume_ = settings.voiceVolume;
    muteWhileSilent_ = settings.muteVoiceAlertsWhileSilent;
    clockEnabled_ = settings.clockMode != SpeakingClockMode::off;
    const OrderedSet<int> minutes = settings.effectiveClockMinutes();
    minuteChips_.clear();
    for (int minute : kClockMinutes) {
      // Two digits, padded with the language's zero.
      const std::string label = (minute < 10 ? formatter.number(0) : std::string()) + formatter.number(minute);
      // Unselected minutes are listed as well: with 0 and 30 in the settings there are still four
      // chips, two of them selected.
      minuteChips_.append(QVariantMap{{QStringLiteral("minute"), minute},
                                      {QStringLiteral("label"), q(label)},
                                      {QStringLiteral("selected"), minutes.contains(minute)}});
    }
    from_ = settings.clockFromHour;
    to_ = settings.clockToHour;
    // The range is stored in whole hours, so the minute is fixed at 0 and the formatter gives the
    // language's form.
    fromText_ = q(formatter.time(from_, 0));
    toText_ = q(formatter.time(to_, 0));
    weekdays_.clear();
    for (int day : settings.clockWeekdays) weekdays_.append(day);

    // nowProvider yields a function, hence the extra call; the device's time zone decides which
    // hour the previews speak.
    const ZonedDateTime local =
        ZonedTimes::localDateTime(scope_->read(nowProvider)(), scope_->read(prayerDeviceTimeZoneProvider));
    // The volume preview speaks the full hour whichever minutes are chosen.
    volumePreviewSounds_ = {rawClip(VoiceClips::clock(local.hour, 0))};
    // With 30 selected, 14:40 previews the half-hour clip of 14. At 14:20, or without 30 selected,
    // it is the clip for 14:00.
    const int clipMinute = local.minute >= 30 && minutes.contains(30) ? 30 : 0;
    clockPreviewSounds_ = {rawClip(VoiceClips::clock(local.hour, clipMinute))};
  } catch (const std::exception& e) {
    qWarning().noquote() << "prayer.voice_settings_failed:" << e.what();
  }
  emit changed();
}

// Must be called when time has moved on, since the clips chosen at the last rebuild() keep their
// old hour until then.
void VoiceSettingsModel::refreshPreviews() { rebuild(); }

void VoiceSettingsModel::saveFailed() {
  if (!scope_) return;
  // The language is read at the moment of failure, so the notice follows a change made while the
  // save ran.
  const AppLanguage language = screenLanguage(scope_);
  emit message(q(AppLocalizations(language).text("prayerSettingsSaveFailed")));
}

void VoiceSettingsModel::setVoiceVolume(double volume) {
  if (!scope_) return;
  // The save lambda takes volume by reference and must therefore be called before this method
  // returns. The failure callback may come later and uses this, which is why the alive token goes
  // with it. The other setters follow the same pattern.
  runPrayerSettingsSave([&] { return scope_->read(prayerSettingsProvider.notifier()).setVoiceVolume(volume); },
                        alive_.token(), [this] { saveFailed(); });
}

void VoiceSettingsModel::setMuteWhileSilent(bool on) {
  if (!scope_) return;
  runPrayerSettingsSave(
      [&] { return scope_->read(prayerSettingsProvider.notifier()).setMuteVoiceAlertsWhileSilent(on); }, alive_.token(),
      [this] { saveFailed(); });
}

void VoiceSettingsModel::setClockEnabled(bool on) {
  if (!scope_) return;
  runPrayerSettingsSave([&] { return scope_->read(prayerSettingsProvider.notifier()).setClockEnabled(on); },
                        alive_.token(), [this] { saveFailed(); });
}

void VoiceSettingsModel::setClockMinute(int minute, bool on) {
  if (!scope_) return;
  runPrayerSettingsSave([&] { return scope_->read(prayerSettingsProvider.notifier()).setClockMinute(minute, on); },
                        alive_.token(), [this] { saveFailed(); });
}

void VoiceSettingsModel::moveFrom(int delta) {
  // Only the sign of delta counts: from 8, a delta of 3 asks for 9 and -3 for 7. A step whose
  // direction is disabled is dropped before any save starts.
  if (!scope_ || (delta < 0 && !fromLessEnabled()) || (delta > 0 && !fromMoreEnabled()) || delta == 0) return;
  runPrayerSettingsSave(
      [&] { return scope_->read(prayerSettingsProvider.notifier()).setClockRange(from_ + (delta < 0 ? -1 : 1), to_); },
      alive_.token(), [this] { saveFailed(); });
}

void VoiceSettingsModel::moveTo(int delta) {
  // The mirror of moveFrom(): the end hour moves by one and the start hour is sent unchanged.
  if (!scope_ || (delta < 0 && !toLessEnabled()) || (delta > 0 && !toMoreEnabled()) || delta == 0) return;
  runPrayerSettingsSave(
      [&] { return scope_->read(prayerSettingsProvider.notifier()).setClockRange(from_, to_ + (delta < 0 ? -1 : 1)); },
      alive_.token(), [this] { saveFailed(); });
}

void VoiceSettingsModel::setWeekdays(const QVariantList& days) {
  if (!scope_) return;
  OrderedSet<int> set;
  // The list replaces the whole selection. Repeated days collapse in the set, and a value that is
  // not a number becomes 0 through toInt(), so callers must pass integers.
  for (const QVariant& day : days) set.insert(day.toInt());
  runPrayerSettingsSave([&] { return scope_->read(prayerSettingsProvider.notifier()).setClockWeekdays(set); },
                        alive_.token(), [this] { saveFailed(); });
}

}  // namespace orvanta

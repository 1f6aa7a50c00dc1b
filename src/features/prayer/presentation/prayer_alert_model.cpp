/*
 * Holds the editable alert of one prayer time as plain fields for QML, and writes edits back
 * through the prayer settings notifier. Setters do not touch the fields: a stored change comes
 * back through the provider subscription, and rebuild then copies the settings, catalog, location
 * and clip state into the fields. The test sounds need an asynchronous lookup, so each rebuild
 * ends by starting one, and its result arrives later with a signal of its own. Failed saves are
 * reported through message.
 */
#include "features/prayer/presentation/prayer_alert_model.h"

#include <QtCore/qdebug.h>

#include "core/app/scope/app_scope.h"
#include "core/calendar/formatting/calendar_date_formatter.h"
#include "core/diagnostics/detached_task.h"
#include "core/l10n/app_localizations.h"
#include "core/l10n/qml/qt_text.h"
#include "core/prayer/zoned_times.h"
#include "features/calendar/application/calendar_base_providers.h"
#include "features/prayer/application/adhan_catalog_controller.h"
#include "features/prayer/application/adhan_downloads_controller.h"
#include "features/prayer/application/adhan_sounds.h"
#include "features/prayer/application/prayer_providers.h"
#include "features/prayer/domain/adhan_catalog.h"
#include "features/prayer/domain/adhan_schedule_event.h"
#include "features/prayer/domain/prayer_settings_texts.h"
#include "features/prayer/domain/voice_clips.h"
#include "features/prayer/platform/adhan_platform.h"
#include "features/prayer/presentation/muezzin_photo.h"
#include "features/prayer/presentation/prayer_settings_save.h"
#include "features/settings/application/settings_controller.h"

namespace orvanta {
namespace {

// An unknown name gives fajr, so callers have no missing case to handle.
PrayerTime timeOf(const QString& name) { return prayerTimeFromName(name.toStdString()).value_or(PrayerTime::fajr); }

bool clipsAvailable(const state::AsyncValue<bool>& value) { return value.valueOrNull() && *value.valueOrNull(); }

}  // namespace

PrayerAlertModel::PrayerAlertModel(QObject* parent) : QObject(parent) {}
PrayerAlertModel::~PrayerAlertModel() = default;

void PrayerAlertModel::componentComplete() {
  if (state::ProviderContainer* scope = AppScope::of(this)) {
    try {
      bind(*scope);
    } catch (const std::exception& e) {
      // A scope without the settings store (a shell without a profile): the screen stays empty.
      subscriptions_.clear();
      // A null scope turns the setters into no-ops, and rebuild then only emits changed.
      scope_ = nullptr;
      qWarning().noquote() << "prayer.settings_unavailable:" << e.what();
    }
  } else {
    qWarning("prayer.not_attached: the alert settings have no provider scope");
  }
}

// Exceptions from listen are not caught here: componentComplete handles them, and a direct caller
// has to do the same. The scope is stored only after the last subscription, just before the first
// rebuild needs it.
void PrayerAlertModel::bind(state::ProviderContainer& scope) {
  subscriptions_.clear();
  const auto again = [this](const auto*, const auto&) { rebuild(); };
  subscriptions_.push_back(scope.listen(prayerSettingsProvider, again));
  subscriptions_.push_back(scope.listen(adhanCatalogProvider, again));
  subscriptions_.push_back(scope.listen(settingsControllerProvider, again));
  subscriptions_.push_back(scope.listen(voiceClipsAvailableProvider, again));
  subscriptions_.push_back(scope.listen(weather::weatherLocationProvider, again));
  scope_ = &scope;
  rebuild();
}

void PrayerAlertModel::setTime(const QString& value) {
  // The name is normalised before the comparison, so an unknown name while fajr is shown counts as
  // no change and causes no rebuild.
  const QString name = prayerTimeFromName(value.toStdString()) ? value : QStringLiteral("fajr");
  if (name == time_) return;
  time_ = name;
  rebuild();
}

bool PrayerAlertModel::obligatory() const { return isObligatory(timeOf(time_)); }

int PrayerAlertModel::startIndex() const { return preAlertStartIndex(startMinutes_); }

int PrayerAlertModel::startChoiceAt(int index) const {
  // An index outside the choices gives 0, the value setStartMinutes takes as no warning.
  if (index < 0 || index >= int(kPreAlertStartChoices.size())) return 0;
  return kPreAlertStartChoices[std::size_t(index)];
}

// Fields are assigned one after another, so an exception midway leaves the later ones at their
// former values. The signals and the sound lookup follow either way.
void PrayerAlertModel::rebuild() {
  if (!scope_) {
    emit changed();
    return;
  }
  bool listsDiffer = false;
  try {
    const AppLanguage language = screenLanguage(scope_);
    const AppLocalizations texts(language);
    const CalendarDateFormatter formatter(language);
    const PrayerTime time = timeOf(time_);
    const PrayerSettings settings = scope_->read(prayerSettingsProvider);
    const PrayerAlert& alert = settings.alertOf(time);
    const std::string key = prayerTimeKey(time, settings.method);
    // The key depends on the calculation method as well as on the time, and it also picks the
    // voice clips, here for the preview and in resolveTestSounds for the spoken name.
    labelKey_ = q(key);
    title_ = q(texts.prayerTimeName(key));
    enabled_ = settings.enabledTimes.contains(time);
    adhan_ = alert.adhan;

    const AdhanCatalogState catalog = scope_->read(adhanCatalogProvider);
    const Muezzin* reciter = catalog.byId(alert.muezzinId);
    // Declared outside the branch because reciter may point at it until the fields below are
    // filled.
    Muezzin fallback;
    if (!reciter) {
      // The reciter the adhan falls back to as well.
      for (const Muezzin& m : AdhanCatalog::builtIn()) {
        if (m.id == AdhanCatalog::kDefaultReciterId) fallback = m;
      }
      reciter = &fallback;
    }
    // This stays the stored id even when the fallback's name and photo are shown;
    // resolveTestSounds passes it on as it is.
    reciterId_ = q(alert.muezzinId);
    reciterName_ = q(reciter->name);
    reciterInitial_ = q(reciter->initial());
    reciterPhoto_ = muezzinPhotoAddress(*reciter);
    adhanVolume_ = alert.adhanVolume;

    const weather::WeatherLocation place = scope_->read(weather::weatherLocationProvider);
    const ZonedDateTime local =
        ZonedTimes::localDateTime(scope_->read(nowProvider)(), scope_->read(prayerDeviceTimeZoneProvider));
    testBody_ = q(place.name + " · " + formatter.time(local.hour, local.minute));
    testNotification_ = settings.notifications && enabled_;

    startMinutes_ = alert.preStartMinutes;
    startText_ = q(preAlertStartText(alert.preStartMinutes, language));
    QStringList startLabels;
    for (int choice : kPreAlertStartChoices) startLabels.append(q(preAlertWheelText(choice, language)));
    repeatMinutes_ = alert.preRepeatMinutes;
    QVariantList repeatChoices;
    // The repeat choices depend on the start, so a new start can change this list as well as the
    // selected value.
    for (int value : preAlertRepeatChoices(alert.preStartMinutes)) {
      repeatChoices.append(QVariantMap{{QStringLiteral("value"), value},
                                       {QStringLiteral("label"), q(preAlertRepeatText(value, language))}});
    }
    warningList_ = alert.preStartMinutes > 0 ? q(preAlertListText(alert, language)) : QString();
    preVolume_ = alert.preVolume;
    // The clip is chosen by start minutes and label key. With a start of 0 there is no warning, so
    // the list is empty.
    previewSounds_ = alert.preStartMinutes > 0
                         ? QStringList{q(std::string(sound_ref::kRaw) + VoiceClips::preAlert(alert.preStartMinutes, key))}
                         : QStringList{};
    voiceClipsAvailable_ = clipsAvailable(scope_->read(voiceClipsAvailableProvider));
    QVariantList weekdays;
    for (int day : alert.weekdays) weekdays.append(day);
    // The new lists are built aside and compared first. One signal covers all three, so a changed
    // weekday alone also makes QML read the labels and repeat choices again.
    if (startLabels != startLabels_ || repeatChoices != repeatChoices_ || weekdays != weekdays_) {
      startLabels_ = startLabels;
      repeatChoices_ = repeatChoices;
      weekdays_ = weekdays;
      listsDiffer = true;
    }
  } catch (const std::exception& e) {
    qWarning().noquote() << "prayer.alert_screen_failed:" << e.what();
  }
  emit changed();
  if (listsDiffer) emit choicesChanged();
  resolveTestSounds();
}

// Builds the list for the test button: the name clip first, then what resolveAdhanSounds returns
// for the reciter. Times that are not obligatory have no test sounds, so their list is emptied at
// once without a lookup.
void PrayerAlertModel::resolveTestSounds() {
  if (!scope_ || !obligatory()) {
    if (!testSounds_.isEmpty()) {
      testSounds_.clear();
      emit soundsChanged();
    }
    return;
  }
  // Each lookup gets its own number, so that a slow one cannot overwrite a newer one. If lookup 4
  // is still waiting when a change of reciter starts lookup 5, number 4 finds 5 in the member on
  // its return and drops its result.
  const int generation = ++soundsGeneration_;
  const std::string nameClip = std::string(sound_ref::kRaw) + VoiceClips::name(labelKey_.toStdString());
  std::shared_ptr<AdhanDownloadStore> downloads;
  try {
    downloads = scope_->read(adhanDownloadStoreProvider);
  } catch (const std::exception& e) {
    qWarning().noquote() << "prayer.alert_sounds_failed:" << e.what();
  }
  // The lambda captures nothing and takes everything as parameters, because a coroutine keeps its
  // parameters in its own frame, while captures would die with the lambda object when this method
  // returns.
  auto run = [](PrayerAlertModel* self, state::AliveToken alive, int generation, std::string nameClip,
                std::string muezzinId, std::shared_ptr<AdhanDownloadStore> store) -> QCoro::Task<void> {
    std::vector<std::string> sounds{nameClip};
    try {
      auto resolving = resolveAdhanSounds(std::move(muezzinId), std::move(store));
      for (auto& sound : co_await std::move(resolving)) sounds.push_back(std::move(sound));
    } catch (const std::exception& e) {
      // After a failed lookup the list still holds the name clip, and that shorter list is
      // published.
      qWarning().noquote() << "prayer.alert_sounds_failed:" << e.what();
    }
    // The alive token has to be tested first: once the model is destroyed, reading the generation
    // through self would touch freed memory.
    if (!alive || self->soundsGeneration_ != generation) co_return;
    QStringList out;
    for (const auto& sound : sounds) out.append(QString::fromStdString(sound));
    if (out == self->testSounds_) co_return;
    self->testSounds_ = out;
    emit self->soundsChanged();
  };
  runDetached(run(this, alive_.token(), generation, nameClip, reciterId_.toStdString(), downloads));
}

// Applies change to the alert and saves the result as a whole. The saving lambda captures time and
// change by reference, so it has to be called before this method returns; the failure callback
// captures only this.
template <class Change>
void PrayerAlertModel::store(Change change) {
  if (!scope_) return;
  const PrayerTime time = timeOf(time_);
  // The alert as stored now: a volume drag may end after other changes.
  runPrayerSettingsSave(
      [&] {
        const PrayerAlert alert = change(scope_->read(prayerSettingsProvider).alertOf(time));
        return scope_->read(prayerSettingsProvider.notifier()).setAlert(time, alert);
      },
      alive_.token(),
      [this] {
        const AppLanguage language = screenLanguage(scope_);
        emit message(q(AppLocalizations(language).text("prayerSettingsSaveFailed")));
      });
}

// Does not go through store, because the switch is kept in the settings' set of enabled times and
// not in the alert.
void PrayerAlertModel::setEnabled(bool on) {
  if (!scope_) return;
  runPrayerSettingsSave(
      [&] { return scope_->read(prayerSettingsProvider.notifier()).setTimeEnabled(timeOf(time_), on); }, alive_.token(),
      [this] {
        const AppLanguage language = screenLanguage(scope_);
        emit message(q(AppLocalizations(language).text("prayerSettingsSaveFailed")));
      });
}

void PrayerAlertModel::setAdhan(bool on) {
  store([&](const PrayerAlert& a) { return a.withAdhan(on); });
}

void PrayerAlertModel::setAdhanVolume(double volume) {
  store([&](const PrayerAlert& a) { return a.withAdhanVolume(volume); });
}

void PrayerAlertModel::setStartMinutes(int minutes) {
  // 0 switches the warning off and is let through separately. Other values that are not allowed
  // are dropped without a message.
  if (!PrayerAlert::isAllowedPreStart(minutes) && minutes != 0) return;
  store([&](const PrayerAlert& a) { return withPreAlertStart(a, minutes); });
}

void PrayerAlertModel::setRepeatMinutes(int minutes) {
  if (!PrayerAlert::isAllowedPreRepeat(minutes)) return;
  store([&](const PrayerAlert& a) { return a.withPreRepeatMinutes(minutes); });
}

void PrayerAlertModel::setPreVolume(double volume) {
  store([&](const PrayerAlert& a) { return a.withPreVolume(volume); });
}

void PrayerAlertModel::setWeekdays(const QVariantList& days) {
  // The set sorts the days and drops duplicates, and the range check removes what toInt turns into
  // 0. For example, [5, 1, 5, 9] is stored as {1, 5}, and an empty list as an empty set.
  std::set<int> set;
  for (const QVariant& day : days) {
    const int value = day.toInt();
    if (value >= 1 && value <= 7) set.insert(value);
  }
  store([&](const PrayerAlert& a) { return a.withWeekdays(set); });
}

}  // namespace orvanta

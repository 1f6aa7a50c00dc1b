/*
 * Shows how ready the device is for prayer playback and guides the user through fixing one check.
 * ReliabilityModel listens to the status map, the manual reviews and the settings, and rebuild()
 * derives the ordered checks, the done count and the playback report from them.
 * PermissionGuideModel has no subscriptions: it gets its status and permission as properties and
 * works out its steps again when either is set. The two meet through the status provider, which
 * the guide invalidates after a settings action so that the first model reads it anew. Work that
 * waits runs in detached coroutines guarded by an alive token.
 */
#include "features/prayer/presentation/reliability_model.h"

#include <QCoroTask>
#include <QtCore/qdebug.h>

#include "core/app/scope/app_scope.h"
#include "core/calendar/formatting/calendar_date_formatter.h"
#include "core/diagnostics/detached_task.h"
#include "core/l10n/app_localizations.h"
#include "core/l10n/qml/qt_text.h"
#include "core/time/time_providers.h"
#include "features/prayer/application/playback_texts.h"
#include "features/prayer/application/prayer_notification_controller.h"
#include "features/prayer/domain/voice_clips.h"
#include "features/prayer/platform/audio_policy_platform.h"
#include "features/reminders/platform/device_time_zone.h"
#include "features/reminders/platform/notification_service_provider.h"
#include "features/settings/application/settings_controller.h"

namespace orvanta {
namespace {

// A replan started from the guide: its result matters to nobody.
QCoro::Task<void> replanPrayerNotifications(PrayerNotificationController& controller) {
  // The controller is held by reference across the await, so it must outlive the refresh.
  auto run = controller.refresh();
  (void)co_await std::move(run);
}

QString nameOf(PrayerPermission permission) { return q(prayerPermissionName(permission)); }

// The check's label key: "reliabilityCheck" and the name with a capital.
std::string labelKey(PrayerPermission permission) {
  // The name is copied because its first letter is changed in place, so it must not be empty.
  // "battery" gives "reliabilityCheckBattery", a key the localizations must contain.
  std::string name(prayerPermissionName(permission));
  // std::toupper is undefined for negative values, which a plain char can hold, hence the cast to
  // unsigned char.
  name[0] = char(std::toupper(static_cast<unsigned char>(name[0])));
  return "reliabilityCheck" + name;
}

const char* iconOf(PrayerPermission permission) {
  switch (permission) {
    case PrayerPermission::notifications: return "notifications_active";
    case PrayerPermission::exact: return "alarm";
    case PrayerPermission::fullScreen: return "screen_lock_portrait";
    case PrayerPermission::playbackChannel: return "notifications";
    case PrayerPermission::battery: return "battery_saver";
    case PrayerPermission::volume: return "volume_up";
    case PrayerPermission::autostart: return "power_settings_new";
    case PrayerPermission::backgroundPopup: return "open_in_new";
  }
  // Reached only by a value outside the cases above; a new permission needs its own case to get a
  // fitting icon.
  return "check";
}

const char* actionKey(GuideStepAction action) {
  switch (action) {
    case GuideStepAction::open: return "guideActionOpen";
    case GuideStepAction::enable: return "guideActionEnable";
    case GuideStepAction::select: return "guideActionSelect";
    case GuideStepAction::add: return "guideActionAdd";
    case GuideStepAction::raise: return "guideActionRaise";
    case GuideStepAction::search: return "guideActionSearch";
  }
  // The fallback matches the one in actionIcon(), so an unlisted action still gets a text and an
  // icon that belong together.
  return "guideActionOpen";
}

const char* actionIcon(GuideStepAction action) {
  switch (action) {
    case GuideStepAction::open: return "chevron_right";
    case GuideStepAction::enable: return "toggle_on";
    case GuideStepAction::select: return "radio_button_checked";
    case GuideStepAction::add: return "add_circle";
    case GuideStepAction::raise: return "volume_up";
    case GuideStepAction::search: return "search";
  }
  return "chevron_right";
}

// A scope without settings (tests of other screens) reads as English.
AppLanguage languageIn(state::ProviderContainer* scope) {
  if (!scope) return AppLanguage::english;
  try {
    return scope->read(settingsControllerProvider).language();
  } catch (const std::exception&) {
    return AppLanguage::english;
  }
}

}  // namespace

// ---- ReliabilityModel

ReliabilityModel::ReliabilityModel(QObject* parent) : QObject(parent) {}
ReliabilityModel::~ReliabilityModel() = default;

void ReliabilityModel::componentComplete() {
  scope_ = AppScope::of(this);
  if (!scope_) {
    qWarning("reliability.not_attached: the reliability screen has no provider scope");
    return;
  }
  try {
    const auto again = [this](const auto*, const auto&) { rebuild(); };
    // One callback serves the three sources, since rebuild() reads them all afresh. The settings
    // are among them because the labels and digits depend on the language.
    subscriptions_.push_back(scope_->listen(playbackStatusProvider, again));
    subscriptions_.push_back(scope_->listen(prayerManualReviewsProvider, again));
    subscriptions_.push_back(scope_->listen(settingsControllerProvider, again));
    rebuild();
  } catch (const std::exception& e) {
    // Subscriptions made before the failure are dropped too, so no callback arrives at a model
    // whose scope_ is null.
    subscriptions_.clear();
    scope_ = nullptr;
    qWarning().noquote() << "reliability.unavailable:" << e.what();
  }
}

QString ReliabilityModel::text(const char* key) const { return q(AppLocalizations(languageIn(scope_)).text(key)); }

void ReliabilityModel::useStatus(const QVariantMap& status) {
  // Nothing resets this flag: from here on rebuild() ignores the status provider, and recheck() no
  // longer alters the map shown.
  fixedStatus_ = true;
  status_ = status;
  rebuild();
}

void ReliabilityModel::rebuild() {
  if (!scope_) return;
  if (!fixedStatus_) {
    // A status map that fails to load counts as absent.
    const auto& value = scope_->read(playbackStatusProvider);
    // A reload that still carries a value does not count as loading, so the list stays on screen
    // during a recheck.
    loading_ = value.isLoading() && !value.hasValue();
    status_ = value.hasValue() ? value.value() : QVariantMap();
  } else {
    loading_ = false;
  }
  const auto checks = prayerPermissionChecks(status_, scope_->read(prayerManualReviewsProvider));
  const AppLocalizations texts(languageIn(scope_));
  checks_.clear();
  done_ = 0;
  bool highlighted = false;
  // Open checks first, then the done ones, each in list order.
  for (const bool ready : {false, true}) {
    // The list is walked twice. For A open, B ready, C open the result is A, C, B with done_ at 1.
    for (const PrayerPermissionCheck& check : checks) {
      if (check.ready != ready) continue;
      // True for one check at most: the first open one. In the second pass ready is true, so a
      // done check is not highlighted.
      const bool first = !ready && !highlighted;
      highlighted = highlighted || first;
      QString subtitle;
      // Manual checks keep their own subtitle even when highlighted; the next-step text goes to
      // the first open check only if it is not manual.
      if (isManualCheck(check.permission)) {
        subtitle = q(texts.text(ready ? "reliabilityManualDone" : "reliabilityManualOpen"));
      } else if (first) {
        subtitle = q(texts.text("reliabilityNextStep"));
      }
      if (ready) ++done_;
      checks_.append(QVariantMap{{QStringLiteral("name"), nameOf(check.permission)},
                                 {QStringLiteral("label"), q(texts.text(labelKey(check.permission)))},
                                 {QStringLiteral("ready"), ready},
                                 {QStringLiteral("highlighted"), first},
                                 {QStringLiteral("subtitle"), subtitle},
                                 {QStringLiteral("icon"), QString::fromLatin1(iconOf(check.permission))}});
    }
  }
  // Cleared outside the condition, so that a status map without a playback history leaves no rows
  // of an earlier one behind.
  reportNext_.clear();
  reportRows_.clear();
  if (showReport()) {
    // Playback times are the device's own.
    const PlaybackReport report =
        playbackReport(status_, scope_->read(deviceTimeZoneProvider), CalendarDateFormatter(texts));
    reportNext_ = q(report.next);
    for (const PlaybackReportRow& row : report.rows) {
      reportRows_.append(QVariantMap{{QStringLiteral("played"), row.played},
                                     {QStringLiteral("title"), q(row.title)},
                                     {QStringLiteral("reason"), q(row.reason)},
                                     {QStringLiteral("time"), q(row.time)}});
    }
  }
  emit changed();
  // Runs on each rebuild because this may be the one that ends the loading a pending setup waits
  // for.
  continueSetup();
}

void ReliabilityModel::startSetup() {
  // Only a request is noted here. With the status already loaded it is handled at once, otherwise
  // by the rebuild() that brings the map.
  setupPending_ = true;
  continueSetup();
}

void ReliabilityModel::continueSetup() {
  // Waits for the first status map; a failed read counts as an empty one.
  if (!setupPending_ || !scope_ || loading_) return;
  // Cleared before the permission is looked at, so one startSetup() asks for the guide once at
  // most, and later status changes do not reopen it.
  setupPending_ = false;
  const QVariant notifications = status_.value(QStringLiteral("notifications"));
  // Only an explicit false opens the guide. A missing key gives an invalid QVariant, whose type is
  // not Bool, and ends the setup quietly.
  if (notifications.typeId() != QMetaType::Bool || notifications.toBool()) return;
  // After the current change has reached every listener.
  QMetaObject::invokeMethod(
      this, [this] { emit guideRequested(nameOf(PrayerPermission::notifications), true); }, Qt::QueuedConnection);
}

QString ReliabilityModel::hint() const {
  // Tested first because an empty list has 0 of 0 done and would otherwise read as complete.
  if (checks_.isEmpty()) return text("reliabilityHintNone");
  return text(done_ == total() ? "reliabilityHintDone" : "reliabilityHintOpen");
}

QString ReliabilityModel::countText() const {
  const CalendarDateFormatter formatter(languageIn(scope_));
  // The numbers go through the formatter so that they appear in the language's own digits; the
  // translated text must keep both placeholders.
  return text("reliabilityCount")
      .replace(QStringLiteral("{done}"), q(formatter.number(done_)))
      .replace(QStringLiteral("{total}"), q(formatter.number(total())));
}

void ReliabilityModel::testAlert() {
  if (!scope_) return;
  auto run = [](ReliabilityModel* self, state::AliveToken alive, state::ProviderContainer* scope) -> QCoro::Task<void> {
    bool ok = true;
    try {
      const auto policy = scope->read(audioPolicyPlatformProvider);
      // Both texts are fetched before the coroutine first suspends, while self is still known to
      // exist.
      auto testing = policy->test(self->text("reliabilityTestButton").toStdString(),
                                  self->text("reliabilityTestBody").toStdString(), VoiceClips::name("fajr"));
      co_await std::move(testing);
    } catch (const std::exception&) {
      ok = false;
    }
    // After the await the model may have been destroyed; even text() needs it, so this comes
    // before the message is built.
    if (!alive) co_return;
    emit self->message(self->text(ok ? "reliabilityTestScheduled" : "reliabilityTestFailed"));
  };
  runDetached(run(this, alive_.token(), scope_));
}

void ReliabilityModel::recheck() {
  // The fresh status does not return here but through the subscription, which calls rebuild().
  if (scope_) scope_->invalidate(playbackStatusProvider);
}

// ---- PermissionGuideModel

PermissionGuideModel::PermissionGuideModel(QObject* parent) : QObject(parent) {}
PermissionGuideModel::~PermissionGuideModel() = default;

void PermissionGuideModel::componentComplete() {
  scope_ = AppScope::of(this);
  // Properties set in QML may have built the steps before the scope was known. The changed() sent
  // from here makes bindings read their texts again in the user's language.
  rebuildSteps();
}

QString PermissionGuideModel::text(const char* key) const { return q(AppLocalizations(languageIn(scope_)).text(key)); }

QString PermissionGuideModel::permission() const { return nameOf(permission_); }

void PermissionGuideModel::setPermission(const QString& name) {
  const auto permission = prayerPermissionFromName(name.toStdString());
  // An unknown name keeps the current permission, and setting the same one again does not throw
  // the user back to the first step.
  if (!permission || *permission == permission_) return;
  permission_ = *permission;
  rebuildSteps();
}

void PermissionGuideModel::rebuildSteps() {
  std::optional<int> sdk;
  // The level is taken only from a numeric value. Text or a missing key leaves sdk empty, which
  // tells prayerGuideSteps() that the level is unknown.
  if (const QVariant value = status_.value(QStringLiteral("sdkInt")); value.typeId() == QMetaType::Int ||
                                                                       value.typeId() == QMetaType::LongLong ||
                                                                       value.typeId() == QMetaType::Double) {
    sdk = value.toInt();
  }
  steps_ = prayerGuideSteps(permission_, prayerDeviceFamily(status_), sdk);
  // The new list may be shorter than the old one, and step() uses index_ unchecked, so it must go
  // back to 0 before changed() is emitted.
  index_ = 0;
  timer_.cancel();
  emit changed();
}

QString PermissionGuideModel::title() const {
  if (permission_ == PrayerPermission::fullScreen) return text("guideTitleFullScreen");
  if (permission_ == PrayerPermission::battery) return text("guideTitleBattery");
  // The other permissions reuse the label of their row in the checks list.
  return q(AppLocalizations(languageIn(scope_)).text(labelKey(permission_)));
}

QString PermissionGuideModel::explanation() const {
  std::string name(prayerPermissionName(permission_));
  name[0] = char(std::toupper(static_cast<unsigned char>(name[0])));
  return q(AppLocalizations(languageIn(scope_)).text("guideExplain" + name));
}

QString PermissionGuideModel::counterText() const {
  const CalendarDateFormatter formatter(languageIn(scope_));
  // The index counts from 0 and the text from 1: the first of four steps fills in 1 and 4.
  return text("guideStepCounter")
      .replace(QStringLiteral("{n}"), q(formatter.number(index_ + 1)))
      .replace(QStringLiteral("{count}"), q(formatter.number(count())));
}

QVariantMap PermissionGuideModel::step() const {
  if (steps_.empty()) return {};
  const GuideStep& s = steps_[static_cast<std::size_t>(index_)];
  return {{QStringLiteral("option"), QString::fromStdString(s.option)},
          {QStringLiteral("screen"), QString::fromStdString(s.screen)},
          {QStringLiteral("icon"), QString::fromLatin1(actionIcon(s.action))},
          {QStringLiteral("instruction"), text(actionKey(s.action))}};
}

void PermissionGuideModel::goTo(int index) {
  // A step chosen by hand ends the play-through. Callers also use goTo(index_) to stop the timer
  // without moving.
  timer_.cancel();
  // With four steps, 9 becomes 3 and -1 becomes 0. The inner max keeps the upper bound at 0 for an
  // empty list, as std::clamp requires bounds in order.
  index_ = std::clamp(index, 0, std::max(0, count() - 1));
  emit changed();
}

void PermissionGuideModel::togglePlay() {
  if (playing()) {
    goTo(index_);
    return;
  }
  if (!scope_ || count() < 2) return;
  // Playing from the last step starts over, as there is nothing after it to show.
  if (index_ == count() - 1) index_ = 0;
  // From step 0 of four, the ticks show 1 and 2, then the third goes to 3 through goTo(), which
  // cancels the timer from inside its own callback. The handle also backs playing().
  timer_ = scope_->read(timerServiceProvider)->periodic(kStepInterval, [this] {
    // The step after the current one is the last: show it and stop.
    if (index_ + 1 >= count() - 1) {
      goTo(count() - 1);
    } else {
      ++index_;
      emit changed();
    }
  });
  emit changed();
}

void PermissionGuideModel::openSettings() {
  // busy_ covers the whole wait for the permission dialog, so a second press cannot start another
  // request.
  if (busy_) return;
  goTo(index_);
  busy_ = true;
  unavailable_ = false;
  emit changed();
  if (!scope_) {
    answerSettings(false);
    return;
  }
  auto run = [](PermissionGuideModel* self, state::AliveToken alive, state::ProviderContainer* scope) -> QCoro::Task<void> {
    // Remembered before any wait; a different count afterwards means that stop() ran in the
    // meantime.
    const int closings = self->closings_;
    const auto recheck = [scope] { scope->invalidate(playbackStatusProvider); };
    bool answer = false;
    try {
      const QVariant notifications = self->status_.value(QStringLiteral("notifications"));
      // As in the setup, only an explicit false counts as missing; an unknown state goes straight
      // to the settings page.
      const bool missing = self->permission_ == PrayerPermission::notifications &&
                           notifications.typeId() == QMetaType::Bool && !notifications.toBool();
      // Systems before API level 33 grant it with the app; unknown counts as 33.
      const QVariant level = self->status_.value(QStringLiteral("sdkInt"));
      const bool numeric = level.typeId() == QMetaType::Int || level.typeId() == QMetaType::LongLong ||
                           level.typeId() == QMetaType::Double;
      const int sdk = numeric ? level.toInt() : 33;
      if (missing && !self->notificationsRequested_ && sdk >= 33) {
        // Set before the await, so a refused or failed request is used up as well and the next
        // press goes on to the settings page.
        self->notificationsRequested_ = true;
        const auto service = scope->read(notificationServiceProvider);
        auto asking = service->requestPermission();
        const bool granted = co_await std::move(asking);
        if (!alive) co_return;
        // The sheet this press came from has closed. Answering false frees busy_ without emitting
        // closeRequested(), which could shut a sheet opened since.
        if (self->closings_ != closings) {
          recheck();
          self->answerSettings(false);
          co_return;
        }
        // Detached, so the guide closes without waiting for the new plan.
        if (granted) runDetached(replanPrayerNotifications(scope->read(prayerNotificationProvider.notifier())));
        // In setup mode a refusal closes the guide too. Outside it, a refusal falls through to the
        // settings page below.
        if (granted || self->setup_) {
          recheck();
          self->answerSettings(true);
          co_return;
        }
      }
      // This build has no phone settings to open.
      answer = scope->read(audioPolicyPlatformProvider)->openSettings(std::string(prayerPermissionName(self->permission_)));
    } catch (const std::exception&) {
      // The exception may come out of the await, when the model can already be gone, and the code
      // below uses self.
      if (!alive) co_return;
      answer = false;
    }
    recheck();
    self->answerSettings(answer);
  };
  runDetached(run(this, alive_.token(), scope_));
}

void PermissionGuideModel::answerSettings(bool opened) {
  busy_ = false;
  // The notifications guide closes on a grant even in setup mode; the manual
  // checks stay open for their confirmation.
  if (opened && !manual()) {
    emit closeRequested();
    return;
  }
  // Reached with opened true only for a manual check, which then stays open without the notice.
  unavailable_ = !opened;
  emit changed();
}

void PermissionGuideModel::markReviewed() {
  if (!scope_) return;
  // Stops a running play-through at the step shown.
  goTo(index_);
  busy_ = true;
  unavailable_ = false;
  emit changed();
  auto run = [](PermissionGuideModel* self, state::AliveToken alive, state::ProviderContainer* scope,
                PrayerPermission permission) -> QCoro::Task<void> {
    // The permission was passed by value, so switching the guide to another one during the save
    // does not change which check is marked.
    auto marking = scope->read(prayerManualReviewsProvider.notifier()).markReviewed(permission);
    const bool stored = co_await std::move(marking);
    if (!alive) co_return;
    self->busy_ = false;
    // Success closes the guide; a save that reports false keeps it open with the unavailable
    // notice.
    if (stored) {
      emit self->closeRequested();
      co_return;
    }
    self->unavailable_ = true;
    emit self->changed();
  };
  runDetached(run(this, alive_.token(), scope_, permission_));
}

void PermissionGuideModel::stop() {
  // Makes an openSettings() call that is still waiting drop its answer.
  ++closings_;
  timer_.cancel();
  emit changed();
}

}  // namespace orvanta

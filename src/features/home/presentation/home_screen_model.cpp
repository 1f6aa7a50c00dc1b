/*
 * Gathers the home screen's state from several providers into plain properties. Each subscription
 * leads to the same full rebuild, which reads the providers afresh and emits one changed signal.
 * Binding also starts a wait for the first rendered frame, which releases the parts of the screen
 * made later. The refreshes run as detached coroutines; those that continue after a wait check an
 * alive token before they touch the model or the scope again.
 */
#include "features/home/presentation/home_screen_model.h"

#include <QCoroTask>
#include <QDateTime>
#include <qcoro/qcorofuture.h>
#include <QtCore/qdebug.h>

#include "core/app/binding/first_rendered_frame_provider.h"
#include "core/app/scope/app_scope.h"
#include "core/calendar/formatting/calendar_date_formatter.h"
#include "core/l10n/app_localizations.h"
#include "core/l10n/text_template.h"
#include "core/diagnostics/detached_task.h"
#include "core/l10n/qml/qt_text.h"
#include "features/occasions/application/occasions_controller.h"
#include "features/prayer/application/audio_mode_controller.h"
#include "features/prayer/application/prayer_providers.h"
#include "features/prayer/application/prayer_reliability.h"
#include "features/prayer/platform/audio_policy_platform.h"
#include "features/settings/application/settings_controller.h"
#include "features/weather/application/weather_controller.h"
#include "features/weather/application/weather_location_controller.h"
#include "features/weather/application/weather_providers.h"

namespace orvanta {
namespace {

bool showCardOf(const PrayerSettings& settings) { return settings.showCard; }

// The text key of a playback check's label ("reliabilityCheckBattery").
std::string permissionLabelKey(PrayerPermission permission) {
  std::string name(prayerPermissionName(permission));
  // The name may be empty, hence the check before its first character is read. toupper is
  // undefined for negative values other than EOF, so the character is made unsigned first.
  if (!name.empty()) name[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
  return "reliabilityCheck" + name;
}

// The end of a quiet mode as the wall clock shows it.
std::string localTimeOf(Instant instant, const CalendarDateFormatter& formatter) {
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(instant.time_since_epoch()).count();
  const QTime time = QDateTime::fromMSecsSinceEpoch(ms).toLocalTime().time();
  return formatter.time(time.hour(), time.minute());
}

}  // namespace

HomeScreenModel::HomeScreenModel(QObject* parent) : QObject(parent) {}
HomeScreenModel::~HomeScreenModel() = default;

void HomeScreenModel::componentComplete() {
  if (state::ProviderContainer* scope = AppScope::of(this)) {
    bind(*scope);
  } else {
    qWarning("home.not_attached: the home screen has no provider scope");
    // With no scope there is no frame to wait for, so the deferred parts are released at once.
    showFirstFrame();
  }
}

void HomeScreenModel::bind(state::ProviderContainer& scope) {
  // Binding again replaces the earlier subscriptions instead of adding to them.
  subscriptions_.clear();
  try {
    const auto again = [this](const auto*, const auto&) { rebuild(); };
    subscriptions_.push_back(scope.listen(weather::weatherLocationProvider, again));
    // Selecting the one field keeps changes to the other prayer settings from causing a rebuild.
    subscriptions_.push_back(scope.listen(state::select(prayerSettingsProvider, &showCardOf), again));
    subscriptions_.push_back(scope.listen(occasionsProvider, again));
    subscriptions_.push_back(scope.listen(settingsControllerProvider, again));
    subscriptions_.push_back(scope.listen(audioModeProvider, again));
    subscriptions_.push_back(scope.listen(playbackStatusProvider, again));
    subscriptions_.push_back(scope.listen(prayerManualReviewsProvider, again));
    // On a first bind the scope is stored only after all subscriptions exist; until then a rebuild
    // returns without doing anything.
    scope_ = &scope;
    rebuild();
    awaitFirstFrame();
  } catch (const std::exception& e) {
    // An error in subscribing or in the first rebuild ends up here. Dropping the scope as well
    // makes the refresh methods do nothing instead of using a half-bound model.
    subscriptions_.clear();
    scope_ = nullptr;
    qWarning().noquote() << "home.unavailable:" << e.what();
    // Without its state the screen cannot learn of the first frame: what
    // waits for it is made at once.
    showFirstFrame();
  }
}

void HomeScreenModel::awaitFirstFrame() {
  if (!scope_ || awaitingFirstFrame_) return;
  awaitingFirstFrame_ = true;
  // The model, scope and token are parameters and not captures, because the closure is destroyed
  // while the coroutine may still be waiting. The token is tested before self is used, as the
  // model may be gone by then.
  auto run = [](HomeScreenModel* self, state::ProviderContainer* scope, state::AliveToken alive) -> QCoro::Task<void> {
    QFuture<void> firstFrame = scope->read(firstRenderedFrameProvider);
    co_await firstFrame;
    if (alive) self->showFirstFrame();
  };
  runDetached(run(this, scope_, alive_.token()));
}

void HomeScreenModel::showFirstFrame() {
  // The flag goes from false to true once, so its signal is emitted at most once per model.
  if (firstFrameShown_) return;
  firstFrameShown_ = true;
  emit firstFrameShownChanged();
}

void HomeScreenModel::rebuild() {
  if (!scope_) return;
  state::ProviderContainer& scope = *scope_;
  const AppLanguage language = scope.read(settingsControllerProvider).language();
  const AppLocalizations texts(language);
  const CalendarDateFormatter formatter(language);
  placeName_ = QString::fromStdString(scope.read(weather::weatherLocationProvider).name);
  showPrayerCard_ = scope.read(prayerSettingsProvider).showCard;

  const OccasionsState& occasions = scope.read(occasionsProvider);
  const bool saved = occasions.feed != nullptr;
  // Loading is reported only while there is no feed to show. With a saved feed a running refresh
  // leaves the line empty, and a failed one gives the stale text instead of the failed text.
  syncLoading_ = occasions.status == OccasionSyncStatus::loading && !saved;
  syncFailed_ = occasions.status == OccasionSyncStatus::failed;
  if (syncLoading_) {
    syncMessage_ = q(texts.text("homeOccasionsLoading"));
  } else if (syncFailed_) {
    syncMessage_ = q(texts.text(saved ? "homeOccasionsStale" : "homeOccasionsFailed"));
  } else {
    syncMessage_.clear();
  }

  const AudioModeState& quiet = scope.read(audioModeProvider);
  switch (quiet.mode) {
    case AudioMode::normal: quietIcon_ = QStringLiteral("volume_off"); quietColorKind_ = 0; break;
    case AudioMode::night: quietIcon_ = QStringLiteral("dark_mode"); quietColorKind_ = 1; break;
    case AudioMode::meeting: quietIcon_ = QStringLiteral("notifications_paused"); quietColorKind_ = 2; break;
  }
  // The banner depends on the end time and not on the mode: a quiet mode without an end changes
  // the icon but shows no banner.
  quietBanner_ = quiet.until.has_value();
  quietTooltip_ = quiet.until ? q(fillTemplate(texts.text("homeMutedUntil"), {{"time", localTimeOf(*quiet.until, formatter)}}))
                              : q(texts.text("homeMuteTemporarily"));

  // A status map that has not arrived or failed to load has no checks.
  const auto& status = scope.read(playbackStatusProvider);
  // The order of the checks is kept, since the first missing one supplies the label below.
  std::vector<PrayerPermission> missing;
  for (const PrayerPermissionCheck& check :
       prayerPermissionChecks(status.hasValue() ? status.value() : QVariantMap(), scope.read(prayerManualReviewsProvider))) {
    if (!check.ready) missing.push_back(check.permission);
  }
  missingPermissions_ = static_cast<int>(missing.size());
  permissionsLine_.clear();
  if (!missing.empty()) {
    const std::string label(texts.text(permissionLabelKey(missing.front())));
    // One missing check shows its label alone. With three missing, the template gets the first
    // label and n = 3 - 1 = 2.
    permissionsLine_ = missing.size() == 1
                           ? q(label)
                           : q(fillTemplate(texts.text("homePermissionsMore"),
                                            {{"label", label}, {"n", formatter.number(static_cast<int>(missing.size()) - 1)}}));
  }
  emit changed();
}

void HomeScreenModel::startRefreshes() {
  // The started flag is set only when a scope is present, so a call made before binding does not
  // use up the single run.
  if (!scope_ || started_) return;
  started_ = true;
  auto run = [](state::ProviderContainer* scope, state::AliveToken alive) -> QCoro::Task<void> {
    QFuture<void> firstFrame = scope->read(firstRenderedFrameProvider);
    co_await firstFrame;
    // The scope pointer is not used after the wait if the model has been destroyed meanwhile.
    if (!alive) co_return;
    runDetached(scope->read(occasionsProvider.notifier()).refresh());
    runDetached(scope->read(weather::weatherProvider.notifier()).refresh());
  };
  runDetached(run(scope_, alive_.token()));
}

void HomeScreenModel::retry() {
  // This does not touch the refreshing flag, so only a pull shows the pull indicator.
  if (scope_) runDetached(scope_->read(occasionsProvider.notifier()).refresh());
}

void HomeScreenModel::pullToRefresh() {
  if (!scope_ || refreshing_) return;
  // Set before the coroutine starts, so a second pull during the refresh is ignored.
  refreshing_ = true;
  emit changed();
  auto run = [](HomeScreenModel* self, state::ProviderContainer* scope, state::AliveToken alive) -> QCoro::Task<void> {
    QCoro::Task<void> refresh = scope->read(occasionsProvider.notifier()).refresh(true);
    co_await refresh;
    // The refresh may outlast the model; in that case there is no flag left to clear.
    if (!alive) co_return;
    self->refreshing_ = false;
    emit self->changed();
  };
  runDetached(run(this, scope_, alive_.token()));
}

}  // namespace orvanta

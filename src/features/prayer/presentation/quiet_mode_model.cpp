/*
 * Turns the audio mode held by a provider into plain properties for QML, and a picked time of day
 * into an end moment. componentComplete() finds the scope and subscribes; after that rebuild()
 * copies the provider's state and emits changed(). apply() hands a change to the provider's
 * notifier in a detached coroutine, and the new mode comes back through the subscription rather
 * than from apply() itself. Without a scope the model keeps its default values.
 */
#include "features/prayer/presentation/quiet_mode_model.h"

#include <QDateTime>
#include <QCoroTask>
#include <QtCore/qdebug.h>

#include "core/app/scope/app_scope.h"
#include "core/diagnostics/detached_task.h"
#include "core/time/time_providers.h"
#include "features/prayer/application/audio_mode_controller.h"

namespace orvanta {
namespace {

// The dialog starts ten minutes ahead when no quiet mode runs.
constexpr auto kInitialEndAhead = std::chrono::seconds(600);

std::int64_t msOf(Instant instant) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(instant.time_since_epoch()).count();
}

QDateTime localOf(Instant instant) { return QDateTime::fromMSecsSinceEpoch(msOf(instant)).toLocalTime(); }

}  // namespace

QuietModeModel::QuietModeModel(QObject* parent) : QObject(parent) {}
QuietModeModel::~QuietModeModel() = default;

void QuietModeModel::componentComplete() {
  scope_ = AppScope::of(this);
  if (!scope_) {
    qWarning("quiet.not_attached: the quiet mode has no provider scope");
    return;
  }
  try {
    // The handles live in the model because the callback uses this; the catch below drops them
    // together with the scope pointer.
    subscriptions_.push_back(scope_->listen(audioModeProvider, [this](const auto*, const auto&) { rebuild(); }));
    rebuild();
  } catch (const std::exception& e) {
    // Without its store the mode cannot be read: the controls stay in the normal mode and do nothing.
    subscriptions_.clear();
    scope_ = nullptr;
    qWarning().noquote() << "quiet.unavailable:" << e.what();
  }
}

void QuietModeModel::rebuild() {
  const AudioModeState& state = scope_->read(audioModeProvider);
  mode_ = static_cast<int>(state.mode);
  untilMs_ = state.until ? static_cast<double>(msOf(*state.until)) : 0;
  emit changed();
}

Instant QuietModeModel::now() const { return scope_ ? scope_->read(clockProvider)->now() : Instant(); }

QVariantMap QuietModeModel::startTime() {
  QDateTime local;
  if (untilMs_ > 0) {
    local = QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(untilMs_)).toLocalTime();
  } else {
    // Kept after the first call so that reopening the dialog does not shift it: first asked at
    // 21:55 it gives 22:05, and at 22:00 it still gives 22:05.
    if (!initialEnd_) initialEnd_ = now() + kInitialEndAhead;
    local = localOf(*initialEnd_);
  }
  return {{QStringLiteral("hour"), local.time().hour()}, {QStringLiteral("minute"), local.time().minute()}};
}

QVariantMap QuietModeModel::endFor(int mode, int hour, int minute) const {
  if (mode == static_cast<int>(AudioMode::normal)) {
    return {{QStringLiteral("endMs"), 0.0}, {QStringLiteral("tomorrow"), false}};
  }
  // With now at 22:15:20, a choice of 22:16 ends today, while 22:15 starts at 22:15:00, has
  // already passed and moves to the next date.
  const QDateTime today = localOf(now());
  QDateTime end(today.date(), QTime(hour, minute), Qt::LocalTime);
  // The end must lie after now: the current minute or an earlier one is tomorrow's.
  if (end.toMSecsSinceEpoch() <= msOf(now())) end = QDateTime(today.date().addDays(1), QTime(hour, minute), Qt::LocalTime);
  return {{QStringLiteral("endMs"), static_cast<double>(end.toMSecsSinceEpoch())},
          {QStringLiteral("tomorrow"), end.date().day() != today.date().day()}};
}

void QuietModeModel::apply(int mode, double endMs) {
  // The range check must come before the cast to AudioMode below, and busy_ keeps a second change
  // from starting while one runs.
  if (!scope_ || busy_ || mode < 0 || mode > 2) return;
  if (endMs > 0 && static_cast<std::int64_t>(endMs) <= msOf(now())) {
    // A mode that would end before it began: the user chose a time that was
    // ahead when the dialog showed it.
    ++clockRevision_;
    emit clockMoved();
    emit endPassed();
    return;
  }
  busy_ = true;
  emit busyChanged();
  std::optional<Instant> until;
  if (endMs > 0) until = Instant(std::chrono::milliseconds(static_cast<std::int64_t>(endMs)));
  // The lambda captures nothing: its arguments are copied into the coroutine's frame, while
  // captures would die with the lambda object at the end of apply().
  auto run = [](QuietModeModel* self, state::AliveToken alive, state::ProviderContainer* scope, AudioMode mode,
                std::optional<Instant> until) -> QCoro::Task<void> {
    bool ok = true;
    try {
      auto setting = scope->read(audioModeProvider.notifier()).set(mode, until);
      co_await std::move(setting);
    } catch (const std::exception&) {
      ok = false;
    }
    // The model may be gone once the await resumes, so self must not be touched before this check.
    if (!alive) co_return;
    self->busy_ = false;
    emit self->busyChanged();
    emit self->finished(ok);
  };
  runDetached(run(this, alive_.token(), scope_, static_cast<AudioMode>(mode), until));
}

}  // namespace orvanta

/*
 * Drives the seek bar and the preview buttons over the AdhanPlatform that each model takes from
 * its provider scope in componentComplete. The seek bar polls the progress, lets a drag override
 * it and reads again after the seek. The preview buttons share one application-wide pointer to the
 * button last pressed to play. Platform calls run detached and can outlive their model, so the
 * coroutines here carry an alive token and check it after waiting, before they touch the model.
 */
#include "features/prayer/presentation/playback_controls.h"

#include <QCoroTask>
#include <QPointer>
#include <QtCore/qdebug.h>
#include <cmath>

#include "core/app/scope/app_scope.h"
#include "core/calendar/formatting/calendar_date_formatter.h"
#include "core/diagnostics/detached_task.h"
#include "core/l10n/app_localizations.h"
#include "core/l10n/qml/qt_text.h"
#include "core/time/time_providers.h"
#include "features/settings/application/settings_controller.h"

namespace orvanta {
namespace {

// The one active preview button of the application.
QPointer<AudioPreviewModel>& activePreview() {
  static QPointer<AudioPreviewModel> active;
  return active;
}

// A missing sound has a text of its own; other errors share the general one. Without a scope the
// text is Persian.
QString failureIn(state::ProviderContainer* scope, const std::exception* error) {
  const AppLanguage language = scope ? scope->read(settingsControllerProvider).language() : AppLanguage::persian;
  if (const auto* platform = dynamic_cast<const AdhanPlatformError*>(error);
      platform && platform->kind() == AdhanPlatformError::Kind::noSound) {
    return q(AdhanPlatformError::noSoundText(language));
  }
  return q(AppLocalizations(language).text("adhanPickerPlayFailed"));
}

}  // namespace

// ---- PlaybackSeekModel

PlaybackSeekModel::PlaybackSeekModel(QObject* parent) : QObject(parent) {}
PlaybackSeekModel::~PlaybackSeekModel() = default;

void PlaybackSeekModel::componentComplete() {
  scope_ = AppScope::of(this);
  if (!scope_) {
    qWarning("seek.not_attached: the seek bar has no provider scope");
    return;
  }
  platform_ = scope_->read(adhanPlatformProvider);
  read();
  poll_ = scope_->read(timerServiceProvider)->periodic(kPollInterval, [this] { read(); });
}

double PlaybackSeekModel::fraction() const {
  if (drag_) return *drag_;
  return progress_ ? progress_->fraction() : 0;
}

QString PlaybackSeekModel::text() const {
  AppLanguage language = AppLanguage::english;
  try {
    if (scope_) language = scope_->read(settingsControllerProvider).language();
  } catch (const std::exception&) {
  }
  const CalendarDateFormatter formatter(language);
  const std::int64_t duration = progress_ ? progress_->duration : 0;
  // While dragging, the position is the drag's target: 0.5 of 185000 ms is 92500, given to the
  // formatter as 1 and 32, beside 3 and 5 for the duration.
  const auto position = static_cast<std::int64_t>(std::llround(fraction() * double(duration)));
  const auto clock = [&](std::int64_t ms) {
    const std::int64_t seconds = ms / 1000;
    return q(formatter.time(int(seconds / 60), int(seconds % 60)));
  };
  return clock(position) + QStringLiteral(" / ") + clock(duration);
}

void PlaybackSeekModel::read() {
  // A tick is skipped while a read is under way, so answers can't overtake each other, and during
  // a drag. A read already started when a drag begins still stores its result, but fraction()
  // keeps showing the drag.
  if (!platform_ || reading_ || drag_) return;
  reading_ = true;
  ++reads_;
  // The lambda captures nothing because it is gone before the coroutine ends, while its arguments
  // are kept in the coroutine.
  auto run = [](PlaybackSeekModel* self, state::AliveToken alive, std::shared_ptr<AdhanPlatform> platform)
      -> QCoro::Task<void> {
    std::optional<PlaybackProgress> progress;
    bool ok = true;
    try {
      auto reading = platform->progress();
      progress = co_await std::move(reading);
    } catch (const std::exception&) {
      ok = false;  // a failed read keeps the last progress
    }
    if (!alive) co_return;
    // Cleared before the failure return, or one failed read would end the polling.
    self->reading_ = false;
    if (!ok) co_return;
    if (progress && progress->duration <= 0) progress.reset();
    self->progress_ = progress;
    emit self->changed();
  };
  runDetached(run(this, alive_.token(), platform_));
}

void PlaybackSeekModel::drag(double value) {
  if (!seekable()) return;
  drag_ = std::clamp(value, 0.0, 1.0);
  emit changed();
}

// drag_ stays set until the seek has ended, so the bar doesn't jump back to the old position
// meanwhile. It must be cleared before the final read(), which returns at once during a drag. A
// failed seek takes the same path after its message.
void PlaybackSeekModel::release(double value) {
  if (!platform_ || !seekable()) {
    drag_.reset();
    emit changed();
    return;
  }
  // seekable() has to imply a stored progress, as it is dereferenced here. 0.25 of 200000 ms seeks
  // to 50000.
  const auto target = static_cast<std::int64_t>(std::llround(std::clamp(value, 0.0, 1.0) * double(progress_->duration)));
  auto run = [](PlaybackSeekModel* self, state::AliveToken alive, std::shared_ptr<AdhanPlatform> platform,
                std::int64_t target) -> QCoro::Task<void> {
    std::optional<QString> failure;
    try {
      auto seeking = platform->seek(target);
      co_await std::move(seeking);
    } catch (const std::exception& e) {
      if (alive) failure = failureIn(self->scope_, &e);
    }
    if (!alive) co_return;
    if (failure) emit self->message(*failure);
    self->drag_.reset();
    emit self->changed();
    self->read();
  };
  runDetached(run(this, alive_.token(), platform_, target));
}

// ---- AudioPreviewModel

AudioPreviewModel::AudioPreviewModel(QObject* parent) : QObject(parent) {}

// A button that is not the active one leaves the sound alone, since it may belong to another.
AudioPreviewModel::~AudioPreviewModel() {
  // The active button's sound stops with it.
  if (activePreview() == this) {
    if (platform_ && platform_->playing()) runDetached(platform_->stop());
    activePreview() = nullptr;
  }
}

void AudioPreviewModel::componentComplete() {
  scope_ = AppScope::of(this);
  if (!scope_) {
    qWarning("preview.not_attached: the preview button has no provider scope");
    return;
  }
  platform_ = scope_->read(adhanPlatformProvider);
  // active() depends on playing(), so the platform's signal is passed on as the button's own.
  connect(platform_.get(), &AdhanPlatform::playingChanged, this, &AudioPreviewModel::changed);
  emit changed();
}

// Both checks are needed: the pointer is not cleared when a sound ends without a press, and the
// platform may be playing for another button.
bool AudioPreviewModel::active() const { return platform_ && platform_->playing() && activePreview() == this; }

bool AudioPreviewModel::enabled() const { return platform_ && platform_->supportsNativePlayback() && !busy_; }

void AudioPreviewModel::setVolume(double value) {
  if (value == volume_) return;
  volume_ = value;
  emit volumeChanged();
  if (active()) runDetached(platform_->setPreviewVolume(value));
}

void AudioPreviewModel::press() {
  // busy_ drops further presses until the platform call has finished or failed.
  if (!platform_ || busy_) return;
  busy_ = true;
  emit changed();
  auto run = [](AudioPreviewModel* self, state::AliveToken alive) -> QCoro::Task<void> {
    std::shared_ptr<AdhanPlatform> platform = self->platform_;
    std::optional<QString> failure;
    try {
      if (self->active()) {
        auto stopping = platform->stop();
        co_await std::move(stopping);
        // Another button may have taken the pointer while this one waited, and must keep it.
        if (alive && activePreview() == self) activePreview() = nullptr;
      } else {
        QPointer<AudioPreviewModel> previous = activePreview();
        // Taken before the play call, so the button counts as active as soon as the platform
        // reports playing.
        activePreview() = self;
        // Both looks change now: the sound of the other button may simply play on.
        if (previous && previous != self) emit previous->changed();
        emit self->changed();
        AdhanPlayRequest request;
        for (const QString& sound : self->sounds_) request.sounds.push_back(sound.toStdString());
        request.title = self->title_.toStdString();
        request.body = self->body_.toStdString();
        request.volume = self->volume_;
        request.showNotification = self->showNotification_;
        request.prayerTime = self->prayerTime_.toStdString();
        auto playing = self->test_ ? platform->playTestAdhan(std::move(request)) : platform->preview(std::move(request));
        co_await std::move(playing);
      }
    } catch (const std::exception& e) {
      if (alive) failure = failureIn(self->scope_, &e);
    }
    if (!alive) co_return;
    if (failure) emit self->message(*failure);
    self->busy_ = false;
    emit self->changed();
  };
  runDetached(run(this, alive_.token()));
}

}  // namespace orvanta

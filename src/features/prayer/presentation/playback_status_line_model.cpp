/*
 * Turns the playback status map, together with the audio mode, prayer settings, location and
 * device zone, into one line of text with a shown and a muted flag. Binding subscribes to the five
 * providers behind these. A change in one of them, a new clockLine value and a timer tick all lead
 * to the same rebuild, which reads everything afresh and then emits changed. The timer is started
 * only once there is a line to show.
 */
#include "features/prayer/presentation/playback_status_line_model.h"

#include <QtCore/qdebug.h>

#include "core/app/scope/app_scope.h"
#include "core/calendar/formatting/calendar_date_formatter.h"
#include "core/l10n/qml/qt_text.h"
#include "core/time/time_providers.h"
#include "features/prayer/application/audio_mode_controller.h"
#include "features/prayer/application/playback_texts.h"
#include "features/prayer/application/prayer_providers.h"
#include "features/prayer/platform/audio_policy_platform.h"
#include "features/prayer/presentation/prayer_settings_save.h"
#include "features/reminders/platform/device_time_zone.h"
#include "features/weather/application/weather_location_controller.h"

namespace orvanta {

PlaybackStatusLineModel::PlaybackStatusLineModel(QObject* parent) : QObject(parent) {}
PlaybackStatusLineModel::~PlaybackStatusLineModel() = default;

void PlaybackStatusLineModel::componentComplete() {
  if (state::ProviderContainer* scope = AppScope::of(this)) {
    bind(*scope);
  } else {
    qWarning("prayer.not_attached: the playback status line has no provider scope");
  }
}

void PlaybackStatusLineModel::bind(state::ProviderContainer& scope) {
  // Binding may happen again, so the subscriptions and timer of an earlier scope go first.
  subscriptions_.clear();
  timer_.cancel();
  try {
    const auto again = [this](const auto*, const auto&) { rebuild(); };
    subscriptions_.push_back(scope.listen(playbackStatusProvider, again));
    subscriptions_.push_back(scope.listen(audioModeProvider, again));
    subscriptions_.push_back(scope.listen(effectivePrayerSettingsProvider, again));
    subscriptions_.push_back(scope.listen(weather::weatherLocationProvider, again));
    subscriptions_.push_back(scope.listen(deviceTimeZoneProvider, again));
    scope_ = &scope;
    rebuild();
  } catch (const std::exception& e) {
    // A scope without the prayer state (other screens' tests): no line.
    subscriptions_.clear();
    // With a null scope, a later setClockLine still rebuilds, but ends with a hidden line instead
    // of reading providers.
    scope_ = nullptr;
    qWarning().noquote() << "prayer.status_line_unavailable:" << e.what();
  }
}

void PlaybackStatusLineModel::setClockLine(bool value) {
  if (value == clockLine_) return;
  clockLine_ = value;
  rebuild();
}

// The line stays unset without a scope, with an empty map or after an exception, and the fields
// below then go back to hidden, empty and not muted.
void PlaybackStatusLineModel::rebuild() {
  std::optional<PlaybackStatusLineText> line;
  if (scope_) {
    try {
      // No value yet (loading) or a failed read counts as an empty map.
      const auto& value = scope_->read(playbackStatusProvider);
      const QVariantMap status = value.hasValue() ? value.value() : QVariantMap();
      if (!status.isEmpty()) {
        const PrayerSettings settings = scope_->read(effectivePrayerSettingsProvider);
        PlaybackStatusLineInput in;
        in.clockLine = clockLine_;
        in.deviceZone = scope_->read(deviceTimeZoneProvider);
        // The prayer line takes its zone from the settings, which are handed the location's zone;
        // the location is not read for the clock line.
        in.zone = clockLine_ ? in.deviceZone
                             : settings.timeZoneFor(scope_->read(weather::weatherLocationProvider).timeZone);
        in.mode = scope_->read(audioModeProvider);
        in.now = scope_->read(clockProvider)->now();
        in.method = settings.method;
        line = playbackStatusLine(status, in, CalendarDateFormatter(screenLanguage(scope_)));
      }
    } catch (const std::exception& e) {
      qWarning().noquote() << "prayer.status_line_failed:" << e.what();
    }
  }
  shown_ = line.has_value();
  text_ = line ? q(line->text) : QString();
  muted_ = line && line->muted;
  // Only a line that names a time needs the clock; an empty map needs none.
  if (shown_ && !timer_.isActive() && scope_) {
    // The isActive check lets a running timer keep its rhythm, since this code also runs on each
    // of its ticks.
    timer_ = scope_->read(timerServiceProvider)->periodic(kRedrawInterval, [this] { rebuild(); });
  } else if (!shown_) {
    timer_.cancel();
  }
  emit changed();
}

}  // namespace orvanta

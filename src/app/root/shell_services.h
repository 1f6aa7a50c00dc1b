#pragma once

#include <functional>
#include <optional>

#include <QString>
#include <qcoro/qcorotask.h>

#include "core/calendar/iso_dates.h"
#include "core/state/provider_container.h"

namespace orvanta {

// The background services that the root application starts after the first
// frame and refreshes on resume. Each is a seam, so that the root's order of
// steps can be tested without the features behind them.
struct ShellServices {
  // Keeps the tray channel handler and the tray content publisher alive.
  std::function<void()> keepTraySyncAlive;
  // Syncs the inbox (single-flight) and answers when it has finished.
  std::function<QCoro::Task<void>()> syncInbox;
  // Shows the inbox prompt over the current route.
  std::function<QCoro::Task<void>()> showInboxPrompt;
  // The store-update check of an opening; gets nothing to wait for here.
  std::function<void()> checkStoreOpening;
  std::function<void()> startHomeWidgetSync;
  // Creates the prayer notification controller and keeps it alive.
  std::function<void()> keepPrayerNotificationsAlive;
  std::function<QCoro::Task<void>()> refreshDeviceTimeZone;
  // Creates the reminder scheduling controller (which plans at once).
  std::function<void()> startReminderScheduling;
  std::function<QCoro::Task<void>()> refreshReminderScheduling;
  std::function<QCoro::Task<void>()> refreshPrayerNotifications;
  // Invalidates today, today's prayer times, the playback status and the
  // device-calendar events, in that order.
  std::function<void()> invalidateOnResume;
  // Shows `day` on the home screen's month card in the calendar on screen
  // and selects it.
  std::function<void(IsoDay)> showDayOnHome;
  // Subscribes to taps on notifications; the payload that launched the
  // application, if any.
  std::function<void(std::function<void(QString)>)> subscribeToTaps;
  std::function<QCoro::Task<std::optional<QString>>()> launchPayload;
  // Starts the weather refresh that the home screen asks for once after
  // the first frame (not waited for).
  std::function<void()> refreshWeather;
};

// The services of the features in `scope`: the tray synchronisation, the
// inbox sync and its prompt, today, today's prayer times and the playback
// status invalidated on resume, the store check, the home-widget sync, the
// device zone and reminder scheduling refresh, the prayer notification
// controller alive for the run (it also reads the quiet mode, so the host
// learns it), and notification taps and the launch payload from the
// notification service.
ShellServices shellServices(state::ProviderContainer& scope);

}  // namespace orvanta

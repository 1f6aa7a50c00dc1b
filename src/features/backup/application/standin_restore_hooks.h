#pragma once
// STAND-INS until their owners exist: each names what a restore must make
// re-read the store or plan again, and does nothing yet. Replace each body
// with the invalidation or refresh of the real provider when it lands.

#include <QCoroTask>

#include "core/state/provider_container.h"

namespace orvanta::standin {

// remindersControllerProvider (reminders).
inline void invalidateReminders(state::ProviderContainer&) {}
// occasionPreferencesProvider (followed occasions).
inline void invalidateOccasionPreferences(state::ProviderContainer&) {}
// persistentNotificationProvider (home widgets and notification).
inline void invalidatePersistentNotification(state::ProviderContainer&) {}
// adhanCatalogProvider (adhan reciters).
inline void invalidateAdhanCatalog(state::ProviderContainer&) {}
// workShiftControllerProvider (work shifts).
inline void invalidateWorkShifts(state::ProviderContainer&) {}

// ReminderSchedulingController.refresh (reminders).
inline QCoro::Task<void> refreshReminderScheduling(state::ProviderContainer&) { co_return; }
// PrayerNotificationController.refresh (prayer planning).
inline QCoro::Task<void> refreshPrayerNotifications(state::ProviderContainer&) { co_return; }

}  // namespace orvanta::standin

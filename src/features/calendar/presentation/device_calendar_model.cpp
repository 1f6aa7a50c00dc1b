/*
 * Runs the dialog flow that picks system calendars. select() starts a detached coroutine that asks
 * for read access, fetches the calendars and emits them with the stored selection; save() later
 * filters the ticked ids against the ids remembered from that listing and stores the rest. The two
 * halves share shownIds_, so save() keeps nothing until a listing has succeeded. Refusals and
 * errors end in a localized message.
 */
#include "features/calendar/presentation/device_calendar_model.h"

#include <QCoroTask>
#include <QtCore/qdebug.h>

#include "core/app/scope/app_scope.h"
#include "core/channels/host_messenger_provider.h"
#include "core/diagnostics/detached_task.h"
#include "core/l10n/app_localizations.h"
#include "core/l10n/qml/qt_text.h"
#include "features/calendar/application/device_calendar_providers.h"
#include "features/calendar/data/device_calendar_platform.h"
#include "features/settings/application/settings_controller.h"

namespace orvanta {
DeviceCalendarModel::DeviceCalendarModel(QObject* parent) : QObject(parent) {}

void DeviceCalendarModel::setBusy(bool busy) {
  if (busy == busy_) return;
  busy_ = busy;
  emit busyChanged();
}

void DeviceCalendarModel::say(const char* key) {
  state::ProviderContainer* scope = AppScope::of(this);
  // The language is read at each call, so a message follows the current setting; without a scope
  // the default language is used.
  const AppLocalizations texts(scope ? scope->read(settingsControllerProvider).language() : kDefaultAppLanguage);
  emit message(q(std::string(texts.text(key))));
}

void DeviceCalendarModel::select() {
  state::ProviderContainer* scope = AppScope::of(this);
  if (!scope || busy_) return;
  setBusy(true);
  // The lambda captures nothing and takes its state as parameters: a coroutine copies its
  // parameters into its frame, while captures would stay in the local `run` object, which is gone
  // once select() returns.
  auto run = [](DeviceCalendarModel* self, state::ProviderContainer* scope,
                state::AliveToken alive) -> QCoro::Task<void> {
    const char* failure = nullptr;
    try {
      DeviceCalendarPlatform platform(*scope->read(hostMessengerProvider));
      QCoro::Task<bool> asking = platform.requestRead();
      const bool allowed = co_await asking;
      // The model may have been destroyed during the wait, so the token is checked after each
      // resume before `self` is used.
      if (!alive) co_return;
      if (!allowed) {
        failure = "deviceCalendarAccessRefused";
      } else {
        QCoro::Task<std::vector<DeviceCalendar>> listing = platform.calendars();
        const std::vector<DeviceCalendar> calendars = co_await listing;
        if (!alive) co_return;
        QVariantList list;
        // Replaced only once a listing has arrived; a refused or failed attempt keeps the ids of
        // the previous dialog.
        self->shownIds_.clear();
        for (const DeviceCalendar& c : calendars) {
          list.push_back(QVariantMap{{"account", q(c.account)}, {"id", q(c.id)}, {"name", q(c.name)}});
          self->shownIds_.push_back(q(c.id));
        }
        QStringList selected;
        for (const std::string& id : scope->read(deviceCalendarSelectionProvider)) selected.push_back(q(id));
        // Busy is dropped before the signal, so a handler that calls select() again is not turned
        // away.
        self->setBusy(false);
        emit self->chooseRequested(list, selected);
        co_return;
      }
    } catch (const std::exception& e) {
      // A channel without a handler, a refused call, a reply that is not a
      // list: the user can still share the calendar file.
      if (!alive) co_return;
      qWarning().noquote() << "calendar.device_unavailable:" << e.what();
      failure = "deviceCalendarUnavailable";
    }
    self->setBusy(false);
    if (failure) self->say(failure);
  };
  runDetached(run(this, scope, alive_.token()));
}

bool DeviceCalendarModel::save(const QStringList& ticked) {
  state::ProviderContainer* scope = AppScope::of(this);
  if (!scope) return false;
  std::vector<std::string> ids;
  for (const QString& id : ticked) {
    // A calendar that vanished since the selection was stored is dropped.
    if (shownIds_.contains(id)) ids.push_back(id.toStdString());
  }
  // With calendars 1 and 3 listed and 1 and 2 ticked, only 1 is stored. Unticking everything still
  // gets here, with an empty list.
  if (!scope->read(deviceCalendarSelectionProvider.notifier()).save(ids)) {
    say("deviceCalendarUnavailable");
    return false;
  }
  return true;
}

}  // namespace orvanta

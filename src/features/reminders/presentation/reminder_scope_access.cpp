/*
 * Goes from a QML object to its engine and on to the scope held by that engine's settings
 * view-model; a missing engine and a missing scope both give null and one warning, so callers must
 * test the result.
 */
#include "features/reminders/presentation/reminder_scope_access.h"

#include <QDebug>
#include <QQmlEngine>

#include "features/settings/presentation/settings_view_model.h"

namespace orvanta {

state::ProviderContainer* reminderScopeOf(QObject* item, const char* what) {
  QQmlEngine* engine = qmlEngine(item);
  state::ProviderContainer* scope = engine ? SettingsViewModel::instance(*engine)->scope() : nullptr;
  if (!scope) qWarning().noquote() << "reminders.not_attached:" << what << "has no provider scope";
  return scope;
}

}  // namespace orvanta

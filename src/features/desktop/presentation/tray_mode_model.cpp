/*
 * Exposes the tray mode to QML as a text key and passes a choice on to the mode's controller.
 * Choosing does not write the shown key directly: the controller changes the provider, the
 * subscription calls refresh, and refresh updates the property. Binding has to come first, since
 * both reading and choosing go through the scope.
 */
#include "features/desktop/presentation/tray_mode_model.h"

#include <QDebug>
#include <QQmlEngine>

#include "core/app/scope/app_scope.h"
#include "core/diagnostics/detached_task.h"
#include "features/desktop/application/windows_tray_mode_controller.h"

namespace orvanta {

TrayModeModel::TrayModeModel(QObject* parent) : QObject(parent) {}

TrayModeModel::~TrayModeModel() = default;

void TrayModeModel::componentComplete() {
  if (state::ProviderContainer* scope = AppScope::of(this)) {
    bind(*scope);
  } else {
    qWarning("settings.not_attached: the tray choice has no scope");
  }
}

void TrayModeModel::bind(state::ProviderContainer& scope) {
  scope_ = &scope;
  // The scope is stored before this because refresh reads through it; the direct call afterwards
  // loads the current mode without waiting for a change.
  subscription_ = scope.listen(windowsTrayModeProvider, [this](const WindowsTrayMode&) { refresh(); });
  refresh();
}

void TrayModeModel::refresh() {
  QString next;
  try {
    // The keys are string literals, so data() ends in a null character, as this overload of
    // fromUtf8 needs.
    next = QString::fromUtf8(windowsTrayModeKey(scope_->read(windowsTrayModeProvider)).data());
  } catch (const std::exception& e) {
    // A scope without a store (previews of other screens): the logo.
    qWarning().noquote() << "settings.tray_mode_unavailable:" << e.what();
    return;
  }
  if (next == mode_) return;
  mode_ = next;
  emit modeChanged();
}

bool TrayModeModel::select(const QString& mode) {
  if (!scope_) return false;
  const std::string key = mode.toStdString();
  const WindowsTrayMode chosen = windowsTrayModeFromKey(key);
  // An unknown text falls back to the logo, so the key is compared again: "Persian" gives "logo",
  // which differs, and is refused.
  if (windowsTrayModeKey(chosen) != key) {
    qWarning().noquote() << "settings.unknown_tray_mode:" << mode;
    return false;
  }
  try {
    runDetached(scope_->read(windowsTrayModeProvider.notifier()).select(chosen));
  } catch (const std::exception& e) {
    qWarning().noquote() << "settings.tray_mode_unavailable:" << e.what();
    return false;
  }
  // True means that the change was started, not that it has finished.
  return true;
}

}  // namespace orvanta

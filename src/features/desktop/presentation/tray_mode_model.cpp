#include "features/desktop/presentation/tray_mode_model.h"

#include <QDebug>
#include <QQmlEngine>

#include "app/scope/app_scope.h"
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
  subscription_ = scope.listen(windowsTrayModeProvider, [this](const WindowsTrayMode&) { refresh(); });
  refresh();
}

void TrayModeModel::refresh() {
  const QString next = QString::fromUtf8(windowsTrayModeKey(scope_->read(windowsTrayModeProvider)).data());
  if (next == mode_) return;
  mode_ = next;
  emit modeChanged();
}

bool TrayModeModel::select(const QString& mode) {
  if (!scope_) return false;
  const std::string key = mode.toStdString();
  const WindowsTrayMode chosen = windowsTrayModeFromKey(key);
  if (windowsTrayModeKey(chosen) != key) {
    qWarning().noquote() << "settings.unknown_tray_mode:" << mode;
    return false;
  }
  runDetached(scope_->read(windowsTrayModeProvider.notifier()).select(chosen));
  return true;
}

}  // namespace orvanta

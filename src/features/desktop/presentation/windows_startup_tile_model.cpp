/*
 * Asks the host whether run-at-startup is on and switches it on request, each in a detached
 * coroutine. Results are written back to the model on completion and announced through its
 * signals. The messenger is borrowed from the caller and is used until the last request ends.
 */
#include "features/desktop/presentation/windows_startup_tile_model.h"

#include "core/app/scope/app_scope.h"
#include "core/channels/host_messenger_provider.h"
#include "core/diagnostics/detached_task.h"
#include "features/desktop/application/windows_startup.h"

namespace orvanta {

WindowsStartupTileModel::WindowsStartupTileModel(QObject* parent) : QObject(parent) {}

WindowsStartupTileModel::~WindowsStartupTileModel() = default;

void WindowsStartupTileModel::componentComplete() {
  state::ProviderContainer* scope = AppScope::of(this);
  if (!scope) return;
  try {
    bind(*scope->read(hostMessengerProvider));
  } catch (const std::exception&) {
    // No host: the tile stays hidden.
  }
}

void WindowsStartupTileModel::bind(channels::BinaryMessenger& messenger) {
  messenger_ = &messenger;
  // The lambda captures nothing, because its closure is gone once this statement ends; the
  // coroutine keeps its parameters in its own frame. The QPointer turns null if the model is
  // destroyed during the wait.
  runDetached([](QPointer<WindowsStartupTileModel> self, channels::BinaryMessenger& messenger) -> QCoro::Task<void> {
    auto asking = WindowsStartup::enabled(messenger);
    const std::optional<bool> answer = co_await std::move(asking);
    if (!self) co_return;
    self->answer_ = answer;
    emit self->changed();
  }(this, messenger));
}

void WindowsStartupTileModel::setEnabled(bool enabled) {
  if (!messenger_ || busy_) return;
  // Set before the request starts, so a second call is refused until the reply clears it.
  busy_ = true;
  emit changed();
  runDetached([](QPointer<WindowsStartupTileModel> self, channels::BinaryMessenger& messenger,
                 bool enabled) -> QCoro::Task<void> {
    auto switching = WindowsStartup::setEnabled(messenger, enabled);
    const bool done = co_await std::move(switching);
    // A tile closed meanwhile records nothing and shows nothing.
    if (!self) co_return;
    // After a failure the earlier value stays, and the changed signal below lets a switch that
    // already moved read it again.
    if (done) self->switched_ = enabled;
    self->busy_ = false;
    emit self->changed();
    if (!done) emit self->failed();
  }(this, *messenger_, enabled));
}

}  // namespace orvanta

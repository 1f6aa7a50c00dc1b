/*
 * Asks the native host over the tray method channel whether the run-at-startup entry is on, and
 * asks it to change the entry.
 */
#include "features/desktop/application/windows_startup.h"

#include "core/channels/method_channel.h"
#include "features/desktop/application/windows_tray_sync.h"

namespace orvanta::WindowsStartup {

QCoro::Task<std::optional<bool>> enabled(channels::BinaryMessenger& messenger) {
  channels::MethodChannel channel(messenger, kWindowsTrayChannel);
  auto call = channel.invokeMethod("startupEnabled");
  const channels::MethodReply reply = co_await std::move(call);
  if (!reply.isSuccess()) co_return std::nullopt;
  // A successful reply without a bool gives a null pointer and falls through to nullopt, which
  // keeps "no answer" apart from false.
  if (const bool* value = reply.result.get<bool>()) co_return *value;
  co_return std::nullopt;
}

QCoro::Task<bool> setEnabled(channels::BinaryMessenger& messenger, bool enabled) {
  channels::MethodChannel channel(messenger, kWindowsTrayChannel);
  auto call = channel.invokeMethod("setStartupEnabled", channels::EncodableValue(enabled));
  const channels::MethodReply reply = co_await std::move(call);
  // The reply's value is not read here, so enabled() remains the way to learn the state.
  co_return reply.isSuccess();
}

}  // namespace orvanta::WindowsStartup

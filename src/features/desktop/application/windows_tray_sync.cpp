/*
 * Computes what the native tray icon shows and sends it to the host over a method channel. The
 * content provider derives a value from the tray mode, the language and, in calendar modes, the
 * day; the sync provider listens to it and starts one detached publish for each value it receives.
 * Calls in the other direction arrive at the handler, which invalidates today, so a changed day
 * flows back through the same content provider. The sync object owns the channel and is shared by
 * the provider's value and the publishes still running.
 */
#include "features/desktop/application/windows_tray_sync.h"

#include <QString>

#include "core/channels/host_messenger_provider.h"
#include "core/channels/method_channel.h"
#include "core/diagnostics/app_diagnostics.h"
#include "core/diagnostics/detached_task.h"
#include "features/desktop/application/windows_tray_mode_controller.h"
#include "features/calendar/application/calendar_base_providers.h"
#include "features/calendar/application/calendar_providers.h"
#include "features/settings/application/settings_controller.h"

namespace orvanta {

class WindowsTraySync {
 public:
  explicit WindowsTraySync(channels::BinaryMessenger& messenger) : channel_(messenger, kWindowsTrayChannel) {}
  channels::MethodChannel& channel() { return channel_; }

 private:
  channels::MethodChannel channel_;
};

namespace {

channels::EncodableValue contentArguments(const WindowsTrayContent& content) {
  return channels::EncodableMap{
      {"number", content.number ? channels::EncodableValue(*content.number) : channels::EncodableValue()},
      {"tooltip", content.tooltip},
      {"open", content.open},
      {"exit", content.exit},
      {"rtl", content.rtl},
  };
}

// Keeps the sync (and so its channel) alive until the reply is in.
QCoro::Task<void> publishTrayContent(std::shared_ptr<WindowsTraySync> sync, WindowsTrayContent content) {
  auto call = sync->channel().invokeMethod("setContent", contentArguments(content));
  const channels::MethodReply reply = co_await std::move(call);
  if (reply.isSuccess()) co_return;
  // A reply that is neither success nor error means that nobody on the host side handled the
  // method, so it gets a text of its own.
  const QString message = reply.isError() ? QString::fromStdString(reply.code + ": " + reply.message)
                                          : QStringLiteral("the native host does not handle setContent");
  AppDiagnostics::failure(QStringLiteral("windows.tray_failed"),
                          ReportedError{QStringLiteral("PlatformException"), message});
}

}  // namespace

const state::Provider<WindowsTrayContent> windowsTrayContentProvider{
    "windowsTrayContentProvider", [](state::Ref ref) {
      const WindowsTrayMode mode = ref.watch(windowsTrayModeProvider);
      const AppLanguage language = ref.watch(state::select(settingsControllerProvider, &AppSettings::language));
      // Today and the converter matter only in the calendar modes: the logo
      // does not change at midnight.
      if (!windowsTrayModeCalendar(mode)) {
        // Returning before todayProvider is watched leaves this provider without a dependency on
        // it. The empty day and converter are placeholders that compute does not read without a
        // calendar.
        return WindowsTrayContent::compute(mode, language, IsoDay{}, CalendarConverter());
      }
      return WindowsTrayContent::compute(mode, language, ref.watch(todayProvider),
                                         ref.watch(calendarConverterProvider));
    }};

const state::Provider<std::shared_ptr<WindowsTraySync>> windowsTraySyncProvider{
    "windowsTraySyncProvider", [](state::Ref ref) {
      auto sync = std::make_shared<WindowsTraySync>(*ref.read(hostMessengerProvider));
      state::ProviderContainer* scope = &ref.container();
      sync->channel().setMethodCallHandler(
          [scope](const channels::MethodCall& call, channels::MethodResponder out) {
            // Other method names change nothing and are still answered with success.
            if (call.method == "clockChanged") scope->invalidate(todayProvider);
            out.success();
          });
      // A running publish can keep the channel alive after disposal, so the handler, which holds a
      // raw pointer to the container, is removed explicitly.
      ref.onDispose([weak = std::weak_ptr<WindowsTraySync>(sync)] {
        if (auto live = weak.lock()) live->channel().setMethodCallHandler({});
      });
      // The listener holds the sync weakly, so the subscription does not extend its life; each
      // publish takes a strong pointer for its own duration.
      std::weak_ptr<WindowsTraySync> weak = sync;
      ref.listen(
          windowsTrayContentProvider,
          [weak](const WindowsTrayContent& next) {
            if (auto live = weak.lock()) runDetached(publishTrayContent(live, next));
          },
          state::ListenOptions{.fireImmediately = true});
      return sync;
    }};

}  // namespace orvanta

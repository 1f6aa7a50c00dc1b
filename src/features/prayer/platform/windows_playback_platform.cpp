/*
 * Keeps a local copy of the adhan the host is sounding, fed from two sides: the host's notices,
 * taken in by handle(), and the replies to refreshActiveAdhan(). Both end in setActiveAdhan(), and
 * the generation counter decides between them when they cross. Stop and pause requests leave the
 * copy alone; it changes when the host reports back. Until start-up supplies a platform, the
 * provider gives one with no host behind it.
 */
#include "features/prayer/platform/windows_playback_platform.h"

#include "core/channels/adhan/adhan_wire.h"

namespace orvanta {

namespace wire = channels::adhan;
using channels::EncodableMap;
using channels::EncodableValue;

namespace {

// The platform before start-up puts its own in place: the Windows channel
// without receiving the host's notices.
class DefaultAdhanPlatform : public WindowsAdhanPlatform {
 public:
  // The base is built before the member, so *messenger is read before the pointer is moved.
  explicit DefaultAdhanPlatform(std::shared_ptr<channels::BinaryMessenger> messenger)
      : WindowsAdhanPlatform(*messenger), messenger_(std::move(messenger)) {}

 private:
  std::shared_ptr<channels::BinaryMessenger> messenger_;
};

// Answers nothing: calls fail as not implemented.
class UnconnectedMessenger : public channels::BinaryMessenger {
 public:
  void send(const std::string&, channels::ByteBuffer, channels::BinaryReplyHandler onReply) override {
    // Replying at once lets a waiting call end; without a reply it would stay suspended.
    if (onReply) onReply({});
  }
  void setMessageHandler(const std::string&, channels::BinaryMessageHandler) override {}
};

}  // namespace

const state::Provider<std::shared_ptr<AdhanPlatform>> adhanPlatformProvider{
    "adhanPlatformProvider", [](state::Ref) -> std::shared_ptr<AdhanPlatform> {
      return std::make_shared<DefaultAdhanPlatform>(std::make_shared<UnconnectedMessenger>());
    }};

std::optional<WindowsAdhanPlayback> WindowsAdhanPlayback::decode(const EncodableValue& value) {
  const auto info = wire::readActiveAdhan(value);
  if (!info) return std::nullopt;
  return WindowsAdhanPlayback{info->id, info->at, info->title, info->body, info->paused, info->showNotification};
}

WindowsPlaybackPlatform::WindowsPlaybackPlatform(channels::BinaryMessenger& messenger)
    : WindowsAdhanPlatform(messenger) {
  // Replaces the handler the base installed on the same channel.
  channel().setMethodCallHandler(
      [this](const channels::MethodCall& call, channels::MethodResponder responder) { handle(call, responder); });
}

// Done here and not left to the base destructor, which runs only after activeAdhan_ has been
// destroyed.
WindowsPlaybackPlatform::~WindowsPlaybackPlatform() { channel().setMethodCallHandler({}); }

void WindowsPlaybackPlatform::handle(const channels::MethodCall& call, channels::MethodResponder responder) {
  if (call.method == wire::method::kPlaybackState) {
    setPlaying(wire::readPlaybackState(call.arguments));
  } else if (call.method == wire::method::kActiveAdhanChanged) {
    // Counted before the value is set, and even when the arguments do not decode, so a pending
    // refresh gives way to every notice.
    ++generation_;
    setActiveAdhan(WindowsAdhanPlayback::decode(call.arguments));
  }
  responder.success();
}

void WindowsPlaybackPlatform::setActiveAdhan(std::optional<WindowsAdhanPlayback> value) {
  // Worked out before the assignment overwrites the old state. An equal adhan replacing itself
  // still emits.
  const bool noneForNone = !value && !activeAdhan_;
  activeAdhan_ = std::move(value);
  if (!noneForNone) emit activeAdhanChanged();
}

QCoro::Task<void> WindowsPlaybackPlatform::refreshActiveAdhan() {
  const int generation = generation_;
  auto asking = call(wire::method::kActiveAdhan);
  const EncodableValue reply = co_await std::move(asking);
  // Asked at generation 4, a reply that finds 5 is dropped. A failed call throws before this point
  // and leaves the active adhan as it was.
  if (generation_ != generation) co_return;
  setActiveAdhan(WindowsAdhanPlayback::decode(reply));
}

QCoro::Task<void> WindowsPlaybackPlatform::showAdhanWindow() {
  auto sending = call(wire::method::kShowAdhanWindow);
  co_await std::move(sending);
}

QCoro::Task<void> WindowsPlaybackPlatform::stopActiveAdhan(WindowsAdhanPlayback adhan) {
  auto sending = call(wire::method::kStopActiveAdhan,
                      EncodableMap{{"id", EncodableValue::integer(adhan.id)}, {"at", EncodableValue::integer(adhan.at)}});
  co_await std::move(sending);
}

QCoro::Task<void> WindowsPlaybackPlatform::pauseActiveAdhan(WindowsAdhanPlayback adhan) {
  // Built from the passed adhan, not from activeAdhan_: one with paused false sends true, and
  // sending the same copy again asks for the same state instead of toggling back.
  auto sending = call(wire::method::kPauseActiveAdhan, EncodableMap{{"id", EncodableValue::integer(adhan.id)},
                                                                    {"at", EncodableValue::integer(adhan.at)},
                                                                    {"paused", !adhan.paused}});
  co_await std::move(sending);
}

}  // namespace orvanta

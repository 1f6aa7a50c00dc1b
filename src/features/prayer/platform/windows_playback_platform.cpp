#include "features/prayer/platform/windows_playback_platform.h"


namespace orvanta {

namespace {

// The platform without the start-up override: playback through the native
// host, without receiving the host's calls.
class ChannelAdhanPlatform : public AdhanPlatform {
 public:
  bool hasNativePlayback() const override { return true; }
};

}  // namespace

const state::Provider<std::shared_ptr<AdhanPlatform>> adhanPlatformProvider{
    "adhanPlatformProvider", [](state::Ref) -> std::shared_ptr<AdhanPlatform> {
      return std::make_shared<ChannelAdhanPlatform>();
    }};

WindowsPlaybackPlatform::WindowsPlaybackPlatform(channels::BinaryMessenger& messenger)
    : channel_(messenger, channelName) {
  channel_.setMethodCallHandler(
      [this](const channels::MethodCall& call, channels::MethodResponder responder) { handle(call, responder); });
}

WindowsPlaybackPlatform::~WindowsPlaybackPlatform() { channel_.setMethodCallHandler({}); }

void WindowsPlaybackPlatform::handle(const channels::MethodCall& call, channels::MethodResponder responder) {
  if (call.method == "playbackState") {
    const bool* value = call.arguments.asBool();
    if (!value) return responder.error("invalid_arguments", "Expected a bool.");
    if (playing_ != *value) {
      playing_ = *value;
      emit playingChanged(playing_);
    }
    return responder.success();
  }
  if (call.method == "activeAdhanChanged") {
    if (call.arguments.isNull()) {
      activeAdhan_.reset();
    } else if (const auto* map = call.arguments.asMap()) {
      activeAdhan_ = *map;
    } else {
      return responder.error("invalid_arguments", "Expected a map or nothing.");
    }
    ++generation_;
    emit activeAdhanChanged();
    return responder.success();
  }
  responder.notImplemented();
}

}  // namespace orvanta

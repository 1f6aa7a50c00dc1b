#pragma once

#include <memory>
#include <optional>

#include <QObject>

#include "core/channels/codec/encodable_value.h"
#include "core/channels/codec/method_channel.h"
#include "features/prayer/platform/adhan_platform.h"

namespace orvanta {

// The Windows adhan platform created once at start-up. Creating it makes it
// the receiver of the native host's calls on "ir.velloria/adhan_windows":
// "playbackState" (a bool) sets the playing flag; "activeAdhanChanged" (a map
// or nothing) replaces the active adhan and counts the generation.
class WindowsPlaybackPlatform : public QObject, public AdhanPlatform {
  Q_OBJECT
 public:
  static constexpr const char* channelName = "ir.velloria/adhan_windows";

  explicit WindowsPlaybackPlatform(channels::BinaryMessenger& messenger);
  ~WindowsPlaybackPlatform() override;

  bool hasNativePlayback() const override { return true; }

  bool playing() const { return playing_; }
  const std::optional<channels::EncodableMap>& activeAdhan() const { return activeAdhan_; }
  int generation() const { return generation_; }

 signals:
  void playingChanged(bool playing);
  void activeAdhanChanged();

 private:
  void handle(const channels::MethodCall& call, channels::MethodResponder responder);

  channels::BasicMethodChannel channel_;
  bool playing_ = false;
  std::optional<channels::EncodableMap> activeAdhan_;
  int generation_ = 0;
};

}  // namespace orvanta

#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "features/prayer/platform/method_channel_adhan_platform.h"

namespace orvanta {

// The adhan the host is sounding.
struct WindowsAdhanPlayback {
  std::int64_t id = 0;  // 399998 for a test adhan
  std::int64_t at = 0;  // ms since 1970 UTC
  std::string title;
  std::string body;
  bool paused = false;
  bool showNotification = false;

  // The overlay's once-per-event work is keyed by (id, at).
  std::pair<std::int64_t, std::int64_t> key() const { return {id, at}; }
  // The host's active-adhan map, or nothing for anything else.
  static std::optional<WindowsAdhanPlayback> decode(const channels::EncodableValue& value);

  friend bool operator==(const WindowsAdhanPlayback&, const WindowsAdhanPlayback&) = default;
};

// The Windows build's platform, created once at start-up. Creating it makes
// it the receiver of the host's calls on "ir.velloria/adhan_windows":
// "playbackState" sets the playing flag (true exactly for the value true);
// "activeAdhanChanged" counts the generation and replaces the active adhan
// (anything that does not decode clears it). Both are answered with null.
class WindowsPlaybackPlatform : public WindowsAdhanPlatform {
  Q_OBJECT
 public:
  static constexpr const char* channelName = "ir.velloria/adhan_windows";

  explicit WindowsPlaybackPlatform(channels::BinaryMessenger& messenger);
  ~WindowsPlaybackPlatform() override;

  const std::optional<WindowsAdhanPlayback>& activeAdhan() const { return activeAdhan_; }
  int generation() const { return generation_; }

  // Asks the host; a reply that arrives after an "activeAdhanChanged" is
  // dropped (the notice is newer).
  QCoro::Task<void> refreshActiveAdhan();
  QCoro::Task<void> showAdhanWindow();
  QCoro::Task<void> stopActiveAdhan(WindowsAdhanPlayback adhan);
  // Asks for the opposite of the adhan's paused state.
  QCoro::Task<void> pauseActiveAdhan(WindowsAdhanPlayback adhan);

 signals:
  // Every notice and applied reply, except none replacing none.
  void activeAdhanChanged();

 private:
  void handle(const channels::MethodCall& call, channels::MethodResponder responder);
  void setActiveAdhan(std::optional<WindowsAdhanPlayback> value);

  std::optional<WindowsAdhanPlayback> activeAdhan_;
  int generation_ = 0;
};

}  // namespace orvanta

#pragma once

// The adhan channel as both of its ends name it: the channel and method
// names, the error codes, and how the app reads what the host sends back
// (replies and the host's two notifications). The host's own reading of the
// app's arguments lives with the host (runner/core/adhan/adhan_protocol.h).
//
// Plain C++ without Qt: the Win32 host compiles this file too.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/channels/codec/encodable_value.h"

namespace orvanta::channels::adhan {

inline constexpr const char* kChannelName = "ir.velloria/adhan_windows";

namespace method {
// App to host.
inline constexpr const char* kSetSchedule = "setSchedule";
inline constexpr const char* kSetAudioMode = "setAudioMode";
inline constexpr const char* kPlayTestAdhan = "playTestAdhan";
inline constexpr const char* kPreview = "preview";
inline constexpr const char* kPreviewVolume = "previewVolume";
inline constexpr const char* kStop = "stop";
inline constexpr const char* kStopPrayer = "stopPrayer";
inline constexpr const char* kSeek = "seek";
inline constexpr const char* kProgress = "progress";
inline constexpr const char* kHasRaw = "hasRaw";
inline constexpr const char* kActiveAdhan = "activeAdhan";
inline constexpr const char* kShowAdhanWindow = "showAdhanWindow";
inline constexpr const char* kStopActiveAdhan = "stopActiveAdhan";
inline constexpr const char* kPauseActiveAdhan = "pauseActiveAdhan";
inline constexpr const char* kIsPlaying = "isPlaying";
// Host to app, sent without asking for a reply.
inline constexpr const char* kPlaybackState = "playbackState";
inline constexpr const char* kActiveAdhanChanged = "activeAdhanChanged";
}  // namespace method

inline constexpr const char* kInvalidArgumentsCode = "invalid_arguments";
// A preview or test play the user asked for opened no sound at all.
inline constexpr const char* kNoSoundCode = "no_sound";

// The reply of "progress": a map whose "duration" is missing or not positive
// means no progress; a missing "position" means 0.
struct PlaybackProgressReply {
  std::int64_t positionMs = 0;
  std::int64_t durationMs = 0;
  friend bool operator==(const PlaybackProgressReply&, const PlaybackProgressReply&) = default;
};
std::optional<PlaybackProgressReply> readProgressReply(const EncodableValue& value);

// The reply of "hasRaw": only string elements count; null means none.
std::vector<std::string> readHasRawReply(const EncodableValue& value);

// "activeAdhan" replies and "activeAdhanChanged" arguments: only a map with
// an integer "id" and "at" and string "title" and "body" is an active adhan;
// "paused" and "showNotification" count only when exactly true.
struct ActiveAdhanInfo {
  std::int64_t id = 0;
  std::int64_t at = 0;
  std::string title;
  std::string body;
  bool paused = false;
  bool showNotification = false;
  friend bool operator==(const ActiveAdhanInfo&, const ActiveAdhanInfo&) = default;
};
std::optional<ActiveAdhanInfo> readActiveAdhan(const EncodableValue& value);

// "playbackState": only the value true means playing.
bool readPlaybackState(const EncodableValue& value);

}  // namespace orvanta::channels::adhan

#pragma once

// The adhan channel between the app and the host: method names, the fixed
// error replies, how each side reads the other's values, and the values the
// host writes. One reader serves both the host and the app-side code.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/channels/adhan/adhan_wire.h"
#include "core/channels/codec/standard_codec.h"
#include "runner/core/adhan/adhan_records.h"

namespace orvanta::runner::adhan_protocol {

using channels::EncodableList;
using channels::EncodableMap;
using channels::EncodableValue;
using channels::MethodReply;

inline constexpr const char* kChannelName = channels::adhan::kChannelName;
namespace method = channels::adhan::method;
using channels::adhan::kInvalidArgumentsCode;
using channels::adhan::kNoSoundCode;

// The argument errors, exact.
MethodReply invalidScheduleReply();
MethodReply invalidPreviewReply();
MethodReply invalidTestReply();
// A preview or test play the user asked for that opened no sound at all.
MethodReply noSoundReply();

// --- Host side: reading the app's arguments ---------------------------------

// A number key: int32, int64 or float64 (truncated); `missing` when absent;
// 0 when of another kind.
std::int64_t readInteger(const EncodableMap& map, const char* key, std::int64_t missing);
// A float64 key: any number; `fallback` when absent or of another kind.
double readDouble(const EncodableMap& map, const char* key, double fallback);
// A string key; empty when absent or of another kind.
std::string readString(const EncodableMap& map, const char* key);
bool readBool(const EncodableMap& map, const char* key, bool fallback);
// Only the string elements of a list key.
std::vector<std::string> readStrings(const EncodableMap& map, const char* key);
// Titles and bodies: invalid UTF-8 reads as the empty text.
std::string readText(const EncodableMap& map, const char* key);

AdhanEvent readEvent(const EncodableMap& map);
ClockSettings readClockSettings(const EncodableMap& map);

struct ScheduleArgs {
  std::vector<AdhanEvent> events;
  std::optional<ClockSettings> clock;  // none: the clock is off
};
// Nothing when the arguments are not a map or `events` is not a list.
std::optional<ScheduleArgs> readSetSchedule(const EncodableValue& args);

struct AudioModeArgs {
  std::string mode;
  std::int64_t until = 0;
};
// Nothing (the not-implemented reply) when the arguments are not a map.
std::optional<AudioModeArgs> readSetAudioMode(const EncodableValue& args);

struct PlayArgs {
  std::vector<std::string> sounds;
  std::string title;
  std::string body;
  double volume = 1.0;
  bool showNotification = true;  // read for a test play only
};
std::optional<PlayArgs> readPreview(const EncodableValue& args);
std::optional<PlayArgs> readPlayTest(const EncodableValue& args);

struct ActiveAdhanKey {
  std::int32_t id = 0;
  std::int64_t at = 0;
  bool paused = false;  // pauseActiveAdhan only
};
// Nothing (the not-implemented reply) when the arguments are not a map.
std::optional<ActiveAdhanKey> readActiveAdhanKey(const EncodableValue& args);

std::string readStopPrayer(const EncodableValue& args);
double readPreviewVolume(const EncodableValue& args);
std::int64_t readSeekPosition(const EncodableValue& args);
std::vector<std::string> readHasRawNames(const EncodableValue& args);

// --- Host side: values it writes ------------------------------------------

EncodableValue activeAdhanValue(const AdhanEvent& active, bool paused);
// Null when the duration is below 1.
EncodableValue progressValue(std::int64_t positionMs, std::int64_t durationMs);
EncodableValue stringListValue(const std::vector<std::string>& names);

// --- App side: reading what the host sends back (shared with the app) -------

using PlaybackProgress = channels::adhan::PlaybackProgressReply;
using channels::adhan::ActiveAdhanInfo;
using channels::adhan::readActiveAdhan;
using channels::adhan::readHasRawReply;
using channels::adhan::readPlaybackState;
using channels::adhan::readProgressReply;

}  // namespace orvanta::runner::adhan_protocol

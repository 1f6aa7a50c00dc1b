/*
 * Turns loosely typed channel values into the records the player works with, and player state back
 * into channel values. Inside a map the readers are lenient: a key that is absent or of the wrong
 * kind gets a default instead of failing the call. Where a reader returns an optional, only a
 * wrong outer shape leaves it empty, and the caller has to choose the reply for that.
 */
#include "runner/core/adhan/adhan_protocol.h"

#include <limits>

#include "runner/core/text_utf.h"

namespace orvanta::runner::adhan_protocol {

MethodReply invalidScheduleReply() {
  return MethodReply::error(kInvalidArgumentsCode, "Expected a list of scheduled events.");
}
MethodReply invalidPreviewReply() { return MethodReply::error(kInvalidArgumentsCode, "Expected preview arguments."); }
MethodReply invalidTestReply() { return MethodReply::error(kInvalidArgumentsCode, "Expected test adhan arguments."); }
MethodReply noSoundReply() { return MethodReply::error(kNoSoundCode, "None of the sounds could be played."); }

std::int64_t readInteger(const EncodableMap& map, const char* key, std::int64_t missing) {
  const auto* v = map.find(key);
  if (!v) return missing;
  // A value that is present but not a number gives 0, not `missing`; readDouble uses its fallback
  // in both cases.
  return v->asInt64().value_or(0);
}

double readDouble(const EncodableMap& map, const char* key, double fallback) {
  const auto* v = map.find(key);
  if (!v) return fallback;
  return v->asDouble().value_or(fallback);
}

std::string readString(const EncodableMap& map, const char* key) {
  const auto* v = map.find(key);
  const auto* s = v ? v->asString() : nullptr;
  return s ? *s : std::string();
}

std::string readText(const EncodableMap& map, const char* key) {
  auto s = readString(map, key);
  // The whole text is dropped rather than repaired, so one bad byte in a title leaves the title
  // empty.
  return isValidUtf8(s) ? s : std::string();
}

bool readBool(const EncodableMap& map, const char* key, bool fallback) {
  const auto* v = map.find(key);
  const auto* b = v ? v->asBool() : nullptr;
  return b ? *b : fallback;
}

std::vector<std::string> readStrings(const EncodableMap& map, const char* key) {
  std::vector<std::string> out;
  const auto* v = map.find(key);
  const auto* list = v ? v->asList() : nullptr;
  if (!list) return out;
  for (const auto& e : *list) {
    // Elements of other kinds are skipped and the order is kept, which matters for sounds because
    // they play in this order.
    if (const auto* s = e.asString()) out.push_back(*s);
  }
  return out;
}

namespace {

// Limits the value instead of letting it wrap: 3000000000 becomes 2147483647, where a plain cast
// would give a negative number.
std::int32_t toInt32(std::int64_t v) {
  if (v < std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
  if (v > std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
  return static_cast<std::int32_t>(v);
}

// Elements that are not numbers count as 0.
std::set<int> readIntSet(const EncodableList& list) {
  std::set<int> out;
  for (const auto& e : list) out.insert(toInt32(e.asInt64().value_or(0)));
  return out;
}

}  // namespace

AdhanEvent readEvent(const EncodableMap& map) {
  AdhanEvent e;
  e.id = toInt32(readInteger(map, "id", 0));
  e.at = readInteger(map, "at", 0);
  e.kind = readString(map, "kind");
  e.sounds = readStrings(map, "sounds");
  e.title = readText(map, "title");
  e.body = readText(map, "body");
  e.volume = readDouble(map, "volume", 1.0);
  e.showNotification = readBool(map, "showNotification", true);
  e.prayerTime = readString(map, "prayerTime");
  return e;
}

ClockSettings readClockSettings(const EncodableMap& map) {
  ClockSettings c;
  // An absent step gives 60, while a step sent as text gives 0. Both end in the last branch below
  // and chime at minute 0 only.
  c.step = toInt32(readInteger(map, "step", 60));
  c.from = toInt32(readInteger(map, "from", 7));
  c.to = toInt32(readInteger(map, "to", 22));
  c.title = readText(map, "title");
  c.volume = readDouble(map, "volume", 0.8);
  const auto* minutes = map.find("minutes");
  const auto* minuteList = minutes ? minutes->asList() : nullptr;
  // An explicit list wins over the step: minutes 5 and 20 with step 30 give {5, 20}. An empty list
  // counts as absent, so the step decides.
  if (minuteList && !minuteList->empty()) {
    c.minutes = readIntSet(*minuteList);
  } else if (c.step == 15) {
    c.minutes = {0, 15, 30, 45};
  } else if (c.step == 30) {
    c.minutes = {0, 30};
  } else {
    c.minutes = {0};
  }
  const auto* days = map.find("days");
  // Without a list the record's default of all seven days stays. An empty list does replace it and
  // leaves no day at all, unlike an empty list of minutes.
  if (const auto* dayList = days ? days->asList() : nullptr) c.days = readIntSet(*dayList);
  return c;
}

std::optional<ScheduleArgs> readSetSchedule(const EncodableValue& args) {
  const auto* map = args.asMap();
  if (!map) return std::nullopt;
  const auto* events = map->find("events");
  const auto* list = events ? events->asList() : nullptr;
  // A missing list refuses the whole call, so a malformed message cannot pass for an empty
  // schedule that clears the planned events.
  if (!list) return std::nullopt;
  ScheduleArgs out;
  for (const auto& e : *list) {
    // One element that is not a map is skipped without losing the others.
    if (const auto* m = e.asMap()) out.events.push_back(readEvent(*m));
  }
  const auto* clock = map->find("clock");
  // Left empty when the key is absent or not a map; setSchedule replaces the clock along with the
  // events, so that turns off a clock set earlier.
  if (const auto* clockMap = clock ? clock->asMap() : nullptr) out.clock = readClockSettings(*clockMap);
  return out;
}

std::optional<AudioModeArgs> readSetAudioMode(const EncodableValue& args) {
  const auto* map = args.asMap();
  if (!map) return std::nullopt;
  return AudioModeArgs{readString(*map, "mode"), readInteger(*map, "until", 0)};
}

namespace {
// Reads what previews and test plays share; showNotification is left for the two callers to set.
PlayArgs readPlay(const EncodableMap& map) {
  PlayArgs p;
  p.sounds = readStrings(map, "sounds");
  p.title = readText(map, "title");
  p.body = readText(map, "body");
  p.volume = readDouble(map, "volume", 1.0);
  return p;
}
}  // namespace

std::optional<PlayArgs> readPreview(const EncodableValue& args) {
  const auto* map = args.asMap();
  if (!map) return std::nullopt;
  auto p = readPlay(*map);
  // Set here whatever the map says, since the record's default is true.
  p.showNotification = false;
  return p;
}

std::optional<PlayArgs> readPlayTest(const EncodableValue& args) {
  const auto* map = args.asMap();
  if (!map) return std::nullopt;
  auto p = readPlay(*map);
  p.showNotification = readBool(*map, "showNotification", true);
  return p;
}

std::optional<ActiveAdhanKey> readActiveAdhanKey(const EncodableValue& args) {
  const auto* map = args.asMap();
  if (!map) return std::nullopt;
  // The id is limited in the same way as in readEvent, so an id beyond 32 bits still equals the
  // one stored with the event.
  return ActiveAdhanKey{toInt32(readInteger(*map, "id", 0)), readInteger(*map, "at", 0),
                        readBool(*map, "paused", false)};
}

std::string readStopPrayer(const EncodableValue& args) {
  const auto* s = args.asString();
  return s ? *s : std::string();
}

double readPreviewVolume(const EncodableValue& args) {
  const auto* map = args.asMap();
  return map ? readDouble(*map, "volume", 1.0) : 1.0;
}

std::int64_t readSeekPosition(const EncodableValue& args) {
  const auto* map = args.asMap();
  // Arguments that are not a map, or hold no numeric position, mean a seek to the start.
  return map ? readInteger(*map, "position", 0) : 0;
}

std::vector<std::string> readHasRawNames(const EncodableValue& args) {
  const auto* map = args.asMap();
  return map ? readStrings(*map, "names") : std::vector<std::string>{};
}

EncodableValue activeAdhanValue(const AdhanEvent& active, bool paused) {
  // The id and at are what the app must send back to pause or stop this adhan, as the player
  // compares both.
  return EncodableMap{
      {"id", EncodableValue(active.id)},
      {"at", EncodableValue(active.at)},
      {"title", active.title},
      {"body", active.body},
      {"paused", paused},
      {"showNotification", active.showNotification},
  };
}

EncodableValue progressValue(std::int64_t positionMs, std::int64_t durationMs) {
  // Null stands for no progress, so a reader of the map never gets a zero duration to divide by.
  if (durationMs < 1) return {};
  // A negative position becomes 0, and both numbers are capped at 2147483647 ms, about 24.8 days.
  // The position is not compared with the duration.
  return EncodableMap{{"position", EncodableValue(toInt32(positionMs < 0 ? 0 : positionMs))},
                      {"duration", EncodableValue(toInt32(durationMs))}};
}

EncodableValue stringListValue(const std::vector<std::string>& names) {
  // No names give an empty list, not null.
  EncodableList list;
  for (const auto& n : names) list.emplace_back(n);
  return list;
}

}  // namespace orvanta::runner::adhan_protocol

/*
 * Turns each platform operation into one method call: the arguments are packed into channel
 * values, call() sends them and waits, and the reply is read back or an error is thrown. In the
 * other direction, the channel's handler lets the host change the playing flag independently of
 * calls under way. WindowsAdhanPlatform shares this path and replaces the form of the schedule,
 * sending nested maps where the base sends JSON texts. The key names are the contract with the
 * host, so a key changed here must change there too.
 */
#include "features/prayer/platform/method_channel_adhan_platform.h"

#include <nlohmann/json.hpp>

#include "core/channels/adhan/adhan_wire.h"

namespace orvanta {

namespace wire = channels::adhan;
using channels::EncodableList;
using channels::EncodableMap;
using channels::EncodableValue;

namespace {

EncodableValue stringList(const std::vector<std::string>& items) {
  EncodableList list;
  list.reserve(items.size());
  for (const auto& item : items) list.emplace_back(item);
  return list;
}

// A std::set iterates in ascending order without duplicates, so {30, 0} travels as [0, 30].
EncodableValue intList(const std::set<int>& items) {
  EncodableList list;
  for (int item : items) list.push_back(EncodableValue::integer(item));
  return list;
}

}  // namespace

EncodableValue scheduleEventValue(const AdhanScheduleEvent& e) {
  return EncodableMap{{"id", EncodableValue::integer(e.id)},
                      {"at", EncodableValue::integer(e.atMilliseconds())},
                      {"kind", e.kind},
                      {"sounds", stringList(e.sounds)},
                      {"title", e.title},
                      {"body", e.body},
                      {"volume", e.volume},
                      {"showNotification", e.showNotification},
                      {"prayerTime", e.prayerTime},
                      {"lead", EncodableValue::integer(e.lead)}};
}

EncodableValue speakingClockValue(const SpeakingClockConfig& c) {
  EncodableMap map{{"step", EncodableValue::integer(c.step)}, {"from", EncodableValue::integer(c.from)},
                   {"to", EncodableValue::integer(c.to)},     {"title", c.title},
                   {"locale", c.locale},                      {"volume", c.volume}};
  // An empty set is expressed by leaving the key out, not by an empty list.
  if (!c.minutes.empty()) map.set("minutes", intList(c.minutes));
  // The full week is likewise left out. Any other set is sent, the empty one too: {5, 6} gives [5,
  // 6], and no days gives an empty list.
  if (c.days != std::set<int>{1, 2, 3, 4, 5, 6, 7}) map.set("days", intList(c.days));
  return map;
}

MethodChannelAdhanPlatform::MethodChannelAdhanPlatform(channels::BinaryMessenger& messenger, std::string channel)
    : channel_(messenger, std::move(channel)) {
  // Methods other than the playback state are answered with success as well. setPlaying emits only
  // on a real change, so a repeated notice of the same state is silent.
  channel_.setMethodCallHandler([this](const channels::MethodCall& call, channels::MethodResponder out) {
    if (call.method == wire::method::kPlaybackState) setPlaying(wire::readPlaybackState(call.arguments));
    out.success();
  });
}

// The handler holds this, so it is taken off the channel before the object goes.
MethodChannelAdhanPlatform::~MethodChannelAdhanPlatform() { channel_.setMethodCallHandler({}); }

// Every operation passes through here, so failures look alike to all callers. The checks run from
// success to the particular errors, with hostError last for whatever is left; a caller that gets a
// value back knows that the host answered with success.
QCoro::Task<EncodableValue> MethodChannelAdhanPlatform::call(std::string method, EncodableValue arguments,
                                                             bool userPlay) {
  auto sending = channel_.invokeMethod(method, std::move(arguments));
  channels::MethodReply reply = co_await std::move(sending);
  if (reply.isSuccess()) co_return std::move(reply.result);
  if (reply.isNotImplemented()) {
    throw AdhanPlatformError(AdhanPlatformError::Kind::notImplemented, "",
                             "No implementation found for method " + method + " on channel " + channel_.name());
  }
  // Preview and test plays set userPlay. For the other calls, such as seek, the same code falls
  // through to hostError.
  if (userPlay && reply.code == wire::kNoSoundCode) {
    throw AdhanPlatformError(AdhanPlatformError::Kind::noSound, reply.code, reply.message);
  }
  // The code goes in front of the message: code "busy" with message "in use" reads "busy: in use",
  // and without a message just "busy".
  throw AdhanPlatformError(AdhanPlatformError::Kind::hostError, reply.code,
                           reply.code + (reply.message.empty() ? "" : ": " + reply.message));
}

QCoro::Task<void> MethodChannelAdhanPlatform::setSchedule(std::vector<AdhanScheduleEvent> events,
                                                          std::optional<SpeakingClockConfig> clock,
                                                          bool muteVoiceAlertsWhileSilent, std::string speakerLanguage,
                                                          double speakerVolume) {
  // Without events the text is an empty array, which is still sent and so replaces the former
  // schedule with nothing.
  nlohmann::ordered_json list = nlohmann::ordered_json::array();
  for (const auto& e : events) list.push_back(e.toJson());
  // Events and clock each travel as one string holding JSON, not as structured values. Without a
  // clock the key stays, with a null value.
  EncodableMap args{{"events", list.dump()},
                    {"clock", clock ? EncodableValue(clock->toJson().dump()) : EncodableValue()},
                    {"muteVoiceAlertsWhileSilent", muteVoiceAlertsWhileSilent},
                    {"speakerVolume", speakerVolume},
                    {"speakerLanguage", speakerLanguage}};
  auto sending = call(wire::method::kSetSchedule, std::move(args));
  co_await std::move(sending);
}

QCoro::Task<std::set<std::string>> MethodChannelAdhanPlatform::existingRaw(std::vector<std::string> names) {
  auto sending = call(wire::method::kHasRaw, EncodableMap{{"names", stringList(names)}});
  const EncodableValue reply = co_await std::move(sending);
  const std::vector<std::string> existing = wire::readHasRawReply(reply);
  co_return std::set<std::string>(existing.begin(), existing.end());
}

// The request's showNotification and prayerTime are not sent for a preview.
QCoro::Task<void> MethodChannelAdhanPlatform::preview(AdhanPlayRequest r) {
  auto sending = call(wire::method::kPreview,
                      EncodableMap{{"sounds", stringList(r.sounds)}, {"title", r.title}, {"body", r.body},
                                   {"volume", r.volume}},
                      /*userPlay=*/true);
  co_await std::move(sending);
}

QCoro::Task<void> MethodChannelAdhanPlatform::playTestAdhan(AdhanPlayRequest r) {
  auto sending = call(wire::method::kPlayTestAdhan,
                      EncodableMap{{"sounds", stringList(r.sounds)},
                                   {"title", r.title},
                                   {"body", r.body},
                                   {"volume", r.volume},
                                   {"showNotification", r.showNotification},
                                   {"prayerTime", r.prayerTime}},
                      /*userPlay=*/true);
  co_await std::move(sending);
}

QCoro::Task<std::optional<PlaybackProgress>> MethodChannelAdhanPlatform::progress() {
  auto sending = call(wire::method::kProgress);
  const EncodableValue reply = co_await std::move(sending);
  const auto read = wire::readProgressReply(reply);
  // A reply the reader finds no progress in gives nothing rather than an error; a failed call has
  // already thrown above.
  if (!read) co_return std::nullopt;
  co_return PlaybackProgress{read->positionMs, read->durationMs};
}

QCoro::Task<void> MethodChannelAdhanPlatform::seek(std::int64_t positionMs) {
  auto sending = call(wire::method::kSeek, EncodableMap{{"position", EncodableValue::integer(positionMs)}});
  co_await std::move(sending);
}

QCoro::Task<void> MethodChannelAdhanPlatform::setPreviewVolume(double volume) {
  auto sending = call(wire::method::kPreviewVolume, EncodableMap{{"volume", volume}});
  co_await std::move(sending);
}

QCoro::Task<void> MethodChannelAdhanPlatform::stop() {
  auto sending = call(wire::method::kStop);
  co_await std::move(sending);
}

QCoro::Task<void> MethodChannelAdhanPlatform::stopPrayer(std::string name) {
  // The name is the whole argument, not a map entry as in the other calls with arguments.
  auto sending = call(wire::method::kStopPrayer, EncodableValue(std::move(name)));
  co_await std::move(sending);
}

QCoro::Task<void> MethodChannelAdhanPlatform::setAudioMode(std::string mode, std::int64_t untilMs) {
  auto sending = call(wire::method::kSetAudioMode,
                      EncodableMap{{"mode", std::move(mode)}, {"until", EncodableValue::integer(untilMs)}});
  co_await std::move(sending);
}

WindowsAdhanPlatform::WindowsAdhanPlatform(channels::BinaryMessenger& messenger)
    : MethodChannelAdhanPlatform(messenger, wire::kChannelName) {}

QCoro::Task<void> WindowsAdhanPlatform::setSchedule(std::vector<AdhanScheduleEvent> events,
                                                    std::optional<SpeakingClockConfig> clock, bool, std::string,
                                                    double) {
  // The method name is the same as in the base, so the channel decides which form the host
  // expects: here one map per event instead of one text for the whole list.
  EncodableList list;
  list.reserve(events.size());
  for (const auto& e : events) list.push_back(scheduleEventValue(e));
  EncodableMap args{{"events", std::move(list)}, {"clock", clock ? speakingClockValue(*clock) : EncodableValue()}};
  auto sending = call(wire::method::kSetSchedule, std::move(args));
  co_await std::move(sending);
}

}  // namespace orvanta

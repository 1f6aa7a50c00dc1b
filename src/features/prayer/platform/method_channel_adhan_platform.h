#pragma once

#include <string>

#include "core/channels/codec/encodable_value.h"
#include "core/channels/method_channel.h"
#include "features/prayer/platform/adhan_platform.h"

namespace orvanta {

// The adhan platform over one method channel (default "ir.velloria/adhan", a
// channel nothing answers in this build). Its handler takes "playbackState"
// (playing exactly when the argument is true) and answers null to every
// other call. Sends the schedule as JSON texts, the form of that channel.
class MethodChannelAdhanPlatform : public AdhanPlatform {
  Q_OBJECT
 public:
  static constexpr const char* kDefaultChannel = "ir.velloria/adhan";

  explicit MethodChannelAdhanPlatform(channels::BinaryMessenger& messenger, std::string channel = kDefaultChannel);
  ~MethodChannelAdhanPlatform() override;

  bool supportsNativePlayback() const override { return false; }

  QCoro::Task<void> setSchedule(std::vector<AdhanScheduleEvent> events, std::optional<SpeakingClockConfig> clock,
                                bool muteVoiceAlertsWhileSilent, std::string speakerLanguage,
                                double speakerVolume) override;
  QCoro::Task<std::set<std::string>> existingRaw(std::vector<std::string> names) override;
  QCoro::Task<void> preview(AdhanPlayRequest request) override;
  QCoro::Task<void> playTestAdhan(AdhanPlayRequest request) override;
  QCoro::Task<std::optional<PlaybackProgress>> progress() override;
  QCoro::Task<void> seek(std::int64_t positionMs) override;
  QCoro::Task<void> setPreviewVolume(double volume) override;
  QCoro::Task<void> stop() override;
  QCoro::Task<void> stopPrayer(std::string name) override;
  QCoro::Task<void> setAudioMode(std::string mode, std::int64_t untilMs) override;

  channels::MethodChannel& channel() { return channel_; }

 protected:
  // One call: the reply's value, or AdhanPlatformError. A "no_sound" error
  // becomes the no-sound kind only where `userPlay` is set.
  QCoro::Task<channels::EncodableValue> call(std::string method, channels::EncodableValue arguments = {},
                                             bool userPlay = false);

 private:
  channels::MethodChannel channel_;
};

// The adhan platform on "ir.velloria/adhan_windows": the schedule travels as
// maps; the mute flag, speaker language and volume are not sent.
class WindowsAdhanPlatform : public MethodChannelAdhanPlatform {
  Q_OBJECT
 public:
  explicit WindowsAdhanPlatform(channels::BinaryMessenger& messenger);

  bool supportsNativePlayback() const override { return true; }

  QCoro::Task<void> setSchedule(std::vector<AdhanScheduleEvent> events, std::optional<SpeakingClockConfig> clock,
                                bool muteVoiceAlertsWhileSilent, std::string speakerLanguage,
                                double speakerVolume) override;
};

// The channel values of the schedule: the event and clock maps of the adhan
// channel.
channels::EncodableValue scheduleEventValue(const AdhanScheduleEvent& event);
channels::EncodableValue speakingClockValue(const SpeakingClockConfig& clock);

}  // namespace orvanta

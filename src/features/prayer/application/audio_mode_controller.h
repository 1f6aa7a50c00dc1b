#pragma once

// The quiet mode of the native player, kept across restarts in
// "audio.quietUntil" (meeting) and "audio.nightUntil" (night), both ms since
// the epoch with 0 for none. Reading the provider the first time also tells
// the host the mode (right after the current work), so the host learns it
// again after every start. The mode falls back to normal at its end by
// itself; the host applies the end time on its own.
//
//   co_await scope.read(audioModeProvider.notifier()).set(AudioMode::night, until);

#include <cstdint>
#include <optional>

#include <QCoroTask>

#include "core/state/notifier.h"
#include "core/time/timer_service.h"
#include "features/prayer/domain/audio_mode.h"

namespace orvanta {

class AudioModeController : public state::Notifier<AudioModeState> {
 public:
  static constexpr const char* kMeetingUntilKey = "audio.quietUntil";
  static constexpr const char* kNightUntilKey = "audio.nightUntil";

  AudioModeState build(state::Ref ref) override;

  // Completes once the host accepted the mode and the keys are written;
  // fails, changing nothing, when the host call fails. A set overtaken by a
  // later one writes and changes nothing. Normal mode has no end.
  QCoro::Task<void> set(AudioMode mode, std::optional<Instant> until = std::nullopt);

 private:
  void armExpiry(std::optional<Instant> until);

  int generation_ = 0;
  TimerHandle expiry_;
  TimerHandle restore_;
};

extern const state::NotifierProvider<AudioModeController> audioModeProvider;

}  // namespace orvanta

#pragma once

#include <memory>
#include <optional>
#include <string>

#include <QCoroTask>
#include <QVariantMap>

#include "core/state/providers.h"
#include "features/prayer/domain/audio_mode.h"
#include "features/prayer/platform/adhan_platform.h"

namespace orvanta {

// The platform's audio-policy facts and the quiet mode's way to the host.
// This build has no policy facts: the status is empty and there are no
// settings pages to open. Tests script the status by overriding status().
class AudioPolicyPlatform {
 public:
  explicit AudioPolicyPlatform(std::shared_ptr<AdhanPlatform> adhan) : adhan_(std::move(adhan)) {}
  virtual ~AudioPolicyPlatform() = default;

  // A map from check names ("notifications", "exact", …) to their values;
  // may throw when the platform cannot tell.
  virtual QVariantMap status() const { return {}; }
  bool openSettings(const std::string&) const { return false; }
  QCoro::Task<void> test(std::string title, std::string body, std::string clip) const;
  // Sends "setAudioMode" {"mode", "until": ms or 0}; the host's failure
  // reaches the caller.
  QCoro::Task<void> setMode(AudioMode mode, std::optional<Instant> until) const;

 private:
  std::shared_ptr<AdhanPlatform> adhan_;
};

extern const state::Provider<std::shared_ptr<AudioPolicyPlatform>> audioPolicyPlatformProvider;

// The playback-status facts; always the empty map here. Invalidated after
// every schedule push, on resume and by the reliability screen.
extern const state::FutureProvider<QVariantMap> playbackStatusProvider;

}  // namespace orvanta

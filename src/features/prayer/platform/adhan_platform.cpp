/*
 * Holds small helpers for adhan playback: how far a sound has played, the text for a missing
 * sound, and whether the full set of voice clips is present.
 */
#include "features/prayer/platform/adhan_platform.h"

#include <algorithm>

#include "core/l10n/app_localizations.h"
#include "features/prayer/domain/voice_clips.h"

namespace orvanta {

double PlaybackProgress::fraction() const {
  // Keeps zero and negative durations out of the division.
  if (duration < 1) return 0;
  return std::clamp(double(position) / double(duration), 0.0, 1.0);
}

std::string_view AdhanPlatformError::noSoundText(AppLanguage language) {
  return AppLocalizations(language).text("adhanNoSound");
}

const state::FutureProvider<bool> voiceClipsAvailableProvider{
    "voiceClipsAvailableProvider", [](state::Ref ref) -> QCoro::Task<bool> {
      const std::shared_ptr<AdhanPlatform> platform = ref.watch(adhanPlatformProvider);
      if (!platform->supportsNativePlayback()) co_return false;
      const std::vector<std::string>& names = VoiceClips::all();
      try {
        // names refers to a static list, so it stays valid while the coroutine is suspended.
        auto asking = platform->existingRaw(names);
        const std::set<std::string> existing = co_await std::move(asking);
        // One missing clip is enough for false. Comparing sizes works as long as existingRaw
        // returns only names it was asked for.
        co_return existing.size() == names.size();
      } catch (...) {
        // A failed query counts as no clips, so watchers get false and not an error.
        co_return false;
      }
    }};

}  // namespace orvanta

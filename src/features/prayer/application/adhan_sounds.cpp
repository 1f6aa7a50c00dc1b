/*
 * Picks the sound reference for a reciter in a fixed order: built-in clip, downloaded file, then
 * the first built-in clip. The result is a list of exactly one reference, whose prefix tells a
 * bundled resource from a file path.
 */
#include "features/prayer/application/adhan_sounds.h"

#include <algorithm>

#include "features/prayer/domain/adhan_catalog.h"
#include "features/prayer/domain/adhan_schedule_event.h"

namespace orvanta {

QCoro::Task<std::vector<std::string>> resolveAdhanSounds(std::string muezzinId,
                                                         std::shared_ptr<AdhanDownloadStore> store,
                                                         AdhanStoreFailure onStoreFailure) {
  const auto& builtIn = AdhanCatalog::builtIn();
  const auto found = std::find_if(builtIn.begin(), builtIn.end(), [&](const Muezzin& m) { return m.id == muezzinId; });
  // Built-in reciters are answered before the store is touched, so they depend on no folder.
  if (found != builtIn.end()) co_return std::vector<std::string>{sound_ref::kRaw + found->rawResource()};
  std::optional<std::string> path;
  try {
    auto locating = store->pathOf(muezzinId);
    path = co_await std::move(locating);
  } catch (const std::exception& e) {
    // An unusable folder must not silence the prayer: the built-in reciter
    // sounds instead, as for a file that is gone.
    if (onStoreFailure) onStoreFailure(e);
  }
  if (path) co_return std::vector<std::string>{sound_ref::kFile + *path};
  // Reached both when the store knows no path and when it threw. front() needs the built-in list
  // to be non-empty.
  co_return std::vector<std::string>{sound_ref::kRaw + builtIn.front().rawResource()};
}

}  // namespace orvanta

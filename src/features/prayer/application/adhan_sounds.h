#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QCoroTask>

#include "features/prayer/data/adhan_download_store.h"

namespace orvanta {

// Told why a downloaded reciter's file could not be looked up.
using AdhanStoreFailure = std::function<void(const std::exception& error)>;

// The sound references of one reciter's adhan: its built-in clip for a
// built-in reciter; else its downloaded file; else, when that file is gone
// or the download folder cannot be used (permissions, a file in its way),
// the default reciter's clip. Never fails: a failure of the store goes to
// `onStoreFailure` (when given) and the default clip sounds instead.
QCoro::Task<std::vector<std::string>> resolveAdhanSounds(std::string muezzinId,
                                                         std::shared_ptr<AdhanDownloadStore> store,
                                                         AdhanStoreFailure onStoreFailure = {});

}  // namespace orvanta

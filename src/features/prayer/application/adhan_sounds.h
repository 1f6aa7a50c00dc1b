#pragma once

#include <memory>
#include <string>
#include <vector>

#include <QCoroTask>

#include "features/prayer/data/adhan_download_store.h"

namespace orvanta {

// The sound references of one reciter's adhan: its built-in clip for a
// built-in reciter; else its downloaded file; else, when that file is gone,
// the default reciter's clip. A failure of the store reaches the caller.
QCoro::Task<std::vector<std::string>> resolveAdhanSounds(std::string muezzinId,
                                                         std::shared_ptr<AdhanDownloadStore> store);

}  // namespace orvanta

#pragma once
// The thread pool that map image bytes are decoded on.
//
// Not Qt's global pool: Qt's raster engine hands the parts of a large fill
// or image draw to that pool and the painting thread waits until they are
// done, so a decode queued there would hold up the UI thread's frame.
#include <QThreadPool>

namespace tilevane {

// As many threads as there are cores (the default); waited for at exit.
QThreadPool& decodingPool();

}  // namespace tilevane

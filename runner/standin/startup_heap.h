#pragma once

#include <cstddef>

namespace orvanta::runner {

// Start-up allocates some tens of megabytes in small pieces (the QML types,
// the page's objects, text layouts, the first frame). The allocator grows its
// heap 128 KiB at a time and every fresh 4 KiB page then costs a page fault:
// several thousand of them, about a sixth of the time to the first frame, more
// in a virtual machine. So start-up grows the heap once by kStartupHeapBytes
// and asks the kernel to back that stretch with transparent huge pages (one
// fault per 2 MiB) where the system allows them; endStartupHeap() puts the
// usual 128 KiB steps back.
//
// Setting the allocator's top pad also keeps its mmap and trim thresholds at
// their defaults (128 KiB) for the rest of the run instead of letting them
// rise after large blocks are freed: measured over 900 frames of panning the
// map, about three more page faults a frame and 2-3 MB less resident memory.
//
// Elsewhere than glibc on Linux both do nothing.
inline constexpr std::size_t kStartupHeapBytes = std::size_t(64) << 20;

// Call first in main, before other threads start. True when a stretch of
// heap was advised for huge pages (whether the kernel grants them is its
// own setting).
bool reserveStartupHeap();

// Call once the first frame is on screen.
void endStartupHeap();

}  // namespace orvanta::runner

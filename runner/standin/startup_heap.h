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
// Setting the allocator's top pad also stops it raising its mmap and trim
// thresholds as large blocks are freed; left at 128 KiB, every tile image and
// drawing buffer of a megabyte or more would be mapped afresh and faulted in
// page by page each time it is made (panning the vector map on 2 cores: the
// render pump's 95th percentile 6-8 ms instead of under 1 ms, each frame's
// median 16-18 ms instead of 1-1.5 ms). So endStartupHeap() sets them where
// the allocator's own raising stops (32 MiB, trimming at 64 MiB); resident
// memory is about 2 MB higher, the peak the same.
//
// Elsewhere than glibc on Linux both do nothing.
inline constexpr std::size_t kStartupHeapBytes = std::size_t(64) << 20;

// Call first in main, before other threads start. True when a stretch of
// heap was advised for huge pages (whether the kernel grants them is its
// own setting).
bool reserveStartupHeap();

// Call once the first frame is on screen: small steps again, and large
// blocks from the heap (see above).
void endStartupHeap();

}  // namespace orvanta::runner

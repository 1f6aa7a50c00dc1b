#include "runner/standin/startup_heap.h"

#if defined(__linux__) && defined(__GLIBC__)
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#endif

namespace orvanta::runner {

#if defined(__linux__) && defined(__GLIBC__)

namespace {

constexpr std::uintptr_t kHugePage = std::uintptr_t(2) << 20;
// glibc's own default for M_TOP_PAD.
constexpr int kDefaultTopPad = 128 * 1024;
// Where glibc's own raising of the mmap threshold stops on 64-bit systems,
// and the trim threshold it sets with it (twice that).
constexpr int kMmapThreshold = 32 << 20;
constexpr int kTrimThreshold = 64 << 20;

char* currentBreak() { return static_cast<char*>(sbrk(0)); }

}  // namespace

bool reserveStartupHeap() {
  char* const before = currentBreak();
  if (before == reinterpret_cast<char*>(-1)) return false;
  // From now on the heap grows by the whole stretch at once. Blocks below
  // the mmap threshold are taken until the heap has had to grow; there is
  // at most a little free space at its top this early.
  if (mallopt(M_TOP_PAD, int(kStartupHeapBytes)) != 1) return false;
  std::array<void*, 64> blocks{};
  std::size_t taken = 0;
  while (taken < blocks.size() && currentBreak() == before) blocks[taken++] = std::malloc(64 * 1024);
  for (std::size_t i = 0; i < taken; ++i) std::free(blocks[i]);
  char* const after = currentBreak();
  // Only whole huge pages that nothing has touched yet can be backed by one.
  const auto from = reinterpret_cast<char*>((reinterpret_cast<std::uintptr_t>(before) + kHugePage - 1) & ~(kHugePage - 1));
  if (after <= from) return false;
  return madvise(from, std::size_t(after - from), MADV_HUGEPAGE) == 0;
}

void endStartupHeap() {
  mallopt(M_TOP_PAD, kDefaultTopPad);
  mallopt(M_MMAP_THRESHOLD, kMmapThreshold);
  mallopt(M_TRIM_THRESHOLD, kTrimThreshold);
}

#else

bool reserveStartupHeap() { return false; }
void endStartupHeap() {}

#endif

}  // namespace orvanta::runner

#include "runner/standin/startup_heap.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace orvanta::runner {
namespace {

char* heapBreak() { return static_cast<char*>(sbrk(0)); }

// The VmFlags line of this process's mapping that holds `address`.
std::string vmFlagsAt(const void* address) {
  std::ifstream smaps("/proc/self/smaps");
  const auto where = reinterpret_cast<std::uintptr_t>(address);
  bool inside = false;
  for (std::string line; std::getline(smaps, line);) {
    std::uintptr_t start = 0, end = 0;
    char dash = 0;
    std::istringstream head(line);
    if (head >> std::hex >> start >> dash >> end && dash == '-') {
      inside = start <= where && where < end;
    } else if (inside && line.rfind("VmFlags:", 0) == 0) {
      return line;
    }
  }
  return {};
}

// How far the heap grows the next time it has to: blocks below the mmap
// threshold are taken until it does (and then given back).
std::size_t nextGrowth() {
  char* const before = heapBreak();
  std::vector<void*> blocks;
  while (heapBreak() == before && blocks.size() < 4096) blocks.push_back(std::malloc(64 * 1024));
  const auto grown = std::size_t(heapBreak() - before);
  for (void* block : blocks) std::free(block);
  return grown;
}

constexpr long kImagePages = (4 << 20) / 4096;

// Page faults while `count` images of 4 MiB are made, drawn into and let go
// one after another, as tiles are rendered.
long imageFaults(int count) {
  const auto faults = [] {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
  };
  const long before = faults();
  for (int i = 0; i < count; ++i) {
    auto* image = static_cast<char*>(std::malloc(std::size_t(4) << 20));
    std::memset(image, i, std::size_t(4) << 20);
    asm volatile("" : : "r"(image) : "memory");  // the drawing is used
    std::free(image);
  }
  return faults() - before;
}

// In a child process, as at the program's start: the heap grows by the whole
// stretch at once, the stretch is advised for huge pages, and once start-up
// has ended the heap grows in small steps again, and images of some megabytes
// made one after another reuse the same memory instead of faulting in fresh
// pages every time.
TEST(StartupHeap, GrowsOnceIntoHugePagesThenInSmallStepsAgain) {
  if (!std::filesystem::exists("/sys/kernel/mm/transparent_hugepage")) GTEST_SKIP() << "no transparent huge pages";
  EXPECT_EXIT(
      {
        char* const before = heapBreak();
        if (!reserveStartupHeap()) std::_Exit(10);
        char* const after = heapBreak();
        if (std::size_t(after - before) < kStartupHeapBytes - (1 << 20)) std::_Exit(11);
        if (vmFlagsAt(after - 1).find(" hg") == std::string::npos) std::_Exit(12);
        endStartupHeap();
        if (nextGrowth() > (1 << 20)) std::_Exit(13);
        if (imageFaults(20) > 3 * kImagePages) std::_Exit(14);
        std::_Exit(0);
      },
      testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace orvanta::runner

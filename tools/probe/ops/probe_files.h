#pragma once
// Internal: the files a probe request names (tiles, styles, sprites).
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "probe_registry.h"

namespace orvanta::probe {

// A probe request names its own files; a larger one is refused.
inline constexpr std::size_t kMaxProbeFileBytes = 64u << 20;

inline std::vector<std::uint8_t> readProbeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw ProbeError("cannot open " + path);
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
  if (bytes.size() > kMaxProbeFileBytes) throw ProbeError("file too large: " + path);
  return bytes;
}

}  // namespace orvanta::probe

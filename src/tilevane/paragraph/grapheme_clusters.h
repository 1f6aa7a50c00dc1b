#pragma once
// Extended grapheme clusters of a text with their UTF-16 offsets (Qt's
// boundary finder), the units in which label text is measured and curved.
#include <string_view>
#include <vector>

namespace tilevane::labels {

struct GraphemeCluster {
  int start = 0;  // UTF-16 offset
  int end = 0;    // one past the last code unit
  friend bool operator==(const GraphemeCluster&, const GraphemeCluster&) = default;
};

// In text order; covers the whole text without gaps.
std::vector<GraphemeCluster> graphemeClusters(std::u16string_view text);

// True when every code unit of the cluster is white space.
bool isBlankCluster(std::u16string_view text, const GraphemeCluster& cluster);

}  // namespace tilevane::labels

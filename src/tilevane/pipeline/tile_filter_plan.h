#pragma once
// Which filters a tile's preparation resolves in advance, per tile zoom: the
// interned filters of the style layers of one source whose zoom range the
// tile serves (zoom_window.h), grouped by source layer. Answers are computed
// once per zoom and kept.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "tilevane/style/theme.h"

namespace tilevane {

class TileFilterPlan {
 public:
  using Ids = std::map<std::string, std::vector<std::int32_t>>;

  // Keeps, in order, the layers that have a source layer and a filter id.
  TileFilterPlan(const std::vector<const ThemeLayer*>& layers, std::int64_t sourceMinZoom, std::int64_t sourceMaxZoom);

  // Source layer to its filter ids (each once, in layer order); none when no
  // layer applies at z.
  const std::optional<Ids>& idsAt(std::int64_t z) const;

 private:
  struct Entry {
    std::int32_t filterId;
    double minzoom;
    double maxzoom;
    std::string sourceLayer;
  };
  std::int64_t minZoom_;
  std::int64_t maxZoom_;
  std::vector<Entry> entries_;
  mutable std::map<std::int64_t, std::optional<Ids>> memo_;
};

}  // namespace tilevane

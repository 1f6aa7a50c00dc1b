#pragma once
// Which source layers of one vector source need an extrusion mesh in tiles of
// a zoom (when extrusions are drawn in perspective), and a text naming each
// source layer's mesh configuration, which keeps tiles prepared under
// different configurations apart in the memory caches.
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "tilevane/style/theme.h"

namespace tilevane {

class TileMeshPlan {
 public:
  // `layers`: the source's fill-extrusion layers; those with a source layer
  // are kept, in order.
  TileMeshPlan(const std::vector<const FillThemeLayer*>& layers, std::int64_t sourceMinZoom,
               std::int64_t sourceMaxZoom);

  // The source layers whose extrusion layers the tile's zoom window meets.
  const std::set<std::string>& at(std::int64_t z) const;
  // "min-max" of every extrusion layer of the source layer (numbers with a
  // fraction, "15.0-24.0"), sorted as texts and joined with ","; none when
  // the source layer has none.
  std::optional<std::string> signatureOf(const std::string& sourceLayer) const;

 private:
  struct Entry {
    double maxzoom;
    double minzoom;
    std::string sourceLayer;
  };
  std::int64_t minZoom_;
  std::int64_t maxZoom_;
  std::vector<Entry> entries_;
  mutable std::map<std::int64_t, std::set<std::string>> memo_;
};

}  // namespace tilevane

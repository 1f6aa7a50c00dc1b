/*
 * Caches the sine and cosine a tile transform reuses for each point, and picks out which of a
 * tile's labels were drawn.
 */
#include "tilevane/layer/standin_label_symbols.h"

#include <cmath>

namespace tilevane::standin {

TileTransform::TileTransform(QPointF origin, double scale, double rotation)
    : origin_(origin), scale_(scale), rotation_(rotation), cos_(std::cos(rotation)), sin_(std::sin(rotation)) {}

std::optional<std::vector<std::size_t>> drawnLabels(const LabelIds& ids,
                                                    const std::unordered_set<std::int32_t>& drawn) {
  if (ids.empty()) return std::nullopt;
  std::vector<std::size_t> indexes;
  for (std::size_t i = 0; i < ids.size(); ++i) {
    if (drawn.count(ids[i])) indexes.push_back(i);
  }
  // Ids {4, 5, 6} with 4 and 6 drawn give {0, 2}; a full match gives none, so nothing needs
  // trimming.
  if (indexes.size() == ids.size()) return std::nullopt;
  return indexes;
}

}  // namespace tilevane::standin

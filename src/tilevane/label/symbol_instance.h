#pragma once
// A label candidate of one display tile, its identity key and the records
// that carry candidates of a frame to the painter. Candidates are made only
// by symbol layout and never changed afterwards, apart from their lazily
// computed values and the style memo slot the text layout fills; those are
// not synchronised, so a candidate is read by one thread (the label worker
// rebuilds its own).
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QPointF>

#include "tilevane/core/tile_key.h"
#include "tilevane/label/symbol_path.h"
#include "tilevane/style/eval_context.h"
#include "tilevane/style/expr_value.h"
#include "tilevane/style/theme.h"

namespace tilevane::labels {

// The identity of one label across tiles and zoom levels: the layer's index,
// the text and the icon; the hash is computed once.
class ContinuityKey {
 public:
  ContinuityKey(int layerIndex, std::u16string text, std::optional<std::u16string> icon);

  int layerIndex() const { return layerIndex_; }
  const std::u16string& text() const { return text_; }
  const std::optional<std::u16string>& icon() const { return icon_; }
  std::size_t hash() const { return hash_; }

  friend bool operator==(const ContinuityKey& a, const ContinuityKey& b) {
    return a.hash_ == b.hash_ && a.layerIndex_ == b.layerIndex_ && a.text_ == b.text_ && a.icon_ == b.icon_;
  }
  // "(layerIndex, text, icon)", the icon "null" when absent.
  std::string toString() const;

 private:
  int layerIndex_;
  std::u16string text_;
  std::optional<std::u16string> icon_;
  std::size_t hash_;
};

// What the text layout keeps per candidate; its own type.
struct TextStyleMemo;

struct SymbolInstance {
  // The layer that produced the candidate (kept alive with it).
  std::shared_ptr<SymbolThemeLayer> layer;
  // Position of the layer in the style (all layer types counted).
  int layerIndex = 0;
  // Display-tile pixels, in [-0.5, 256.5) on both axes.
  QPointF anchor;
  // Direction of the line at the anchor (atan2 in tile pixels); 0 for points.
  double angle = 0;
  bool alongLine = false;
  // The line part of along-line anchors, shared by all anchors of the part.
  std::shared_ptr<const SymbolPath> path;
  double pathDistance = 0;
  // Trimmed and case-transformed; empty for icon-only candidates.
  std::u16string text;
  // nullopt when the layer has no icon or the name is empty.
  std::optional<std::u16string> icon;
  double sortKey = 0;
  ExprValue properties;
  std::u16string_view geometryType;  // "Point", "LineString" or "Polygon" (static text)
  ExprValue featureId;
  // Only when the layer's expressions read geometry.
  std::shared_ptr<const FeatureGeometry> geometry;
  // The prepared tile the feature came from (the display key or an ancestor).
  TileKey sourceKey;
  int featureIndex = 0;
  int anchorIndex = 0;
  // Filled by the text layout; empty at creation.
  mutable std::shared_ptr<TextStyleMemo> styleMemo;

  // Computed on first use and kept.
  bool curveSafe() const;
  bool glyphShapeable() const;
  const ContinuityKey& continuityKey() const;

  // The evaluation context of the candidate's feature at `zoom`.
  EvalContext evalContext(double zoom) const;

 private:
  mutable std::optional<bool> curveSafe_;
  mutable std::optional<bool> glyphShapeable_;
  mutable std::optional<ContinuityKey> continuityKey_;
};

// A tile's candidates, shared between the tile, its cache and the painter.
using SymbolList = std::shared_ptr<const std::vector<SymbolInstance>>;

}  // namespace tilevane::labels

template <>
struct std::hash<tilevane::labels::ContinuityKey> {
  std::size_t operator()(const tilevane::labels::ContinuityKey& k) const noexcept { return k.hash(); }
};

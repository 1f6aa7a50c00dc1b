#pragma once
// Where a label's text sits around its anchor point: the rectangle named by
// an anchor, the candidate anchors of a point label whose layer sets
// "text-variable-anchor" or "text-variable-anchor-offset" (each with its
// offset in ems, y down), and the justification "auto" takes for an anchor.
//
//   VariableAnchors anchors;
//   if (auto candidates = anchors.of(layer, context)) tryEach(*candidates);
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <QPointF>
#include <QRectF>

#include "tilevane/style/property_holders.h"
#include "tilevane/style/theme.h"

namespace tilevane::labels {

using AnchorCandidates = std::vector<AnchorOffset>;

// The rectangle of the given size that has `point` where the anchor says:
// "left", "top-left", "bottom-left" on its left edge, "right"… on its right,
// "top"… on its top, "bottom"… on its bottom, otherwise centred.
QRectF anchoredRect(std::u16string_view anchor, QPointF point, double width, double height);

// The offset of one anchor at `radius` ems from the point; (0, 0) for a
// radius of 0 and for "center" and unknown anchors.
QPointF radialShift(std::u16string_view anchor, double radius);

// One candidate per anchor, in order: radial mode when `radial` is not 0
// (a negative radius counts as 0), else the text offsets away from the
// anchor's sides.
AnchorCandidates offsetsFor(const std::vector<std::u16string>& anchors, double radial, double x, double y);

// "center", "left" and "right" stay; "auto" follows the anchor's side;
// anything else is "center".
std::u16string_view justifyFor(std::u16string_view value, std::u16string_view anchor);

// The candidate lists of one thread, built once per distinct list and
// offsets; equal inputs give the same list object.
class VariableAnchors {
 public:
  // The label's candidates, or null when it has no variable anchors.
  std::shared_ptr<const AnchorCandidates> of(SymbolThemeLayer& layer, const EvalContext& context);

 private:
  std::shared_ptr<const AnchorCandidates> memoised(std::string key, const std::function<AnchorCandidates()>& make);

  // Distinct lists are few (a style names a handful); the table is emptied
  // should a style evaluate them from feature data without end.
  static constexpr std::size_t kMaxEntries = 4096;
  std::unordered_map<std::string, std::shared_ptr<const AnchorCandidates>> memo_;
};

}  // namespace tilevane::labels

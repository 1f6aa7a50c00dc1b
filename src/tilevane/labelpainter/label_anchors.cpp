/*
 * Places text around an anchor point and builds the candidate list of a label with variable
 * anchors. VariableAnchors::of evaluates the layer's properties, packs every value the list
 * depends on into a byte key, and lets memoised find or build the list. The side tests at the top
 * decide the signs throughout: an anchor names the side of the text that sits at the point, so
 * offsets push the text the opposite way.
 */
#include "tilevane/labelpainter/label_anchors.h"

#include <cmath>
#include <cstring>

namespace tilevane::labels {

namespace {

bool isLeft(std::u16string_view a) { return a == u"left" || a == u"top-left" || a == u"bottom-left"; }
bool isRight(std::u16string_view a) { return a == u"right" || a == u"top-right" || a == u"bottom-right"; }
bool isTop(std::u16string_view a) { return a == u"top" || a == u"top-left" || a == u"top-right"; }
bool isBottom(std::u16string_view a) { return a == u"bottom" || a == u"bottom-left" || a == u"bottom-right"; }

void appendNumber(std::string& key, double value) {
  char bytes[sizeof(double)];
  std::memcpy(bytes, &value, sizeof value);
  key.append(bytes, sizeof bytes);
}

// The length in front keeps neighbouring texts apart: without it "ab", "c" and "a", "bc" would
// give the same key.
void appendText(std::string& key, std::u16string_view text) {
  appendNumber(key, static_cast<double>(text.size()));
  key.append(reinterpret_cast<const char*>(text.data()), text.size() * sizeof(char16_t));
}

}  // namespace

// For "bottom-right" at (100, 50) and a size of 40 by 10, the rectangle starts at (60, 40) and
// ends at the point.
QRectF anchoredRect(std::u16string_view anchor, QPointF point, double width, double height) {
  const double dx = isLeft(anchor) ? 0 : isRight(anchor) ? -width : -width / 2;
  const double dy = isTop(anchor) ? 0 : isBottom(anchor) ? -height : -height / 2;
  return QRectF(point.x() + dx, point.y() + dy, width, height);
}

QPointF radialShift(std::u16string_view anchor, double radius) {
  if (radius == 0) return {0, 0};
  // The radius over the square root of 2, so a corner anchor moves as far in total as a side
  // anchor: 2 ems become about 1.41 on each axis.
  const double s = radius * 0.7071067811865476;
  if (anchor == u"top") return {0, radius};
  if (anchor == u"bottom") return {0, -radius};
  if (anchor == u"left") return {radius, 0};
  if (anchor == u"right") return {-radius, 0};
  if (anchor == u"top-left") return {s, s};
  if (anchor == u"top-right") return {-s, s};
  if (anchor == u"bottom-left") return {s, -s};
  if (anchor == u"bottom-right") return {-s, -s};
  return {0, 0};
}

AnchorCandidates offsetsFor(const std::vector<std::u16string>& anchors, double radial, double x, double y) {
  AnchorCandidates out;
  out.reserve(anchors.size());
  for (const std::u16string& anchor : anchors) {
    // Any radius but 0 rules out x and y, even a negative one, which leaves each candidate at (0,
    // 0).
    if (radial != 0) {
      const QPointF shift = radialShift(anchor, radial < 0 ? 0 : radial);
      out.push_back({anchor, shift.x(), shift.y()});
      continue;
    }
    // With x = 1 and y = 0.5, "top-right" gets (-1, 0.5) and "center" gets (0, 0).
    const double ox = isLeft(anchor) ? x : isRight(anchor) ? -x : 0;
    const double oy = isTop(anchor) ? y : isBottom(anchor) ? -y : 0;
    out.push_back({anchor, ox, oy});
  }
  return out;
}

std::u16string_view justifyFor(std::u16string_view value, std::u16string_view anchor) {
  if (value == u"center" || value == u"left" || value == u"right") return value;
  if (value != u"auto") return u"center";
  if (isLeft(anchor)) return u"left";
  if (isRight(anchor)) return u"right";
  return u"center";
}

std::shared_ptr<const AnchorCandidates> VariableAnchors::of(SymbolThemeLayer& layer, const EvalContext& context) {
  if (layer.textVariableAnchorOffset) {
    const AnchorOffsets& offsets = layer.textVariableAnchorOffset->eval(context);
    if (offsets) {
      // An empty list ends the search here; only an unset value falls through to the plain anchor
      // list.
      if (offsets->empty()) return nullptr;
      // The first letter separates these keys from the "a" keys below, whose numbers are laid out
      // differently.
      std::string key = "o";
      for (const AnchorOffset& o : *offsets) {
        appendText(key, o.anchor);
        appendNumber(key, o.x);
        appendNumber(key, o.y);
      }
      return memoised(std::move(key), [&] { return *offsets; });
    }
  }
  if (!layer.textVariableAnchor) return nullptr;
  const std::vector<std::u16string>& anchors = layer.textVariableAnchor->eval(context);
  if (anchors.empty()) return nullptr;
  double radial = layer.textRadialOffset.eval(context);
  if (!std::isfinite(radial)) radial = 0;
  double x = 0, y = 0;
  if (radial == 0) {
    const std::vector<double>& offset = layer.textOffset.eval(context);
    // The sign is dropped because the anchor's side sets the direction; missing components count
    // as 0.
    x = offset.empty() ? 0 : std::abs(offset[0]);
    y = offset.size() < 2 ? 0 : std::abs(offset[1]);
  }
  std::string key = "a";
  for (const std::u16string& anchor : anchors) appendText(key, anchor);
  appendNumber(key, radial);
  appendNumber(key, x);
  appendNumber(key, y);
  return memoised(std::move(key), [&] { return offsetsFor(anchors, radial, x, y); });
}

// `make` runs only on a miss and before this returns, so the callers' lambdas may capture locals
// by reference. Emptying a full table leaves lists already handed out alive through their shared
// pointers, but equal inputs then get a new object.
std::shared_ptr<const AnchorCandidates> VariableAnchors::memoised(std::string key,
                                                                   const std::function<AnchorCandidates()>& make) {
  const auto it = memo_.find(key);
  if (it != memo_.end()) return it->second;
  if (memo_.size() >= kMaxEntries) memo_.clear();
  auto made = std::make_shared<const AnchorCandidates>(make());
  memo_.emplace(std::move(key), made);
  return made;
}

}  // namespace tilevane::labels

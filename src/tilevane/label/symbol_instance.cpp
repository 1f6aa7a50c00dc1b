/*
 * Holds the values a candidate computes lazily and the hash of its identity key. The key is built
 * from the layer index, text and icon at the first request, so these must be final by then.
 */
#include "tilevane/label/symbol_instance.h"

#include "tilevane/style/utf16.h"
#include "tilevane/text/glyph_script.h"

namespace tilevane::labels {

namespace {

// Mixing in the shifted seed makes the result depend on the order of the fields.
std::size_t combineHash(std::size_t seed, std::size_t value) {
  return seed ^ (value + 0x9E3779B97F4A7C15ull + (seed << 6) + (seed >> 2));
}

}  // namespace

ContinuityKey::ContinuityKey(int layerIndex, std::u16string text, std::optional<std::u16string> icon)
    : layerIndex_(layerIndex), text_(std::move(text)), icon_(std::move(icon)) {
  // Hash the members: the parameters have been moved from.
  std::size_t h = std::hash<int>()(layerIndex_);
  h = combineHash(h, std::hash<std::u16string>()(text_));
  // A missing icon mixes in a fixed value. A collision does no harm, since equality also compares
  // the fields.
  h = combineHash(h, icon_ ? std::hash<std::u16string>()(*icon_) : 0x5BD1E995u);
  hash_ = h;
}

std::string ContinuityKey::toString() const {
  return "(" + std::to_string(layerIndex_) + ", " + utf16ToUtf8(text_) + ", " + (icon_ ? utf16ToUtf8(*icon_) : "null") +
         ")";
}

bool SymbolInstance::curveSafe() const {
  if (!curveSafe_) curveSafe_ = isCurveSafe(text);
  return *curveSafe_;
}

bool SymbolInstance::glyphShapeable() const {
  if (!glyphShapeable_) glyphShapeable_ = isGlyphShapeable(text);
  return *glyphShapeable_;
}

const ContinuityKey& SymbolInstance::continuityKey() const {
  if (!continuityKey_) continuityKey_.emplace(layerIndex, text, icon);
  return *continuityKey_;
}

EvalContext SymbolInstance::evalContext(double zoom) const {
  if (geometry) return FeatureEvalContext(zoom, properties, geometryType, featureId, geometry, std::nullopt);
  return EvalContext(zoom, properties, geometryType, featureId);
}

}  // namespace tilevane::labels

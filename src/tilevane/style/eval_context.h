#pragma once
// The input of one evaluation: zoom, the feature's properties, geometry type
// and id, the variables bound by enclosing `let`s, and for feature contexts
// the geometry and heatmap density.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tilevane/style/expr_value.h"

namespace tilevane {

// One feature's geometry and the address of its source tile. Parts are flat
// x0, y0, x1, y1, ... lists in tile units, shared with the prepared feature.
struct FeatureGeometry {
  std::int32_t z = 0, x = 0, y = 0;
  std::int32_t extent = 4096;
  std::u16string type;
  std::shared_ptr<const std::vector<std::vector<float>>> parts;
};

// Variables by name; small, searched linearly from the newest binding.
using VarMap = std::vector<std::pair<std::u16string, ExprValue>>;

class EvalContext {
 public:
  EvalContext() : EvalContext(0.0, emptyMap(), std::u16string_view(), ExprValue()) {}
  // `properties` must be a map value (an empty map when no feature is
  // evaluated); it is shared, not copied.
  EvalContext(double zoom, ExprValue properties, std::u16string_view geometryType, ExprValue id);

  double zoom() const noexcept { return zoom_; }
  const ExprValue& properties() const noexcept { return properties_; }
  const MapBlock& propertyMap() const noexcept { return properties_.asMap(); }
  const ExprValue& geometryType() const noexcept { return geometryType_; }
  const ExprValue& id() const noexcept { return id_; }
  const VarMap* vars() const noexcept { return vars_.get(); }
  // Value of a bound variable, nullptr when unbound.
  const ExprValue* var(std::u16string_view name) const noexcept;

  bool isFeatureContext() const noexcept { return isFeature_; }
  const FeatureGeometry* geometry() const noexcept { return geometry_.get(); }
  std::optional<double> heatmapDensity() const noexcept { return heatmapDensity_; }

  // A context of the same kind with `variables` bound over the existing ones
  // (a given name replaces an existing one).
  EvalContext withVars(const VarMap& variables) const;

 protected:
  double zoom_;
  ExprValue properties_;
  ExprValue geometryType_;
  ExprValue id_;
  std::shared_ptr<const VarMap> vars_;
  bool isFeature_ = false;
  std::shared_ptr<const FeatureGeometry> geometry_;
  std::optional<double> heatmapDensity_;
};

// A context that also carries the feature's geometry or a heatmap density.
class FeatureEvalContext : public EvalContext {
 public:
  FeatureEvalContext(double zoom, ExprValue properties, std::u16string_view geometryType, ExprValue id,
                     std::shared_ptr<const FeatureGeometry> geometry, std::optional<double> heatmapDensity);
};

// Shared text values of the common geometry type names (no allocation per
// context for them).
ExprValue geometryTypeText(std::u16string_view name);

}  // namespace tilevane

/*
 * Builds evaluation contexts and resolves variables bound by name. Constructors and withVars write
 * into the context's own data, while reads go through data_, which in a scoped context points at
 * its parent's values.
 */
#include "tilevane/style/eval_context.h"

namespace tilevane {

ExprValue geometryTypeText(std::u16string_view name) {
  static const ExprValue empty = ExprValue::text(u"");
  static const ExprValue point = ExprValue::text(u"Point");
  static const ExprValue line = ExprValue::text(u"LineString");
  static const ExprValue polygon = ExprValue::text(u"Polygon");
  if (name.empty()) return empty;
  if (name == u"Point") return point;
  if (name == u"LineString") return line;
  if (name == u"Polygon") return polygon;
  return ExprValue::text(name);
}

EvalContext::EvalContext(double zoom, ExprValue properties, std::u16string_view geometryType, ExprValue id) {
  own_.zoom = zoom;
  // Anything but a map is replaced by the shared empty map, because propertyMap reads this value
  // as a map without checking its kind.
  own_.properties = properties.isMap() ? std::move(properties) : emptyMap();
  own_.geometryType = geometryTypeText(geometryType);
  own_.id = std::move(id);
}

const ExprValue* EvalContext::var(std::u16string_view name) const noexcept {
  const auto& vars = data_->vars;
  if (!vars) return nullptr;
  for (auto it = vars->rbegin(); it != vars->rend(); ++it) {
    if (it->first == name) return &it->second;
  }
  return nullptr;
}

EvalContext EvalContext::withVars(const VarMap& variables) const {
  // The copy owns its values even when this context is scoped, so setting vars below cannot change
  // the original.
  EvalContext next(*this);
  // Merges into a new map because copied contexts share the old one. Binding a = 3 over a = 1, b =
  // 2 gives a = 3, b = 2.
  auto merged = std::make_shared<VarMap>();
  if (data_->vars) *merged = *data_->vars;
  for (const auto& [name, value] : variables) {
    bool replaced = false;
    for (auto& entry : *merged) {
      if (entry.first == name) {
        entry.second = value;
        replaced = true;
        break;
      }
    }
    if (!replaced) merged->emplace_back(name, value);
  }
  next.own_.vars = std::move(merged);
  return next;
}

FeatureEvalContext::FeatureEvalContext(double zoom, ExprValue properties, std::u16string_view geometryType,
                                       ExprValue id, std::shared_ptr<const FeatureGeometry> geometry,
                                       std::optional<double> heatmapDensity)
    : EvalContext(zoom, std::move(properties), geometryType, std::move(id)) {
  own().isFeature = true;
  own().geometry = std::move(geometry);
  own().heatmapDensity = heatmapDensity;
}

}  // namespace tilevane

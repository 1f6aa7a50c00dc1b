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

// The values one `let` binds while its body is evaluated, in the slots the
// compiler gave its names; `parent` is the enclosing let's frame. A compiled
// `var` knows how many frames up and which slot it reads, so evaluation
// compares no names.
struct VarFrame {
  const ExprValue* values = nullptr;
  const VarFrame* parent = nullptr;
};

class EvalContext {
 public:
  EvalContext() : EvalContext(0.0, emptyMap(), std::u16string_view(), ExprValue()) {}
  // `properties` must be a map value (an empty map when no feature is
  // evaluated); it is shared, not copied.
  EvalContext(double zoom, ExprValue properties, std::u16string_view geometryType, ExprValue id);
  // Copies own their values (a copy of a let's scoped context included).
  EvalContext(const EvalContext& other) : own_(*other.data_), frame_(other.frame_) {}
  EvalContext(EvalContext&& other) noexcept
      : own_(other.data_ == &other.own_ ? std::move(other.own_) : *other.data_), frame_(other.frame_) {}
  EvalContext& operator=(const EvalContext& other) {
    if (this != &other) {
      own_ = *other.data_;
      data_ = &own_;
      frame_ = other.frame_;
    }
    return *this;
  }
  EvalContext& operator=(EvalContext&& other) noexcept {
    if (this != &other) {
      own_ = other.data_ == &other.own_ ? std::move(other.own_) : *other.data_;
      data_ = &own_;
      frame_ = other.frame_;
    }
    return *this;
  }
  ~EvalContext() = default;

  double zoom() const noexcept { return data_->zoom; }
  const ExprValue& properties() const noexcept { return data_->properties; }
  const MapBlock& propertyMap() const noexcept { return data_->properties.asMap(); }
  const ExprValue& geometryType() const noexcept { return data_->geometryType; }
  const ExprValue& id() const noexcept { return data_->id; }
  const VarMap* vars() const noexcept { return data_->vars.get(); }
  // Value of a variable bound by withVars, nullptr when unbound.
  const ExprValue* var(std::u16string_view name) const noexcept;
  // The innermost let's frame; nullptr outside every let.
  const VarFrame* frame() const noexcept { return frame_; }

  bool isFeatureContext() const noexcept { return data_->isFeature; }
  const FeatureGeometry* geometry() const noexcept { return data_->geometry.get(); }
  std::optional<double> heatmapDensity() const noexcept { return data_->heatmapDensity; }

  // A context of the same kind with `variables` bound over the existing ones
  // (a given name replaces an existing one).
  EvalContext withVars(const VarMap& variables) const;

  // This context with `frame` as its innermost let frame. It refers to this
  // context's values without copying them, so it must not outlive this
  // context (a let evaluates its body with it and drops it).
  EvalContext scoped(const VarFrame* frame) const noexcept { return EvalContext(*this, frame); }

 protected:
  struct Data {
    double zoom = 0;
    ExprValue properties;
    ExprValue geometryType;
    ExprValue id;
    std::shared_ptr<const VarMap> vars;
    bool isFeature = false;
    std::shared_ptr<const FeatureGeometry> geometry;
    std::optional<double> heatmapDensity;
  };
  Data& own() noexcept { return own_; }

 private:
  EvalContext(const EvalContext& parent, const VarFrame* frame) noexcept : data_(parent.data_), frame_(frame) {}

  // The values: own_ for contexts made by a constructor or copied, the
  // parent's for scoped ones (whose own_ stays empty).
  Data own_;
  const Data* data_ = &own_;
  const VarFrame* frame_ = nullptr;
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

#pragma once
// Property holders: the value of one paint or layout property for a feature
// at a zoom. Constant holders answer without running anything; holders whose
// expression does not depend on the feature remember their last result per
// zoom (a one-entry cache, so a holder is evaluated by one thread at a time).
#include <cmath>
#include <cstddef>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "tilevane/style/compiled_expression.h"
#include "tilevane/style/conversions.h"
#include "tilevane/style/expression_parser.h"

namespace tilevane {

struct AnchorOffset {
  std::u16string anchor;
  double x = 0;
  double y = 0;
  friend bool operator==(const AnchorOffset&, const AnchorOffset&) = default;
};

namespace detail {

// Shared machinery: `Derived::convert(const ExprValue&)` turns an expression
// result into the holder's value. eval() returns a reference that stays valid
// until the next eval() on the same holder.
template <typename Derived, typename T>
class HolderBase {
 public:
  const T& eval(const EvalContext& context) {
    if (isConstant_) return defaultValue_;
    if (zoomOnly_) {
      if (context.zoom() == cachedZoom_) return cachedValue_;
      cachedZoom_ = context.zoom();
      cachedValue_ = static_cast<Derived*>(this)->convert(expression_(context));
      return cachedValue_;
    }
    lastValue_ = static_cast<Derived*>(this)->convert(expression_(context));
    return lastValue_;
  }

  const CompiledExpression& expression() const { return expression_; }
  const T& defaultValue() const { return defaultValue_; }
  bool isConstant() const { return isConstant_; }
  bool zoomOnly() const { return zoomOnly_; }

 protected:
  struct Fields {};
  HolderBase(Fields, CompiledExpression expression, T defaultValue, bool isConstant, bool zoomOnly)
      : expression_(std::move(expression)),
        defaultValue_(std::move(defaultValue)),
        isConstant_(isConstant),
        zoomOnly_(zoomOnly && !isConstant) {}

  CompiledExpression expression_;
  T defaultValue_;
  bool isConstant_;
  bool zoomOnly_;
  double cachedZoom_ = std::numeric_limits<double>::quiet_NaN();
  T cachedValue_{};
  T lastValue_{};
};

}  // namespace detail

class DoubleProp : public detail::HolderBase<DoubleProp, double> {
 public:
  static DoubleProp constant(double value);
  DoubleProp(const CompiledProperty& property, double defaultValue);
  double convert(const ExprValue& v) const { return asNumber(v).value_or(defaultValue_); }

 private:
  using HolderBase::HolderBase;
};

class ColorProp : public detail::HolderBase<ColorProp, Color> {
 public:
  static ColorProp constant(const Color& value);
  ColorProp(const CompiledProperty& property, const Color& defaultValue);
  Color convert(const ExprValue& v) const { return toColor(v).value_or(defaultValue_); }

 private:
  using HolderBase::HolderBase;
};

class BoolProp : public detail::HolderBase<BoolProp, bool> {
 public:
  static BoolProp constant(bool value);
  BoolProp(const CompiledProperty& property, bool defaultValue);
  bool convert(const ExprValue& v) const { return v.isBool() ? v.asBool() : defaultValue_; }

 private:
  using HolderBase::HolderBase;
};

class StringProp : public detail::HolderBase<StringProp, std::u16string> {
 public:
  static StringProp constant(std::u16string value);
  StringProp(const CompiledProperty& property, std::u16string defaultValue);
  std::u16string convert(const ExprValue& v) const;

 private:
  using HolderBase::HolderBase;
};

class NumListProp : public detail::HolderBase<NumListProp, std::vector<double>> {
 public:
  static NumListProp constant(std::vector<double> list);
  NumListProp(CompiledExpression expression, std::vector<double> defaultValue, bool zoomOnly,
              std::optional<std::size_t> requiredLength = std::nullopt);
  std::vector<double> convert(const ExprValue& v) const {
    return asNumberList(v, requiredLength_).value_or(defaultValue_);
  }
  std::optional<std::size_t> requiredLength() const { return requiredLength_; }

 private:
  using HolderBase::HolderBase;
  std::optional<std::size_t> requiredLength_;
};

class StringListProp : public detail::HolderBase<StringListProp, std::vector<std::u16string>> {
 public:
  static StringListProp constant(std::vector<std::u16string> list);
  StringListProp(CompiledExpression expression, std::vector<std::u16string> defaultValue, bool zoomOnly);
  std::vector<std::u16string> convert(const ExprValue& v) const { return asStringList(v).value_or(defaultValue_); }

 private:
  using HolderBase::HolderBase;
};

// Variable-anchor offsets of labels; no default: an unreadable value is absent.
using AnchorOffsets = std::optional<std::vector<AnchorOffset>>;

class AnchorOffsetsProp : public detail::HolderBase<AnchorOffsetsProp, AnchorOffsets> {
 public:
  static AnchorOffsetsProp constant(std::vector<AnchorOffset> list);
  AnchorOffsetsProp(CompiledExpression expression, bool zoomOnly);
  AnchorOffsets convert(const ExprValue& v) const { return parse(v); }
  // Pairs of (anchor text, [x, y]); any broken pair makes the whole absent.
  static AnchorOffsets parse(const ExprValue& v);

 private:
  using HolderBase::HolderBase;
};

}  // namespace tilevane

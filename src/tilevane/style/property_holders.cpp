/*
 * Builds the property holders and converts the expression results that need more than a one-line
 * conversion. A constant holder stores its value in the default slot, which HolderBase::eval
 * returns directly, and also wraps it in an expression so that expression() works for both kinds.
 * The other constructors take a compiled expression plus a fallback; eval runs the expression and
 * hands the result to the holder's convert, which decides when the fallback applies. The offsets
 * holder has no fallback and reports unreadable input as absent.
 */
#include "tilevane/style/property_holders.h"

namespace tilevane {

namespace {
ExprValue numberList(const std::vector<double>& list) {
  ValueList items;
  items.reserve(list.size());
  for (double d : list) items.push_back(ExprValue::number(d));
  return ExprValue::list(std::move(items));
}

ExprValue textList(const std::vector<std::u16string>& list) {
  ValueList items;
  items.reserve(list.size());
  for (const auto& s : list) items.push_back(ExprValue::text(s));
  return ExprValue::list(std::move(items));
}

CompiledExpression constantExpression(ExprValue v) { return CompiledExpression(constantNode(std::move(v))); }
}  // namespace

// The flags at the end are isConstant and zoomOnly. The Fields tag selects the constructor
// inherited from HolderBase; being protected there, it keeps outside code from setting these flags
// directly.
DoubleProp DoubleProp::constant(double value) {
  return DoubleProp(Fields{}, constantExpression(ExprValue::number(value)), value, true, false);
}
// Marked as not constant even if the expression happens to be, so eval always goes through the
// expression or the zoom cache.
DoubleProp::DoubleProp(const CompiledProperty& p, double defaultValue)
    : HolderBase(Fields{}, p.expression, defaultValue, false, p.zoomOnly) {}

ColorProp ColorProp::constant(const Color& value) {
  return ColorProp(Fields{}, constantExpression(ExprValue::color(value)), value, true, false);
}
ColorProp::ColorProp(const CompiledProperty& p, const Color& defaultValue)
    : HolderBase(Fields{}, p.expression, defaultValue, false, p.zoomOnly) {}

BoolProp BoolProp::constant(bool value) {
  return BoolProp(Fields{}, constantExpression(ExprValue::boolean(value)), value, true, false);
}
BoolProp::BoolProp(const CompiledProperty& p, bool defaultValue)
    : HolderBase(Fields{}, p.expression, defaultValue, false, p.zoomOnly) {}

StringProp StringProp::constant(std::u16string value) {
  // The expression needs its own copy, so it is built before `value` is moved into the holder. The
  // list holders keep the same order.
  auto expression = constantExpression(ExprValue::text(value));
  return StringProp(Fields{}, std::move(expression), std::move(value), true, false);
}
StringProp::StringProp(const CompiledProperty& p, std::u16string defaultValue)
    : HolderBase(Fields{}, p.expression, std::move(defaultValue), false, p.zoomOnly) {}

// Only null and errors fall back to the default. Other types are turned into text, whereas
// BoolProp accepts nothing but its own type.
std::u16string StringProp::convert(const ExprValue& v) const {
  if (v.isNull() || v.isError()) return defaultValue_;
  return toStringValue(v);
}

NumListProp NumListProp::constant(std::vector<double> list) {
  auto expression = constantExpression(numberList(list));
  return NumListProp(Fields{}, std::move(expression), std::move(list), true, false);
}
// requiredLength is handed to asNumberList on each conversion, and a list it refuses is replaced
// by the default. Constant holders leave it unset, as their eval never converts.
NumListProp::NumListProp(CompiledExpression expression, std::vector<double> defaultValue, bool zoomOnly,
                         std::optional<std::size_t> requiredLength)
    : HolderBase(Fields{}, std::move(expression), std::move(defaultValue), false, zoomOnly), requiredLength_(requiredLength) {}

StringListProp StringListProp::constant(std::vector<std::u16string> list) {
  auto expression = constantExpression(textList(list));
  return StringListProp(Fields{}, std::move(expression), std::move(list), true, false);
}
StringListProp::StringListProp(CompiledExpression expression, std::vector<std::u16string> defaultValue,
                               bool zoomOnly)
    : HolderBase(Fields{}, std::move(expression), std::move(defaultValue), false, zoomOnly) {}

AnchorOffsetsProp AnchorOffsetsProp::constant(std::vector<AnchorOffset> list) {
  // Writes the flat form that parse reads: anchor "top" with x 0 and y 1 becomes "top", [0, 1].
  ValueList items;
  for (const auto& o : list) {
    items.push_back(ExprValue::text(o.anchor));
    items.push_back(ExprValue::list({ExprValue::number(o.x), ExprValue::number(o.y)}));
  }
  return AnchorOffsetsProp(Fields{}, constantExpression(ExprValue::list(std::move(items))), AnchorOffsets(std::move(list)),
                           true, false);
}
// The default is an empty optional, the same value parse returns on failure, so convert needs no
// fallback step.
AnchorOffsetsProp::AnchorOffsetsProp(CompiledExpression expression, bool zoomOnly)
    : HolderBase(Fields{}, std::move(expression), std::nullopt, false, zoomOnly) {}

AnchorOffsets AnchorOffsetsProp::parse(const ExprValue& v) {
  // An even, non-zero count guarantees that items[i + 1] exists in the loop below, which steps by
  // two.
  if (!v.isList() || v.asList().empty() || v.asList().size() % 2 != 0) return std::nullopt;
  const auto& items = v.asList();
  std::vector<AnchorOffset> out;
  out.reserve(items.size() / 2);
  for (std::size_t i = 0; i < items.size(); i += 2) {
    const ExprValue& anchor = items[i];
    const ExprValue& offset = items[i + 1];
    if (!anchor.isText() || !offset.isList() || offset.asList().size() != 2) return std::nullopt;
    auto x = toNumber(offset.asList()[0]);
    auto y = toNumber(offset.asList()[1]);
    // Giving up here also drops the pairs already read, so a caller never gets a partial list.
    if (!x || !y) return std::nullopt;
    out.push_back(AnchorOffset{anchor.asText(), *x, *y});
  }
  return out;
}

}  // namespace tilevane

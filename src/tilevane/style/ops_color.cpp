// Colour operators: rgb, rgba and to-rgba.
#include "tilevane/style/conversions.h"
#include "tilevane/style/operators.h"

namespace tilevane::ops {

namespace {

// "rgb" and "rgba" are the same operator: the operand count, not the name,
// decides whether there is an alpha.
NodePtr compileRgb(ExpressionParser& p, const Json& list) {
  // Used for the message alone, so that it names the operator as the style wrote it.
  const std::string& name = list[0].get_ref<const std::string&>();
  // With at least three operands, all literal numbers, the colour is settled at compile time and a
  // bad channel can be reported with its written values. Other forms go through the node below.
  bool allLiteral = list.size() >= 4;
  for (std::size_t i = 1; i < list.size() && allLiteral; ++i) allLiteral = list[i].is_number();
  if (allLiteral) {
    ValueList channels;
    for (std::size_t i = 1; i < list.size(); ++i) channels.push_back(valueFromJson(list[i]));
    if (auto color = toColor(ExprValue::list(std::move(channels)))) return constantNode(ExprValue::color(*color));
    std::string written;
    for (std::size_t i = 1; i < list.size(); ++i) {
      if (i > 1) written += ", ";
      written += jsonAsWritten(list[i]);
    }
    return p.unsupported(name + " channels out of range: [" + written + "]");
  }
  auto operands = p.operandsFrom(list, 1);
  return makeNode([operands = std::move(operands)](const EvalContext& c) {
    // This test must precede the loop: channels has four slots, and a fifth operand would be
    // written past its end.
    if (operands.size() != 3 && operands.size() != 4) return ExprValue::error();
    ExprValue channels[4];
    for (std::size_t i = 0; i < operands.size(); ++i) channels[i] = operands[i]->eval(c);
    if (auto color = colorFromChannels(channels, operands.size())) return ExprValue::color(*color);
    return ExprValue::error();
  });
}

// Accepts whatever toColor can convert, not just colours. Red, green and blue are scaled by 255
// without rounding, so a component of 0.5 gives 127.5; alpha is passed on unscaled.
NodePtr compileToRgba(ExpressionParser& p, const Json& list) {
  NodePtr input = p.operand(list, 1);
  return makeNode([input](const EvalContext& c) {
    auto color = toColor(input->eval(c));
    if (!color) return ExprValue::error();
    return ExprValue::list({ExprValue::number(color->r * 255), ExprValue::number(color->g * 255),
                            ExprValue::number(color->b * 255), ExprValue::number(color->a)});
  });
}

}  // namespace

void addColorOperators(OperatorTable& t) {
  t["rgb"] = compileRgb;
  t["rgba"] = compileRgb;
  t["to-rgba"] = compileToRgba;
}

}  // namespace tilevane::ops

#pragma once
// Internal: the operator compilers and their dispatch table.
#include <string>
#include <string_view>
#include <memory>
#include <unordered_map>
#include <utility>

#include "tilevane/style/expression_parser.h"

namespace tilevane::ops {

// Compilers of operators that read the context (properties, id, zoom,
// variables, ...) must call ExpressionParser::noteContextRead(): every other
// subtree is evaluated once at compile time and replaced by its value.
using OperatorCompiler = NodePtr (*)(ExpressionParser& parser, const Json& list);

// A node whose evaluation is the given function object.
template <typename F>
class LambdaNode final : public ExprNode {
 public:
  explicit LambdaNode(F f) : f_(std::move(f)) {}
  ExprValue eval(const EvalContext& context) const override { return f_(context); }

 private:
  F f_;
};

template <typename F>
NodePtr makeNode(F f) {
  return std::make_shared<LambdaNode<F>>(std::move(f));
}

// Longest text an operator builds; longer results are the error marker, so
// that doubling texts through variables cannot exhaust memory.
inline constexpr std::size_t kMaxTextLength = std::size_t{1} << 20;

inline ExprValue textResult(std::u16string&& text) {
  if (text.size() > kMaxTextLength) return ExprValue::error();
  return ExprValue::text(std::move(text));
}
using OperatorTable = std::unordered_map<std::string, OperatorCompiler>;

void addLookupOperators(OperatorTable& table);
void addDecisionOperators(OperatorTable& table);
void addListOperators(OperatorTable& table);
void addConversionOperators(OperatorTable& table);
void addTextOperators(OperatorTable& table);
void addColorOperators(OperatorTable& table);
void addMathOperators(OperatorTable& table);
void addInterpolationOperators(OperatorTable& table);
void addNumberFormatOperators(OperatorTable& table);
void addGeometryOperators(OperatorTable& table);

const OperatorTable& operatorTable();

// The element count of a list operator (name included).
inline std::size_t elementCount(const Json& list) { return list.size(); }
inline const Json* rawOperand(const Json& list, std::size_t i) { return i < list.size() ? &list[i] : nullptr; }

// A legacy property function object (stops, identity or composite); throws
// StyleCompileError for a property or type that is not a text.
NodePtr compileLegacyFunction(ExpressionParser& parser, const Json& object, const AcceptsFn& accepts,
                              bool interpolated);

// Filter compilation of the legacy syntax (used by parseFilter).
NodePtr compileFilter(ExpressionParser& parser, const Json& filter);

// The JSON text of a value as written, for warnings: integers without a
// fraction, other numbers in shortest form with at least one fraction digit.
std::string jsonAsWritten(const Json& json);

}  // namespace tilevane::ops

/*
 * Turns style JSON into expression nodes by recursive descent. compile() picks a path by JSON
 * type, and an array led by a text goes through the operator table, whose compilers call back into
 * the parser for their operands. Along the way they note what they read, and compileOperator()
 * uses the count of context reads to replace context-free subtrees by constants. Failed input
 * becomes the shared null node plus a warning, so compiling goes on around it.
 */
#include "tilevane/style/expression_parser.h"

#include <nlohmann/json.hpp>

#include "tilevane/style/number_text.h"
#include "tilevane/style/operators.h"
#include "tilevane/style/utf16.h"

namespace tilevane {

namespace {
// Only nodes that noted no context read are evaluated here. An operator that reads the context
// without calling noteContextRead() would have its result from this default context frozen into
// the style.
const EvalContext& foldingContext() {
  static const EvalContext context;
  return context;
}
}  // namespace

NodePtr constantNode(ExprValue value) { return std::make_shared<ConstantNode>(std::move(value)); }

const NodePtr& nullNode() {
  static const NodePtr node = constantNode(ExprValue());
  return node;
}

ExpressionParser::ExpressionParser(const Json& globalState)
    : globalState_(globalState.is_object() ? valueFromJson(globalState) : emptyMap()) {}

CompiledExpression ExpressionParser::parse(const Json& json) { return CompiledExpression(compile(json)); }

NodePtr ExpressionParser::unsupported(std::string warning) {
  warnings_.push_back(std::move(warning));
  return nullNode();
}

NodePtr ExpressionParser::compile(const Json& json) {
  switch (json.type()) {
    case Json::value_t::null: return nullNode();
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
    // All three JSON number forms are read as double, so large integers lose low digits:
    // 9007199254740993 becomes 9007199254740992.
    case Json::value_t::number_float: return constantNode(ExprValue::number(json.get<double>()));
    case Json::value_t::boolean:
    case Json::value_t::string: return constantNode(valueFromJson(json));
    case Json::value_t::object: return compileLegacyFunction(json, {}, true);
    case Json::value_t::array: {
      if (json.empty()) return unsupported("empty expression");
      // [1, 2] is a literal list, while ["a", "b"] is looked up as operator "a" and ends as null
      // with a warning if there is none.
      if (!json[0].is_string()) return constantNode(valueFromJson(json));
      return compileOperator(json[0].get<std::string>(), json);
    }
    // Binary and discarded values end here. The replace handler keeps dump() from throwing on text
    // that is not valid UTF-8.
    default: return unsupported("unrecognized expression " + json.dump(-1, ' ', false, Json::error_handler_t::replace));
  }
}

NodePtr ExpressionParser::compileOperator(const std::string& name, const Json& list) {
  const auto& table = ops::operatorTable();
  auto it = table.find(name);
  if (it == table.end()) return unsupported("unsupported operator \"" + name + "\"");
  // Tested before counting up, so 200 nested operators compile and the 201st becomes null.
  // enterNesting() draws on the same counter.
  if (depth_ >= kMaxExpressionDepth) return unsupported("expression nested too deeply");
  ++depth_;
  // The counter only grows, and operands compiled inside the call raise it too, so an equal count
  // afterwards covers the whole subtree.
  const std::size_t readsBefore = contextReads_;
  NodePtr node = it->second(*this, list);
  --depth_;
  if (!node) return nullNode();
  // A subtree that reads nothing from the context has one value: fold it.
  if (contextReads_ == readsBefore && !node->constantValue()) {
    node = constantNode(node->eval(foldingContext()));
  }
  return node;
}

NodePtr ExpressionParser::compileLegacyFunction(const Json& object, const AcceptsFn& accepts, bool interpolated) {
  NodePtr node = ops::compileLegacyFunction(*this, object, accepts, interpolated);
  return node ? node : nullNode();
}

// Call leaveNesting() only after a true result; on false the depth was not raised.
bool ExpressionParser::enterNesting() {
  if (depth_ >= kMaxExpressionDepth) {
    warnings_.push_back("expression nested too deeply");
    return false;
  }
  ++depth_;
  return true;
}

NodePtr ExpressionParser::operand(const Json& list, std::size_t i) {
  if (i >= list.size()) return nullNode();
  return compile(list[i]);
}

std::vector<NodePtr> ExpressionParser::operandsFrom(const Json& list, std::size_t first) {
  std::vector<NodePtr> out;
  for (std::size_t i = first; i < list.size(); ++i) out.push_back(compile(list[i]));
  return out;
}

// Searches from the innermost scope outwards, so inner names shadow outer ones. With scopes [a, b]
// and then [b], b resolves to hops 0, slot 0 and a to hops 1, slot 0.
std::optional<ExpressionParser::VarSlot> ExpressionParser::resolveVar(std::u16string_view name) const {
  for (std::size_t hops = 0; hops < varScopes_.size(); ++hops) {
    const auto& names = varScopes_[varScopes_.size() - 1 - hops];
    for (std::size_t slot = 0; slot < names.size(); ++slot) {
      if (names[slot] == name) return VarSlot{hops, slot};
    }
  }
  return std::nullopt;
}

// A name that is not a literal text is unknown until evaluation, so all properties count as read.
// This does not touch the context read count; the operator compiler must note that itself.
void ExpressionParser::refProp(const Json& name) {
  readsFeature_ = true;
  if (name.is_string()) readKeys_.insert(name.get<std::string>());
  else readsAllProperties_ = true;
}

CompiledProperty ExpressionParser::parseForProperty(const Json& json, AcceptsFn accepts,
                                                    const std::set<std::string>* enumValues, bool interpolated) {
  // The flags are cleared so that they describe this property alone, then merged with the saved
  // ones after the result is built.
  const bool savedFeature = readsFeature_;
  const bool savedZoom = readsZoom_;
  readsFeature_ = false;
  readsZoom_ = false;
  NodePtr node;
  if (json.is_object()) {
    const Json* source = &json;
    Json copy;
    auto type = json.find("type");
    auto stops = json.find("stops");
    // A function with stops but no type becomes a step function where the property cannot be
    // interpolated. The input is const, hence the copy.
    if (!interpolated && (type == json.end() || type->is_null()) && stops != json.end() && !stops->is_null()) {
      copy = json;
      copy["type"] = "interval";
      source = &copy;
    }
    auto defaultIt = source->find("default");
    if (defaultIt != source->end() && !defaultIt->is_null() && enumValues) {
      // Copied into the closure, so the test does not depend on the caller's set staying alive.
      std::set<std::string> allowed = *enumValues;
      accepts = [allowed](const ExprValue& v) {
        return v.isText() && allowed.count(utf16ToUtf8(v.asText())) > 0;
      };
    }
    node = compileLegacyFunction(*source, accepts, interpolated);
  } else {
    node = compile(json);
  }
  CompiledProperty result{CompiledExpression(node), readsZoom_, !readsFeature_};
  readsFeature_ = savedFeature || readsFeature_;
  readsZoom_ = savedZoom || readsZoom_;
  return result;
}

CompiledExpression ExpressionParser::parseFilter(const Json& filter) {
  return CompiledExpression(ops::compileFilter(*this, filter));
}

const std::set<std::string>& expressionOperatorNames() {
  static const std::set<std::string> names = [] {
    std::set<std::string> out;
    for (const auto& [name, _] : ops::operatorTable()) out.insert(name);
    return out;
  }();
  return names;
}

namespace ops {

const OperatorTable& operatorTable() {
  static const OperatorTable table = [] {
    OperatorTable t;
    addLookupOperators(t);
    addDecisionOperators(t);
    addListOperators(t);
    addConversionOperators(t);
    addTextOperators(t);
    addColorOperators(t);
    addMathOperators(t);
    addInterpolationOperators(t);
    addNumberFormatOperators(t);
    addGeometryOperators(t);
    return t;
  }();
  return table;
}

std::string jsonAsWritten(const Json& json) {
  switch (json.type()) {
    case Json::value_t::number_integer: return formatInteger(json.get<std::int64_t>());
    // The library parses nonnegative integers as unsigned, and those above 9223372036854775807
    // would not fit the signed branch.
    case Json::value_t::number_unsigned: return std::to_string(json.get<std::uint64_t>());
    case Json::value_t::number_float: return formatNumberWithFraction(json.get<double>());
    default: return json.dump(-1, ' ', false, Json::error_handler_t::replace);
  }
}

}  // namespace ops

}  // namespace tilevane

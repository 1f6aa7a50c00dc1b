#pragma once
// ExpressionParser compiles the JSON values of a style (filters, paint and
// layout values) into CompiledExpressions. It never rejects input: whatever it
// cannot compile becomes an expression that yields null, and a warning text
// is collected. While compiling it records what the expressions will read, so
// that callers can decide how results may be cached and shared.
#include <functional>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "tilevane/style/compiled_expression.h"
#include "tilevane/style/json_value.h"

namespace tilevane {

struct CompiledProperty {
  CompiledExpression expression;
  bool readsZoom = false;
  // The value does not depend on the feature (only on the zoom, if at all).
  bool zoomOnly = true;
};

using AcceptsFn = std::function<bool(const ExprValue&)>;

// The one error compiling can raise: a legacy function whose "property" or
// "type" is not a text. Readers of whole styles skip the layer.
struct StyleCompileError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

class ExpressionParser {
 public:
  // `globalState` must be a JSON object (anything else reads as empty); its
  // values are fixed into the compiled expressions.
  explicit ExpressionParser(const Json& globalState = Json::object());

  CompiledExpression parse(const Json& json);
  CompiledProperty parseForProperty(const Json& json, AcceptsFn accepts = {},
                                    const std::set<std::string>* enumValues = nullptr, bool interpolated = true);
  // A filter: true or false for every feature.
  CompiledExpression parseFilter(const Json& filter);

  // What the compiled expressions read.
  const std::set<std::string>& readKeys() const { return readKeys_; }
  bool readsAllProperties() const { return readsAllProperties_; }
  const std::vector<std::string>& warnings() const { return warnings_; }
  bool readsFeature() const { return readsFeature_; }
  bool readsZoom() const { return readsZoom_; }
  bool readsFeatureState() const { return readsFeatureState_; }
  const std::set<std::string>& globalStateKeys() const { return globalStateKeys_; }
  bool readsGlobalState() const { return !globalStateKeys_.empty(); }
  bool readsGeometry() const { return readsGeometry_; }

  // ---- For operator compilers ----
  NodePtr compile(const Json& json);
  // Operand i (1-based after the operator name), compiled; null when missing.
  NodePtr operand(const Json& list, std::size_t i);
  std::vector<NodePtr> operandsFrom(const Json& list, std::size_t first);
  NodePtr unsupported(std::string warning);
  void refProp(const Json& name);
  void noteReadsFeature() { readsFeature_ = true; }
  void noteReadsZoom() { readsZoom_ = true; }
  void noteReadsFeatureState() { readsFeatureState_ = true; }
  void noteReadsGeometry() { readsGeometry_ = true; }
  void noteReadsAllProperties() { readsAllProperties_ = true; }
  void noteGlobalStateKey(const std::string& key) { globalStateKeys_.insert(key); }
  void noteReadKey(const std::string& key) { readKeys_.insert(key); }
  // For readers that split what groups of properties read (extrusion keys).
  void setReadKeys(std::set<std::string> keys) { readKeys_ = std::move(keys); }
  void setReadsAllProperties(bool value) { readsAllProperties_ = value; }
  // The compiled node reads the context (properties, id, zoom, variables ...)
  // and so cannot be folded into a constant.
  void noteContextRead() { ++contextReads_; }
  const ExprValue& globalState() const { return globalState_; }
  // Guards recursion of compilers that nest without going through compile();
  // false (with a warning) when the nesting is too deep.
  bool enterNesting();
  void leaveNesting() { --depth_; }
  // Let scopes while a let's body compiles: the names it binds, by slot.
  void pushVarScope(std::vector<std::u16string> names) { varScopes_.push_back(std::move(names)); }
  void popVarScope() { varScopes_.pop_back(); }
  // Where a var finds its value: frames up from the innermost let, and slot.
  struct VarSlot {
    std::size_t hops = 0;
    std::size_t slot = 0;
  };
  std::optional<VarSlot> resolveVar(std::u16string_view name) const;

 private:
  NodePtr compileOperator(const std::string& name, const Json& list);
  NodePtr compileLegacyFunction(const Json& object, const AcceptsFn& accepts, bool interpolated);

  ExprValue globalState_;
  std::set<std::string> readKeys_;
  bool readsAllProperties_ = false;
  std::vector<std::string> warnings_;
  bool readsFeature_ = false;
  bool readsZoom_ = false;
  bool readsFeatureState_ = false;
  std::set<std::string> globalStateKeys_;
  bool readsGeometry_ = false;
  std::size_t contextReads_ = 0;
  int depth_ = 0;
  std::vector<std::vector<std::u16string>> varScopes_;
};

// Deepest expression nesting compiled; deeper parts compile to null with a
// warning so that hostile styles cannot exhaust the stack.
inline constexpr int kMaxExpressionDepth = 200;

// The names of every operator the compiler knows.
const std::set<std::string>& expressionOperatorNames();

}  // namespace tilevane

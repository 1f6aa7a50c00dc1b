#pragma once
// Compiled style expressions: immutable trees of nodes evaluated against an
// EvalContext. Constant subtrees are folded when compiled, so evaluating a
// constant returns a shared value without allocating.
#include <memory>
#include <utility>

#include "tilevane/style/eval_context.h"
#include "tilevane/style/expr_value.h"

namespace tilevane {

class ExprNode {
 public:
  virtual ~ExprNode() = default;
  virtual ExprValue eval(const EvalContext& context) const = 0;
  // The value of a constant node; nullptr for every other node.
  virtual const ExprValue* constantValue() const noexcept { return nullptr; }
};

using NodePtr = std::shared_ptr<const ExprNode>;

class ConstantNode final : public ExprNode {
 public:
  explicit ConstantNode(ExprValue value) : value_(std::move(value)) {}
  ExprValue eval(const EvalContext&) const override { return value_; }
  const ExprValue* constantValue() const noexcept override { return &value_; }

 private:
  ExprValue value_;
};

NodePtr constantNode(ExprValue value);
// The shared expression that yields null whatever the context.
const NodePtr& nullNode();

// A compiled expression: a function from a context to a value. Cheap to copy
// (shares its tree) and safe to run from several threads at once.
class CompiledExpression {
 public:
  CompiledExpression() : node_(nullNode()) {}
  explicit CompiledExpression(NodePtr node) : node_(node ? std::move(node) : nullNode()) {}

  ExprValue operator()(const EvalContext& context) const { return node_->eval(context); }
  ExprValue evaluate(const EvalContext& context) const { return node_->eval(context); }
  bool isConstant() const noexcept { return node_->constantValue() != nullptr; }
  const ExprValue* constantValue() const noexcept { return node_->constantValue(); }
  const NodePtr& node() const noexcept { return node_; }

 private:
  NodePtr node_;
};

}  // namespace tilevane

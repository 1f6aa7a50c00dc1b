#pragma once
// The operator names that make an array an expression rather than a literal
// list of colours, texts or anchor offsets (also used to collect the font
// stacks of a style). A fixed set: it does not follow what the compiler
// happens to support.
#include <set>
#include <string>

namespace tilevane {

const std::set<std::string>& expressionOperators();

}  // namespace tilevane

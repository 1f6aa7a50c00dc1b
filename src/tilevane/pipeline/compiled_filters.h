#pragma once
// The filters a preparation worker resolves, compiled once per worker from
// their JSON text and kept for the worker's lifetime under their interned id
// (FilterIds). A text that does not compile is left out, so its filter is never
// resolved in advance and drawing evaluates it itself.
#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>

#include "tilevane/style/compiled_expression.h"

namespace tilevane {

class CompiledFilters {
 public:
  // Compiles each text with a parser of its own. A text that is not JSON, or
  // that the parser cannot compile without a warning, removes its id.
  void addAll(const std::map<std::int32_t, std::string>& sources);
  // The compiled filter, or nullptr.
  const CompiledExpression* operator[](std::int32_t id) const;
  std::size_t size() const { return filters_.size(); }

 private:
  std::unordered_map<std::int32_t, CompiledExpression> filters_;
};

}  // namespace tilevane

#include "tilevane/pipeline/compiled_filters.h"

#include <nlohmann/json.hpp>

#include "tilevane/style/expression_parser.h"

namespace tilevane {

void CompiledFilters::addAll(const std::map<std::int32_t, std::string>& sources) {
  for (const auto& [id, text] : sources) {
    filters_.erase(id);
    const Json json = Json::parse(text, nullptr, false);
    if (json.is_discarded()) continue;
    try {
      ExpressionParser parser;
      CompiledExpression filter = parser.parseFilter(json);
      // A filter the parser only half understood would be resolved wrongly
      // here; drawing compiles it the same way and reports it.
      if (!parser.warnings().empty()) continue;
      filters_.emplace(id, std::move(filter));
    } catch (...) {
    }
  }
}

const CompiledExpression* CompiledFilters::operator[](std::int32_t id) const {
  auto it = filters_.find(id);
  return it == filters_.end() ? nullptr : &it->second;
}

}  // namespace tilevane

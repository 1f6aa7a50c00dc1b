#pragma once
// Where the style, theme and sprite readers send their diagnostics: one plain
// text per message. An empty logger drops them.
#include <functional>
#include <string>

namespace tilevane {

using StyleLogger = std::function<void(const std::string&)>;

}  // namespace tilevane

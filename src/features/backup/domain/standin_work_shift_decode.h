#pragma once
// STAND-IN until the work-shift feature lands its rota decoder: a stored
// rota is accepted when it is a text holding a JSON object. Replace the body
// with the feature's own decode when it exists.

#include <string_view>

namespace orvanta::standin {

bool workShiftSettingsDecodes(std::string_view text);

}  // namespace orvanta::standin

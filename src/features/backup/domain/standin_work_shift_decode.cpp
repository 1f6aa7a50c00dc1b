/*
 * Tells whether a text is a JSON object; malformed text gives false instead of throwing.
 */
#include "features/backup/domain/standin_work_shift_decode.h"

#include <nlohmann/json.hpp>

namespace orvanta::standin {

bool workShiftSettingsDecodes(std::string_view text) {
  return nlohmann::json::parse(text.begin(), text.end(), nullptr, false).is_object();
}

}  // namespace orvanta::standin

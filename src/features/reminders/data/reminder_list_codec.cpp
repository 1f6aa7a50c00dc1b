#include "features/reminders/data/reminder_list_codec.h"

#include <nlohmann/json.hpp>

#include "core/json/json_nesting.h"
#include "features/reminders/domain/reminder_errors.h"

namespace orvanta {

DecodedReminderList ReminderListCodec::decode(std::string_view text) {
  DecodedReminderList decoded;
  if (text.empty()) return decoded;
  if (!jsonNestingWithin(text, kMaxDepth)) {
    decoded.unreadable = true;
    return decoded;
  }
  const auto document = nlohmann::ordered_json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (document.is_discarded() || !document.is_array()) {
    decoded.unreadable = true;
    return decoded;
  }
  decoded.events.reserve(document.size());
  for (const auto& element : document) {
    try {
      decoded.events.push_back(Reminder::fromJson(element));
    } catch (const std::exception& error) {
      decoded.keptRecords.push_back(element.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
      decoded.failureKinds.push_back(reminderErrorKind(error));
      decoded.failureTexts.push_back(error.what());
    }
  }
  return decoded;
}

std::string ReminderListCodec::encode(const std::vector<Reminder>& events, const std::vector<std::string>& keptRecords) {
  std::string text = "[";
  bool first = true;
  const auto append = [&](const std::string& element) {
    if (!first) text += ',';
    first = false;
    text += element;
  };
  for (const Reminder& event : events) {
    append(event.toJson().dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
  }
  for (const std::string& record : keptRecords) append(record);
  text += ']';
  return text;
}

}  // namespace orvanta

#pragma once
// The stored text of all personal events: one JSON array of event objects.
//
// Decoding never throws and never loses data: an element that is not a
// readable event is kept as its JSON text and written back after the events,
// and a text that is not a JSON array at all is reported as unreadable so
// the caller can set it aside before anything overwrites it.
#include <string>
#include <string_view>
#include <vector>

#include "features/reminders/domain/reminder.h"

namespace orvanta {

struct DecodedReminderList {
  std::vector<Reminder> events;
  // Elements that could not be read, each as compact JSON text, in order.
  std::vector<std::string> keptRecords;
  // For each kept record, the kind of its failure and the failure's text.
  std::vector<std::string> failureKinds;
  std::vector<std::string> failureTexts;
  // The text is not JSON, not an array, or nested deeper than kMaxDepth.
  bool unreadable = false;
};

struct ReminderListCodec {
  // Deeper nesting is refused before parsing, so that hostile text cannot
  // exhaust the stack when kept records are written back.
  static constexpr int kMaxDepth = 64;

  // An empty text is an empty list.
  static DecodedReminderList decode(std::string_view text);
  // The events in order, then the kept records.
  static std::string encode(const std::vector<Reminder>& events, const std::vector<std::string>& keptRecords = {});
};

}  // namespace orvanta

// The stored list of personal events: any text must decode without a crash or
// an escaping exception, and once written back it must read again to the
// same events and the same kept records.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "features/reminders/data/reminder_list_codec.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using orvanta::ReminderListCodec;
  const auto first = ReminderListCodec::decode(std::string(reinterpret_cast<const char*>(data), size));
  if (first.unreadable) return 0;
  // The first write normalises (instants to milliseconds, default alerts
  // spelled out); from then on writing and reading must agree.
  const auto second = ReminderListCodec::decode(ReminderListCodec::encode(first.events, first.keptRecords));
  if (second.unreadable || second.events.size() != first.events.size()) std::abort();
  const std::string written = ReminderListCodec::encode(second.events, second.keptRecords);
  const auto third = ReminderListCodec::decode(written);
  if (third.unreadable || third.events != second.events || third.keptRecords != second.keptRecords) std::abort();
  if (ReminderListCodec::encode(third.events, third.keptRecords) != written) std::abort();
  return 0;
}

// Presence answers: any bytes must parse to a list or to none without a
// crash, and every notice kept must be active at the parse's instant.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "features/inbox/domain/inbox_notice.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const orvanta::InboxInstant now{std::chrono::seconds(1'800'000'000)};
  const auto list = orvanta::InboxNotice::parseList(std::string_view(reinterpret_cast<const char*>(data), size), now);
  if (!list) return 0;
  for (const auto& notice : *list) {
    if (!notice.isActive(now)) std::abort();
  }
  return 0;
}

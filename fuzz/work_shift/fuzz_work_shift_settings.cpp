// The stored rota: any text must decode to settings or to nothing, never
// crash or throw; accepted settings, written back, read again to the same
// stored text, and their day rule answers for any day.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "features/work_shift/domain/work_shift.h"
#include "features/work_shift/domain/work_shift_day.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using orvanta::WorkShiftSettings;
  const auto first = WorkShiftSettings::tryDecode(std::string(reinterpret_cast<const char*>(data), size));
  if (!first) return 0;
  const std::string written = first->toStoredText();
  const auto second = WorkShiftSettings::tryDecode(written);
  if (!second || second->toStoredText() != written) std::abort();
  if (first->customPattern().empty()) std::abort();
  for (const auto day : {orvanta::IsoDates::of(1, 1, 1), orvanta::IsoDates::of(2024, 3, 1),
                         orvanta::IsoDates::of(9999, 12, 31)}) {
    const auto kind = orvanta::workShiftForDate(*second, day, false);
    if (kind.has_value() != (second->isConfigured() && !second->activePattern().empty())) std::abort();
  }
  return 0;
}

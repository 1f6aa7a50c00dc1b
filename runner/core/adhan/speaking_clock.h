#pragma once

#include <cstdint>
#include <optional>

#include "runner/core/adhan/adhan_records.h"
#include "runner/core/host_seams.h"

namespace orvanta::runner {

inline constexpr std::int64_t kChimeSlotMs = 900000;       // a quarter hour
inline constexpr int kChimeLookAheadSlots = 676;           // 169 hours
inline constexpr std::int64_t kChimeTakeWindowMs = 30000;  // a slot is taken only in its first 30 s

struct ChimeSlot {
  std::int64_t start = 0;  // ms since 1970 UTC
  bool chimes = false;
  friend bool operator==(const ChimeSlot&, const ChimeSlot&) = default;
};

// Whether the local quarter hour starting at `slotStart` chimes.
bool slotChimes(const ClockSettings& settings, const LocalTime& local, std::int64_t slotStart);

// The local quarter hour that holds `t`.
ChimeSlot slotAt(const ClockSettings& settings, const LocalTime& local, std::int64_t t);

// The first chiming quarter-hour start at or after `from` (milliseconds
// dropped), within kChimeLookAheadSlots; nothing when none.
std::optional<std::int64_t> nextChime(const ClockSettings& settings, const LocalTime& local, std::int64_t from);

// The event that announces the slot starting at `slotStart`.
AdhanEvent chimeEvent(const ClockSettings& settings, const LocalTime& local, std::int64_t slotStart);

}  // namespace orvanta::runner

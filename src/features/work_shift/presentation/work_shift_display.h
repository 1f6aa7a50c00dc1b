#pragma once
// How every view names and colours the shift kinds: full and short names,
// the one-letter mark of a day cell, the cycle as one line of text, the
// names of cycle days, and the kind colours of light and dark themes.
//
// The interface language chooses both the words and the digits (Persian:
// Extended Arabic-Indic, Arabic: Arabic-Indic, English: Latin).
#include <cstdint>
#include <optional>
#include <string>

#include "core/l10n/app_language.h"
#include "features/work_shift/domain/work_shift.h"

namespace orvanta {

// "Day shift" … "Off".
std::string workShiftKindLabel(AppLanguage language, WorkShiftKind kind);
// "Day" … "Off", for chips with a count and segment labels.
std::string workShiftKindShortLabel(AppLanguage language, WorkShiftKind kind);
// The first character of the full label: D, E, N, O in English.
std::string workShiftInitial(AppLanguage language, WorkShiftKind kind);

// The theme role of a day cell's mark.
enum class WorkShiftMarkRole { primary, tertiary, secondary, onSurfaceVariant };
WorkShiftMarkRole workShiftInitialRole(WorkShiftKind kind);

struct WorkShiftColors {
  std::uint32_t background;  // ARGB
  std::uint32_t foreground;
  friend bool operator==(const WorkShiftColors&, const WorkShiftColors&) = default;
};
WorkShiftColors workShiftColors(WorkShiftKind kind, bool dark);

// The count in the language's digits.
std::string workShiftCountText(AppLanguage language, std::int64_t count);
// "2 Day 1 Off": each run as its count and short label; an empty cycle
// reads "Disabled".
std::string workShiftPatternText(AppLanguage language, const WorkShiftPattern& pattern);
// Day n of a cycle (from 1): ordinal words for 1..31 in Persian and Arabic,
// otherwise the number in Latin digits ("Day 32", "روز 32").
std::string workShiftDayOrdinal(AppLanguage language, int n);
// The chip's label: the full label, or with a count "3 Night".
std::string workShiftChipLabel(AppLanguage language, WorkShiftKind kind, std::optional<int> count);

}  // namespace orvanta

#pragma once
// The raw tables behind AppLocalizations, one function per group.
#include <span>

#include "core/l10n/localized_text.h"

namespace orvanta::text_tables {

std::span<const LocalizedText> plainTexts();
std::span<const LocalizedText> prayerMethodNames();
std::span<const LocalizedText> weekdays();
std::span<const LocalizedText> weekdaysShort();
std::span<const LocalizedText> persianMonths();
std::span<const LocalizedText> hijriMonths();
std::span<const LocalizedText> gregorianMonths();
std::span<const LocalizedText> prayerTimeNames();
std::span<const LocalizedText> weatherConditions();
std::span<const LocalizedText> reminderIntervalUnits();
std::span<const LocalizedText> reminderIntervalUnitsOfOne();
std::span<const LocalizedText> calendarNames();
// The home-widget feature's own table (WidgetLabels), in its fixed order;
// its group is named kWidgetLabelGroup.
inline constexpr std::string_view kWidgetLabelGroup = "widgetLabel";
std::span<const LocalizedText> widgetLabels();

}  // namespace orvanta::text_tables

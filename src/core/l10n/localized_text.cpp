/*
 * Gathers the separate text tables under their group names and finds one entry by group and key.
 * The first search builds a two-level hash index, from group name to key to entry, and later
 * searches reuse it. The index holds views and pointers into the tables rather than copies, so
 * those tables must stay in place for the life of the program.
 */
#include "core/l10n/localized_text.h"

#include <array>
#include <map>
#include <string>
#include <unordered_map>

#include "core/l10n/text_tables.h"

namespace orvanta {

namespace {

using GroupIndex = std::unordered_map<std::string_view, const LocalizedText*>;

std::span<const TextGroup> buildGroups() {
  // Being local to the function, the array is filled on the first call, so it does not depend on
  // the order in which globals are initialized. The size is written out: a new group needs it
  // raised, and a size larger than the list would leave groups with empty names.
  static const std::array<TextGroup, 13> groups{{
      {text_groups::plain, text_tables::plainTexts()},
      {text_groups::prayerMethodName, text_tables::prayerMethodNames()},
      {text_groups::weekday, text_tables::weekdays()},
      {text_groups::weekdayShort, text_tables::weekdaysShort()},
      {text_groups::persianMonth, text_tables::persianMonths()},
      {text_groups::hijriMonth, text_tables::hijriMonths()},
      {text_groups::gregorianMonth, text_tables::gregorianMonths()},
      {text_groups::prayerTimeName, text_tables::prayerTimeNames()},
      {text_groups::weatherCondition, text_tables::weatherConditions()},
      {text_groups::reminderIntervalUnit, text_tables::reminderIntervalUnits()},
      {text_groups::reminderIntervalUnitOfOne, text_tables::reminderIntervalUnitsOfOne()},
      {text_groups::calendarName, text_tables::calendarNames()},
      {text_tables::kWidgetLabelGroup, text_tables::widgetLabels()},
  }};
  return groups;
}

// Built once; the tables are constant, so lookups need no locking.
const std::unordered_map<std::string_view, GroupIndex>& indexes() {
  // C++ runs the initializer of a local static once, even when several threads arrive together;
  // afterwards the map is only read.
  static const auto built = [] {
    std::unordered_map<std::string_view, GroupIndex> all;
    for (const TextGroup& group : buildGroups()) {
      // Two groups listed under the same name would share one index instead of replacing each
      // other.
      GroupIndex& index = all[group.name];
      // emplace leaves an existing key alone, so when a key is repeated within a group the first
      // entry wins and the later one can't be found. The stored address is that of the table row
      // itself, because the loop variable is a reference.
      for (const LocalizedText& text : group.texts) index.emplace(text.key, &text);
    }
    return all;
  }();
  return built;
}

}  // namespace

std::span<const TextGroup> allTextGroups() { return buildGroups(); }

const LocalizedText* findLocalizedText(std::string_view group, std::string_view key) {
  const auto& all = indexes();
  const auto groupIt = all.find(group);
  // An unknown group and an unknown key give the same result, so the caller can't tell which of
  // the two was missing.
  if (groupIt == all.end()) return nullptr;
  const auto it = groupIt->second.find(key);
  return it == groupIt->second.end() ? nullptr : it->second;
}

}  // namespace orvanta

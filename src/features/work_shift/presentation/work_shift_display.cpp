/*
 * Turns shift kinds, runs of a cycle and day numbers into words, digits and colours. Kind labels
 * are looked up in the localizations by a key taken from a table, and the initial, chip and
 * pattern texts are built on those labels. Day names come from the ordinal tables here instead.
 * The functions keep no state, so a change of language or theme needs only a new call.
 */
#include "features/work_shift/presentation/work_shift_display.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "core/calendar/formatting/calendar_digits.h"
#include "core/l10n/app_localizations.h"

namespace orvanta {

namespace {

// Indexed by the kind's number, so the order must stay that of the enum: day 0, evening 1, night
// 2, rest 3. The short keys follow the same order.
constexpr std::array<std::string_view, 4> kLabelKeys = {"workShiftDay", "workShiftEvening", "workShiftNight",
                                                        "workShiftRest"};
constexpr std::array<std::string_view, 4> kShortLabelKeys = {"workShiftDayShort", "workShiftEveningShort",
                                                             "workShiftNightShort", "workShiftRestShort"};

// Entry n - 1 names day n. The escape in the thirtieth word is a zero-width non-joiner, which
// cannot be seen when typed directly.
constexpr std::array<std::string_view, 31> kPersianOrdinals = {
    "اول",          "دوم",          "سوم",          "چهارم",        "پنجم",        "ششم",
    "هفتم",         "هشتم",         "نهم",          "دهم",          "یازدهم",      "دوازدهم",
    "سیزدهم",       "چهاردهم",      "پانزدهم",      "شانزدهم",      "هفدهم",       "هجدهم",
    "نوزدهم",       "بیستم",        "بیست و یکم",   "بیست و دوم",   "بیست و سوم",  "بیست و چهارم",
    "بیست و پنجم",  "بیست و ششم",   "بیست و هفتم",  "بیست و هشتم",  "بیست و نهم",  "سی\u200cام",
    "سی و یکم",
};

constexpr std::array<std::string_view, 31> kArabicOrdinals = {
    "الأول",           "الثاني",          "الثالث",          "الرابع",           "الخامس",
    "السادس",          "السابع",          "الثامن",          "التاسع",           "العاشر",
    "الحادي عشر",      "الثاني عشر",      "الثالث عشر",      "الرابع عشر",       "الخامس عشر",
    "السادس عشر",      "السابع عشر",      "الثامن عشر",      "التاسع عشر",       "العشرون",
    "الحادي والعشرون", "الثاني والعشرون", "الثالث والعشرون", "الرابع والعشرون",  "الخامس والعشرون",
    "السادس والعشرون", "السابع والعشرون", "الثامن والعشرون", "التاسع والعشرون",  "الثلاثون",
    "الحادي والثلاثون",
};

std::size_t indexOf(WorkShiftKind kind) { return static_cast<std::size_t>(kind); }

std::string text(AppLanguage language, std::string_view key) {
  return std::string(AppLocalizations(language).text(key));
}

// The length of the UTF-8 sequence that starts with `lead`.
std::size_t sequenceLength(unsigned char lead) {
  // The high bits of the first byte tell the length: 0xD8, which starts many Arabic letters, gives
  // 6 when shifted right by 5, so two bytes.
  if (lead < 0x80) return 1;
  if ((lead >> 5) == 0x6) return 2;
  if ((lead >> 4) == 0xE) return 3;
  if ((lead >> 3) == 0x1E) return 4;
  // A byte that cannot start a sequence counts as one.
  return 1;
}

std::string trimmed(const std::string& s) {
  const auto first = s.find_first_not_of(" \t\n\r");
  if (first == std::string::npos) return {};
  const auto last = s.find_last_not_of(" \t\n\r");
  return s.substr(first, last - first + 1);
}

}  // namespace

std::string workShiftKindLabel(AppLanguage language, WorkShiftKind kind) {
  return text(language, kLabelKeys[indexOf(kind)]);
}

std::string workShiftKindShortLabel(AppLanguage language, WorkShiftKind kind) {
  return text(language, kShortLabelKeys[indexOf(kind)]);
}

std::string workShiftInitial(AppLanguage language, WorkShiftKind kind) {
  const std::string label = trimmed(workShiftKindLabel(language, kind));
  if (label.empty()) return {};
  // Cuts a whole code point: taking one byte of a Persian or Arabic label would leave broken
  // UTF-8.
  return label.substr(0, std::min(label.size(), sequenceLength(static_cast<unsigned char>(label[0]))));
}

WorkShiftMarkRole workShiftInitialRole(WorkShiftKind kind) {
  switch (kind) {
    case WorkShiftKind::day: return WorkShiftMarkRole::primary;
    case WorkShiftKind::evening: return WorkShiftMarkRole::tertiary;
    case WorkShiftKind::night: return WorkShiftMarkRole::secondary;
    case WorkShiftKind::rest: return WorkShiftMarkRole::onSurfaceVariant;
  }
  // Reached only by a value outside the enum, which is marked like a rest day.
  return WorkShiftMarkRole::onSurfaceVariant;
}

WorkShiftColors workShiftColors(WorkShiftKind kind, bool dark) {
  // Rows follow the enum order here and in the dark table, background before foreground.
  static constexpr std::array<WorkShiftColors, 4> kLight = {{
      {0xFFFFE7B2, 0xFF754200},
      {0xFFFFDECF, 0xFF773321},
      {0xFFE1E5FF, 0xFF394681},
      {0xFFDAF0E3, 0xFF275640},
  }};
  static constexpr std::array<WorkShiftColors, 4> kDark = {{
      {0xFF422D13, 0xFFFFD47C},
      {0xFF48251E, 0xFFFFB59C},
      {0xFF2C3459, 0xFFBAC5FF},
      {0xFF233A30, 0xFF9CD6B5},
  }};
  return (dark ? kDark : kLight)[indexOf(kind)];
}

std::string workShiftCountText(AppLanguage language, std::int64_t count) {
  switch (language) {
    // The calendar system serves only to pick the digit shapes here; no date is converted.
    case AppLanguage::persian: return CalendarDigits::format(CalendarSystem::persian, count);
    case AppLanguage::arabic: return CalendarDigits::format(CalendarSystem::hijri, count);
    default: return std::to_string(count);
  }
}

std::string workShiftPatternText(AppLanguage language, const WorkShiftPattern& pattern) {
  if (pattern.empty()) return text(language, "workShiftDisabled");
  std::string out;
  // Runs do not wrap, so the cycle day, rest, day reads "1 Day 1 Off 1 Day" in English, not "2 Day
  // 1 Off".
  for (const auto& run : WorkShiftPresets::runsOf(pattern)) {
    if (!out.empty()) out += ' ';
    out += workShiftCountText(language, run.count) + ' ' + workShiftKindShortLabel(language, run.kind);
  }
  return out;
}

std::string workShiftDayOrdinal(AppLanguage language, int n) {
  // Guards the 31-entry tables: 31 reads entry 30, while 0, negative numbers and 32 upwards are
  // written as numbers.
  const bool ordinal = n >= 1 && n <= 31;
  switch (language) {
    case AppLanguage::persian:
      return ordinal ? "روز " + std::string(kPersianOrdinals[static_cast<std::size_t>(n - 1)])
                     : "روز " + std::to_string(n);
    case AppLanguage::arabic:
      return ordinal ? "اليوم " + std::string(kArabicOrdinals[static_cast<std::size_t>(n - 1)])
                     : "اليوم " + std::to_string(n);
    default: return "Day " + std::to_string(n);
  }
}

std::string workShiftChipLabel(AppLanguage language, WorkShiftKind kind, std::optional<int> count) {
  // Only an absent count selects the full label; a count of 0 is still written out.
  if (!count) return workShiftKindLabel(language, kind);
  return workShiftCountText(language, *count) + ' ' + workShiftKindShortLabel(language, kind);
}

}  // namespace orvanta

/*
 * Layers the user's manual lunar correction over the server's month offsets and builds the
 * application converter from the result. The settings are read through small projections, and the
 * month table and day offset come from the base providers unchanged.
 */
#include "features/calendar/application/calendar_providers.h"

#include "features/settings/application/settings_controller.h"

namespace orvanta {

namespace {

// Groups the three settings so that one select can compare them together.
struct ManualCorrection {
  bool automatic = true;
  std::optional<int> dayOffset;
  std::optional<int> monthIndex;
  friend bool operator==(const ManualCorrection&, const ManualCorrection&) = default;
};

ManualCorrection manualCorrection(const AppSettings& s) {
  return {s.autoReceiveOfficialCalendar(), s.hijriDayOffset(), s.hijriOffsetMonthIndex()};
}

std::optional<int> manualMonth(const AppSettings& s) {
  return s.autoReceiveOfficialCalendar() ? std::nullopt : s.hijriOffsetMonthIndex();
}

}  // namespace

const state::Provider<HijriMonthOffsets> effectiveHijriMonthOffsetsProvider{
    "effectiveHijriMonthOffsetsProvider", [](state::Ref ref) {
      const HijriMonthOffsets server = ref.watch(serverHijriMonthOffsetsProvider);
      const ManualCorrection manual = ref.watch(state::select(settingsControllerProvider, &manualCorrection));
      // Tests presence, not value: a manual offset of 0 still replaces the server's offset for
      // that month.
      if (manual.automatic || !manual.dayOffset || !manual.monthIndex) return server;
      const int i = *manual.monthIndex;
      // Reverses HijriYearMonth::monthIndex: month 9 of 1446 has index 17348, and 17348 / 12 + 1
      // gives 1446 while 17348 % 12 + 1 gives 9.
      return server.withOffset(i / 12 + 1, i % 12 + 1, *manual.dayOffset);
    }};

const state::Provider<CalendarConverter> calendarConverterProvider{
    "calendarConverterProvider", [](state::Ref ref) {
      return CalendarConverter(ref.watch(hijriMonthTableProvider), ref.watch(effectiveHijriDayOffsetProvider),
                               ref.watch(effectiveHijriMonthOffsetsProvider),
                               ref.watch(state::select(settingsControllerProvider, &manualMonth)));
    }};

}  // namespace orvanta

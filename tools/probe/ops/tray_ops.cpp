// Tray content: what the notification-area icon shows for a mode, a
// language and a day.
#include "core/calendar/calendar_converter.h"
#include "core/calendar/hijri_month_table.h"
#include "core/calendar/iso_dates.h"
#include "core/l10n/app_language.h"
#include "features/desktop/domain/windows_tray_content.h"
#include "probe_registry.h"

namespace {

using orvanta::probe::Json;
using orvanta::probe::ProbeError;
using orvanta::probe::requireField;
using orvanta::probe::requireText;

// Checks mode, language and day in that order, so a request with several wrong fields reports the
// first. The day comes from the request, so no clock is read here.
Json content(const Json& request) {
  const std::string modeKey = requireText(request, "mode");
  const orvanta::WindowsTrayMode mode = orvanta::windowsTrayModeFromKey(modeKey);
  // The key lookup returns a plain mode with no way to signal failure. Turning the mode back into
  // its key and comparing exposes a key that was not recognized, since the text then differs.
  if (orvanta::windowsTrayModeKey(mode) != modeKey) throw ProbeError("unknown mode: " + modeKey);
  const auto language = orvanta::tryParseAppLanguage(requireText(request, "language"));
  if (!language) throw ProbeError("language must be fa, ar or en");
  const auto day = orvanta::IsoDates::tryParse(requireText(request, "iso"));
  if (!day) throw ProbeError("iso must be YYYY-MM-DD");
  const orvanta::CalendarConverter converter(orvanta::HijriMonthTable::iranOfficial());
  const auto result = orvanta::WindowsTrayContent::compute(mode, *language, *day, converter);
  // The number is optional and becomes null when the computed content has none; the other fields
  // are written as they come.
  return Json{{"number", result.number ? Json(*result.number) : Json(nullptr)},
              {"tooltip", result.tooltip},
              {"open", result.open},
              {"exit", result.exit},
              {"rtl", result.rtl}};
}

const orvanta::probe::ProbeRegistrar contentOp("tray.content", &content);

}  // namespace

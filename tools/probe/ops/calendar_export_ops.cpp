// Day sharing and day tones: the iCalendar document of one event, and the
// black-or-white text choice on a coloured background.
#include "core/calendar/iso_dates.h"
#include "core/design_system/contrast_text_color.h"
#include "features/calendar/domain/calendar_export.h"
#include "probe_registry.h"

namespace {

using orvanta::Instant;
using orvanta::probe::Json;
using orvanta::probe::ProbeError;
using orvanta::probe::requireField;
using orvanta::probe::requireText;

// An instant ("2025-03-21T05:00:00Z") or, for a day key, "YYYY-MM-DD".
Instant instantField(const Json& request, const char* name) {
  const std::string text = requireText(request, name);
  if (const auto instant = orvanta::parseInstant(text)) return *instant;
  // The full instant form is tried first; this is the fallback, and the size check limits it to
  // the ten characters of a bare key such as 2025-03-21.
  if (const auto day = orvanta::IsoDates::tryParse(text); day && text.size() == 10) return Instant(*day);
  throw ProbeError(std::string(name) + " must be an ISO instant or YYYY-MM-DD");
}

Json icsExport(const Json& request) {
  const Json& allDay = requireField(request, "allDay");
  if (!allDay.is_boolean()) throw ProbeError("allDay must be a bool");
  // An absent description counts as empty text, whereas the other fields are asked for without a
  // default.
  const orvanta::CalendarExport event{requireText(request, "uid"), requireText(request, "title"),
                                      (request.contains("description") ? requireText(request, "description") : std::string()), instantField(request, "start"),
                                      allDay.get<bool>()};
  // The request supplies now as well as the start, so this handler reads no clock and a request
  // can be repeated unchanged.
  return Json{{"text", event.ics(instantField(request, "now"))}};
}

Json textOn(const Json& request) {
  const Json& argb = requireField(request, "argb");
  // The JSON library reads -1 as signed and 1.0 as a float, so both stop at the first test;
  // 4294967296 passes that and stops at the second, before the cast to 32 bits could turn it into
  // 0.
  if (!argb.is_number_unsigned() || argb.get<std::uint64_t>() > 0xFFFFFFFFu) {
    throw ProbeError("argb must be a 32-bit unsigned number");
  }
  const auto color = static_cast<std::uint32_t>(argb.get<std::uint64_t>());
  return Json{{"luminance", orvanta::relativeLuminance(color)}, {"text", orvanta::contrastTextColor(color)}};
}

const orvanta::probe::ProbeRegistrar icsOp("ics.export", &icsExport);
const orvanta::probe::ProbeRegistrar textOnOp("color.textOn", &textOn);

}  // namespace

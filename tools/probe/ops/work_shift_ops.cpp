// The work-shift rota: settings are given in their stored text form, days as
// "yyyy-MM-dd".
//   workShift.forDate {"settings", "date", "honorEnabled"} → kind name or null
//   workShift.decode  {"value"}                            → settings JSON or null
#include <string>
#include <nlohmann/json.hpp>

#include "core/calendar/iso_dates.h"
#include "features/work_shift/domain/work_shift.h"
#include "features/work_shift/domain/work_shift_day.h"
#include "probe_registry.h"

namespace {

using orvanta::WorkShiftSettings;
using orvanta::probe::Json;
using orvanta::probe::ProbeError;
using orvanta::probe::requireField;

// Stored text the decoder refuses reads as the default rota, as on load.
Json forDate(const Json& request) {
  const auto settings = WorkShiftSettings::tryDecodeValue(requireField(request, "settings"));
  const Json& dateText = requireField(request, "date");
  if (!dateText.is_string()) throw ProbeError("\"date\" must be a text");
  const auto date = WorkShiftSettings::parseStartDate(dateText.get_ref<const std::string&>());
  if (!date) throw ProbeError("\"date\" is not a day");
  bool honorEnabled = true;
  if (const auto it = request.find("honorEnabled"); it != request.end()) {
    if (!it->is_boolean()) throw ProbeError("\"honorEnabled\" must be a bool");
    honorEnabled = it->get<bool>();
  }
  const auto kind =
      orvanta::workShiftForDate(settings ? *settings : *WorkShiftSettings::makeDefault(), *date, honorEnabled);
  if (!kind) return nullptr;
  return std::string(orvanta::workShiftKindName(*kind));
}

Json decode(const Json& request) {
  const auto settings = WorkShiftSettings::tryDecodeValue(requireField(request, "value"));
  if (!settings) return nullptr;
  return settings->toJson();
}

const orvanta::probe::ProbeRegistrar forDateOp("workShift.forDate", &forDate);
const orvanta::probe::ProbeRegistrar decodeOp("workShift.decode", &decode);

}  // namespace

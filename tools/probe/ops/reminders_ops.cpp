// Personal event planning, for comparisons against independent references:
// events are given in their stored JSON form, instants as ISO-8601 text.
#include "probe_registry.h"

#include <string>
#include <vector>
#include <nlohmann/json.hpp>

#include "core/calendar/calendar_converter.h"
#include "core/calendar/iso_dates.h"
#include "features/reminders/domain/reminder.h"
#include "features/reminders/domain/reminder_planner.h"

namespace {

using orvanta::IsoDates;
using orvanta::Reminder;
using orvanta::ReminderPlanner;
using orvanta::probe::Json;
using orvanta::probe::ProbeError;
using orvanta::probe::requireField;
using orvanta::probe::requireText;

// Built on the first call and kept until the program ends, so the three ops share one converter
// and the reference stays valid. It is default-constructed, while the monthly prayer op passes a
// Hijri month table to its own.
const orvanta::CalendarConverter& converter() {
  static const orvanta::CalendarConverter instance;
  return instance;
}

// Names the offending key in the error, because byDate calls this for both "from" and "to".
orvanta::IsoDay dayOf(const Json& request, const char* key) {
  const auto day = IsoDates::tryParse(requireText(request, key));
  if (!day) throw ProbeError(std::string("\"") + key + "\" is not a day");
  return *day;
}

// Keeps the order of the request. An empty list is accepted, and an exception from one event ends
// the whole op, since nothing here catches it.
std::vector<Reminder> eventsOf(const Json& request) {
  const Json& list = requireField(request, "events");
  if (!list.is_array()) throw ProbeError("\"events\" must be a list");
  std::vector<Reminder> events;
  for (const Json& event : list) events.push_back(Reminder::fromJson(event));
  return events;
}

// Gives the day in two forms: the occurrence's own date as its JSON, and the ISO day as plain
// text.
Json occurrenceJson(const orvanta::Occurrence& occurrence) {
  return Json{{"date", occurrence.date.toJson()},
              {"iso", IsoDates::format(occurrence.isoDay)},
              {"estimated", occurrence.estimated}};
}

// {"events", "deviceZone", "now"} → [{"id", "event", "occurrence", "at"}]
Json plan(const Json& request) {
  // The current instant comes from the request, so this op reads no clock itself.
  const auto now = orvanta::parseReminderInstant(requireText(request, "now"));
  Json out = Json::array();
  for (const auto& alert : ReminderPlanner::plan(converter(), requireText(request, "deviceZone"), now, eventsOf(request))) {
    out.push_back(Json{{"id", alert.id},
                       {"event", alert.reminder.id},
                       {"occurrence", IsoDates::format(alert.occurrence.isoDay)},
                       {"at", orvanta::formatReminderInstant(alert.at)}});
  }
  return out;
}

// {"events", "from", "to"} → {"yyyy-MM-dd": [event ids]}
Json byDate(const Json& request) {
  // Starts as an object so that a plan without days gives {} and not null.
  Json out = Json::object();
  for (const auto& [day, events] :
       ReminderPlanner::byDate(eventsOf(request), converter(), dayOf(request, "from"), dayOf(request, "to"))) {
    Json ids = Json::array();
    for (const auto& event : events) ids.push_back(event.id);
    out[IsoDates::format(day)] = std::move(ids);
  }
  return out;
}

// {"event", "deviceZone", "now"} → {"date", "iso", "estimated"} or null
Json next(const Json& request) {
  const auto now = orvanta::parseReminderInstant(requireText(request, "now"));
  // An empty result means there is no next occurrence, and the op answers null for it.
  const auto occurrence = ReminderPlanner::nextOccurrence(Reminder::fromJson(requireField(request, "event")),
                                                          converter(), requireText(request, "deviceZone"), now);
  return occurrence ? occurrenceJson(*occurrence) : Json(nullptr);
}

// These objects register the handlers as they are constructed at program start.
const orvanta::probe::ProbeRegistrar planReg("reminders.plan", &plan);
const orvanta::probe::ProbeRegistrar byDateReg("reminders.byDate", &byDate);
const orvanta::probe::ProbeRegistrar nextReg("reminders.next", &next);

}  // namespace

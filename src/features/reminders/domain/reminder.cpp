#include "features/reminders/domain/reminder.h"

#include <algorithm>
#include <cstdio>
#include <limits>

#include <date/date.h>
#include <nlohmann/json.hpp>

#include "core/calendar/calendar_errors.h"
#include "features/reminders/domain/reminder_errors.h"

namespace orvanta {

namespace {

using Json = nlohmann::ordered_json;

// The earliest and latest instants whose UTC text has a four-digit year, so
// that everything written can be read back.
constexpr auto kFirstInstant = std::chrono::sys_days{std::chrono::year{1} / 1 / 1};
constexpr auto kLastInstant = std::chrono::sys_days{std::chrono::year{10000} / 1 / 1};

const Json* optionalValue(const Json& json, const char* key) {
  const auto it = json.find(key);
  if (it == json.end() || it->is_null()) return nullptr;
  return &*it;
}

const Json& requiredValue(const Json& json, const char* key, const char* expected) {
  const Json* value = optionalValue(json, key);
  if (!value) throw ReminderTypeError(key, expected);
  return *value;
}

std::string requiredText(const Json& json, const char* key) {
  const Json& value = requiredValue(json, key, "a text");
  if (!value.is_string()) throw ReminderTypeError(key, "a text");
  return value.get<std::string>();
}

std::optional<std::string> optionalText(const Json& json, const char* key) {
  const Json* value = optionalValue(json, key);
  if (!value) return std::nullopt;
  if (!value->is_string()) throw ReminderTypeError(key, "a text");
  return value->get<std::string>();
}

const Json& optionalArray(const Json& json, const char* key, const Json& empty) {
  const Json* value = optionalValue(json, key);
  if (!value) return empty;
  if (!value->is_array()) throw ReminderTypeError(key, "a list");
  return *value;
}

}  // namespace

std::string formatReminderInstant(Instant instant) {
  const auto millis = std::chrono::floor<std::chrono::milliseconds>(instant);
  return date::format("%FT%TZ", millis);
}

Instant parseReminderInstant(std::string_view text) {
  const auto parsed = parseInstant(text);
  if (!parsed || *parsed < kFirstInstant || *parsed >= kLastInstant) {
    throw ReminderFormatError("Invalid date format", std::string(text));
  }
  return *parsed;
}

Instant toStoredPrecision(Instant instant) {
  return std::chrono::floor<std::chrono::milliseconds>(instant);
}

Json RecurrenceRuleJson::toJson(const RecurrenceRule& rule) { return rule.toJson(); }

RecurrenceRule RecurrenceRuleJson::fromJson(const Json& json) { return RecurrenceRule::fromJson(json); }

std::vector<EventAlert> Reminder::alerts() const {
  if (storedAlerts) return *storedAlerts;
  return {EventAlert(0, time.value_or(LocalTimeOfDay(8, 0)))};
}

Reminder Reminder::withExcludedDates(std::vector<IsoDay> value) const {
  auto copy = *this;
  copy.excludedDates = std::move(value);
  return copy;
}

Reminder Reminder::withEnabled(bool value) const {
  auto copy = *this;
  copy.isEnabled = value;
  return copy;
}

Reminder Reminder::withSeriesId(std::optional<std::string> value) const {
  auto copy = *this;
  copy.seriesId = std::move(value);
  return copy;
}

Reminder Reminder::withUpdatedAt(Instant value) const {
  auto copy = *this;
  copy.updatedAt = value;
  return copy;
}

Json Reminder::toJson() const {
  Json alertList = Json::array();
  for (const auto& alert : alerts()) alertList.push_back(alert.toJson());
  Json excluded = Json::array();
  for (const auto day : excludedDates) excluded.push_back(IsoDates::format(day));

  Json json = Json::object();
  json["id"] = id;
  json["title"] = title;
  json["notes"] = notes;
  json["rule"] = RecurrenceRuleJson::toJson(rule);
  json["time"] = time ? Json(time->toJson()) : Json(nullptr);
  json["alerts"] = std::move(alertList);
  json["timeZoneId"] = timeZoneId ? Json(*timeZoneId) : Json(nullptr);
  json["colorIndex"] = colorIndex;
  json["isEnabled"] = isEnabled;
  json["excludedDates"] = std::move(excluded);
  if (seriesId) json["seriesId"] = *seriesId;
  json["createdAt"] = formatReminderInstant(createdAt);
  json["updatedAt"] = formatReminderInstant(updatedAt);
  return json;
}

Reminder Reminder::fromJson(const Json& json) {
  if (!json.is_object()) throw ReminderTypeError("reminder", "an object");
  static const Json kEmpty = Json::array();

  Reminder event;
  event.id = requiredText(json, "id");
  event.title = requiredText(json, "title");
  event.notes = optionalText(json, "notes").value_or("");
  event.rule = RecurrenceRuleJson::fromJson(requiredValue(json, "rule", "a rule object"));
  if (const auto time = optionalText(json, "time")) event.time = LocalTimeOfDay::fromJson(*time);

  if (const Json* alerts = optionalValue(json, "alerts")) {
    if (!alerts->is_array()) throw ReminderTypeError("alerts", "a list");
    std::vector<EventAlert> list;
    list.reserve(alerts->size());
    for (const auto& alert : *alerts) list.push_back(EventAlert::fromJson(alert));
    event.storedAlerts = std::move(list);
  }

  event.timeZoneId = optionalText(json, "timeZoneId");

  if (const Json* color = optionalValue(json, "colorIndex")) {
    if (!color->is_number_integer()) throw ReminderTypeError("colorIndex", "an integer");
    constexpr long long kLimit = std::numeric_limits<int>::max();
    event.colorIndex = static_cast<int>(std::clamp<long long>(color->get<long long>(), -kLimit, kLimit));
  }
  if (const Json* enabled = optionalValue(json, "isEnabled")) {
    if (!enabled->is_boolean()) throw ReminderTypeError("isEnabled", "a boolean");
    event.isEnabled = enabled->get<bool>();
  }

  for (const auto& day : optionalArray(json, "excludedDates", kEmpty)) {
    if (!day.is_string()) throw ReminderTypeError("excludedDates[]", "a text");
    const auto& text = day.get_ref<const std::string&>();
    const auto parsed = IsoDates::tryParse(text);
    if (!parsed) throw ReminderFormatError("Invalid day", text);
    event.excludedDates.push_back(*parsed);
  }

  event.seriesId = optionalText(json, "seriesId");
  event.createdAt = parseReminderInstant(requiredText(json, "createdAt"));
  event.updatedAt = parseReminderInstant(requiredText(json, "updatedAt"));
  return event;
}

bool operator==(const Reminder& a, const Reminder& b) {
  return a.id == b.id && a.title == b.title && a.notes == b.notes && RecurrenceRuleJson::equals(a.rule, b.rule) &&
         a.time == b.time && a.alerts() == b.alerts() && a.timeZoneId == b.timeZoneId &&
         a.colorIndex == b.colorIndex && a.isEnabled == b.isEnabled && a.excludedDates == b.excludedDates &&
         a.seriesId == b.seriesId && a.createdAt == b.createdAt && a.updatedAt == b.updatedAt;
}

std::string reminderErrorKind(const std::exception& error) {
  if (dynamic_cast<const ReminderTypeError*>(&error)) return "ReminderTypeError";
  if (dynamic_cast<const ReminderFormatError*>(&error)) return "ReminderFormatError";
  if (dynamic_cast<const CalendarRangeError*>(&error)) return "CalendarRangeError";
  if (dynamic_cast<const CalendarArgumentError*>(&error)) return "CalendarArgumentError";
  if (dynamic_cast<const nlohmann::json::exception*>(&error)) return "JsonError";
  return "Error";
}

}  // namespace orvanta

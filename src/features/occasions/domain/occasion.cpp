/*
 * Reads one feed item into an Occasion and writes one back as JSON. Required fields are checked
 * first and give nothing when wrong; most optional ones then go through helpers that take null as
 * absent and throw on a wrong type. The flags, holidayDays and mood are lenient instead and fall
 * back to a default. toJson leaves out optional fields that hold their default, which read back as
 * that same default.
 */
#include "features/occasions/domain/occasion.h"

#include <algorithm>

#include <nlohmann/json.hpp>

namespace orvanta {

namespace {

using Json = nlohmann::ordered_json;

// The pointer leads into `object` and is valid only while that object lives unchanged.
const Json* member(const Json& object, const char* key) {
  const auto it = object.find(key);
  return it == object.end() || it->is_null() ? nullptr : &*it;
}

std::optional<long long> optionalInteger(const Json& object, const char* key) {
  const Json* value = member(object, key);
  if (!value) return std::nullopt;
  if (!value->is_number_integer()) throw OccasionTypeError(std::string("\"") + key + "\" is not an integer");
  // The library counts unsigned numbers as integers too, and reading one above the signed maximum
  // as long long would wrap to a negative value. A number written as 5.0 is a float and has
  // already been refused above.
  if (value->is_number_unsigned() && value->get<unsigned long long>() > 0x7fffffffffffffffULL) {
    throw OccasionTypeError(std::string("\"") + key + "\" is out of range");
  }
  return value->get<long long>();
}

std::optional<std::string> optionalText(const Json& object, const char* key) {
  const Json* value = member(object, key);
  if (!value) return std::nullopt;
  if (!value->is_string()) throw OccasionTypeError(std::string("\"") + key + "\" is not a text");
  return value->get<std::string>();
}

// An integer as a signed 64-bit value; unsigned values beyond it saturate,
// so that a huge number can never wrap into a valid range.
long long saturated(const Json& value) {
  if (value.is_number_unsigned()) {
    return static_cast<long long>(std::min<unsigned long long>(value.get<unsigned long long>(), 0x7fffffffffffffffULL));
  }
  return value.get<long long>();
}

// Never throws: a missing key, null, 1 or the text "true" all count as false.
bool isTrue(const Json& object, const char* key) {
  const auto it = object.find(key);
  return it != object.end() && it->is_boolean() && it->get<bool>();
}

}  // namespace

std::string_view occasionMoodName(OccasionMood mood) {
  switch (mood) {
    case OccasionMood::joy: return "joy";
    case OccasionMood::mourning: return "mourning";
    case OccasionMood::none: break;
  }
  return "none";
}

// The order matters: an item with a bad required field gives nothing even if an optional field
// also has the wrong type, because the throwing reads come only after all the required checks.
std::optional<Occasion> Occasion::tryFromJson(const Json& item) {
  if (!item.is_object()) return std::nullopt;
  const auto calendarIt = item.find("calendar");
  if (calendarIt == item.end() || !calendarIt->is_string()) return std::nullopt;
  const auto calendar = calendarSystemFromName(calendarIt->get_ref<const std::string&>());
  if (!calendar) return std::nullopt;
  const auto monthIt = item.find("month");
  const auto dayIt = item.find("day");
  if (monthIt == item.end() || dayIt == item.end() || !monthIt->is_number_integer() || !dayIt->is_number_integer()) {
    return std::nullopt;
  }
  const auto titleIt = item.find("title");
  if (titleIt == item.end() || !titleIt->is_object()) return std::nullopt;
  const auto faIt = titleIt->find("fa");
  if (faIt == titleIt->end() || !faIt->is_string() || faIt->get_ref<const std::string&>().empty()) return std::nullopt;
  const long long month = saturated(*monthIt);
  const long long day = saturated(*dayIt);
  // Checked while still 64 bits wide: a month of 4294967297 narrowed to int first could pass as 1.
  // Day 31 is accepted for every month and calendar, so whether the month really has that day is
  // left to the code that matches days.
  if (month < 1 || month > 12 || day < 1 || day > 31) return std::nullopt;

  Occasion o;
  o.calendar = *calendar;
  o.month = static_cast<int>(month);
  o.day = static_cast<int>(day);
  o.titleFa = faIt->get<std::string>();
  // Items without an id all share 0.
  o.id = optionalInteger(item, "id").value_or(0);
  if (const auto year = optionalInteger(item, "year")) {
    // A year no calendar reaches can never match; keep it out of int range
    // trouble without accepting a wrong match.
    o.year = static_cast<int>(std::clamp<long long>(*year, -1, 100000));
  }
  o.sortOrder = optionalInteger(item, "sortOrder").value_or(0);
  o.titleAr = optionalText(*titleIt, "ar");
  o.titleEn = optionalText(*titleIt, "en");
  o.description = optionalText(item, "description");
  o.source = optionalText(item, "source");
  o.backgroundColor = optionalText(item, "backgroundColor");
  o.useLastDayIfMissing = isTrue(item, "useLastDayIfMissing");
  o.isBold = isTrue(item, "isBold");
  const auto holidayIt = item.find("holidayDays");
  // An integer holidayDays wins over isHoliday, even when it is 0. Values are clamped, so 20
  // becomes 15 and -3 becomes 0. Any other type, such as the text "3", is ignored and isHoliday
  // decides between 1 and 0.
  if (holidayIt != item.end() && holidayIt->is_number_integer()) {
    o.holidayDays = static_cast<int>(std::clamp<long long>(saturated(*holidayIt), 0, kMaxHolidayDays));
  } else {
    o.holidayDays = isTrue(item, "isHoliday") ? 1 : 0;
  }
  const auto moodIt = item.find("mood");
  if (moodIt != item.end() && moodIt->is_string()) {
    const auto& mood = moodIt->get_ref<const std::string&>();
    // An unknown mood leaves the default, none, and does not reject the item.
    if (mood == "joy") o.mood = OccasionMood::joy;
    if (mood == "mourning") o.mood = OccasionMood::mourning;
  }
  return o;
}

// The ordered JSON type keeps the keys in the order they are set here, so equal occasions give
// equal text. isHoliday is not written, since a holidayDays of 1 says the same.
Json Occasion::toJson() const {
  Json out = Json::object();
  out["id"] = id;
  out["calendar"] = std::string(calendarSystemName(calendar));
  if (year) out["year"] = *year;
  out["month"] = month;
  out["day"] = day;
  Json title = Json::object();
  title["fa"] = titleFa;
  if (titleAr) title["ar"] = *titleAr;
  if (titleEn) title["en"] = *titleEn;
  out["title"] = std::move(title);
  if (useLastDayIfMissing) out["useLastDayIfMissing"] = true;
  if (holidayDays > 0) out["holidayDays"] = holidayDays;
  if (sortOrder != 0) out["sortOrder"] = sortOrder;
  if (backgroundColor) out["backgroundColor"] = *backgroundColor;
  if (isBold) out["isBold"] = true;
  if (mood != OccasionMood::none) out["mood"] = std::string(occasionMoodName(mood));
  if (description) out["description"] = *description;
  if (source) out["source"] = *source;
  return out;
}

}  // namespace orvanta

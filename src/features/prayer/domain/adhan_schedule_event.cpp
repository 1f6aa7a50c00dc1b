/*
 * Turns planned playbacks and the clock's settings into the JSON the host takes, and playbacks
 * into a log line as well. The ordered JSON type keeps keys as inserted, so the order of the
 * initializers is the order of the output.
 */
#include "features/prayer/domain/adhan_schedule_event.h"

#include <chrono>
#include <sstream>

#include <nlohmann/json.hpp>

namespace orvanta {

std::int64_t AdhanScheduleEvent::atMilliseconds() const {
  // Floor goes towards the earlier millisecond even before 1970, where a plain cast would go
  // towards zero: -1 microsecond gives -1 ms, not 0.
  return std::chrono::floor<std::chrono::milliseconds>(at).time_since_epoch().count();
}

nlohmann::ordered_json AdhanScheduleEvent::toJson() const {
  return nlohmann::ordered_json{{"id", id},
                                {"at", atMilliseconds()},
                                {"kind", kind},
                                {"sounds", sounds},
                                {"title", title},
                                {"body", body},
                                {"volume", volume},
                                {"showNotification", showNotification},
                                {"prayerTime", prayerTime},
                                {"lead", lead}};
}

std::string AdhanScheduleEvent::toString() const {
  std::ostringstream out;
  out << kind << '@' << formatInstant(at) << " [";
  for (std::size_t i = 0; i < sounds.size(); ++i) out << (i ? ", " : "") << sounds[i];
  out << "] x" << volume;
  return out.str();
}

nlohmann::ordered_json SpeakingClockConfig::toJson() const {
  nlohmann::ordered_json json{{"step", step},   {"from", from},     {"to", to},
                              {"title", title}, {"locale", locale}, {"volume", volume}};
  if (!minutes.empty()) json["minutes"] = std::vector<int>(minutes.begin(), minutes.end());
  // A missing "days" stands for the full week, whereas an empty set differs from it and is written
  // as an empty array.
  if (days != std::set<int>{1, 2, 3, 4, 5, 6, 7}) json["days"] = std::vector<int>(days.begin(), days.end());
  return json;
}

}  // namespace orvanta

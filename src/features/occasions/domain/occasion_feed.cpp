/*
 * Turns the feed's JSON document into an OccasionFeed. Numeric corrections are clamped, month
 * offsets and occasions go to their own parsers, and accepted occasions keep the document's order.
 * A document that is not an object gives zero corrections and no occasions, but still carries
 * fetchedAt.
 */
#include "features/occasions/domain/occasion_feed.h"

#include <algorithm>

#include <nlohmann/json.hpp>

namespace orvanta {

namespace {

int clampedInteger(const nlohmann::ordered_json& document, const char* key, int limit) {
  const auto it = document.find(key);
  if (it == document.end() || !it->is_number_integer()) return 0;
  // Non-negative numbers arrive unsigned; beyond the signed range they saturate.
  const long long value = it->is_number_unsigned()
                              ? static_cast<long long>(std::min<unsigned long long>(it->get<unsigned long long>(), 1000))
                              : it->get<long long>();
  // The cap of 1000 lies above both limits in use, so this clamp decides the result: with limit 3,
  // 5000 becomes 1000 and then 3, and -7 becomes -3.
  return static_cast<int>(std::clamp<long long>(value, -limit, limit));
}

}  // namespace

OccasionFeed OccasionFeed::fromJson(const nlohmann::ordered_json& document, Instant fetchedAt) {
  OccasionFeed feed;
  feed.fetchedAt = fetchedAt;
  if (!document.is_object()) return feed;
  feed.hijriDayOffset = clampedInteger(document, "hijriDayOffset", kMaxHijriDayOffset);
  feed.clockShiftHours = clampedInteger(document, "clockShiftHours", kMaxClockShiftHours);
  const auto revision = document.find("revision");
  // The value is checked but not stored: a missing or null revision passes, while 1.5 or "7"
  // rejects the whole document.
  if (revision != document.end() && !revision->is_null() && !revision->is_number_integer()) {
    throw OccasionTypeError("\"revision\" is not an integer");
  }
  const auto offsets = document.find("hijriMonthOffsets");
  if (offsets != document.end()) feed.hijriMonthOffsets = HijriMonthOffsets::fromJson(*offsets);
  const auto items = document.find("occasions");
  if (items != document.end() && items->is_array()) {
    feed.occasions.reserve(items->size());
    for (const auto& item : *items) {
      if (!item.is_object()) continue;
      if (auto occasion = Occasion::tryFromJson(item)) feed.occasions.push_back(makeOccasion(std::move(*occasion)));
    }
  }
  return feed;
}

}  // namespace orvanta

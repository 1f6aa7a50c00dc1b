/*
 * Converts cached map responses to and from their disk record and judges whether one may be reused
 * without a request. encode and decode mirror each other, with decode checking length, structure,
 * types and date range before it builds the entry. isFresh first asks storable, then weighs a
 * lifetime from the headers, or a default per source, against the age of the response.
 * cacheDirectives and parseHttpDate supply the header values for that.
 */
#include "features/map/domain/map_cache_entry.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include <nlohmann/json.hpp>

namespace orvanta {

namespace {

using std::chrono::microseconds;
using std::chrono::milliseconds;
using std::chrono::seconds;

// The range of a date in milliseconds (±100,000,000 days around the epoch).
constexpr std::int64_t kMaxDateMs = 8'640'000'000'000'000;
// Caps both lifetime and age before they become microseconds, which keeps the sums in isFresh far
// from overflow.
constexpr std::int64_t kMaxLifetimeSeconds = 315'360'000;  // ten years
// Seven days, used for street tiles whose headers give no lifetime.
constexpr seconds kStreetDefaultLifetime{604'800};

std::string trim(std::string_view text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(" \t\r\n");
  return std::string(text.substr(first, last - first + 1));
}

// Changes ASCII letters only, so the result does not depend on the locale.
std::string lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c); });
  return text;
}

// A decimal integer with an optional sign; saturates instead of overflowing.
std::optional<std::int64_t> parseInteger(std::string_view text) {
  std::string t = trim(text);
  if (t.empty()) return std::nullopt;
  bool negative = false;
  std::size_t i = 0;
  if (t[0] == '+' || t[0] == '-') {
    negative = t[0] == '-';
    i = 1;
  }
  if (i == t.size()) return std::nullopt;
  std::int64_t value = 0;
  for (; i < t.size(); ++i) {
    if (t[i] < '0' || t[i] > '9') return std::nullopt;
    // Once the value reaches 3,153,600,000 further digits are checked but no longer added.
    // "99999999999999" therefore yields 9,999,999,999, still above the lifetime cap that isFresh
    // clamps to.
    if (value < kMaxLifetimeSeconds * 10) value = value * 10 + (t[i] - '0');
  }
  return negative ? -value : value;
}

// The caller must make sure that two characters exist at this position. -1 marks a non-digit, so
// callers test for a negative or too small result.
int twoDigits(std::string_view text, std::size_t at) {
  const char a = text[at], b = text[at + 1];
  if (a < '0' || a > '9' || b < '0' || b > '9') return -1;
  return (a - '0') * 10 + (b - '0');
}

}  // namespace

QByteArray MapCacheEntry::encode() const {
  // The ordered JSON type keeps the header order, which matters because MapHeaders compares its
  // entries in order.
  nlohmann::ordered_json headerObject = nlohmann::ordered_json::object();
  for (const auto& [name, value] : headers.entries()) headerObject[name] = value;
  nlohmann::ordered_json block = nlohmann::ordered_json::object();
  block["headers"] = std::move(headerObject);
  // Anything finer than a millisecond is dropped, so such a savedAt does not come back equal after
  // decoding.
  block["savedAt"] = std::chrono::duration_cast<milliseconds>(savedAt.time_since_epoch()).count();
  const std::string json = block.dump();
  QByteArray record;
  record.reserve(qsizetype(4 + json.size()) + bytes.size());
  const auto n = static_cast<std::uint32_t>(json.size());
  // Highest byte first: a block of 300 bytes is written as 0, 0, 1, 44.
  record.append(char(n >> 24)).append(char(n >> 16)).append(char(n >> 8)).append(char(n));
  record.append(json.data(), qsizetype(json.size()));
  record.append(bytes);
  return record;
}

MapCacheEntry MapCacheEntry::decode(const QByteArray& record) {
  if (record.size() < 4) throw MapCacheRecordError("map cache record shorter than its length field");
  // Read as unsigned bytes, because a signed char of 128 or more would be sign-extended and spoil
  // the length.
  const auto* p = reinterpret_cast<const unsigned char*>(record.constData());
  const std::uint64_t n = (std::uint64_t(p[0]) << 24) | (std::uint64_t(p[1]) << 16) | (std::uint64_t(p[2]) << 8) | p[3];
  // The size check above keeps this subtraction from wrapping. It must also come before parsing,
  // which reads n bytes from the record.
  if (n > std::uint64_t(record.size()) - 4) throw MapCacheRecordError("map cache header block runs past the record");
  const char* begin = record.constData() + 4;
  const auto block = nlohmann::ordered_json::parse(begin, begin + n, nullptr, false);
  if (block.is_discarded() || !block.is_object()) throw MapCacheRecordError("map cache header block is not an object");
  if (block.size() != 2 || !block.contains("headers") || !block.contains("savedAt")) {
    throw MapCacheRecordError("map cache header block must hold exactly headers and savedAt");
  }
  const auto& headerObject = block["headers"];
  if (!headerObject.is_object()) throw MapCacheRecordError("map cache headers are not an object");
  MapCacheEntry entry;
  for (const auto& [name, value] : headerObject.items()) {
    if (!value.is_string()) throw MapCacheRecordError("map cache header values must be texts");
    entry.headers.set(name, value.get<std::string>());
  }
  const auto& saved = block["savedAt"];
  if (!saved.is_number_integer()) throw MapCacheRecordError("map cache savedAt is not an integer");
  std::int64_t ms = 0;
  if (saved.is_number_unsigned()) {
    // Compared while still unsigned, since a number beyond the signed range could turn negative in
    // the conversion and pass as an early date.
    if (saved.get<std::uint64_t>() > std::uint64_t(kMaxDateMs)) throw MapCacheRecordError("map cache savedAt out of range");
    ms = std::int64_t(saved.get<std::uint64_t>());
  } else {
    ms = saved.get<std::int64_t>();
  }
  // Must precede the conversion to microseconds: the largest accepted value times 1000 is 8.64e18,
  // which still fits in 64 signed bits, whose limit is about 9.22e18.
  if (ms > kMaxDateMs || ms < -kMaxDateMs) throw MapCacheRecordError("map cache savedAt out of range");
  entry.savedAt = Instant(std::chrono::duration_cast<microseconds>(milliseconds(ms)));
  // The rest is the body, empty when the header block ends the record.
  entry.bytes = record.mid(qsizetype(4 + n));
  return entry;
}

std::map<std::string, std::string> cacheDirectives(const MapHeaders& headers) {
  std::map<std::string, std::string> directives;
  const std::string control = lower(headers.get("cache-control").value_or(""));
  std::size_t start = 0;
  // For "max-age=60, public" the parts are cut at 10 and at the end, 18; start then becomes 19 and
  // the loop stops. An empty header still runs once and stores an entry under an empty name.
  while (start <= control.size()) {
    std::size_t comma = control.find(',', start);
    if (comma == std::string::npos) comma = control.size();
    const std::string_view part(control.data() + start, comma - start);
    const auto equals = part.find('=');
    std::string name = trim(part.substr(0, equals));
    std::string value;
    if (equals != std::string_view::npos) {
      value = trim(part.substr(part.rfind('=') + 1));
      std::erase(value, '"');
    }
    directives[std::move(name)] = std::move(value);
    start = comma + 1;
  }
  return directives;
}

std::optional<Instant> parseHttpDate(std::string_view text) {
  // "Sun, 06 Nov 1994 08:49:37 GMT"
  if (text.size() != 29) return std::nullopt;
  static constexpr std::array<std::string_view, 7> kDays = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
  static constexpr std::array<std::string_view, 12> kMonths = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                               "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  // The weekday has to be a known name but is not compared with the date itself.
  if (std::find(kDays.begin(), kDays.end(), text.substr(0, 3)) == kDays.end()) return std::nullopt;
  if (text.substr(3, 2) != ", " || text[7] != ' ' || text[11] != ' ' || text[16] != ' ' || text[19] != ':' ||
      text[22] != ':' || text.substr(25) != " GMT") {
    return std::nullopt;
  }
  const auto month = std::find(kMonths.begin(), kMonths.end(), text.substr(8, 3));
  if (month == kMonths.end()) return std::nullopt;
  const int day = twoDigits(text, 5);
  const int y1 = twoDigits(text, 12), y2 = twoDigits(text, 14);
  const int hour = twoDigits(text, 17), minute = twoDigits(text, 20), second = twoDigits(text, 23);
  if (day < 1 || y1 < 0 || y2 < 0 || hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59) {
    return std::nullopt;
  }
  const std::chrono::year_month_day date{std::chrono::year(y1 * 100 + y2),
                                         std::chrono::month(unsigned(month - kMonths.begin() + 1)),
                                         std::chrono::day(unsigned(day))};
  // Rejects days the month lacks, such as 30 Feb, and day numbers above 31, which the check above
  // lets through.
  if (!date.ok()) return std::nullopt;
  return Instant(std::chrono::sys_days(date)) + std::chrono::hours(hour) + std::chrono::minutes(minute) +
         seconds(second);
}

bool MapCacheEntry::storable() const {
  const auto directives = cacheDirectives(headers);
  if (directives.count("no-store")) return false;
  return trim(headers.get("vary").value_or("")) != "*";
}

// Lifetime comes from max-age, else from expires, else from the source's default. The entry is
// fresh while its age on arrival plus the time since saving stays below that lifetime.
bool MapCacheEntry::isFresh(MapSource source, Instant now, seconds retention) const {
  if (!storable()) return false;
  const auto directives = cacheDirectives(headers);
  if (directives.count("no-cache")) return false;
  std::optional<std::int64_t> maxAge;
  if (auto it = directives.find("max-age"); it != directives.end()) maxAge = parseInteger(it->second);
  const auto dateHeader = headers.get("date");
  const auto expiresHeader = headers.get("expires");
  const std::optional<Instant> date = dateHeader ? parseHttpDate(*dateHeader) : std::nullopt;
  const std::optional<Instant> expires = expiresHeader ? parseHttpDate(*expiresHeader) : std::nullopt;

  microseconds lifetime;
  if (maxAge) {
    // A negative max-age becomes zero, and the upper clamp keeps the conversion in range.
    lifetime = seconds(std::clamp<std::int64_t>(*maxAge, 0, kMaxLifetimeSeconds));
  } else if (expires) {
    // Measured from the server's own date when there is one, so a difference between the two
    // clocks does not distort the lifetime.
    lifetime = *expires - date.value_or(savedAt);
  } else {
    switch (source) {
      // Imagery without a lifetime in its headers gets none by default, so it is not reused
      // without asking.
      case MapSource::esri: lifetime = microseconds::zero(); break;
      case MapSource::osm: lifetime = kStreetDefaultLifetime; break;
      case MapSource::iranVector: lifetime = retention; break;
    }
  }
  const auto ageHeader = headers.get("age");
  const std::int64_t ageSeconds =
      std::clamp<std::int64_t>(ageHeader ? parseInteger(*ageHeader).value_or(0) : 0, 0, kMaxLifetimeSeconds);
  const microseconds age = seconds(ageSeconds);
  // Negative when the server's clock runs ahead; the maximum below then uses the age header, which
  // is at least zero.
  const microseconds apparentAge = date ? savedAt - *date : microseconds::zero();
  const microseconds sinceSaved = now - savedAt;
  // With max-age 600, age 100 and a date 30 seconds before saving, 400 seconds later gives 100 +
  // 400 = 500, still fresh. At 500 seconds the sum equals 600 and the entry is stale.
  if (std::max(age, apparentAge) + sinceSaved >= lifetime) return false;
  // With a retention of 30 days, a max-age of one year still ends 30 days after saving.
  if (source == MapSource::iranVector && sinceSaved >= retention) return false;
  return true;
}

// bytesOfMb relies on this clamp: 0 becomes 1 MB, or 1,048,576 bytes, and the upper limit gives
// 2^40 bytes, well within 64 bits.
std::int64_t MapCacheLimits::clampMb(std::int64_t mb) { return std::clamp(mb, kMinMb, kMaxMb); }
std::int64_t MapCacheLimits::clampDays(std::int64_t days) { return std::clamp(days, kMinDays, kMaxDays); }

}  // namespace orvanta

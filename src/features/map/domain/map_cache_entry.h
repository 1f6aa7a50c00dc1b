#pragma once
// One cached map response (body, caching headers, when it was saved), its disk
// record, and the HTTP freshness rules that decide whether it may be served
// without asking the server.
//
// Disk record: 4 bytes N (unsigned, big-endian), N bytes of UTF-8 JSON
// {"headers": {name: text}, "savedAt": <ms since the epoch>}, then the body.
// decode() throws MapCacheRecordError on any deviation; callers treat that as
// a miss.
#include <chrono>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include <QByteArray>

#include "core/time/clock.h"
#include "features/map/domain/map_headers.h"
#include "features/map/domain/map_source.h"

namespace orvanta {

class MapCacheRecordError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct MapCacheEntry {
  QByteArray bytes;
  MapHeaders headers;
  Instant savedAt;

  QByteArray encode() const;
  static MapCacheEntry decode(const QByteArray& record);

  // False for "no-store" or a vary of "*".
  bool storable() const;
  // `retention` is the Iran folder's age limit: the default lifetime of Iran
  // responses and an upper bound on their freshness, whatever the headers say.
  bool isFresh(MapSource source, Instant now, std::chrono::seconds retention) const;

  friend bool operator==(const MapCacheEntry&, const MapCacheEntry&) = default;
};

// The cache-control directives, names lower-cased and trimmed; a value is the
// text after the last "=", trimmed and without double quotes (empty when the
// part has no "="). A later directive replaces an earlier one of the name.
std::map<std::string, std::string> cacheDirectives(const MapHeaders& headers);

// Strictly "EEE, dd MMM yyyy HH:mm:ss GMT" (English names) as a UTC instant;
// none for anything else.
std::optional<Instant> parseHttpDate(std::string_view text);

// The user's limits of the Iran folder. Stored values come from the key-value
// store and from restored backups, so they are clamped: a zero or negative
// size would empty the cache on every write and a huge one would overflow the
// byte count.
struct MapCacheLimits {
  static constexpr std::int64_t kDefaultMb = 300;
  static constexpr std::int64_t kDefaultDays = 30;
  static constexpr std::int64_t kMinMb = 1;
  static constexpr std::int64_t kMaxMb = 1024 * 1024;  // 1 TiB
  static constexpr std::int64_t kMinDays = 1;
  static constexpr std::int64_t kMaxDays = 3650;

  static std::int64_t clampMb(std::int64_t mb);
  static std::int64_t clampDays(std::int64_t days);
  static std::int64_t bytesOfMb(std::int64_t mb) { return clampMb(mb) * 1048576; }
};

}  // namespace orvanta

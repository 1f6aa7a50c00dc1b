/*
 * Reads single fields of a JSON object for the weather readers, by two policies. Numbers and time
 * stamps are lenient: a wrong kind is simply absent. Texts, booleans, lists and truncated integers
 * are strict: a missing key or null is absent, but a wrong kind throws WeatherFormatError through
 * one helper, which ends the reader that called.
 */
#include "features/weather/domain/weather_json.h"

#include <cmath>
#include <limits>

#include "features/weather/domain/iso_timestamp.h"
#include "features/weather/domain/weather_format_error.h"

namespace orvanta::weather::json_read {

namespace {

// The pointer leads into the object, so it lives only as long as the document does. On a value
// that is not an object, find gives end(), which reads as a missing key.
const Json* field(const Json& object, const char* key) {
  const auto found = object.find(key);
  return found == object.end() ? nullptr : &*found;
}

[[noreturn]] void wrongKind(const char* key, const char* expected) {
  throw WeatherFormatError(std::string("\"") + key + "\" must be " + expected);
}

}  // namespace

std::optional<double> number(const Json& object, const char* key) {
  const Json* value = field(object, key);
  if (!value || !value->is_number()) return std::nullopt;
  // A number too large for a double reads as infinity: not a measurement.
  const double number = value->get<double>();
  if (!std::isfinite(number)) return std::nullopt;
  return number;
}

std::optional<std::string> strictText(const Json& object, const char* key) {
  const Json* value = field(object, key);
  if (!value || value->is_null()) return std::nullopt;
  if (!value->is_string()) wrongKind(key, "text");
  return value->get<std::string>();
}

std::optional<bool> strictBool(const Json& object, const char* key) {
  const Json* value = field(object, key);
  if (!value || value->is_null()) return std::nullopt;
  if (!value->is_boolean()) wrongKind(key, "a boolean");
  return value->get<bool>();
}

const Json* strictList(const Json& object, const char* key) {
  const Json* value = field(object, key);
  if (!value || value->is_null()) return nullptr;
  if (!value->is_array()) wrongKind(key, "a list");
  return value;
}

std::optional<Instant> stamp(const Json& object, const char* key) {
  const Json* value = field(object, key);
  if (!value || !value->is_string()) return std::nullopt;
  return parseUtcStamp(value->get_ref<const std::string&>());
}

std::optional<std::int64_t> truncatedInteger(const Json& object, const char* key) {
  const Json* value = field(object, key);
  if (!value || value->is_null()) return std::nullopt;
  if (value->is_number_integer()) {
    // The parser stores non-negative integers as unsigned. 9223372036854775808 would turn negative
    // in the signed read below, so it counts as absent.
    if (value->is_number_unsigned() &&
        value->get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
      return std::nullopt;
    }
    return value->get<std::int64_t>();
  }
  if (value->is_number_float()) {
    // Cutting goes towards zero: 9.7 gives 9 and -9.7 gives -9. The range is tested before the
    // cast, because casting a double outside it is undefined.
    const double cut = std::trunc(value->get<double>());
    // 2^63 is the first double beyond the range; -2^63 itself fits.
    if (!(cut >= -9223372036854775808.0 && cut < 9223372036854775808.0)) return std::nullopt;
    return static_cast<std::int64_t>(cut);
  }
  wrongKind(key, "a number");
}

}  // namespace orvanta::weather::json_read

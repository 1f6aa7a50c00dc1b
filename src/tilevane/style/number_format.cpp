/*
 * Turns a double into localized UTF-16 text through ICU, with an optional currency or a unit
 * symbol. formatNumber first limits the requested fraction digits by the size of the value, then
 * looks up a formatter under the locale, currency and digit settings and builds it on a miss.
 * Formatters live in a cache per thread, so no locking is needed. ICU writes the number and the
 * currency; unit symbols come from the tables here and are appended afterwards, which is why the
 * unit plays no part in choosing a formatter.
 */
#include "tilevane/style/number_format.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <set>
#include <tuple>

#include <unicode/locid.h>
#include <unicode/numberformatter.h>
#include <unicode/ucurr.h>
#include <unicode/unistr.h>

namespace tilevane {

namespace {

// Doubles carry about 15 significant decimal digits; fraction digits past
// that would show noise.
constexpr int kSignificantDigits = 15;
constexpr int kMaxFractionDigits = 20;
// The limit applies per thread, as each thread has its own cache.
constexpr std::size_t kMaxCachedFormatters = 32;
// ln 10, as the digit count is defined with it (so 1000 counts 3 digits).
constexpr double kLn10 = 2.302585092994046;

using Key = std::tuple<std::optional<std::string>, std::optional<std::string>, std::optional<int>, std::optional<int>>;
using Cache = std::map<Key, icu::number::LocalizedNumberFormatter>;

Cache& cache() {
  thread_local Cache formatters;
  return formatters;
}

// Collects bare language codes, so a tag with a region is judged by its language alone.
const std::set<std::string>& availableLanguages() {
  static const std::set<std::string> languages = [] {
    std::set<std::string> out;
    int32_t count = 0;
    const icu::Locale* locales = icu::Locale::getAvailableLocales(count);
    for (int32_t i = 0; i < count; ++i) out.insert(locales[i].getLanguage());
    return out;
  }();
  return languages;
}

// Falls back to the default locale for a missing, empty or malformed tag. A well-formed tag can
// still name a language ICU has no data for, hence the extra lookup.
icu::Locale verifiedLocale(const std::optional<std::string>& tag) {
  if (!tag || tag->empty()) return icu::Locale::getDefault();
  UErrorCode status = U_ZERO_ERROR;
  icu::Locale locale = icu::Locale::forLanguageTag(*tag, status);
  if (U_FAILURE(status) || locale.isBogus() || !availableLanguages().count(locale.getLanguage())) {
    return icu::Locale::getDefault();
  }
  return locale;
}

// Settles the digit range in a fixed order: defaults of 0 to 3, then the currency, then the
// maximum, then the minimum. The last step wins a conflict: maximum 2 with minimum 5 first gives 0
// to 2, then 5 to 5.
icu::number::LocalizedNumberFormatter makeFormatter(const Key& key) {
  const auto& [locale, currency, minimum, maximum] = key;
  using icu::number::NumberFormatter;
  using icu::number::Precision;
  // Ties round away from zero, so 0.5 without fraction digits gives 1, where ICU's default
  // half-even rounding gives 0.
  auto formatter = NumberFormatter::withLocale(verifiedLocale(locale)).roundingMode(UNUM_ROUND_HALFUP);
  int minDigits = 0;
  int maxDigits = 3;
  if (currency) {
    UErrorCode status = U_ZERO_ERROR;
    icu::UnicodeString code = icu::UnicodeString::fromUTF8(*currency);
    // The constructor reads a null-terminated code, hence getTerminatedBuffer. If it refuses the
    // code, the number is formatted plainly with 0 to 3 digits.
    icu::CurrencyUnit unit(code.getTerminatedBuffer(), status);
    if (U_SUCCESS(status)) {
      formatter = formatter.unit(unit).unitWidth(UNUM_UNIT_WIDTH_SHORT);
      status = U_ZERO_ERROR;
      // The currency sets both ends of the range, for example 2 for USD and 0 for JPY.
      const int32_t digits = ucurr_getDefaultFractionDigits(unit.getISOCurrency(), &status);
      minDigits = maxDigits = U_SUCCESS(status) ? digits : 2;
    }
  }
  if (maximum) {
    maxDigits = std::clamp(*maximum, 0, kMaxFractionDigits);
    // Lowers the currency's minimum when needed, since ICU requires minimum <= maximum: USD with
    // maximum 0 becomes 0 to 0. The clamp above turns negative requests into 0.
    minDigits = std::min(minDigits, maxDigits);
  }
  if (minimum) {
    minDigits = std::clamp(*minimum, 0, kMaxFractionDigits);
    maxDigits = std::max(maxDigits, minDigits);
  }
  return formatter.precision(Precision::minMaxFraction(minDigits, maxDigits));
}

// Units whose symbol differs from the joined parts: built from its parts, "kilometer-per-hour"
// would read "km/hr".
const std::map<std::string, std::string>& compoundUnits() {
  static const std::map<std::string, std::string> units{
      {"kilometer-per-hour", "km/h"}, {"mile-per-hour", "mph"}, {"mile-per-gallon", "mpg"}};
  return units;
}

const std::map<std::string, std::pair<std::string, std::string>>& pluralUnits() {
  static const std::map<std::string, std::pair<std::string, std::string>> units{
      {"day", {"day", "days"}}, {"week", {"wk", "wks"}}, {"month", {"mth", "mths"}}, {"year", {"yr", "yrs"}}};
  return units;
}

const std::map<std::string, std::string>& simpleUnits() {
  // The degree strings are split before C and F because both are hex digits and would otherwise be
  // read as part of the escape.
  static const std::map<std::string, std::string> units{
      {"acre", "ac"},         {"bit", "bit"},        {"byte", "byte"},      {"celsius", "\xC2\xB0" "C"},
      {"centimeter", "cm"},   {"degree", "deg"},     {"fahrenheit", "\xC2\xB0" "F"},
      {"fluid-ounce", "fl oz"}, {"foot", "ft"},      {"gallon", "gal"},     {"gigabit", "Gb"},
      {"gigabyte", "GB"},     {"gram", "g"},         {"hectare", "ha"},     {"hour", "hr"},
      {"inch", "in"},         {"kilobit", "kb"},     {"kilobyte", "kB"},    {"kilogram", "kg"},
      {"kilometer", "km"},    {"liter", "L"},        {"megabit", "Mb"},     {"megabyte", "MB"},
      {"meter", "m"},         {"microsecond", "\xCE\xBCs"}, {"mile", "mi"}, {"mile-scandinavian", "smi"},
      {"milliliter", "mL"},   {"millimeter", "mm"},  {"millisecond", "ms"}, {"minute", "min"},
      {"nanosecond", "ns"},   {"ounce", "oz"},       {"percent", "%"},      {"petabyte", "PB"},
      {"pound", "lb"},        {"second", "sec"},     {"stone", "st"},       {"terabit", "Tb"},
      {"terabyte", "TB"},     {"yard", "yd"}};
  return units;
}

}  // namespace

int integerDigits(double value) {
  const double magnitude = std::fabs(value);
  // The negated comparison also catches NaN, which like infinity and magnitudes below 1 counts as
  // one digit.
  if (!(magnitude >= 1) || std::isinf(magnitude)) return 1;
  // For 12345 the quotient is about 4.09, which gives 5 digits.
  return static_cast<int>(std::floor(std::log(magnitude) / kLn10)) + 1;
}

std::string unitSymbol(const std::string& unit, double value) {
  // Searching from index 1 keeps the part before "-per-" from being empty.
  const std::size_t per = unit.find("-per-", 1);
  if (per != std::string::npos) {
    auto compound = compoundUnits().find(unit);
    if (compound != compoundUnits().end()) return compound->second;
    // Both parts use the singular, so "meter-per-day" gives "m/day". The rest after the five
    // characters of "-per-" may be compound again and is split in turn.
    return unitSymbol(unit.substr(0, per), 1) + "/" + unitSymbol(unit.substr(per + 5), 1);
  }
  if (auto plural = pluralUnits().find(unit); plural != pluralUnits().end()) {
    // Compares the unrounded value with exactly 1, so 0, -1 and 1.5 take the plural.
    return value == 1 ? plural->second.first : plural->second.second;
  }
  if (auto simple = simpleUnits().find(unit); simple != simpleUnits().end()) return simple->second;
  return unit;
}

std::u16string formatNumber(double value, const NumberFormatOptions& options) {
  // 1234.5 has 4 integer digits, leaving at most 11 fraction digits. The cap limits digits the
  // caller asked for; the defaults in makeFormatter are untouched.
  const int cap = std::max(0, kSignificantDigits - integerDigits(value));
  std::optional<int> maximum = options.maxFractionDigits;
  std::optional<int> minimum = options.minFractionDigits;
  if (maximum) maximum = std::min(*maximum, cap);
  if (minimum) minimum = std::min(*minimum, cap);
  const Key key{options.locale, options.currency, minimum, maximum};
  Cache& formatters = cache();
  auto it = formatters.find(key);
  if (it == formatters.end()) {
    // A full cache is emptied as a whole. That invalidates iterators, but the new entry's iterator
    // is assigned right after.
    if (formatters.size() >= kMaxCachedFormatters) formatters.clear();
    it = formatters.emplace(key, makeFormatter(key)).first;
  }
  UErrorCode status = U_ZERO_ERROR;
  icu::UnicodeString formatted = it->second.formatDouble(value, status).toString(status);
  std::u16string out;
  if (U_SUCCESS(status)) out.assign(reinterpret_cast<const char16_t*>(formatted.getBuffer()), formatted.length());
  // A currency takes precedence, and the unit is then ignored.
  if (options.currency || !options.unit) return out;
  const std::string symbol = unitSymbol(*options.unit, value);
  // These symbols follow the number without a space, as in "50%" against "5 km". The value is not
  // scaled for percent: 50 gives "50%".
  const bool attached = *options.unit == "celsius" || *options.unit == "fahrenheit" || *options.unit == "percent";
  if (!attached) out.push_back(u' ');
  icu::UnicodeString unitText = icu::UnicodeString::fromUTF8(symbol);
  out.append(reinterpret_cast<const char16_t*>(unitText.getBuffer()), unitText.length());
  return out;
}

// Counts the formatters of the calling thread alone.
std::size_t numberFormatCacheSize() { return cache().size(); }

}  // namespace tilevane

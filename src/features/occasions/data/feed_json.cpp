/*
 * Parses outside text under a nesting cap and writes JSON values back as one canonical text.
 * parse() turns syntax errors and excess depth alike into an empty result, so callers check a
 * single condition. canonical() recurses through write(), which orders object keys with keyLess()
 * and leaves arrays in their own order.
 */
#include "features/occasions/data/feed_json.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/prayer/instant.h"

namespace orvanta::feed_json {

namespace {

using Json = nlohmann::ordered_json;

struct TooDeep {};

// Decodes one UTF-8 sequence (input already validated by the parser) and
// gives its UTF-16 code units, so keys sort as the feed's producers sort them.
std::u16string utf16(std::string_view s) {
  std::u16string out;
  for (std::size_t i = 0; i < s.size();) {
    const auto c = static_cast<unsigned char>(s[i]);
    char32_t cp;
    std::size_t n;
    if (c < 0x80) {
      cp = c;
      n = 1;
    } else if (c < 0xE0) {
      cp = c & 0x1F;
      n = 2;
    } else if (c < 0xF0) {
      cp = c & 0x0F;
      n = 3;
    } else {
      cp = c & 0x07;
      n = 4;
    }
    // Each further byte adds six bits. F0 9F 98 80 starts at 0 and grows to 0x1F, 0x7D8 and
    // 0x1F600; less 0x10000 that is 0xF600, which splits into the pair D83D DE00.
    for (std::size_t k = 1; k < n && i + k < s.size(); ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    i += n;
    if (cp >= 0x10000) {
      cp -= 0x10000;
      out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(cp));
    }
  }
  return out;
}

bool asciiOnly(std::string_view s) {
  return std::all_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// For ASCII keys byte order and UTF-16 order agree, so the decoding is skipped. They differ above
// U+FFFF: U+FF21 sorts before U+1F600 as UTF-8 bytes, but after it in UTF-16, where the latter
// begins with D83D.
bool keyLess(const std::string& a, const std::string& b) {
  if (asciiOnly(a) && asciiOnly(b)) return a < b;
  return utf16(a) < utf16(b);
}

void write(const Json& value, std::string& out) {
  if (value.is_object()) {
    std::vector<const std::string*> keys;
    keys.reserve(value.size());
    for (auto it = value.begin(); it != value.end(); ++it) keys.push_back(&it.key());
    std::stable_sort(keys.begin(), keys.end(), [](const auto* a, const auto* b) { return keyLess(*a, *b); });
    out += '{';
    bool first = true;
    for (const auto* key : keys) {
      if (!first) out += ',';
      first = false;
      out += Json(*key).dump();
      out += ':';
      write(value.at(*key), out);
    }
    out += '}';
  } else if (value.is_array()) {
    out += '[';
    bool first = true;
    for (const auto& element : value) {
      if (!first) out += ',';
      first = false;
      write(element, out);
    }
    out += ']';
  } else {
    out += value.dump();
  }
}

}  // namespace

std::optional<Json> parse(std::string_view text) {
  try {
    Json::parser_callback_t limit = [](int depth, Json::parse_event_t, Json&) {
      // Throwing stops the parser at once; returning false would only drop the value and carry on.
      // TooDeep is no nlohmann exception, hence its own catch below.
      if (depth > kMaxDepth) throw TooDeep{};
      return true;
    };
    return Json::parse(text.begin(), text.end(), limit);
  } catch (const TooDeep&) {
    return std::nullopt;
  } catch (const nlohmann::json::exception&) {
    return std::nullopt;
  }
}

std::string canonical(const Json& value) {
  std::string out;
  write(value, out);
  return out;
}

std::string formatInstant(Instant instant) {
  const std::string full = orvanta::formatInstant(instant);  // "…T…:SS.ffffffZ"
  // Any remainder, also a negative one before 1970, keeps all six digits. Otherwise "31.250000Z"
  // loses its last four characters, "000Z", and gets the "Z" back: "31.250Z".
  const bool hasMicros = instant.time_since_epoch().count() % 1000 != 0;
  if (hasMicros) return full;
  // Drop the last three fraction digits.
  return full.substr(0, full.size() - 4) + "Z";
}

std::optional<Instant> parseInstant(std::string_view text) { return orvanta::parseInstant(text); }

}  // namespace orvanta::feed_json

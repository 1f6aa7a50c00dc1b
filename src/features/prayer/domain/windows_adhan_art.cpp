/*
 * Reads a hadith list from JSON and decorative patterns from drawable XML into plain data. The
 * hadiths come first and decide whether there is any result; each pattern text is then parsed on
 * its own. A pattern's text is cut into tags, each tag into attributes, and the attribute values
 * go to the number, colour and path readers. The views used on the way point into the input text
 * or the attribute map, while the returned structures own their data.
 */
#include "features/prayer/domain/windows_adhan_art.h"

#include <charconv>
#include <cmath>
#include <map>

#include <nlohmann/json.hpp>

#include "core/json/json_nesting.h"

namespace orvanta {
namespace {

// The hadith file is an array of flat objects; anything deeper is not ours
// and would only cost stack in the recursive parser.
constexpr int kMaxHadithNesting = 8;

bool isWordChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

bool isAsciiSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

std::string_view trimAscii(std::string_view s) {
  while (!s.empty() && isAsciiSpace(s.front())) s.remove_prefix(1);
  while (!s.empty() && isAsciiSpace(s.back())) s.remove_suffix(1);
  return s;
}

// White space as the reader of the hadith file counts it: ASCII, NEL, NBSP,
// the Unicode space separators, the line and paragraph separators and the BOM.
bool isUnicodeSpace(char32_t c) {
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
         c == 0x3000 || c == 0xFEFF;
}

// The code point that starts at `i` of valid UTF-8 and its length.
std::pair<char32_t, std::size_t> decodeAt(std::string_view s, std::size_t i) {
  // The lead byte gives the length and the first bits, and each later byte adds six: C2 A0 gives
  // 2, then 2 × 64 + 32 = 0xA0, the no-break space.
  const auto b = static_cast<unsigned char>(s[i]);
  const std::size_t length = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
  // A sequence cut off by the end of the text reads as one replacement character, which is not a
  // space, so trimming stops there and no byte past the end is read.
  if (i + length > s.size()) return {0xFFFD, 1};
  char32_t c = length == 1 ? b : length == 2 ? (b & 0x1F) : length == 3 ? (b & 0x0F) : (b & 0x07);
  for (std::size_t k = 1; k < length; ++k) c = (c << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
  return {c, length};
}

std::string trimUnicode(std::string_view s) {
  std::size_t begin = 0;
  while (begin < s.size()) {
    const auto [c, length] = decodeAt(s, begin);
    if (!isUnicodeSpace(c)) break;
    begin += length;
  }
  std::size_t end = s.size();
  while (end > begin) {
    // Steps back over continuation bytes (10xxxxxx) to the lead byte, so that a multi-byte space
    // goes as a whole: U+3000 takes three bytes off the end at once.
    std::size_t start = end - 1;
    while (start > begin && (static_cast<unsigned char>(s[start]) & 0xC0) == 0x80) --start;
    if (!isUnicodeSpace(decodeAt(s, start).first)) break;
    end = start;
  }
  return std::string(s.substr(begin, end - begin));
}

// A decimal real; a missing, unreadable or non-finite value is 0.
double readReal(std::string_view text) {
  text = trimAscii(text);
  // from_chars does not accept a leading plus sign.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  double value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The number has to fill the whole text: "2dp" gives 0, not 2.
  if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return 0;
  return value;
}

using Attributes = std::map<std::string, std::string, std::less<>>;

// Every android:name="value" in a tag's text; a repeated name keeps its last value.
Attributes readAttributes(std::string_view tag) {
  static constexpr std::string_view kPrefix = "android:";
  Attributes attributes;
  std::size_t at = 0;
  while ((at = tag.find(kPrefix, at)) != std::string_view::npos) {
    std::size_t i = at + kPrefix.size();
    const std::size_t nameStart = i;
    while (i < tag.size() && isWordChar(tag[i])) ++i;
    const std::size_t nameEnd = i;
    if (nameEnd > nameStart && i + 1 < tag.size() && tag[i] == '=' && tag[i + 1] == '"') {
      const std::size_t valueStart = i + 2;
      const std::size_t close = tag.find('"', valueStart);
      if (close != std::string_view::npos) {
        attributes.insert_or_assign(std::string(tag.substr(nameStart, nameEnd - nameStart)),
                                    std::string(tag.substr(valueStart, close - valueStart)));
        // Going on after the closing quote keeps text inside this value from being read as another
        // attribute.
        at = close + 1;
        continue;
      }
    }
    at += 1;
  }
  return attributes;
}

std::string_view attribute(const Attributes& attributes, std::string_view name) {
  const auto it = attributes.find(name);
  // The view points into the map and must not outlive it. A missing attribute and an empty one
  // look the same to the caller.
  return it == attributes.end() ? std::string_view() : std::string_view(it->second);
}

struct Tag {
  bool isVector = false;
  // Points into the text given to readTags, which has to outlive the tag.
  std::string_view text;  // between the name and ">"
};

// Start tags "<vector" or "<path" followed by a word boundary, up to the first ">".
std::vector<Tag> readTags(std::string_view xml) {
  std::vector<Tag> tags;
  std::size_t at = 0;
  while ((at = xml.find('<', at)) != std::string_view::npos) {
    const std::string_view rest = xml.substr(at + 1);
    std::size_t nameLength = 0;
    bool isVector = false;
    if (rest.starts_with("vector")) {
      nameLength = 6;
      isVector = true;
    } else if (rest.starts_with("path")) {
      nameLength = 4;
    }
    // "<paths" fails the word boundary and "<clip-path" starts with neither name; both are passed
    // over, and the search goes on at the next "<".
    if (nameLength == 0 || (rest.size() > nameLength && isWordChar(rest[nameLength]))) {
      at += 1;
      continue;
    }
    const std::size_t close = rest.find('>', nameLength);
    if (close == std::string_view::npos) break;  // no later tag can close either
    tags.push_back({isVector, rest.substr(nameLength, close - nameLength)});
    // close counts from the character after "<", so one is added for "<" and one to step past ">":
    // for "<path>" at 0, close is 4 and the search resumes at 6.
    at += 1 + close + 1;
  }
  return tags;
}

std::optional<std::string> memberText(const nlohmann::json& entry, const char* name) {
  const auto it = entry.find(name);
  // The type is tested first because get_ref throws when the value is not a string.
  if (it == entry.end() || !it->is_string()) return std::nullopt;
  std::string text = trimUnicode(it->get_ref<const std::string&>());
  if (text.empty()) return std::nullopt;
  return text;
}

}  // namespace

std::optional<std::uint32_t> parseAdhanArtColor(std::string_view text) {
  text = trimAscii(text);
  if (text.empty() || text.front() != '#') return std::nullopt;
  const std::string_view digits = text.substr(1);
  // At most eight hex digits also means that the value fits in 32 bits.
  if (digits.size() != 6 && digits.size() != 8) return std::nullopt;
  std::uint32_t value = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value, 16);
  // Digits have to run to the end, so "#12345G" is no colour.
  if (error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
  // Six digits carry no alpha and get FF: "#336699" becomes 0xFF336699. With eight digits the
  // first two are the alpha, even when it is 00.
  return digits.size() == 6 ? (0xFF000000u | value) : value;
}

std::optional<std::vector<WindowsAdhanHadith>> parseAdhanHadiths(std::string_view json) {
  if (!jsonNestingWithin(json, kMaxHadithNesting)) return std::nullopt;
  // The last argument turns exceptions off; a syntax error then comes back as a discarded value,
  // tested on the next line.
  const nlohmann::json document = nlohmann::json::parse(json, nullptr, false);
  if (document.is_discarded()) return std::nullopt;
  std::vector<WindowsAdhanHadith> hadiths;
  if (!document.is_array()) return hadiths;
  for (const auto& entry : document) {
    if (!entry.is_object()) continue;
    auto narrator = memberText(entry, "narrator");
    auto arabic = memberText(entry, "arabic");
    auto translation = memberText(entry, "translation");
    auto source = memberText(entry, "source");
    if (!narrator || !arabic || !translation || !source) continue;
    hadiths.push_back({std::move(*narrator), std::move(*arabic), std::move(*translation), std::move(*source)});
  }
  return hadiths;
}

std::optional<WindowsAdhanPattern> parseAdhanPattern(std::string_view xml) {
  WindowsAdhanPattern pattern;
  // The try surrounds the whole loop, so a path that runs out of parameters also throws away the
  // paths kept before it. An invalid path that returns nullopt costs only itself.
  try {
    for (const Tag& tag : readTags(xml)) {
      const Attributes attributes = readAttributes(tag.text);
      if (tag.isVector) {
        // A missing or unreadable side becomes 0 and is refused by the check at the end. If a text
        // holds several vector tags, the last one sets both sides.
        pattern.viewportWidth = readReal(attribute(attributes, "viewportWidth"));
        pattern.viewportHeight = readReal(attribute(attributes, "viewportHeight"));
        continue;
      }
      const std::string_view data = attribute(attributes, "pathData");
      if (data.empty()) continue;
      std::optional<VectorPath> path = parseVectorPathData(data);
      if (!path) continue;
      WindowsAdhanPatternPath item;
      item.path = std::move(*path);
      item.fillColor = parseAdhanArtColor(attribute(attributes, "fillColor"));
      item.strokeColor = parseAdhanArtColor(attribute(attributes, "strokeColor"));
      item.strokeWidth = readReal(attribute(attributes, "strokeWidth"));
      // Drops a path that would paint nothing. A fill colour is enough alone; a stroke needs a
      // colour and a width above 0, so a stroke-only path without strokeWidth goes. A colour that
      // does not start with "#", such as "@color/x", counts as none.
      if (!item.fillColor && !(item.strokeColor && item.strokeWidth > 0)) continue;
      pattern.paths.push_back(std::move(item));
    }
  } catch (const VectorPathFormatError&) {
    return std::nullopt;
  }
  // A text without a vector tag still has its 0 by 0 viewport here and gives no pattern.
  if (pattern.paths.empty() || !(pattern.viewportWidth > 0) || !(pattern.viewportHeight > 0)) return std::nullopt;
  return pattern;
}

std::optional<WindowsAdhanArt> WindowsAdhanArt::read(std::string_view hadithJson,
                                                     const std::vector<std::string_view>& patternXmls) {
  auto hadiths = parseAdhanHadiths(hadithJson);
  // Only a failed parse stops here; a valid but empty list goes on and gives art with patterns and
  // no hadiths.
  if (!hadiths) return std::nullopt;
  WindowsAdhanArt art;
  art.hadiths = std::move(*hadiths);
  for (const std::string_view xml : patternXmls) {
    // Positions close up when a text is left out: if the second of three fails, the third lands at
    // index 1.
    if (auto pattern = parseAdhanPattern(xml)) art.patterns.push_back(std::move(*pattern));
  }
  return art;
}

}  // namespace orvanta

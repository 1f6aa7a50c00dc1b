/*
 * Reads, checks and writes one reciter of the catalogue, and derives the names and the initial
 * shown for it. Input passes through fromJson, where small typed readers treat a missing key and a
 * null alike but throw on a wrong type. The id is checked before any other field is read, because
 * resource names and photo paths are later built from it. Defaults fill in what an entry leaves
 * out, so a bare id is enough for a reciter.
 */
#include "features/prayer/domain/muezzin.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <functional>

#include <nlohmann/json.hpp>

namespace orvanta {
namespace {

using Json = nlohmann::ordered_json;

constexpr std::size_t kMaxReciterIdLength = 64;

std::string upper(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

// Windows reserves these names in any letter case, hence the comparison in upper case. "com1" is
// refused, while "com10" has five characters and passes.
bool isDeviceName(std::string_view id) {
  static constexpr std::array<std::string_view, 4> fixed = {"CON", "PRN", "AUX", "NUL"};
  const std::string name = upper(id);
  if (std::find(fixed.begin(), fixed.end(), name) != fixed.end()) return true;
  return name.size() == 4 && (name.starts_with("COM") || name.starts_with("LPT")) && name[3] >= '0' &&
         name[3] <= '9';
}

// The pointer leads into the given object, so it is good only while that object lives unchanged.
const Json* member(const Json& object, const char* key) {
  const auto it = object.find(key);
  if (it == object.end() || it->is_null()) return nullptr;
  return &*it;
}

std::optional<std::string> optionalText(const Json& object, const char* key) {
  const Json* value = member(object, key);
  if (!value) return std::nullopt;
  if (!value->is_string()) throw AdhanCatalogFormatError(std::string("\"") + key + "\" is not a text");
  return value->get<std::string>();
}

std::optional<double> optionalNumber(const Json& object, const char* key) {
  const Json* value = member(object, key);
  if (!value) return std::nullopt;
  if (!value->is_number()) throw AdhanCatalogFormatError(std::string("\"") + key + "\" is not a number");
  return value->get<double>();
}

std::optional<bool> optionalBool(const Json& object, const char* key) {
  const Json* value = member(object, key);
  if (!value) return std::nullopt;
  if (!value->is_boolean()) throw AdhanCatalogFormatError(std::string("\"") + key + "\" is not a bool");
  return value->get<bool>();
}

// Removes one leading honorific followed by white space.
std::string_view withoutHonorific(std::string_view name) {
  for (std::string_view prefix : {std::string_view("سید"), std::string_view("حاج")}) {
    if (!name.starts_with(prefix)) continue;
    std::size_t end = prefix.size();
    std::size_t spaces = end;
    while (spaces < name.size() && std::isspace(static_cast<unsigned char>(name[spaces]))) ++spaces;
    // White space must follow the prefix, so a name that merely begins with the same letters stays
    // whole, as does a name that is only the honorific.
    if (spaces > end) return name.substr(spaces);
  }
  return name;
}

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
  return text;
}

}  // namespace

// Ids are 1 to 64 ASCII letters, digits, underscores or hyphens. Dots and slashes fail, so an id
// stays a single path component when assetPhoto puts it into a path.
bool isValidReciterId(std::string_view id) {
  if (id.empty() || id.size() > kMaxReciterIdLength) return false;
  const bool plain = std::all_of(id.begin(), id.end(), [](char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
  });
  return plain && !isDeviceName(id);
}

std::string Muezzin::rawResource() const {
  std::string out = "adhan_" + id;
  // The first 6 characters are the "adhan_" prefix, so only the id is changed: "falnor-miras"
  // gives "adhan_falnor_miras". Ids that differ only in '-' and '_' share one resource name.
  std::replace(out.begin() + 6, out.end(), '-', '_');
  return out;
}

std::optional<std::string> Muezzin::assetPhoto() const {
  if (!embeddedOnAndroid || !hasPhoto) return std::nullopt;
  return "assets/adhan/" + id + ".jpg";
}

std::string Muezzin::initial() const {
  // The inner trim is needed because the honorific is matched only at the very start of the name.
  const std::string_view rest = trimmed(withoutHonorific(trimmed(name)));
  if (rest.empty()) return "?";
  // One whole UTF-8 code point.
  const unsigned char lead = static_cast<unsigned char>(rest.front());
  // The first byte tells the length of the code point: 0xD8, which begins many Arabic-script
  // letters, gives 2. The minimum below keeps a name cut off in mid-character within its bounds.
  std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
  return std::string(rest.substr(0, std::min(length, rest.size())));
}

Muezzin Muezzin::fromJson(const Json& json) {
  if (!json.is_object()) throw AdhanCatalogFormatError("a catalogue entry is not an object");
  const auto idValue = json.find("id");
  if (idValue == json.end() || !idValue->is_string()) throw AdhanCatalogFormatError("an entry has no text \"id\"");
  Muezzin m;
  m.id = idValue->get<std::string>();
  if (!isValidReciterId(m.id)) throw AdhanCatalogFormatError("an entry's \"id\" is not a plain reciter id");
  m.name = optionalText(json, "name").value_or(m.id);
  const bool available = optionalBool(json, "available").value_or(true);
  m.audioUrl = optionalText(json, "audioUrl");
  // The link is read before it is dropped, so a value of the wrong type is an error even for an
  // unavailable reciter.
  if (!available) m.audioUrl.reset();
  m.photoUrl = optionalText(json, "photoUrl");
  // The flag follows from the photo link; for built-in reciters merge sets it to true afterwards.
  m.hasPhoto = m.photoUrl.has_value();
  const double size = optionalNumber(json, "sizeBytes").value_or(0);
  // Sizes beyond 2^53 bytes are no real recording.
  if (!std::isfinite(size) || std::fabs(size) > 9007199254740992.0) {
    throw AdhanCatalogFormatError("\"sizeBytes\" is out of range");
  }
  m.sizeBytes = static_cast<std::int64_t>(std::trunc(size));
  m.sha256 = optionalText(json, "sha256").value_or("");
  m.durationSeconds = optionalNumber(json, "durationSeconds").value_or(0);
  m.embeddedOnAndroid = optionalBool(json, "embeddedOnAndroid").value_or(false);
  return m;
}

Json Muezzin::toJson() const {
  Json json{{"id", id}, {"name", name}};
  // A missing link is written as an explicit null, which fromJson reads back as no link.
  json["audioUrl"] = audioUrl ? Json(*audioUrl) : Json(nullptr);
  json["photoUrl"] = photoUrl ? Json(*photoUrl) : Json(nullptr);
  json["sizeBytes"] = sizeBytes;
  json["sha256"] = sha256;
  json["durationSeconds"] = durationSeconds;
  json["embeddedOnAndroid"] = embeddedOnAndroid;
  json["hasPhoto"] = hasPhoto;
  return json;
}

Muezzin Muezzin::withName(std::string value) const {
  Muezzin copy = *this;
  copy.name = std::move(value);
  return copy;
}

std::size_t Muezzin::hash() const {
  std::size_t h = 0;
  // Shifting the running value into each step makes the order count, so swapping the id and the
  // name generally changes the hash.
  const auto mix = [&h](std::size_t v) { h ^= v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2); };
  const std::hash<std::string> text;
  mix(text(id));
  mix(text(name));
  // Absent links add fixed values, a different one for audio and photo. Size, duration and
  // hasPhoto are left out of the hash, so reciters that differ only in these collide.
  mix(audioUrl ? text(*audioUrl) : 1);
  mix(photoUrl ? text(*photoUrl) : 2);
  mix(text(sha256));
  mix(embeddedOnAndroid ? 3 : 4);
  return h;
}

}  // namespace orvanta

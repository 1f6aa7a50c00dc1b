/*
 * Turns the imagery service's JSON description into an EsriMetadata. fromBytes parses the text and
 * hands the object to fromJson, which settles the projection first, so an incompatible service
 * throws before zoom levels or credit text are looked at. A missing member and a JSON null count
 * alike as absent, and an absent zoom list or credit leaves the struct's default standing.
 */
#include "features/map/domain/esri_metadata.h"

#include <algorithm>
#include <optional>

#include <nlohmann/json.hpp>

namespace orvanta {

namespace {

// The result points into the given JSON, so it is valid only while that object lives unchanged.
const nlohmann::json* objectMember(const nlohmann::json& object, const char* name) {
  const auto it = object.find(name);
  if (it == object.end() || it->is_null()) return nullptr;
  if (!it->is_object()) throw std::invalid_argument(std::string("imagery metadata: ") + name + " is not an object");
  return &*it;
}

std::optional<std::int64_t> integerMember(const nlohmann::json& object, const char* name) {
  const auto it = object.find(name);
  if (it == object.end() || it->is_null()) return std::nullopt;
  if (it->is_number_integer()) return it->get<std::int64_t>();
  // A whole number written as a float is accepted: 3857.0 gives 3857, while 3857.5 falls through
  // to the throw.
  if (it->is_number_float()) {
    const double value = it->get<double>();
    if (value == static_cast<double>(static_cast<std::int64_t>(value))) return static_cast<std::int64_t>(value);
  }
  throw std::invalid_argument(std::string("imagery metadata: ") + name + " is not an integer");
}

}  // namespace

EsriMetadata EsriMetadata::fromJson(const nlohmann::json& json) {
  if (!json.is_object()) throw std::invalid_argument("imagery metadata is not an object");
  const nlohmann::json* tileInfo = objectMember(json, "tileInfo");
  const nlohmann::json* reference = tileInfo ? objectMember(*tileInfo, "spatialReference") : nullptr;
  if (!reference) throw IncompatibleImageryError();
  std::optional<std::int64_t> wkid = integerMember(*reference, "latestWkid");
  // wkid is consulted only when latestWkid is absent; a latestWkid outside the three codes is
  // rejected even if wkid would match.
  if (!wkid) wkid = integerMember(*reference, "wkid");
  if (!wkid || (*wkid != 3857 && *wkid != 102100 && *wkid != 102113)) throw IncompatibleImageryError();

  EsriMetadata metadata;
  // -1 marks "no usable level", which keeps a real level 0 apart from an empty list. Levels 3, 19
  // and 31 give 19, since 31 is out of range.
  int deepest = -1;
  if (const auto lods = tileInfo->find("lods"); lods != tileInfo->end() && !lods->is_null()) {
    if (!lods->is_array()) throw std::invalid_argument("imagery metadata: lods is not a list");
    for (const auto& lod : *lods) {
      if (!lod.is_object()) continue;
      const auto level = lod.find("level");
      if (level == lod.end() || !level->is_number_integer()) continue;
      const auto value = level->get<std::int64_t>();
      if (value >= 0 && value <= 30) deepest = std::max(deepest, int(value));
    }
  }
  metadata.maxZoom = deepest >= 0 ? deepest : kDefaultMaxZoom;
  if (const auto text = json.find("copyrightText"); text != json.end() && !text->is_null()) {
    if (!text->is_string()) throw std::invalid_argument("imagery metadata: copyrightText is not a text");
    std::string value = text->get<std::string>();
    const auto first = value.find_first_not_of(" \t\r\n");
    const auto last = value.find_last_not_of(" \t\r\n");
    value = first == std::string::npos ? std::string() : value.substr(first, last - first + 1);
    // Blank text keeps the default credit instead of clearing it.
    if (!value.empty()) metadata.attribution = std::move(value);
  }
  return metadata;
}

EsriMetadata EsriMetadata::fromBytes(std::string_view body) {
  // The last argument turns parse exceptions off; bad JSON comes back as a discarded value, which
  // the next line reports as std::invalid_argument.
  const auto json = nlohmann::json::parse(body.begin(), body.end(), nullptr, false);
  if (json.is_discarded() || !json.is_object()) throw std::invalid_argument("imagery metadata is not a JSON object");
  return fromJson(json);
}

}  // namespace orvanta

#pragma once
// The satellite imagery service's metadata: the attribution shown under the
// satellite map and the deepest zoom level it has tiles for.
#include <stdexcept>
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace orvanta {

// The imagery is not in Web Mercator, so its tiles cannot be drawn.
class IncompatibleImageryError : public std::runtime_error {
 public:
  IncompatibleImageryError() : std::runtime_error("Incompatible imagery projection") {}
};

struct EsriMetadata {
  static constexpr const char* kDefaultAttribution =
      "Source: Esri, Vantor, Earthstar Geographics, and the GIS User Community";
  static constexpr int kDefaultMaxZoom = 18;

  std::string attribution = kDefaultAttribution;
  int maxZoom = kDefaultMaxZoom;

  // Reads the service's metadata object. Throws IncompatibleImageryError when
  // the tiling's spatial reference is not Web Mercator (3857, 102100,
  // 102113) or is missing; std::invalid_argument for members of the wrong type
  // (callers then use the default metadata).
  static EsriMetadata fromJson(const nlohmann::json& object);
  // Parses the body first: invalid JSON or a non-object throws
  // std::invalid_argument.
  static EsriMetadata fromBytes(std::string_view body);

  friend bool operator==(const EsriMetadata&, const EsriMetadata&) = default;
};

}  // namespace orvanta

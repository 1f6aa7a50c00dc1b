#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace orvanta {

// A catalogue document (or one of its entries) that does not have the
// expected shape. Its text names what was wrong.
class AdhanCatalogFormatError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Reciter ids become file names (<id>.mp3) and clip names, so only plain
// names are accepted: 1..64 of A-Z, a-z, 0-9, "_" and "-", and never a name
// that Windows reserves for a device (CON, NUL, COM1 …, in any case).
bool isValidReciterId(std::string_view id);

// One reciter of the adhan catalogue.
struct Muezzin {
  std::string id;
  std::string name;
  std::optional<std::string> audioUrl;  // none: the recording cannot be downloaded
  std::optional<std::string> photoUrl;
  std::int64_t sizeBytes = 0;           // 0: unknown
  std::string sha256;                   // lower-case hexadecimal; empty: none given
  double durationSeconds = 0;
  bool embeddedOnAndroid = false;       // built in: the recording ships with the program
  bool hasPhoto = false;

  // "adhan_" + the id with "-" replaced by "_": the clip of a built-in recording.
  std::string rawResource() const;
  // "assets/adhan/<id>.jpg" for a built-in reciter with a photo.
  std::optional<std::string> assetPhoto() const;
  // The first letter of the name without a leading "سید" or "حاج"; "?" when
  // nothing is left.
  std::string initial() const;

  // One catalogue object. Throws AdhanCatalogFormatError for a missing or
  // invalid id and for a value of the wrong type.
  static Muezzin fromJson(const nlohmann::ordered_json& json);
  nlohmann::ordered_json toJson() const;

  Muezzin withName(std::string value) const;

  // Size, duration and the photo flag take no part.
  friend bool operator==(const Muezzin& a, const Muezzin& b) {
    return a.id == b.id && a.name == b.name && a.audioUrl == b.audioUrl && a.photoUrl == b.photoUrl &&
           a.sha256 == b.sha256 && a.embeddedOnAndroid == b.embeddedOnAndroid;
  }
  std::size_t hash() const;
};

}  // namespace orvanta

template <>
struct std::hash<orvanta::Muezzin> {
  std::size_t operator()(const orvanta::Muezzin& m) const { return m.hash(); }
};

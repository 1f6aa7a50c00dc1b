/*
 * Turns a layer's options into the text key of its finished tiles, and a viewport into a cache
 * budget in bytes. The key is appended field by field in a fixed order, with sources and promoted
 * ids sorted first so that their containers' iteration order cannot change it. The budget stays in
 * floating point until it is known to lie between the two bounds.
 */
#include "tilevane/layer/result_signature.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <vector>

#include "tilevane/style/style.h"

namespace tilevane {

namespace {

constexpr std::int64_t kMinAutoBudget = 64ll << 20;
constexpr std::int64_t kMaxAutoBudget = 256ll << 20;

std::string joined(std::vector<std::string> entries) {
  std::sort(entries.begin(), entries.end());
  std::string out;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    if (i) out += ",";
    out += entries[i];
  }
  return out;
}

}  // namespace

std::string pixelRatioText(double ratio) {
  char buffer[64];
  const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, ratio);
  // to_chars writes no terminating zero, so the returned end bounds the text.
  std::string text(buffer, error == std::errc() ? end : buffer);
  // to_chars gives "2" for 2.0, hence the suffix; a text with an exponent, an infinity or a NaN
  // stays as it is.
  if (std::isfinite(ratio) && text.find_first_of(".e") == std::string::npos) text += ".0";
  return text;
}

std::string resultSignatureOf(const VectorLayerOptions& options, double devicePixelRatio) {
  std::string out = options.theme ? options.theme->id() : std::string();
  out += "|" + std::to_string(options.tileOffset);
  out += "|" + pixelRatioText(devicePixelRatio);
  out += options.signatureFlag ? "|true" : "|false";
  out += "|screen";
  out += "|" + (options.sprites ? options.sprites->url() : std::string("null"));
  out += "|" + (options.glyphs ? options.glyphs->urlTemplate() : std::string("null"));
  std::vector<std::string> sources;
  std::vector<std::string> promoted;
  if (options.tileProviders) {
    for (const auto& [id, provider] : options.tileProviders->providers) {
      // A null provider still leaves "id=", so the source's presence counts in the key.
      sources.push_back(id + "=" + (provider ? provider->cacheKey() : std::string()));
    }
    for (const auto& [id, promote] : options.tileProviders->promoteIds) promoted.push_back(id + "=" + promote.toString());
  }
  if (options.rasterSources) {
    for (const auto& [id, source] : *options.rasterSources) {
      // The prefix keeps a raster source apart from a vector source with the same id in the shared
      // list.
      sources.push_back("raster:" + id + "=" + (source.provider ? source.provider->cacheKey() : std::string()));
    }
  }
  out += "|" + joined(std::move(sources));
  if (!promoted.empty()) out += "|promoteId:" + joined(std::move(promoted));
  if (!options.styleDigest.empty()) out += "|document:" + options.styleDigest;
  return out;
}

std::int64_t autoRasterCacheBytesFor(double width, double height, double devicePixelRatio) {
  // A NaN width or height counts as 0 here, because std::max keeps its first argument when the
  // comparison is false.
  const auto tilesAcross = [](double pixels) { return std::ceil(std::max(0.0, pixels) / 256) + 3; };
  const double side = 256 * devicePixelRatio;
  // For 1024 × 760 at ratio 2 this is 7 × 6 tiles of 512 × 512 pixels, 105 MiB; at ratio 1 it is
  // 26.25 MiB, which is raised to the minimum.
  const double bytes = tilesAcross(width) * tilesAcross(height) * side * side * 4 * 2.5;
  if (!(bytes >= static_cast<double>(kMinAutoBudget))) return kMinAutoBudget;  // NaN included
  if (bytes >= static_cast<double>(kMaxAutoBudget)) return kMaxAutoBudget;
  return std::llround(bytes);
}

}  // namespace tilevane

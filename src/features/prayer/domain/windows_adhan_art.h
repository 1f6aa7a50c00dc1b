#pragma once
// The hadiths and decorative patterns of the adhan screen, read from files
// that the installation places in the folder "adhan" next to the program:
//   hadiths_namaz.json          a JSON array of {"narrator", "arabic", "translation", "source"}
//   adhan_hadith_pattern*.xml   vector drawables, read by text matching (no XML parser)
//
// Nothing here reports an error: a broken hadith file means no art at all,
// a broken pattern file, path or colour only drops that item.
//
//   auto art = WindowsAdhanArt::read(hadithText, {patternText1, patternText2});
//   if (art) { const WindowsAdhanHadith* h = art->pickHadith(rng); }

#include <cstddef>
#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "features/prayer/domain/vector_path.h"

namespace orvanta {

struct WindowsAdhanHadith {
  std::string narrator;
  std::string arabic;
  std::string translation;
  std::string source;
  friend bool operator==(const WindowsAdhanHadith&, const WindowsAdhanHadith&) = default;
};

struct WindowsAdhanPatternPath {
  VectorPath path;
  std::optional<std::uint32_t> fillColor;    // 0xAARRGGBB; none: not filled
  std::optional<std::uint32_t> strokeColor;  // 0xAARRGGBB; none: not stroked
  double strokeWidth = 0;                    // viewport units
  friend bool operator==(const WindowsAdhanPatternPath&, const WindowsAdhanPatternPath&) = default;
};

struct WindowsAdhanPattern {
  double viewportWidth = 0;   // > 0
  double viewportHeight = 0;  // > 0
  std::vector<WindowsAdhanPatternPath> paths;  // at least one, in file order
  friend bool operator==(const WindowsAdhanPattern&, const WindowsAdhanPattern&) = default;
};

// "#RRGGBB" (opaque) or "#AARRGGBB" after trimming; anything else is no colour.
std::optional<std::uint32_t> parseAdhanArtColor(std::string_view text);

// The hadiths of a hadith file; std::nullopt when the text is not JSON (which
// turns the art off). A top level that is not an array gives an empty list.
// An entry counts only when its four members are non-empty strings after
// trimming.
std::optional<std::vector<WindowsAdhanHadith>> parseAdhanHadiths(std::string_view json);

// A pattern file; std::nullopt when it gives no pattern: no kept path, a
// viewport side not above 0, or path data that ran out of parameters.
std::optional<WindowsAdhanPattern> parseAdhanPattern(std::string_view xml);

class WindowsAdhanArt {
 public:
  std::vector<WindowsAdhanHadith> hadiths;
  std::vector<WindowsAdhanPattern> patterns;  // 0 to 3

  // None when `hadithJson` is not JSON; unparsable pattern texts are left out.
  static std::optional<WindowsAdhanArt> read(std::string_view hadithJson,
                                             const std::vector<std::string_view>& patternXmls);

  // Uniform picks; nullptr when the list is empty. The pointer lives as long as the art.
  template <typename Generator>
  const WindowsAdhanHadith* pickHadith(Generator& rng) const {
    return pick(hadiths, rng);
  }
  template <typename Generator>
  const WindowsAdhanPattern* pickPattern(Generator& rng) const {
    return pick(patterns, rng);
  }

 private:
  template <typename T, typename Generator>
  static const T* pick(const std::vector<T>& list, Generator& rng) {
    if (list.empty()) return nullptr;
    std::uniform_int_distribution<std::size_t> index(0, list.size() - 1);
    return &list[index(rng)];
  }
};

}  // namespace orvanta

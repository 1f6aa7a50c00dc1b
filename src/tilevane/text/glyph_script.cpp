#include "tilevane/text/glyph_script.h"

#include <array>

namespace tilevane {

namespace {

struct CodeUnitRange {
  char16_t first;
  char16_t last;
};

// Sorted and disjoint, so one scan from the front answers.
constexpr std::array<CodeUnitRange, 22> kShapeable{{
    {0x000A, 0x000A}, {0x0020, 0x007E}, {0x00A0, 0x02FF}, {0x0370, 0x0482}, {0x048A, 0x058F},
    {0x10A0, 0x10FF}, {0x1C90, 0x1CBF}, {0x1E00, 0x1FFF}, {0x2000, 0x200B}, {0x2010, 0x2027},
    {0x202F, 0x205F}, {0x2070, 0x20CF}, {0x2100, 0x2193}, {0x21AB, 0x2319}, {0x2400, 0x24C1},
    {0x24C3, 0x25A9}, {0x25FF, 0x25FF}, {0x2C60, 0x2C7F}, {0x2D00, 0x2D2F}, {0xA720, 0xA7FF},
    {0xAB30, 0xAB6F}, {0xFB00, 0xFB06},
}};

bool shapeableUnit(char16_t c) {
  // Printable ASCII first: most labels are Latin.
  if (c >= 0x20 && c <= 0x7E) return true;
  for (const auto& range : kShapeable) {
    if (c < range.first) return false;
    if (c <= range.last) return true;
  }
  return false;
}

bool curveSafeCodePoint(char32_t c) {
  return c < 0x0590 || (c >= 0x1E00 && c <= 0x2BFF) || (c >= 0x2E80 && c <= 0xA4CF) ||
         (c >= 0xAC00 && c <= 0xD7FF) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFFEF);
}

}  // namespace

bool isGlyphShapeable(std::u16string_view text) {
  for (char16_t c : text) {
    if (!shapeableUnit(c)) return false;
  }
  return true;
}

bool isCurveSafe(std::u16string_view text) {
  // Surrogates (paired or not) lie in U+D800..U+DFFF, outside every range, so
  // looking at code units gives the same answer as decoding the pairs.
  for (char16_t c : text) {
    if (!curveSafeCodePoint(c)) return false;
  }
  return true;
}

}  // namespace tilevane

#pragma once
// How label text is set on the paragraph path: always 16 pixels per em (the
// drawing scales it), the weight and slant read from the style's font names,
// letter spacing, a line height with the leading shared evenly above and
// below, the fill colour and the halo's stroke. No font of the style is
// named: the label family (the application's font) and Qt's fallback fonts
// render every script.
#include <string>
#include <vector>

#include <QFont>
#include <QString>

#include "tilevane/style/expr_value.h"

namespace tilevane::labels {

inline constexpr double kLabelLayoutSize = 16;

struct ParagraphStyle {
  QString family;
  int weight = 400;
  bool italic = false;
  // Pixels; 0 for none. Kept within ±kMaxLetterSpacing.
  double letterSpacing = 0;
  // Factor of the size; 1.2 when not above 0 or not finite.
  double lineHeight = 1.2;
  Color color{0, 0, 0, 1};

  QFont font() const;
  double lineBox() const { return kLabelLayoutSize * lineHeight; }
  friend bool operator==(const ParagraphStyle&, const ParagraphStyle&) = default;
};

// Qt keeps glyph positions in 26.6 fixed point; a wider spacing would
// overflow them.
inline constexpr double kMaxLetterSpacing = 1024;
inline constexpr double kMaxLineHeight = 64;

// The style with its numbers made safe for the layout: non-finite spacing is
// none, spacing is clamped, a line height not above 0 (or not finite) is 1.2
// and one above kMaxLineHeight is that.
ParagraphStyle sanitized(ParagraphStyle style);

// Weight by the first rule that matches the names joined with a blank,
// lower-cased: "extrabold"/"extra bold" 800, "semibold"/"semi bold" 600,
// "bold" 700, "medium" 500, "light" 300, "thin" 200, otherwise 400.
int fontWeightOf(const std::vector<std::string>& fonts);
bool fontItalicOf(const std::vector<std::string>& fonts);

// The family label text is set in: the application's font.
QString defaultLabelFamily();

}  // namespace tilevane::labels

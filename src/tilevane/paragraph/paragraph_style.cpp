/*
 * Builds the QFont for a label style, brings the style's numbers into range and reads weight and
 * slant from font names. font() uses letterSpacing as it finds it, so the paragraph layout passes
 * a style through sanitized() first.
 */
#include "tilevane/paragraph/paragraph_style.h"

#include <algorithm>
#include <cmath>

#include <QGuiApplication>

namespace tilevane::labels {

namespace {

std::string joinedLower(const std::vector<std::string>& fonts) {
  std::string joined;
  for (const std::string& name : fonts) {
    if (!joined.empty()) joined.push_back(' ');
    joined += name;
  }
  // The unsigned char parameter matters: tolower is undefined for the negative values that bytes
  // above 0x7F may have as char.
  std::transform(joined.begin(), joined.end(), joined.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return joined;
}

bool has(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }

}  // namespace

QFont ParagraphStyle::font() const {
  QFont f(family);
  f.setPixelSize(static_cast<int>(kLabelLayoutSize));
  f.setWeight(static_cast<QFont::Weight>(std::clamp(weight, 100, 900)));
  f.setItalic(italic);
  if (letterSpacing != 0) f.setLetterSpacing(QFont::AbsoluteSpacing, letterSpacing);
  // Glyph outlines are drawn as paths at any scale; hinting would fit them
  // to the 16-pixel grid only.
  f.setHintingPreference(QFont::PreferNoHinting);
  f.setKerning(true);
  return f;
}

ParagraphStyle sanitized(ParagraphStyle style) {
  // Comes before the clamp, which would turn an infinite spacing into 1024 instead of none.
  if (!std::isfinite(style.letterSpacing)) style.letterSpacing = 0;
  style.letterSpacing = std::clamp(style.letterSpacing, -kMaxLetterSpacing, kMaxLetterSpacing);
  if (!(style.lineHeight > 0) || !std::isfinite(style.lineHeight)) style.lineHeight = 1.2;
  style.lineHeight = std::min(style.lineHeight, kMaxLineHeight);
  return style;
}

int fontWeightOf(const std::vector<std::string>& fonts) {
  const std::string names = joinedLower(fonts);
  // The compound names must be tested before "bold", which they contain: "Noto Sans SemiBold"
  // gives 600, not 700.
  if (has(names, "extrabold") || has(names, "extra bold")) return 800;
  if (has(names, "semibold") || has(names, "semi bold")) return 600;
  if (has(names, "bold")) return 700;
  if (has(names, "medium")) return 500;
  if (has(names, "light")) return 300;
  if (has(names, "thin")) return 200;
  return 400;
}

bool fontItalicOf(const std::vector<std::string>& fonts) { return has(joinedLower(fonts), "italic"); }

QString defaultLabelFamily() {
  // Without an application object the family stays empty and the application font is not asked
  // for.
  if (QGuiApplication::instance() == nullptr) return {};
  return QGuiApplication::font().family();
}

}  // namespace tilevane::labels

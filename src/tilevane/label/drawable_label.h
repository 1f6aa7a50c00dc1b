#pragma once
// The records in which label preparation hands a placed label to drawing:
// the whole label, its icon part, the stretch mesh of a fitted icon, and the
// glyph sprites of one atlas page. They live for one frame.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QSizeF>

#include "tilevane/label/placed_symbol.h"
#include "tilevane/label/symbol_rules.h"
#include "tilevane/style/expr_value.h"
#include "tilevane/style/sprite_atlas.h"

namespace tilevane::labels {

// One drawable unit of a laid-out text, in logical order.
struct TextCluster {
  std::u16string text;  // the grapheme cluster, or a glyph's character
  double centerX = 0;   // layout pixels from the layout's left edge
  double width = 0;
  // The glyph's index in its glyph run; none for paragraph text.
  std::optional<int> glyphIndex{};
  friend bool operator==(const TextCluster&, const TextCluster&) = default;
};

// Glyph-run text, drawn from the glyph atlas (defined with the painter).
class GlyphRun;

// What placement, drawing and bounds need of laid-out label text (paragraph
// text, a glyph run, or the label worker's measured copy), laid out at 16
// pixels per em; the text layouts implement it.
class TextShape {
 public:
  virtual ~TextShape() = default;
  virtual double width() const = 0;
  virtual double height() const = 0;
  virtual int lineCount() const = 0;
  // Computed on first use and kept.
  virtual const std::vector<TextCluster>& clusters() const = 0;
  // The run of SDF glyphs when the text is on the glyph path.
  virtual const GlyphRun* glyphRun() const { return nullptr; }
};

// One cluster's piece of paragraph text, drawn on its own along a curve
// (defined with curved labels).
class GlyphText;

// One cluster of a curved label: its centre on screen and its size at 16
// pixels per em.
struct CurvedGlyph {
  QPointF position;
  QSizeF size;
  double angle = 0;
  // The piece of paragraph text, or the glyph's index in the run; neither
  // in the label worker, which only places.
  std::shared_ptr<const GlyphText> glyph{};
  std::optional<int> glyphIndex{};
};

// Grid lines of a stretched icon: screen x and y, and the same lines in sheet
// pixels. Cell (i, j) maps us[i]..us[i+1] × vs[j]..vs[j+1] onto
// xs[i]..xs[i+1] × ys[j]..ys[j+1].
struct IconMesh {
  std::vector<double> xs, ys, us, vs;
  friend bool operator==(const IconMesh&, const IconMesh&) = default;
};

// The glyph sprites of one atlas page: four floats a sprite for the
// transforms and for the source rectangles, one ARGB word a sprite or none.
struct SpriteBatch {
  int page = 0;
  std::vector<float> transforms;
  std::vector<float> rects;
  std::optional<std::vector<std::uint32_t>> colors;
  QImage image;
};

class DrawableIcon {
 public:
  std::shared_ptr<const SpriteAtlas> sheet;  // none only in the label worker
  Sprite sprite;
  QRectF rect;  // on screen, before rotation
  double opacity = 1;
  std::optional<Color> color;      // SDF sprites only
  std::optional<Color> haloColor;  // SDF sprites only
  double haloWidth = 0;
  double haloBlur = 0;
  double size = 1;
  QPointF position;  // the point it turns about
  double angle = 0;
  Insets padding;
  std::optional<IconMesh> mesh;

  // `rect` turned about `position` by `angle`; computed once.
  const QRectF& bounds() const;
  // `bounds` grown by `padding`: the icon's box in collision tests.
  const QRectF& collisionBox() const;

  // A copy with a new rectangle, position, angle and mesh; bounds and
  // collision box are derived afresh.
  DrawableIcon fitted(std::optional<IconMesh> newMesh, QPointF newPosition, QRectF newRect, double newAngle) const;

 private:
  mutable std::optional<QRectF> bounds_;
  mutable std::optional<QRectF> collisionBox_;
};

// The key of repeat suppression: source, source layer and text.
struct RepeatKey {
  std::string source;
  std::string sourceLayer;
  std::u16string text;
  friend bool operator==(const RepeatKey&, const RepeatKey&) = default;
};

struct DrawableSymbol {
  PlacedSymbol symbol;
  std::optional<DrawableIcon> icon;
  // None for icon-only labels and curved paragraph text.
  std::shared_ptr<const TextShape> text;
  // The straight text's box on screen before rotation, at the unsnapped text
  // scale; the zero rectangle for curved and icon-only labels.
  QRectF textBox;
  QPointF position;
  double angle = 0;
  double textScale = 1;  // "text-size" / 16
  std::optional<std::vector<CurvedGlyph>> curvedGlyphs;
  double opacity = 1;
  std::optional<RepeatKey> repeatKey;
  std::optional<std::vector<SpriteBatch>> spriteBatches;
  double zOrderKey = 0;

  // The label's screen bounds: the icon's bounds, each curved glyph's square
  // (side: its diagonal × textScale) or the turned text box; the zero
  // rectangle with neither.
  QRectF bounds() const;
};

// A rectangle turned about `centre` by `angle`, as its axis-aligned bounds.
QRectF rotatedBounds(const QRectF& rect, QPointF centre, double angle);

}  // namespace tilevane::labels

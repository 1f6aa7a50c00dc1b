/*
 * Works out the screen rectangles of a placed label and its icon. The icon's rectangle is turned
 * into axis-aligned bounds, which padding widens into a collision box; both are kept until a
 * fitted copy starts over. A whole label joins its icon's bounds with those of its text, curved or
 * straight.
 */
#include "tilevane/label/drawable_label.h"

#include <cmath>

namespace tilevane::labels {

QRectF rotatedBounds(const QRectF& rect, QPointF centre, double angle) {
  if (angle == 0) return rect;
  const double c = std::cos(angle), s = std::sin(angle);
  const QPointF d = rect.center() - centre;
  const QPointF turned(centre.x() + d.x() * c - d.y() * s, centre.y() + d.x() * s + d.y() * c);
  // A 40 × 10 box turned a quarter has |c| = 0 and |s| = 1, so its bounds are 10 × 40.
  const double w = rect.width() * std::abs(c) + rect.height() * std::abs(s);
  const double h = rect.width() * std::abs(s) + rect.height() * std::abs(c);
  return QRectF(turned.x() - w / 2, turned.y() - h / 2, w, h);
}

const QRectF& DrawableIcon::bounds() const {
  // Changing rect, position or angle after this has run leaves the old bounds in place.
  if (!bounds_) bounds_ = rotatedBounds(rect, position, angle);
  return *bounds_;
}

const QRectF& DrawableIcon::collisionBox() const {
  if (!collisionBox_) {
    const QRectF& b = bounds();
    collisionBox_ = QRectF(QPointF(b.left() - padding.left, b.top() - padding.top),
                           QPointF(b.right() + padding.right, b.bottom() + padding.bottom));
  }
  return *collisionBox_;
}

DrawableIcon DrawableIcon::fitted(std::optional<IconMesh> newMesh, QPointF newPosition, QRectF newRect,
                                  double newAngle) const {
  DrawableIcon copy = *this;
  copy.mesh = std::move(newMesh);
  copy.position = newPosition;
  copy.rect = newRect;
  copy.angle = newAngle;
  // The copied caches still describe the old rectangle.
  copy.bounds_.reset();
  copy.collisionBox_.reset();
  return copy;
}

namespace {

// Qt's united() skips null rectangles; bounds here add every part.
QRectF joined(const std::optional<QRectF>& a, const QRectF& b) {
  if (!a) return b;
  return QRectF(QPointF(std::min(a->left(), b.left()), std::min(a->top(), b.top())),
                QPointF(std::max(a->right(), b.right()), std::max(a->bottom(), b.bottom())));
}

}  // namespace

QRectF DrawableSymbol::bounds() const {
  std::optional<QRectF> result;
  if (icon) result = icon->bounds();
  if (curvedGlyphs) {
    for (const CurvedGlyph& g : *curvedGlyphs) {
      // The diagonal covers the glyph at any angle: 12 × 16 at scale 1.5 gives a side of 30.
      const double side = std::hypot(g.size.width(), g.size.height()) * textScale;
      result = joined(result, QRectF(g.position.x() - side / 2, g.position.y() - side / 2, side, side));
    }
  } else if (text) {
    result = joined(result, rotatedBounds(textBox, position, angle));
  }
  return result.value_or(QRectF());
}

}  // namespace tilevane::labels

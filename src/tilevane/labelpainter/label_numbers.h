#pragma once
// Small helpers that label preparation, curved labels and the text-style memo
// share: a style number that is no usable number takes its fallback, and a
// screen rectangle grown by its padding becomes a collision box.
#include <cmath>

#include <QPointF>
#include <QRectF>

#include "tilevane/label/collision_index.h"

namespace tilevane::labels {

inline double finiteOr(double value, double fallback) { return std::isfinite(value) ? value : fallback; }

// A point with a coordinate that is no usable number is the origin.
inline QPointF finiteOr(QPointF p) { return std::isfinite(p.x()) && std::isfinite(p.y()) ? p : QPointF(); }

inline CollisionBox paddedBox(const QRectF& r, double padding = 0) {
  return {r.left() - padding, r.top() - padding, r.right() + padding, r.bottom() + padding};
}

}  // namespace tilevane::labels

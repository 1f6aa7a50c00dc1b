/*
 * Draws the dial, the Kaaba symbol and the map cross straight onto a given QPainter, keeping
 * nothing between calls. Each public function saves the painter's state before changing it and
 * restores it at the end, so callers get their pen, brush and transform back. Shapes are layered
 * by drawing order, later ones covering earlier ones. The helpers fillTriangle and label change
 * the painter and rely on that outer save and restore.
 */
#include "features/qibla/presentation/painting/qibla_painters.h"

#include <algorithm>
#include <cmath>

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

namespace orvanta::qibla {

namespace {

constexpr double kPi = 3.141592653589793;

void fillTriangle(QPainter& painter, QPointF a, QPointF b, QPointF c, QColor color) {
  // Pen and brush stay changed after the call, so code that draws next has to set its own.
  painter.setPen(Qt::NoPen);
  painter.setBrush(color);
  painter.drawPolygon(QPolygonF({a, b, c}));
}

// Bold text centred on the point, always left to right.
void label(QPainter& painter, const QString& text, QPointF at, QColor color, double size, const QString& family) {
  QFont font(family);
  // QFont needs a pixel size above zero, so small sizes are held at 1.
  font.setPixelSize(std::max(1, int(std::lround(size))));
  font.setWeight(QFont::Bold);
  painter.setFont(font);
  painter.setPen(color);
  painter.setLayoutDirection(Qt::LeftToRight);
  const QFontMetricsF metrics(font);
  // The box only serves to centre the text on the point; text wider than 400 px still shows
  // because clipping is off.
  const QRectF box(at.x() - 200, at.y() - metrics.height() / 2, 400, metrics.height());
  painter.drawText(box, Qt::AlignCenter | Qt::TextDontClip, text);
}

}  // namespace

void paintCompassDial(QPainter& painter, QPointF center, double r, std::optional<double> heading,
                      std::optional<double> bearing, const CompassLabels& labels) {
  // The negated comparison also rejects a NaN radius.
  if (!(r > 0) || !std::isfinite(r)) return;
  const QColor ink(0xFF1C1C1C);
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, true);
  painter.setRenderHint(QPainter::TextAntialiasing, true);
  painter.setPen(QPen(ink, 3));
  painter.setBrush(QColor(0xFFF4F4F4));
  painter.drawEllipse(center, r, r);

  painter.translate(center);
  // From here on the origin is the dial's centre and up is the dial's north. A heading of 90 turns
  // everything a quarter turn anticlockwise, which brings the east mark to the top. A heading that
  // is not finite is drawn as 0.
  painter.rotate(-(heading && std::isfinite(*heading) ? *heading : 0.0));

  painter.setPen(QPen(QColor(0xFFB0B0B0), 1));
  painter.drawLine(QPointF(0, -r + 8), QPointF(0, r - 8));
  painter.drawLine(QPointF(-r + 8, 0), QPointF(r - 8, 0));

  for (int a = 0; a < 360; a += 5) {
    const bool major = a % 45 == 0;
    // Three tick lengths: 45 gets 16 px and a number, 30 gets 10, and 5 gets 6.
    const double length = major ? 16 : a % 15 == 0 ? 10 : 6;
    const double width = major ? 2.4 : 1.2;
    // Angle 0 points right in screen coordinates but up on the dial, hence the 90° shift: a = 0
    // gives (0, -1), the top.
    const double angle = (a - 90) * kPi / 180;
    const QPointF unit(std::cos(angle), std::sin(angle));
    painter.setPen(QPen(ink, width));
    painter.drawLine(unit * (r - 2 - length), unit * (r - 2));
    if (major) label(painter, QString::number(a), unit * (r - 30), ink, 13, labels.fontFamily);
  }

  label(painter, labels.north, QPointF(0, -0.46 * r), QColor(0xFFD32F2F), 15, labels.fontFamily);
  label(painter, labels.east, QPointF(0.46 * r, 0), ink, 14, labels.fontFamily);
  label(painter, labels.south, QPointF(0, 0.46 * r), ink, 14, labels.fontFamily);
  label(painter, labels.west, QPointF(-0.46 * r, 0), ink, 14, labels.fontFamily);

  if (bearing && std::isfinite(*bearing)) {
    // The bearing is laid out in the turned frame, so the arrow shows bearing minus heading on the
    // screen: 218 with a heading of 200 points 18° clockwise from up.
    const double v = (*bearing - 90) * kPi / 180;
    const QPointF tip = QPointF(std::cos(v), std::sin(v)) * (0.62 * r);
    // The shaft stops where the head begins, at 0.72 of the way, so its thick round end does not
    // cover the tip.
    const QPointF base = tip * 0.72;
    QPen shaft(ink, 5);
    shaft.setCapStyle(Qt::RoundCap);
    painter.setPen(shaft);
    painter.drawLine(QPointF(0, 0), base);
    // A right-angle offset of 8 px to each side, making the head 16 px wide.
    const QPointF across = QPointF(-std::sin(v), std::cos(v)) * 8;
    fillTriangle(painter, tip, base + across, base - across, ink);
  }

  // The needle turns with the dial, its blue half towards the dial's north. The two bases overlap
  // around the centre, and their corners, about 12.5 px out, are hidden by the hub of radius 13
  // drawn next.
  fillTriangle(painter, QPointF(0, -0.58 * r), QPointF(-11, 6), QPointF(11, 6), QColor(0xFF1D4ED8));
  fillTriangle(painter, QPointF(0, 0.58 * r), QPointF(-11, -6), QPointF(11, -6), QColor(0xFFE11D2E));
  painter.setPen(QPen(ink, 2));
  painter.setBrush(QColor(0xFFF7F7F7));
  painter.drawEllipse(QPointF(0, 0), 13, 13);
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(0xFF1D4ED8));
  painter.drawEllipse(QPointF(0, 0), 4, 4);
  painter.restore();
}

void paintKaabaMark(QPainter& painter, const QRectF& box) {
  const double w = box.width(), h = box.height();
  if (!(w > 0) || !(h > 0)) return;
  // Maps fractions of the box to painter coordinates, so the symbol scales with it: in a 44 by 44
  // box at the origin, (0.14, 0.28) is (6.16, 12.32).
  const auto at = [&](double x, double y) { return QPointF(box.x() + x * w, box.y() + y * h); };
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, true);
  painter.setPen(Qt::NoPen);
  const QRectF body(at(0.14, 0.28), at(0.86, 0.90));
  painter.setBrush(QColor(0x66000000));
  // A copy of the body moved down, painted first so that only its lower edge shows below the body.
  painter.drawRoundedRect(body.translated(0, 0.04 * h), 0.04 * w, 0.04 * w);
  painter.setBrush(QColor(0xFF161616));
  painter.drawRoundedRect(body, 0.04 * w, 0.04 * w);
  painter.setBrush(QColor(0xFFE0B33A));
  painter.drawRect(QRectF(at(0.14, 0.46), at(0.86, 0.57)));
  painter.setBrush(QColor(0xFFF0D078));
  painter.drawRoundedRect(QRectF(at(0.40, 0.60), at(0.60, 0.84)), 0.03 * w, 0.03 * w);
  painter.setBrush(QColor(0xFF101010));
  // The slanted top shares its lower edge with the body's upper edge at 0.28, which gives the
  // symbol its depth.
  painter.drawPolygon(QPolygonF({at(0.14, 0.28), at(0.30, 0.12), at(0.92, 0.12), at(0.86, 0.28)}));
  // The line follows the width within 1 to 3 px; at a width of 44 it is 1.98.
  painter.setPen(QPen(QColor(0xFFE0B33A), std::clamp(0.045 * w, 1.0, 3.0)));
  painter.drawLine(at(0.30, 0.12), at(0.92, 0.12));
  painter.restore();
}

void paintQiblaOverlay(QPainter& painter, QSizeF size, std::optional<QPointF> pin, std::optional<QPointF> arrowBase,
                       std::optional<QPointF> arrowDirection, QColor lineColor) {
  if (!pin) return;
  painter.save();
  // The wide pass goes first, leaving a 1.5 px border on each side of the narrower one. Both lines
  // are drawn in each pass, so the border never cuts through the coloured cross where they meet.
  for (const auto& [color, width] : {std::pair<QColor, double>{QColor(0xE6FFFFFF), 7}, {lineColor, 4}}) {
    painter.setPen(QPen(color, width, Qt::SolidLine, Qt::FlatCap));
    painter.drawLine(QPointF(0, pin->y()), QPointF(size.width(), pin->y()));
    painter.drawLine(QPointF(pin->x(), 0), QPointF(pin->x(), size.height()));
  }
  if (arrowBase && arrowDirection) {
    painter.setRenderHint(QPainter::Antialiasing, true);
    const QPointF d = *arrowDirection;
    const QPointF across(-d.y(), d.x());
    // The direction must have unit length for these pixel sizes to hold. With a base 36 px before
    // the Kaaba, as screenQibla gives, the tip ends 20 px short of it.
    fillTriangle(painter, *arrowBase + d * 16, *arrowBase + across * 9, *arrowBase - across * 9, QColor(0xFFFF1A1A));
  }
  painter.restore();
}

}  // namespace orvanta::qibla

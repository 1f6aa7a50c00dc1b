/*
 * Paints a prayer time's symbol on a 24-unit grid stretched to the item. The setters store a
 * changed value, emit its signal and ask for a repaint; Qt Quick later calls paint, which scales
 * the painter and hands over to drawGlyph. Prayer times are matched by their lower-case names, so
 * the list in painted and the branches of drawGlyph have to agree: a name missing from either
 * leaves the item blank.
 */
#include "features/prayer/presentation/prayer_glyph_item.h"

#include <QPainter>
#include <QPainterPath>

namespace orvanta {
namespace {

constexpr qreal kGrid = 24;
constexpr qreal kStrokeWidth = 1.75;

// Fills a four-pointed star around (x, y), with tips at distance r and inner corners 0.35 r away
// on both axes; r = 1.6 puts the corners 0.56 out. Tips and corners must alternate around the
// centre or the outline crosses itself. The current pen and brush apply, so useFill has to run
// first.
void spark(QPainter& p, qreal x, qreal y, qreal r) {
  const qreal d = 0.35 * r;
  const QPointF points[] = {{x, y - r}, {x + d, y - d}, {x + r, y}, {x + d, y + d},
                            {x, y + r}, {x - d, y + d}, {x - r, y}, {x - d, y - d}};
  p.drawPolygon(points, 8);
}

// The curves run from x = 5.4 over the top to x = 15.4, both at y = 20.2, so closing the path
// draws the flat base.
QPainterPath cloud() {
  QPainterPath path({5.4, 20.2});
  path.cubicTo({1.6, 20.2}, {1.7, 15}, {5.7, 14.8});
  path.cubicTo({6.5, 10.1}, {12.8, 9.8}, {14, 14.2});
  path.cubicTo({18.6, 13.2}, {20, 20.2}, {15.4, 20.2});
  path.closeSubpath();
  return path;
}

}  // namespace

PrayerGlyphItem::PrayerGlyphItem(QQuickItem* parent) : QQuickPaintedItem(parent) {
  setAntialiasing(true);
}

void PrayerGlyphItem::setPrayer(const QString& prayer) {
  if (prayer == prayer_) return;
  prayer_ = prayer;
  emit prayerChanged();
  requestRepaint();
}

void PrayerGlyphItem::setColor(const QColor& color) {
  if (color == color_) return;
  color_ = color;
  emit colorChanged();
  requestRepaint();
}

// Counts requests, not paints: update() only schedules one, and several calls before the next
// frame can end in a single paint.
void PrayerGlyphItem::requestRepaint() {
  ++repaints_;
  emit repaintsChanged();
  update();
}

bool PrayerGlyphItem::painted(const QString& prayer) {
  return prayer == QLatin1String("fajr") || prayer == QLatin1String("sunrise") || prayer == QLatin1String("sunset") ||
         prayer == QLatin1String("maghrib") || prayer == QLatin1String("isha");
}

void PrayerGlyphItem::paint(QPainter* painter) {
  if (!painted(prayer_) || width() <= 0 || height() <= 0) return;
  painter->save();
  painter->setRenderHint(QPainter::Antialiasing);
  // The axes scale separately, so an item that isn't square stretches the glyph. The pen scales
  // too: at 18 × 18 the factor is 0.75 and the 1.75 stroke comes out about 1.3 wide.
  painter->scale(width() / kGrid, height() / kGrid);
  drawGlyph(*painter, prayer_, color_);
  painter->restore();
}

void PrayerGlyphItem::drawGlyph(QPainter& p, const QString& prayer, const QColor& color) {
  QPen stroke(color, kStrokeWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
  const auto useStroke = [&] {
    p.setPen(stroke);
    p.setBrush(Qt::NoBrush);
  };
  const auto useFill = [&] {
    p.setPen(Qt::NoPen);
    p.setBrush(color);
  };
  if (prayer == QLatin1String("sunrise") || prayer == QLatin1String("sunset")) {
    useStroke();
    const bool up = prayer == QLatin1String("sunrise");
    p.drawLine(QPointF(2, 21), QPointF(22, 21));
    QPainterPath arc;
    // arcTo draws a line from the current position to the arc's start, so the position moves there
    // first. The sweep of −180 runs clockwise from (7, 21) over the top to (17, 21), a half disc
    // resting on the horizon line.
    arc.arcMoveTo(QRectF(7, 16, 10, 10), 180);
    arc.arcTo(QRectF(7, 16, 10, 10), 180, -180);
    p.drawPath(arc);
    p.drawLine(QPointF(12, 12), QPointF(12, 13.7));
    p.drawLine(QPointF(5.4, 14.2), QPointF(6.7, 15.6));
    p.drawLine(QPointF(18.6, 14.2), QPointF(17.3, 15.6));
    p.drawLine(QPointF(12, 2.5), QPointF(12, 9.5));
    // The tip sits on one end of the shaft: the top (2.5) for sunrise, the bottom (9.5) for
    // sunset. The wings lie 3.2 back along it in both cases, at 5.7 or 6.3.
    const QPointF head[] = {{8.8, up ? 5.7 : 6.3}, {12, up ? 2.5 : 9.5}, {15.2, up ? 5.7 : 6.3}};
    p.drawPolyline(head, 3);
  } else if (prayer == QLatin1String("fajr")) {
    useFill();
    p.drawEllipse(QPointF(8, 8), 3.4, 3.4);
    useStroke();
    p.drawLine(QPointF(8, 2.1), QPointF(8, 3.4));
    p.drawLine(QPointF(2.1, 8), QPointF(3.4, 8));
    p.drawLine(QPointF(3.6, 3.6), QPointF(4.8, 4.8));
    p.drawLine(QPointF(3, 21), QPointF(21, 3));
    QPainterPath crescent({17.4, 13.5});
    crescent.cubicTo({13.8, 13.2}, {12, 16.7}, {13.2, 19.1});
    crescent.cubicTo({14.6, 22.3}, {20.6, 22.5}, {21.2, 17.6});
    crescent.cubicTo({18.5, 19}, {15.8, 16.7}, {17.4, 13.5});
    crescent.closeSubpath();
    useFill();
    p.drawPath(crescent);
    spark(p, 20.8, 10.2, 1.6);
    spark(p, 8.7, 20, 1.5);
  } else if (prayer == QLatin1String("isha")) {
    useStroke();
    QPainterPath moon({9.1, 12.8});
    moon.cubicTo({7.5, 7.7}, {10.1, 3.5}, {15.8, 2.4});
    moon.cubicTo({12.6, 8.5}, {15.8, 13.8}, {21, 14.2});
    moon.cubicTo({19.9, 16.5}, {17.2, 18.4}, {13.9, 18.1});
    p.drawPath(moon);
    // Points are scaled first, then moved, so the cloud's base lands at 0.82 × 20.2 + 5 ≈ 21.6.
    // The restore keeps the stars below on the plain grid.
    p.save();
    p.translate(0.4, 5);
    p.scale(0.82, 0.82);
    p.drawPath(cloud());
    p.restore();
    useFill();
    spark(p, 18.2, 5.4, 1.6);
    spark(p, 21.1, 9.4, 1.4);
  } else if (prayer == QLatin1String("maghrib")) {
    useStroke();
    QPainterPath curve({12.8, 10.5});
    curve.cubicTo({13.3, 7.4}, {15.2, 5.4}, {18.4, 4.6});
    curve.cubicTo({17.9, 7.7}, {19.3, 10.1}, {22, 11.2});
    curve.quadTo({21.3, 13}, {19.8, 13.7});
    p.drawPath(curve);
    p.save();
    p.translate(1, 1.5);
    p.drawPath(cloud());
    p.restore();
    useFill();
    spark(p, 6.9, 6.4, 1.8);
    p.drawEllipse(QPointF(2.8, 10.3), 0.9, 0.9);
  }
}

}  // namespace orvanta

#pragma once
// The qibla screen's drawings with QPainter: the compass dial with its
// needle and qibla arrow, the Kaaba symbol, and the map's cross through the
// pin with the arrow head at the Kaaba. The painted items call these; tests
// paint into images.
//
//   paintCompassDial(painter, center, radius, heading, bearing, labels);
//   paintKaabaMark(painter, QRectF(0, 0, 44, 44));
//   paintQiblaOverlay(painter, size, pin, arrowBase, arrowDirection, QColor(0xFF174D59));
#include <optional>

#include <QColor>
#include <QPointF>
#include <QSizeF>
#include <QString>

class QPainter;
class QRectF;

namespace orvanta::qibla {

struct CompassLabels {
  QString north, east, south, west;
  QString fontFamily;
};

// The dial turned by minus the heading (none: north at the top of the
// screen); the qibla arrow only with a bearing.
void paintCompassDial(QPainter& painter, QPointF center, double radius, std::optional<double> heading,
                      std::optional<double> bearing, const CompassLabels& labels);
void paintKaabaMark(QPainter& painter, const QRectF& box);
// Nothing without a pin point; the arrow head only with base and direction.
void paintQiblaOverlay(QPainter& painter, QSizeF size, std::optional<QPointF> pin, std::optional<QPointF> arrowBase,
                       std::optional<QPointF> arrowDirection, QColor lineColor);

}  // namespace orvanta::qibla

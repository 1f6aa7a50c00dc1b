/*
 * Turns an index value into stacked colour bands and paints them as one bar with a rounded top.
 * Height and painting both derive from airWidgetBarSegments(), so the outline and the fills agree.
 */
#include "features/home_widgets/presentation/air_widget_preview.h"

#include <algorithm>
#include <cmath>

#include <QPainter>
#include <QPainterPath>

#include "core/calendar/formatting/calendar_date_formatter.h"
#include "features/home_widgets/l10n/widget_labels.h"

namespace orvanta {

namespace {

constexpr double kPixelsPerPoint = 0.22;
constexpr double kTopRadius = 4;

struct Band {
  double upper;
  std::uint32_t color;
};
// The index bands (good … hazardous) with the widget's own colours.
constexpr std::array<Band, 6> kBands{{
    {50, 0xFF41CA87},
    {100, 0xFFF3CE50},
    {150, 0xFFFFA45E},
    {200, 0xFFE95A66},
    {300, 0xFFB375DB},
    {500, 0xFF883850},
}};

}  // namespace

// Walks up the bands with c as the level reached so far. For 121 the segments are 50, 50 and 21
// points, so 11, 11 and 4.62 pixels, 26.62 in all.
std::vector<AirWidgetBarSegment> airWidgetBarSegments(double value) {
  std::vector<AirWidgetBarSegment> out;
  if (!std::isfinite(value)) return out;
  double c = 0;
  for (const Band& band : kBands) {
    // Zero and negative values stop here at once and give no segments. The check also keeps the
    // clamp's result at or above c, so no height is negative.
    if (!(c < value)) break;
    const double b = std::clamp(value, c, band.upper);
    out.push_back({(b - c) * kPixelsPerPoint, band.color});
    c = b;
  }
  return out;
}

double airWidgetBarHeight(double value) {
  double height = 0;
  for (const AirWidgetBarSegment& segment : airWidgetBarSegments(value)) height += segment.height;
  return height;
}

std::vector<std::string> airWidgetDayLabels(const CalendarDateFormatter& formatter, const WidgetLabels& labels) {
  std::vector<std::string> out;
  // Weekday numbers run from 2 (k = 0) to 7 (k = 5).
  for (int k = 0; k < 6; ++k) out.push_back(formatter.weekdayShort((k + 1) % 7 + 1));
  out.push_back(labels("today"));
  return out;
}

void paintAirWidgetBar(QPainter& painter, QSizeF size, double value) {
  const double total = airWidgetBarHeight(value);
  if (total <= 0) return;
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  const double top = size.height() - total;
  const double w = size.width();
  // Capping the radius by half the width and by the bar's height keeps the corner curves from
  // crossing on narrow or very short bars.
  const double r = std::min({kTopRadius, w / 2, total});
  QPainterPath outline;
  outline.moveTo(0, size.height());
  outline.lineTo(0, top + r);
  outline.quadTo(0, top, r, top);
  outline.lineTo(w - r, top);
  outline.quadTo(w, top, w, top + r);
  outline.lineTo(w, size.height());
  outline.closeSubpath();
  // The segments are plain rectangles; the clip rounds whichever one ends up on top.
  painter.setClipPath(outline);
  // y grows downwards, so stacking from the base means subtracting each height.
  double bottom = size.height();
  for (const AirWidgetBarSegment& segment : airWidgetBarSegments(value)) {
    painter.fillRect(QRectF(0, bottom - segment.height, w, segment.height), QColor::fromRgba(segment.color));
    bottom -= segment.height;
  }
  painter.restore();
}

}  // namespace orvanta

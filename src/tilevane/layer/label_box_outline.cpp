/*
 * Outlines label boxes and marks their anchors on a painter. paint() runs its own placement pass
 * over the frame's symbols, with measure() supplying text sizes from a cache keyed by the text.
 * paint() does not consult the on/off switch, so that is for the caller to check.
 */
#include "tilevane/layer/label_box_outline.h"

#include <QCoreApplication>
#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPen>
#include <QString>

namespace tilevane {

namespace {

// One switch for the whole process, shared by all instances.
bool gEnabled = false;

// Enough for every label of a few screens; the cache starts over beyond it.
constexpr std::size_t kMaxMeasured = 4096;

}  // namespace

void LabelBoxOutline::setEnabled(bool enabled) { gEnabled = enabled; }

bool LabelBoxOutline::enabled() { return gEnabled; }

QSizeF LabelBoxOutline::measure(const std::u16string& text) {
  if (auto it = sizes_.find(text); it != sizes_.end()) return it->second;
  // Clearing everything is harmless to callers, as sizes are returned by value; texts are simply
  // measured again.
  if (sizes_.size() >= kMaxMeasured) sizes_.clear();
  // The estimate for a 16 pixel font: 0.6 × 16 = 9.6 per UTF-16 unit, so four units give 38.4 by
  // 19.2.
  QSizeF size(9.6 * static_cast<double>(text.size()), 19.2);
  // Fonts need the GUI application; without one (headless tools) the text
  // counts 0.6 em a character.
  if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
    QFont font = QGuiApplication::font();
    font.setPixelSize(16);
    const QFontMetricsF metrics(font);
    size = QSizeF(metrics.horizontalAdvance(QString::fromStdU16String(text)), metrics.height());
  }
  sizes_.emplace(text, size);
  return size;
}

const std::vector<labels::PlacedBox>& LabelBoxOutline::paint(QPainter& painter,
                                                             std::span<const labels::PlacedSymbol> frame,
                                                             QSizeF size, double styleZoom) {
  // Kept in a member because paint() returns a reference to it; the next paint() overwrites the
  // contents.
  placed_ = pass_.run(frame, size, styleZoom,
                      [this](const labels::SymbolInstance& symbol) { return measure(symbol.text); });
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.setPen(QPen(QColor(220, 30, 120), 1.5));
  painter.setBrush(Qt::NoBrush);
  for (const labels::PlacedBox& placed : placed_) {
    painter.drawRect(QRectF(QPointF(placed.box.left, placed.box.top), QPointF(placed.box.right, placed.box.bottom)));
    painter.drawEllipse(placed.anchor, 2, 2);
  }
  painter.restore();
  return placed_;
}

}  // namespace tilevane

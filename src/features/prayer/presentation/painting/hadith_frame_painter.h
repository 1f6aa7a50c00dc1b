#pragma once
// The framed card behind a hadith on the adhan screen: a dark translucent
// rounded card with two gold outlines and, when one was picked, a pattern
// stretched over the inner area. Cards under 24 pixels in either direction
// draw nothing.
//
//   const auto pattern = PreparedAdhanPattern::make(art->patterns[0]);
//   HadithPatternLayer layer;                      // kept by the item between paints
//   paintHadithFrame(painter, QSizeF(width, height), pattern.get(), &layer);
//
// Rasterising a pattern's many thin antialiased outlines costs tens of
// milliseconds at window sizes, so the clipped pattern is drawn once per
// pattern and size into a layer that later paints only copy.

#include <cstdint>
#include <memory>
#include <vector>

#include <QColor>
#include <QImage>
#include <QPainterPath>
#include <QSizeF>
#include <QString>

#include "features/prayer/domain/windows_adhan_art.h"

class QPainter;

namespace orvanta {

QPainterPath toPainterPath(const VectorPath& path);

// A pattern with its outlines built once, so repainting costs only drawing.
class PreparedAdhanPattern {
 public:
  struct Shape {
    QPainterPath path;
    QColor fill;    // invalid: not filled
    QColor stroke;  // invalid: not stroked
    double strokeWidth = 0;
  };

  static std::shared_ptr<const PreparedAdhanPattern> make(const WindowsAdhanPattern& pattern);

  // Unique for the run: layers are keyed by it, never by an address that can be reused.
  std::uint64_t serial() const { return serial_; }
  double viewportWidth() const { return viewportWidth_; }
  double viewportHeight() const { return viewportHeight_; }
  const std::vector<Shape>& shapes() const { return shapes_; }

 private:
  std::uint64_t serial_ = 0;
  double viewportWidth_ = 0;
  double viewportHeight_ = 0;
  std::vector<Shape> shapes_;
};

// The pattern as last rasterised for one frame size (device pixels).
struct HadithPatternLayer {
  std::uint64_t serial = 0;  // of the pattern drawn; 0: none yet
  QSizeF size;
  qreal devicePixelRatio = 1;
  QImage image;
};

// Without a layer the pattern is rasterised on every call.
void paintHadithFrame(QPainter& painter, QSizeF size, const PreparedAdhanPattern* pattern,
                      HadithPatternLayer* layer = nullptr);

// Digits 0-9 of a source reference as Extended Arabic-Indic digits; every
// other character, Arabic-Indic digits included, stays as it is.
QString persianDigits(const QString& text);

}  // namespace orvanta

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
// Rasterising a pattern's many thin antialiased outlines costs tens to
// hundreds of milliseconds at window sizes. So a pattern is rasterised once
// per size class (steps of a factor √2 in each direction) into a raster it
// keeps; a frame of a new size only scales that raster into its clipped
// layer (about a millisecond), and later paints of the same size copy the
// layer.

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include <QColor>
#include <QImage>
#include <QPainterPath>
#include <QSize>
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
  // Fills and strokes the shapes in viewport units under the painter's
  // transform. One thread at a time: a path fills caches of its own on use.
  void draw(QPainter& painter) const;

  // The size class (device pixels) whose raster serves an area of `pixels`:
  // each side rounded up to the next step of a ladder from 64 by factors of
  // √2, so the raster is scaled by 0.71..1 to fit.
  static QSize sizeClassFor(QSizeF pixels);
  // The pattern stretched over a raster of that class: drawn on the first
  // call for the class (slow), kept for later ones. Safe from any thread.
  std::shared_ptr<const QImage> raster(QSize sizeClass) const;
  // The raster of that class when it has been drawn, else null; never draws.
  std::shared_ptr<const QImage> rasterIfReady(QSize sizeClass) const;

 private:
  std::uint64_t serial_ = 0;
  double viewportWidth_ = 0;
  double viewportHeight_ = 0;
  std::vector<Shape> shapes_;

  mutable std::mutex drawingMutex_;
  // The last few classes drawn, the newest last.
  mutable std::mutex rastersMutex_;
  mutable std::vector<std::pair<QSize, std::shared_ptr<const QImage>>> rasters_;
};

// The whole frame as last painted at one size (device pixels).
struct HadithPatternLayer {
  std::uint64_t serial = 0;  // of the pattern drawn; 0: none
  QSizeF size;
  qreal devicePixelRatio = 1;
  QImage image;
};

// Without a layer the pattern is rasterised on every call, as vectors. With
// one, the pattern's raster of the size class is drawn first when missing,
// unless `drawMissingRaster` is false: then the frame goes without its
// pattern and the call answers false (the caller has the raster drawn
// elsewhere and paints again).
bool paintHadithFrame(QPainter& painter, QSizeF size, const PreparedAdhanPattern* pattern,
                      HadithPatternLayer* layer = nullptr, bool drawMissingRaster = true);

// The size class of the pattern area of a frame of `size` logical pixels.
QSize hadithPatternSizeClass(QSizeF size, qreal devicePixelRatio);

// Digits 0-9 of a source reference as Extended Arabic-Indic digits; every
// other character, Arabic-Indic digits included, stays as it is.
QString persianDigits(const QString& text);

}  // namespace orvanta

/*
 * Paints the hadith card while keeping the costly part, the pattern, out of most repaints. A
 * pattern is first turned into painter paths with a serial number. paintHadithFrame then draws it
 * directly as vectors or, given a layer, fetches a raster by size class, composes the whole frame
 * into the layer and copies that. Rasters are kept by the pattern and can serve several frames,
 * while a layer holds one finished picture. One mutex guards drawing and another the raster list,
 * and they are never held together.
 */
#include "features/prayer/presentation/painting/hadith_frame_painter.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include <QBrush>
#include <QPaintDevice>
#include <QPainter>
#include <QPen>
#include <QTransform>

namespace orvanta {
namespace {

constexpr double kMinSide = 24;
constexpr double kOuterRadius = 22;
constexpr double kInnerRadius = 16;
constexpr double kPatternInset = 8;
constexpr double kInnerFrameInset = 7;
const QColor kCardFill = QColor::fromRgba(0x8C102832);
const QColor kGold = QColor::fromRgba(0xFFE4C88A);
const QColor kGoldFaded = QColor::fromRgba(0x99E4C88A);

QColor colorOf(const std::optional<std::uint32_t>& argb) {
  return argb ? QColor::fromRgba(*argb) : QColor();
}

// Rasters kept per pattern: a resize usually moves between neighbouring classes.
constexpr std::size_t kKeptRasters = 3;
constexpr double kSmallestClass = 64;
constexpr double kLargestClass = 8192;

QRectF patternArea(QSizeF size) {
  return QRectF(kPatternInset, kPatternInset, size.width() - 2 * kPatternInset, size.height() - 2 * kPatternInset);
}

QPainterPath patternClip(QSizeF size) {
  QPainterPath clip;
  clip.addRoundedRect(patternArea(size), kInnerRadius, kInnerRadius);
  return clip;
}

}  // namespace

void PreparedAdhanPattern::draw(QPainter& painter) const {
  const std::lock_guard lock(drawingMutex_);
  for (const auto& shape : shapes_) {
    if (shape.fill.isValid() && shape.fill.alpha() > 0) painter.fillPath(shape.path, shape.fill);
    // A width of 0 has to be skipped, since Qt would draw such a pen as a one pixel line at any
    // scale.
    if (shape.stroke.isValid() && shape.stroke.alpha() > 0 && shape.strokeWidth > 0) {
      painter.strokePath(shape.path, QPen(shape.stroke, shape.strokeWidth, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    }
  }
}

namespace {

// The pattern stretched over the inner area as vectors, clipped to its rounded corners.
void paintPatternVectors(QPainter& painter, QSizeF size, const PreparedAdhanPattern& pattern) {
  const QRectF area = patternArea(size);
  painter.save();
  // The clip is set before the translation and scale because its path is in card coordinates, not
  // in viewport units.
  painter.setClipPath(patternClip(size));
  painter.translate(area.topLeft());
  painter.scale(area.width() / pattern.viewportWidth(), area.height() / pattern.viewportHeight());
  pattern.draw(painter);
  painter.restore();
}

// A raster of the pattern scaled over the inner area, clipped to its rounded corners.
void paintPatternRaster(QPainter& painter, QSizeF size, const QImage& raster) {
  const QRectF area = patternArea(size);
  QBrush brush(raster);
  // Without the transform the texture would start at the card's origin and tile at its own size.
  // Points are scaled first and then moved: a 256 pixel wide raster over a 200 wide area shrinks
  // to 0.78 and starts at x = 8.
  brush.setTransform(QTransform::fromTranslate(area.left(), area.top())
                         .scale(area.width() / raster.width(), area.height() / raster.height()));
  painter.save();
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  painter.fillPath(patternClip(size), brush);
  painter.restore();
}

// 64, 91, 128, 181, 256, 362, 512, 724, 1024, … up to 8192.
int classSide(double pixels) {
  // Even steps are 64 times a power of two and odd ones lie √2 above: for 150 pixels the sides 64,
  // 90.5 and 128 are too small, and step 3 gives 64 * 2 * 1.414 = 181. Zero or negative input gets
  // 64, and anything above 8192 gets 8192, so the loop ends.
  for (int step = 0;; ++step) {
    const double side = kSmallestClass * std::pow(2.0, step / 2) * (step % 2 == 1 ? M_SQRT2 : 1.0);
    if (side >= pixels || side >= kLargestClass) return static_cast<int>(std::lround(side));
  }
}

}  // namespace

QPainterPath toPainterPath(const VectorPath& path) {
  QPainterPath out;
  // Vector drawables fill by the non-zero rule unless told otherwise.
  out.setFillRule(Qt::WindingFill);
  using Kind = VectorPathCommand::Kind;
  for (const VectorPathCommand& c : path.commands) {
    const auto& p = c.points;
    switch (c.kind) {
      case Kind::moveTo: out.moveTo(p[0].x, p[0].y); break;
      case Kind::lineTo: out.lineTo(p[0].x, p[0].y); break;
      case Kind::cubicTo: out.cubicTo(p[0].x, p[0].y, p[1].x, p[1].y, p[2].x, p[2].y); break;
      case Kind::close: out.closeSubpath(); break;
    }
  }
  return out;
}

std::shared_ptr<const PreparedAdhanPattern> PreparedAdhanPattern::make(const WindowsAdhanPattern& pattern) {
  static std::atomic<std::uint64_t> lastSerial{0};
  auto prepared = std::make_shared<PreparedAdhanPattern>();
  // Counting starts at 1, which leaves 0 to mean no pattern in a layer.
  prepared->serial_ = ++lastSerial;
  prepared->viewportWidth_ = pattern.viewportWidth;
  prepared->viewportHeight_ = pattern.viewportHeight;
  for (const WindowsAdhanPatternPath& item : pattern.paths) {
    prepared->shapes_.push_back(
        {toPainterPath(item.path), colorOf(item.fillColor), colorOf(item.strokeColor), item.strokeWidth});
  }
  return prepared;
}

QSize PreparedAdhanPattern::sizeClassFor(QSizeF pixels) {
  // Each side is classed alone, so 300 by 100 gives 362 by 128. The raster's proportions can
  // differ from the area's, and the final scaling evens that out.
  return QSize(classSide(pixels.width()), classSide(pixels.height()));
}

std::shared_ptr<const QImage> PreparedAdhanPattern::rasterIfReady(QSize sizeClass) const {
  const std::lock_guard lock(rastersMutex_);
  for (const auto& [size, raster] : rasters_) {
    if (size == sizeClass) return raster;
  }
  return nullptr;
}

std::shared_ptr<const QImage> PreparedAdhanPattern::raster(QSize sizeClass) const {
  if (auto ready = rasterIfReady(sizeClass)) return ready;
  // Drawn outside the lock: two threads asking at once both draw, and the
  // first stored copy wins.
  auto image = std::make_shared<QImage>(sizeClass, QImage::Format_ARGB32_Premultiplied);
  image->fill(Qt::transparent);
  {
    // The inner scope ends the painter before the image is shared.
    QPainter painter(image.get());
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(sizeClass.width() / viewportWidth_, sizeClass.height() / viewportHeight_);
    draw(painter);
  }
  const std::lock_guard lock(rastersMutex_);
  // Another thread may have stored this class since the first look. Its copy is returned, so a
  // class appears in the list only once.
  for (const auto& [size, raster] : rasters_) {
    if (size == sizeClass) return raster;
  }
  // Drops the raster stored longest ago, however recently it was used.
  if (rasters_.size() >= kKeptRasters) rasters_.erase(rasters_.begin());
  rasters_.emplace_back(sizeClass, image);
  return image;
}

QSize hadithPatternSizeClass(QSizeF size, qreal devicePixelRatio) {
  // A 216 by 116 card at ratio 2 has a 200 by 100 pattern area, which is 400 by 200 device pixels
  // and so the class 512 by 256.
  return PreparedAdhanPattern::sizeClassFor(patternArea(size).size() * devicePixelRatio);
}

namespace {

// The card, its frames and, when given, the pattern as a raster or as vectors.
void paintFrame(QPainter& painter, QSizeF size, const PreparedAdhanPattern* vectors, const QImage* raster) {
  const double w = size.width();
  const double h = size.height();
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);

  const QRectF whole(0, 0, w, h);
  painter.setPen(Qt::NoPen);
  painter.setBrush(kCardFill);
  painter.drawRoundedRect(whole, kOuterRadius, kOuterRadius);
  painter.setBrush(Qt::NoBrush);
  painter.setPen(QPen(kGold, 2));
  painter.drawRoundedRect(whole.adjusted(1, 1, -1, -1), kOuterRadius, kOuterRadius);

  if (raster) {
    paintPatternRaster(painter, size, *raster);
  } else if (vectors) {
    paintPatternVectors(painter, size, *vectors);
  }

  painter.setPen(QPen(kGoldFaded, 1));
  painter.setBrush(Qt::NoBrush);
  // This line covers 6.5 to 7.5 from the edge and the pattern starts at 8, so the two don't
  // overlap.
  painter.drawRoundedRect(QRectF(kInnerFrameInset, kInnerFrameInset, w - 2 * kInnerFrameInset, h - 2 * kInnerFrameInset),
                          kInnerRadius, kInnerRadius);
  painter.restore();
}

}  // namespace

bool paintHadithFrame(QPainter& painter, QSizeF size, const PreparedAdhanPattern* pattern,
                      HadithPatternLayer* layer, bool drawMissingRaster) {
  // True, because no raster is awaited and painting again would change nothing.
  if (size.width() < kMinSide || size.height() < kMinSide) return true;
  if (!layer) {
    paintFrame(painter, size, pattern, nullptr);
    return true;
  }
  // The whole frame is kept as one picture per pattern and size; repaints copy it.
  const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1;
  const std::uint64_t serial = pattern ? pattern->serial() : 0;
  if (layer->image.isNull() || layer->serial != serial || layer->size != size || layer->devicePixelRatio != ratio) {
    std::shared_ptr<const QImage> raster;
    if (pattern) {
      const QSize sizeClass = hadithPatternSizeClass(size, ratio);
      raster = drawMissingRaster ? pattern->raster(sizeClass) : pattern->rasterIfReady(sizeClass);
      if (!raster) {
        // Not kept: the next paint after the raster arrives builds the picture.
        paintFrame(painter, size, nullptr, nullptr);
        return false;
      }
    }
    // The picture has device pixels, 300 by 150 for a 200 by 100 card at ratio 1.5, while the
    // ratio set on it lets paintFrame and drawImage work in logical ones.
    QImage image((size * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    {
      QPainter layerPainter(&image);
      paintFrame(layerPainter, size, nullptr, raster.get());
    }
    *layer = {serial, size, ratio, std::move(image)};
  }
  painter.drawImage(QPointF(0, 0), layer->image);
  return true;
}

QString persianDigits(const QString& text) {
  QString out = text;
  for (QChar& c : out) {
    // The offset maps U+0030 to U+06F0 and U+0039 to U+06F9.
    if (c.unicode() >= u'0' && c.unicode() <= u'9') c = QChar(static_cast<char16_t>(c.unicode() + 0x6C0));
  }
  return out;
}

}  // namespace orvanta

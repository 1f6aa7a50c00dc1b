#include "features/prayer/presentation/painting/hadith_frame_painter.h"

#include <atomic>

#include <QPaintDevice>
#include <QPainter>
#include <QPen>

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

// The pattern stretched over the inner area, clipped to its rounded corners.
void paintPattern(QPainter& painter, QSizeF size, const PreparedAdhanPattern& pattern) {
  const double w = size.width();
  const double h = size.height();
  painter.save();
  QPainterPath clip;
  clip.addRoundedRect(QRectF(kPatternInset, kPatternInset, w - 2 * kPatternInset, h - 2 * kPatternInset), kInnerRadius,
                      kInnerRadius);
  painter.setClipPath(clip);
  painter.translate(kPatternInset, kPatternInset);
  painter.scale((w - 2 * kPatternInset) / pattern.viewportWidth(), (h - 2 * kPatternInset) / pattern.viewportHeight());
  for (const auto& shape : pattern.shapes()) {
    if (shape.fill.isValid() && shape.fill.alpha() > 0) painter.fillPath(shape.path, shape.fill);
    if (shape.stroke.isValid() && shape.stroke.alpha() > 0 && shape.strokeWidth > 0) {
      painter.strokePath(shape.path, QPen(shape.stroke, shape.strokeWidth, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    }
  }
  painter.restore();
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
  prepared->serial_ = ++lastSerial;
  prepared->viewportWidth_ = pattern.viewportWidth;
  prepared->viewportHeight_ = pattern.viewportHeight;
  for (const WindowsAdhanPatternPath& item : pattern.paths) {
    prepared->shapes_.push_back(
        {toPainterPath(item.path), colorOf(item.fillColor), colorOf(item.strokeColor), item.strokeWidth});
  }
  return prepared;
}

void paintHadithFrame(QPainter& painter, QSizeF size, const PreparedAdhanPattern* pattern,
                      HadithPatternLayer* layer) {
  const double w = size.width();
  const double h = size.height();
  if (w < kMinSide || h < kMinSide) return;
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);

  const QRectF whole(0, 0, w, h);
  painter.setPen(Qt::NoPen);
  painter.setBrush(kCardFill);
  painter.drawRoundedRect(whole, kOuterRadius, kOuterRadius);
  painter.setBrush(Qt::NoBrush);
  painter.setPen(QPen(kGold, 2));
  painter.drawRoundedRect(whole.adjusted(1, 1, -1, -1), kOuterRadius, kOuterRadius);

  if (pattern) {
    if (layer) {
      const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1;
      if (layer->serial != pattern->serial() || layer->size != size || layer->devicePixelRatio != ratio) {
        QImage image((size * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(ratio);
        image.fill(Qt::transparent);
        {
          QPainter layerPainter(&image);
          layerPainter.setRenderHint(QPainter::Antialiasing);
          paintPattern(layerPainter, size, *pattern);
        }
        *layer = {pattern->serial(), size, ratio, std::move(image)};
      }
      painter.drawImage(QPointF(0, 0), layer->image);
    } else {
      paintPattern(painter, size, *pattern);
    }
  }

  painter.setPen(QPen(kGoldFaded, 1));
  painter.setBrush(Qt::NoBrush);
  painter.drawRoundedRect(QRectF(kInnerFrameInset, kInnerFrameInset, w - 2 * kInnerFrameInset, h - 2 * kInnerFrameInset),
                          kInnerRadius, kInnerRadius);
  painter.restore();
}

QString persianDigits(const QString& text) {
  QString out = text;
  for (QChar& c : out) {
    if (c.unicode() >= u'0' && c.unicode() <= u'9') c = QChar(static_cast<char16_t>(c.unicode() + 0x6C0));
  }
  return out;
}

}  // namespace orvanta

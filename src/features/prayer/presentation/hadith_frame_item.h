#pragma once
// The painted frame behind the hadith card, with the host's picked pattern.
//
//   HadithFrame { anchors.fill: parent; pattern: AdhanPlaybackHost.pattern }
//
// The pattern's raster for the frame's size class is drawn on a worker
// thread: until it is there the frame paints without its pattern, so neither
// the first frame of the adhan screen nor a resize waits for it.

#include <memory>

#include <QQuickPaintedItem>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include "features/prayer/presentation/painting/hadith_frame_painter.h"

namespace orvanta {

class HadithFrameItem : public QQuickPaintedItem {
  Q_OBJECT
  QML_NAMED_ELEMENT(HadithFrame)
  // An AdhanPatternHandle, or empty for no pattern.
  Q_PROPERTY(QVariant pattern READ pattern WRITE setPattern NOTIFY patternChanged)
  Q_PROPERTY(bool hasPattern READ hasPattern NOTIFY patternChanged)
  // Whether the pattern's raster for the current size is drawn (true without a pattern).
  Q_PROPERTY(bool patternReady READ patternReady NOTIFY patternReadyChanged)

 public:
  explicit HadithFrameItem(QQuickItem* parent = nullptr);

  QVariant pattern() const;
  void setPattern(const QVariant& value);
  bool hasPattern() const { return pattern_ != nullptr; }
  bool patternReady() const;
  void paint(QPainter* painter) override;

 signals:
  void patternChanged();
  void patternReadyChanged();

 protected:
  void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;
  void itemChange(ItemChange change, const ItemChangeData& value) override;

 private:
  QSize sizeClass() const;
  // Starts drawing the raster the current pattern and size need, unless it
  // is there or a drawing is under way (which calls this again when done).
  void prepareRaster();

  std::shared_ptr<const PreparedAdhanPattern> pattern_;
  HadithPatternLayer layer_;
  bool drawing_ = false;
};

}  // namespace orvanta

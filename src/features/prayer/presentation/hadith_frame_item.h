#pragma once
// The painted frame behind the hadith card, with the host's picked pattern.
//
//   HadithFrame { anchors.fill: parent; pattern: AdhanPlaybackHost.pattern }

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

 public:
  explicit HadithFrameItem(QQuickItem* parent = nullptr);

  QVariant pattern() const;
  void setPattern(const QVariant& value);
  bool hasPattern() const { return pattern_ != nullptr; }
  void paint(QPainter* painter) override;

 signals:
  void patternChanged();

 private:
  std::shared_ptr<const PreparedAdhanPattern> pattern_;
  HadithPatternLayer layer_;
};

}  // namespace orvanta

#pragma once
// The painted symbol of a prayer time (fajr, sunrise, sunset, maghrib and
// isha; the others use icons), drawn on a 24 × 24 grid scaled to the item.
// It repaints only when its prayer time or colour changes.
//
//   PrayerGlyph { prayer: "sunrise"; color: Theme.colors.primary; width: 18; height: 18 }
#include <QColor>
#include <QQuickPaintedItem>
#include <QString>
#include <QtQml/qqmlregistration.h>

class QPainter;

namespace orvanta {

class PrayerGlyphItem : public QQuickPaintedItem {
  Q_OBJECT
  QML_NAMED_ELEMENT(PrayerGlyph)
  Q_PROPERTY(QString prayer READ prayer WRITE setPrayer NOTIFY prayerChanged)
  Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)
  // Repaints asked for so far (tests of "only on change").
  Q_PROPERTY(int repaints READ repaints NOTIFY repaintsChanged)

 public:
  explicit PrayerGlyphItem(QQuickItem* parent = nullptr);

  QString prayer() const { return prayer_; }
  void setPrayer(const QString& prayer);
  QColor color() const { return color_; }
  void setColor(const QColor& color);
  int repaints() const { return repaints_; }

  void paint(QPainter* painter) override;
  // True for the prayer times that have a painted glyph.
  static bool painted(const QString& prayer);
  // Draws `prayer` on a 24 × 24 grid (no scaling); for tests and the item.
  static void drawGlyph(QPainter& painter, const QString& prayer, const QColor& color);

 signals:
  void prayerChanged();
  void colorChanged();
  void repaintsChanged();

 private:
  void requestRepaint();

  QString prayer_;
  QColor color_ = Qt::black;
  int repaints_ = 0;
};

}  // namespace orvanta

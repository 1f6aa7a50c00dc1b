/*
 * Declares QML items that hold only what they need for drawing and compute no angles themselves.
 * QML writes the MEMBER properties straight into the private fields, the notify signal asks for a
 * repaint, and paint reads the fields as they are then. Flags such as hasHeading and hasArrow say
 * whether the value beside them counts, since the plain numbers and points have no empty state.
 */
#pragma once
// The qibla screen's painted items: the compass dial, the Kaaba symbol and
// the cross with the arrow head over the map.
//
//   CompassDial { radius: 150; heading: model.heading; hasHeading: model.hasHeading; bearing: … }
//   KaabaMark { width: 44; height: 44 }
//   QiblaOverlay { pinX: …; pinY: …; hasPin: …; lineColor: "#174D59" }
#include <QColor>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

namespace orvanta::qibla {

// The dial is centred in the item, but its size comes from radius, not from width and height, so
// the item has to be made large enough to hold it.
class CompassDial : public QQuickPaintedItem {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(double radius MEMBER radius_ NOTIFY changed)
  Q_PROPERTY(bool hasHeading MEMBER hasHeading_ NOTIFY changed)
  Q_PROPERTY(double heading MEMBER heading_ NOTIFY changed)
  Q_PROPERTY(bool hasBearing MEMBER hasBearing_ NOTIFY changed)
  Q_PROPERTY(double bearing MEMBER bearing_ NOTIFY changed)
  Q_PROPERTY(QString north MEMBER north_ NOTIFY changed)
  Q_PROPERTY(QString east MEMBER east_ NOTIFY changed)
  Q_PROPERTY(QString south MEMBER south_ NOTIFY changed)
  Q_PROPERTY(QString west MEMBER west_ NOTIFY changed)
  Q_PROPERTY(QString fontFamily MEMBER fontFamily_ NOTIFY changed)

 public:
  explicit CompassDial(QQuickItem* parent = nullptr);
  void paint(QPainter* painter) override;

 signals:
  // Shared by all the properties and emitted when QML changes one. Code in the class that sets a
  // field directly has to emit it itself to get a repaint.
  void changed();

 private:
  // At 0 nothing is drawn, so the dial appears only once a radius is set.
  double radius_ = 0;
  bool hasHeading_ = false;
  double heading_ = 0;
  bool hasBearing_ = false;
  double bearing_ = 0;
  // Texts come from outside, which leaves the choice of language to QML.
  QString north_, east_, south_, west_, fontFamily_;
};

// Has no properties or signal of its own: the drawing depends on width and height alone and fills
// the item.
class KaabaMark : public QQuickPaintedItem {
  Q_OBJECT
  QML_ELEMENT

 public:
  explicit KaabaMark(QQuickItem* parent = nullptr);
  void paint(QPainter* painter) override;
};

// Meant to lie over the map with the same origin and scale, since pin and arrowBase are used as
// pixel positions in this item. The cross spans the item's full width and height.
class QiblaOverlay : public QQuickPaintedItem {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(bool hasPin MEMBER hasPin_ NOTIFY changed)
  Q_PROPERTY(QPointF pin MEMBER pin_ NOTIFY changed)
  Q_PROPERTY(bool hasArrow MEMBER hasArrow_ NOTIFY changed)
  Q_PROPERTY(QPointF arrowBase MEMBER arrowBase_ NOTIFY changed)
  Q_PROPERTY(QPointF arrowDirection MEMBER arrowDirection_ NOTIFY changed)
  Q_PROPERTY(QColor lineColor MEMBER lineColor_ NOTIFY changed)

 public:
  explicit QiblaOverlay(QQuickItem* parent = nullptr);
  void paint(QPainter* painter) override;

 signals:
  void changed();

 private:
  bool hasPin_ = false;
  QPointF pin_;
  // Covers arrowBase and arrowDirection together, so set both before relying on it. Without a pin
  // the arrow is not drawn either.
  bool hasArrow_ = false;
  QPointF arrowBase_;
  // A unit vector with y downwards; the painter multiplies it by pixel lengths, so another length
  // would stretch the arrow head.
  QPointF arrowDirection_;
  QColor lineColor_ = QColor(0xFF174D59);
};

}  // namespace orvanta::qibla

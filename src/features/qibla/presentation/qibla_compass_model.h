#pragma once
// The compass tab: the qibla of the current place as text and for the dial,
// and the device's heading (none on a desktop without sensors: the dial
// stays north up and a line says so). Watching the heading keeps the
// sensors subscribed while the tab exists.
//
//   QiblaCompassModel { id: compass }
//   CompassDial { hasHeading: compass.hasHeading; heading: compass.heading; … }
#include <QtQml/qqmlregistration.h>

#include "core/app/scope/scoped_view_model.h"

namespace orvanta::qibla {

class QiblaCompassModel : public ScopedViewModel {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QString title READ title NOTIFY changed)
  // The bearing as degrees, minutes and seconds, or the at-the-Kaaba text.
  Q_PROPERTY(QString bearingText READ bearingText NOTIFY changed)
  Q_PROPERTY(bool hasDirection READ hasDirection NOTIFY changed)
  Q_PROPERTY(double bearing READ bearing NOTIFY changed)
  Q_PROPERTY(bool hasHeading READ hasHeading NOTIFY changed)
  Q_PROPERTY(double heading READ heading NOTIFY changed)
  // The heading with its sector, or the no-compass text.
  Q_PROPERTY(QString headingText READ headingText NOTIFY changed)
  Q_PROPERTY(QString verticalAngle READ verticalAngle NOTIFY changed)
  Q_PROPERTY(QString horizontalAngle READ horizontalAngle NOTIFY changed)

 public:
  explicit QiblaCompassModel(QObject* parent = nullptr);
  ~QiblaCompassModel() override;

  QString title() const { return title_; }
  QString bearingText() const { return bearingText_; }
  bool hasDirection() const { return hasDirection_; }
  double bearing() const { return bearing_; }
  bool hasHeading() const { return hasHeading_; }
  double heading() const { return heading_; }
  QString headingText() const { return headingText_; }
  QString verticalAngle() const { return verticalAngle_; }
  QString horizontalAngle() const { return horizontalAngle_; }

  // The dial's diameter in a window `width` wide: width - 72, at most 320,
  // never below 0.
  Q_INVOKABLE static double dialDiameter(double width);

 signals:
  void changed();

 protected:
  void attach() override;

 private:
  void rebuild();

  QString title_, bearingText_, headingText_, verticalAngle_, horizontalAngle_;
  bool hasDirection_ = false;
  double bearing_ = 0;
  bool hasHeading_ = false;
  double heading_ = 0;
  std::vector<state::Subscription> subscriptions_;
};

}  // namespace orvanta::qibla

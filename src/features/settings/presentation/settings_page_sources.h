#pragma once
// What the settings page shows of other features: the name of the current
// place (the prayer and weather place), followed as it changes.
//
//   text: SettingsPageSources.placeName

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include "core/state/provider_container.h"

namespace orvanta {

class SettingsPageSources : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON
  // The name of the current place.
  Q_PROPERTY(QString placeName READ placeName NOTIFY placeNameChanged)

 public:
  explicit SettingsPageSources(QObject* parent = nullptr) : QObject(parent) {}

  QString placeName() const;

 signals:
  void placeNameChanged();

 private:
  // Follows the current place from the first read on.
  mutable orvanta::state::Subscription placeSubscription_;
};

}  // namespace orvanta

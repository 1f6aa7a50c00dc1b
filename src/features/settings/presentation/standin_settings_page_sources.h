#pragma once
// STAND-IN until the weather feature gives the settings page its place name
// itself: the page reads the current place from here.

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include "core/state/provider_container.h"

namespace orvanta {

class StandinSettingsPageSources : public QObject {
  Q_OBJECT
  QML_NAMED_ELEMENT(SettingsPageSources)
  QML_SINGLETON
  // The name of the current place.
  Q_PROPERTY(QString placeName READ placeName NOTIFY placeNameChanged)

 public:
  explicit StandinSettingsPageSources(QObject* parent = nullptr) : QObject(parent) {}

  QString placeName() const;

 signals:
  void placeNameChanged();

 private:
  // Follows the current place from the first read on.
  mutable orvanta::state::Subscription placeSubscription_;
};

}  // namespace orvanta

#pragma once
// STAND-IN until the weather feature (the current place) exists: the
// settings page reads it from here. Replace it with the real source when it
// lands.

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace orvanta {

class StandinSettingsPageSources : public QObject {
  Q_OBJECT
  QML_NAMED_ELEMENT(SettingsPageSources)
  QML_SINGLETON
  // The name of the current place (the weather feature's stand-in place).
  Q_PROPERTY(QString placeName READ placeName CONSTANT)

 public:
  explicit StandinSettingsPageSources(QObject* parent = nullptr) : QObject(parent) {}

  QString placeName() const;
};

}  // namespace orvanta

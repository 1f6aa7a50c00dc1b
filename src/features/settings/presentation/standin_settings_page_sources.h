#pragma once
// STAND-IN until the desktop settings (the tray mode controller and the
// run-at-startup tile) exist: the settings page reads these from here.
// Replace each property with the real source when it lands. The place name
// is already the real current place.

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
  // "logo", "persian", "hijri" or "gregorian"; kept in memory only.
  Q_PROPERTY(QString trayMode READ trayMode NOTIFY trayModeChanged)
  // How often a mode was chosen, the current one included.
  Q_PROPERTY(int traySelections READ traySelections NOTIFY trayModeChanged)
  // Whether the running program can register itself to start with Windows:
  // never here, so the page shows no startup tile.
  Q_PROPERTY(bool startupAvailable READ startupAvailable CONSTANT)

 public:
  explicit StandinSettingsPageSources(QObject* parent = nullptr) : QObject(parent) {}

  QString placeName() const;
  QString trayMode() const { return trayMode_; }
  int traySelections() const { return traySelections_; }
  bool startupAvailable() const { return false; }

  Q_INVOKABLE void selectTrayMode(const QString& mode);

 signals:
  void trayModeChanged();
  void placeNameChanged();

 private:
  // Follows the current place from the first read on.
  mutable orvanta::state::Subscription placeSubscription_;
  QString trayMode_ = QStringLiteral("logo");
  int traySelections_ = 0;
};

}  // namespace orvanta

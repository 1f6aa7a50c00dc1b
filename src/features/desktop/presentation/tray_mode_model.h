#pragma once

#include <QObject>
#include <QQmlParserStatus>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include "core/state/provider_container.h"

namespace orvanta {

// The tray-mode choice of the settings screen.
//
//   TrayModeModel { id: tray }
//   SettingsChoiceWrap { selected: tray.mode; onChosen: (value) => tray.select(value) }
class TrayModeModel : public QObject, public QQmlParserStatus {
  Q_OBJECT
  Q_INTERFACES(QQmlParserStatus)
  QML_ELEMENT
  // "logo", "persian", "hijri" or "gregorian".
  Q_PROPERTY(QString mode READ mode NOTIFY modeChanged)

 public:
  explicit TrayModeModel(QObject* parent = nullptr);
  ~TrayModeModel() override;

  void classBegin() override {}
  void componentComplete() override;
  void bind(state::ProviderContainer& scope);

  QString mode() const { return mode_; }
  // False for a text that names no mode (nothing changes then).
  Q_INVOKABLE bool select(const QString& mode);

 signals:
  void modeChanged();

 private:
  void refresh();

  state::ProviderContainer* scope_ = nullptr;
  state::Subscription subscription_;
  QString mode_ = QStringLiteral("logo");
};

}  // namespace orvanta

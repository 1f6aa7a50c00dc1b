#pragma once
// The notification status card for QML: nothing until the scheduling has
// read the service's capabilities for the first time, then one line by the
// permission ("allowed" shows an empty card).
//
//   NotificationStatusModel { id: status }
//   visible: status.known
#include <vector>

#include <QObject>
#include <QQmlParserStatus>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include "core/state/provider_container.h"

namespace orvanta {

class NotificationStatusModel : public QObject, public QQmlParserStatus {
  Q_OBJECT
  Q_INTERFACES(QQmlParserStatus)
  QML_ELEMENT
  Q_PROPERTY(bool known READ known NOTIFY changed)
  // "allowed", "denied", "turnedOff" or "unsupported"; empty while unknown.
  Q_PROPERTY(QString permission READ permission NOTIFY changed)

 public:
  explicit NotificationStatusModel(QObject* parent = nullptr);
  ~NotificationStatusModel() override;

  void classBegin() override {}
  void componentComplete() override;
  void bind(state::ProviderContainer& scope);

  bool known() const { return !permission_.isEmpty(); }
  QString permission() const { return permission_; }

  // Asks for permission, then plans again; the card follows the new state.
  Q_INVOKABLE void turnOn();

 signals:
  void changed();

 private:
  void refresh();

  state::ProviderContainer* scope_ = nullptr;
  std::vector<state::Subscription> subscriptions_;
  QString permission_;
};

}  // namespace orvanta

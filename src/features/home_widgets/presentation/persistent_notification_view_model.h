#pragma once
// The persistent-notification page's state and actions.
//
//   PersistentNotificationModel { id: model; onFailed: (message) => snack.show(message) }
//   ThemedSwitch { checked: model.settings.weather; enabled: model.settings.enabled
//                  onToggled: model.saveBool("weather", checked) }
//
// Every change is applied at once and stored; a change whose write fails
// reports `failed` with the "error" label, and later changes still go on.
// The page cannot switch the notification on: this platform shows none.
#include <memory>

#include <QColor>
#include <QObject>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlparserstatus.h>
#include <QtQml/qqmlregistration.h>

namespace orvanta {

namespace state {
class ProviderContainer;
class Subscription;
}  // namespace state

class PersistentNotificationViewModel : public QObject, public QQmlParserStatus {
  Q_OBJECT
  Q_INTERFACES(QQmlParserStatus)
  QML_NAMED_ELEMENT(PersistentNotificationModel)
  // The settings by their JSON keys; colours as QColor.
  Q_PROPERTY(QVariantMap settings READ settings NOTIFY changed)
  // The widget labels of the interface language, by key.
  Q_PROPERTY(QVariantMap labels READ labels NOTIFY changed)
  // The seven colours offered, in order.
  Q_PROPERTY(QVariantList colorChoices READ colorChoices CONSTANT)

 public:
  explicit PersistentNotificationViewModel(QObject* parent = nullptr);
  ~PersistentNotificationViewModel() override;

  void classBegin() override {}
  void componentComplete() override;
  void attach(state::ProviderContainer& scope);

  QVariantMap settings() const { return settings_; }
  QVariantMap labels() const { return labels_; }
  QVariantList colorChoices() const;

  Q_INVOKABLE void saveBool(const QString& key, bool value);
  // While a slider is dragged and at the end of the drag; colours too.
  Q_INVOKABLE void setNumber(const QString& key, double value);
  Q_INVOKABLE void saveNumber(const QString& key, double value);
  // The check mark's colour on a swatch: white on the darkest, else black.
  Q_INVOKABLE QColor checkColorOn(const QColor& swatch) const;
  // Whether `swatch` is the chosen colour.
  Q_INVOKABLE bool sameColor(const QColor& swatch, const QColor& chosen) const;

 signals:
  void changed();
  void failed(const QString& message);

 private:
  void read();
  void report(bool stored);

  state::ProviderContainer* scope_ = nullptr;
  std::vector<std::unique_ptr<state::Subscription>> subscriptions_;
  QVariantMap settings_;
  QVariantMap labels_;
};

}  // namespace orvanta

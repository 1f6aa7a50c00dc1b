#pragma once
// The map settings screen's state and actions over the map cache settings.
//
//   MapSettingsModel { id: model }
//   enabled: !model.busy
//   model.chooseSize(100)   // stores it, trims the Iran folder, then shows it
//   onFinished: (message) => snack.show(message)
//
// One action runs at a time: a choice or a clearing while another runs is
// ignored. `finished` carries the text to show ("Iran map cache cleared." or
// the failure); it is never emitted once the model is gone.
#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlparserstatus.h>
#include <QtQml/qqmlregistration.h>
#include <qcoro/qcorotask.h>

#include "core/state/alive_token.h"

namespace orvanta {

namespace state {
class ProviderContainer;
class Subscription;
}  // namespace state

class MapSettingsViewModel : public QObject, public QQmlParserStatus {
  Q_OBJECT
  Q_INTERFACES(QQmlParserStatus)
  QML_NAMED_ELEMENT(MapSettingsModel)
  Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
  Q_PROPERTY(int days READ days NOTIFY valuesChanged)
  Q_PROPERTY(int mb READ mb NOTIFY valuesChanged)
  // The offered values with the current one, ascending, without repeats.
  Q_PROPERTY(QVariantList sizeChoices READ sizeChoices NOTIFY valuesChanged)
  Q_PROPERTY(QVariantList retentionChoices READ retentionChoices NOTIFY valuesChanged)

 public:
  explicit MapSettingsViewModel(QObject* parent = nullptr);
  ~MapSettingsViewModel() override;

  void classBegin() override {}
  void componentComplete() override;
  // Tests and non-QML users attach a scope themselves.
  void attach(state::ProviderContainer& scope);

  bool busy() const { return busy_; }
  int days() const { return int(days_); }
  int mb() const { return int(mb_); }
  QVariantList sizeChoices() const;
  QVariantList retentionChoices() const;

  Q_INVOKABLE void chooseSize(int mb);
  Q_INVOKABLE void chooseRetention(int days);
  Q_INVOKABLE void clear();

 signals:
  void busyChanged();
  void valuesChanged();
  void finished(const QString& message);

 private:
  enum class Action { size, retention, clear };
  void run(Action action, std::int64_t value);
  QCoro::Task<> perform(Action action, std::int64_t value);
  void readState();
  void setBusy(bool busy);

  state::ProviderContainer* scope_ = nullptr;
  std::unique_ptr<state::Subscription> subscription_;
  std::int64_t days_ = 30;
  std::int64_t mb_ = 300;
  bool busy_ = false;
  state::AliveFlag alive_;
};

}  // namespace orvanta

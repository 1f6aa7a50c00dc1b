#pragma once
// The prayer settings hub ("/prayer-settings"): the current method's name,
// one row per prayer time with its label, its alert summary and its switch,
// and the home card switch. Each switch calls one controller operation; a
// save that fails arrives as `message`.
//
//   PrayerSettingsHubModel { id: hub; onMessage: (text) => snack.show(text) }
//   Repeater { model: hub.rows; delegate: … modelData.time, modelData.name, modelData.summary, modelData.enabled }
//   Switch { checked: modelData.enabled; onToggled: hub.setTimeEnabled(modelData.time, checked) }
#include <QObject>
#include <QQmlParserStatus>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <vector>

#include "core/state/alive_token.h"
#include "core/state/provider_container.h"

namespace orvanta {

class PrayerSettingsHubModel : public QObject, public QQmlParserStatus {
  Q_OBJECT
  Q_INTERFACES(QQmlParserStatus)
  QML_ELEMENT
  Q_PROPERTY(QString methodName READ methodName NOTIFY changed)
  // [{time: "fajr", name, summary, enabled}] in the order of the times.
  Q_PROPERTY(QVariantList rows READ rows NOTIFY changed)
  Q_PROPERTY(bool showCard READ showCard NOTIFY changed)

 public:
  explicit PrayerSettingsHubModel(QObject* parent = nullptr);
  ~PrayerSettingsHubModel() override;
  void classBegin() override {}
  void componentComplete() override;
  void bind(state::ProviderContainer& scope);

  QString methodName() const { return methodName_; }
  QVariantList rows() const { return rows_; }
  bool showCard() const { return showCard_; }

  Q_INVOKABLE void setTimeEnabled(const QString& time, bool on);
  Q_INVOKABLE void setShowCard(bool on);

 signals:
  void changed();
  void message(const QString& text);

 private:
  void rebuild();
  void saveFailed();

  state::ProviderContainer* scope_ = nullptr;
  std::vector<state::Subscription> subscriptions_;
  state::AliveFlag alive_;
  QString methodName_;
  QVariantList rows_;
  bool showCard_ = true;
};

}  // namespace orvanta

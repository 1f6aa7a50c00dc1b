#pragma once
// The calculation settings ("/settings/calculations") and the Asr virtue
// card, which the Asr alert screen shows too.
//
// CalculationSettingsModel: the automatic switch, the effective clock shift
// (the feed's, clamped to −1..1, while the switch is on and the feed has
// one; else the stored one) and whether it can be changed, the method and
// its read-out, and the "About" page. Failures arrive as `message`.
//
//   CalculationSettingsModel { id: calc; onMessage: (text) => snack.show(text) }
//   ComboBox { enabled: calc.clockShiftEditable; onActivated: calc.setClockShift(calc.shiftOptions[index].value) }
//
// AsrVirtueModel: the chosen rule, its explanation and today's window
// ("Today: 15:13 to 15:55", empty when there is none).
#include <QObject>
#include <QQmlParserStatus>
#include <QUrl>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <vector>

#include "core/state/alive_token.h"
#include "core/state/provider_container.h"
#include "core/state/providers.h"

namespace orvanta {

// Opens an address in the system browser; false when it did not.
using BrowserOpener = std::function<bool(const QUrl&)>;
extern const state::Provider<BrowserOpener> browserOpenerProvider;

class CalculationSettingsModel : public QObject, public QQmlParserStatus {
  Q_OBJECT
  Q_INTERFACES(QQmlParserStatus)
  QML_ELEMENT
  Q_PROPERTY(bool autoReceive READ autoReceive NOTIFY changed)
  Q_PROPERTY(int clockShift READ clockShift NOTIFY changed)
  Q_PROPERTY(bool clockShiftEditable READ clockShiftEditable NOTIFY changed)
  // [{value: 0, label}, {value: 1, …}, {value: -1, …}]
  Q_PROPERTY(QVariantList shiftOptions READ shiftOptions NOTIFY changed)
  Q_PROPERTY(QString methodId READ methodId NOTIFY changed)
  // [{id: "tehran", label}, …] in the methods' order.
  Q_PROPERTY(QVariantList methodOptions READ methodOptions NOTIFY changed)
  // {fajrLabel, fajrValue, maghribLabel, maghribValue, ishaLabel, ishaValue, midnight}
  Q_PROPERTY(QVariantMap methodLines READ methodLines NOTIFY changed)
  Q_PROPERTY(QString aboutUrl READ aboutUrl CONSTANT)

 public:
  explicit CalculationSettingsModel(QObject* parent = nullptr);
  ~CalculationSettingsModel() override;
  void classBegin() override {}
  void componentComplete() override;
  void bind(state::ProviderContainer& scope);

  bool autoReceive() const { return autoReceive_; }
  int clockShift() const { return clockShift_; }
  bool clockShiftEditable() const { return !autoReceive_; }
  QVariantList shiftOptions() const { return shiftOptions_; }
  QString methodId() const { return methodId_; }
  QVariantList methodOptions() const { return methodOptions_; }
  QVariantMap methodLines() const { return methodLines_; }
  QString aboutUrl() const;

  Q_INVOKABLE void setAutoReceive(bool on);
  // Ignored while the shift is received automatically.
  Q_INVOKABLE void setClockShift(int hours);
  Q_INVOKABLE void setMethod(const QString& id);
  // Opens the page in the browser; a failure shows "Could not open the browser.".
  Q_INVOKABLE void openAbout();

 signals:
  void changed();
  void message(const QString& text);

 private:
  void rebuild();
  QString text(const char* key) const;

  state::ProviderContainer* scope_ = nullptr;
  std::vector<state::Subscription> subscriptions_;
  state::AliveFlag alive_;
  bool autoReceive_ = true;
  int clockShift_ = 0;
  QVariantList shiftOptions_;
  QString methodId_;
  QVariantList methodOptions_;
  QVariantMap methodLines_;
};

class AsrVirtueModel : public QObject, public QQmlParserStatus {
  Q_OBJECT
  Q_INTERFACES(QQmlParserStatus)
  QML_ELEMENT
  // "shadowTwoSevenths" or "fixedAfterDhuhr".
  Q_PROPERTY(QString rule READ rule NOTIFY changed)
  // [{id, label}] in this order: shadowTwoSevenths, fixedAfterDhuhr.
  Q_PROPERTY(QVariantList options READ options NOTIFY changed)
  Q_PROPERTY(QString explanation READ explanation NOTIFY changed)
  // Empty unless the rule is the fixed one and today has an Asr.
  Q_PROPERTY(QString todayText READ todayText NOTIFY changed)

 public:
  explicit AsrVirtueModel(QObject* parent = nullptr);
  ~AsrVirtueModel() override;
  void classBegin() override {}
  void componentComplete() override;
  void bind(state::ProviderContainer& scope);

  QString rule() const { return rule_; }
  QVariantList options() const { return options_; }
  QString explanation() const { return explanation_; }
  QString todayText() const { return todayText_; }

  Q_INVOKABLE void setRule(const QString& rule);

 signals:
  void changed();
  void message(const QString& text);

 private:
  void rebuild();

  state::ProviderContainer* scope_ = nullptr;
  std::vector<state::Subscription> subscriptions_;
  state::AliveFlag alive_;
  QString rule_;
  QVariantList options_;
  QString explanation_;
  QString todayText_;
};

}  // namespace orvanta

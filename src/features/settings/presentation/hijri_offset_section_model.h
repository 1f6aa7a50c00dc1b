#pragma once

#include <QObject>
#include <QQmlParserStatus>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>
#include <vector>

#include "core/state/provider_container.h"
#include "features/settings/application/hijri_offset_choice.h"

namespace orvanta {

// The hijri date offset section for QML: the automatic choice and the seven
// manual ones for today's lunar month, and today's lunar date with every
// offset applied. Reaches the settings through the engine's SettingsModel.
//
//   HijriOffsetSectionModel { id: model }
//   Repeater { model: model.chips ... onClicked: model.choose(modelData.value) }
class HijriOffsetSectionModel : public QObject, public QQmlParserStatus {
  Q_OBJECT
  Q_INTERFACES(QQmlParserStatus)
  QML_ELEMENT
  Q_PROPERTY(bool enabled READ enabled NOTIFY changed)
  Q_PROPERTY(int automaticValue READ automaticValue NOTIFY changed)
  // null while the automatic choice is in force.
  Q_PROPERTY(QVariant manualValue READ manualValue NOTIFY changed)
  Q_PROPERTY(QString automaticLabel READ automaticLabel NOTIFY changed)
  // The same with the signed number isolated left to right, for display.
  Q_PROPERTY(QString automaticDisplayLabel READ automaticDisplayLabel NOTIFY changed)
  // [{value: -3, label: "−۳"}, …, {value: 3, label: "+۳"}]
  Q_PROPERTY(QVariantList chips READ chips NOTIFY changed)
  Q_PROPERTY(QString todayText READ todayText NOTIFY changed)

 public:
  explicit HijriOffsetSectionModel(QObject* parent = nullptr);
  ~HijriOffsetSectionModel() override;

  void classBegin() override {}
  void componentComplete() override;
  // Binds to a scope directly (tests, or C++ owners).
  void bind(state::ProviderContainer& scope);

  bool enabled() const { return choice_.enabled; }
  int automaticValue() const { return choice_.automaticValue; }
  QVariant manualValue() const;
  QString automaticLabel() const { return automaticLabel_; }
  QString automaticDisplayLabel() const { return automaticDisplayLabel_; }
  QVariantList chips() const { return chips_; }
  QString todayText() const { return todayText_; }

  // A number chooses that correction for today's lunar month; null chooses
  // the automatic value. Ignored while the chips are disabled.
  Q_INVOKABLE bool choose(const QVariant& offset);

 signals:
  void changed();

 private:
  void refresh();

  state::ProviderContainer* scope_ = nullptr;
  std::vector<state::Subscription> subscriptions_;
  HijriOffsetChoice choice_;
  QString automaticLabel_;
  QString automaticDisplayLabel_;
  QVariantList chips_;
  QString todayText_;
};

}  // namespace orvanta

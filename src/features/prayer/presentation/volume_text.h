#pragma once
// The text of a volume control: "{label}: {percentage}", the percentage in
// the language's digits with "%" in English and "٪" in Persian and Arabic.
//
//   VolumeText { id: line; label: "Adhan volume"; value: slider.value }   // line.text, line.percent
#include <QObject>
#include <QQmlParserStatus>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include "core/l10n/app_language.h"
#include "core/state/provider_container.h"

namespace orvanta {

class VolumeText : public QObject, public QQmlParserStatus {
  Q_OBJECT
  Q_INTERFACES(QQmlParserStatus)
  QML_ELEMENT
  Q_PROPERTY(QString label READ label WRITE setLabel NOTIFY changed)
  Q_PROPERTY(double value READ value WRITE setValue NOTIFY changed)
  Q_PROPERTY(QString text READ text NOTIFY changed)
  Q_PROPERTY(QString percent READ percent NOTIFY changed)

 public:
  explicit VolumeText(QObject* parent = nullptr);
  ~VolumeText() override;
  void classBegin() override {}
  void componentComplete() override;

  QString label() const { return label_; }
  void setLabel(const QString& value);
  double value() const { return value_; }
  void setValue(double value);
  QString text() const { return label_ + QStringLiteral(": ") + percent(); }
  QString percent() const;

 signals:
  void changed();

 private:
  state::Subscription language_;
  AppLanguage current_ = kDefaultAppLanguage;
  QString label_;
  double value_ = 1.0;
};

}  // namespace orvanta

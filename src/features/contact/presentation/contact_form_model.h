#pragma once

#include <QObject>
#include <QQmlParserStatus>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include "core/state/provider_container.h"

namespace orvanta {

// The contact dialog's state: idle → sending → idle with a result; "sent"
// replaces the form for the rest of the dialog's life.
//
//   ContactFormModel { id: form }
//   TextField { enabled: !form.sending }
//   Text { text: form.live ? form.subjectError(subject.text) : "" }
//   Button { onClicked: form.submit(mobile.text, subject.text, message.text) }
class ContactFormModel : public QObject, public QQmlParserStatus {
  Q_OBJECT
  Q_INTERFACES(QQmlParserStatus)
  QML_ELEMENT
  Q_PROPERTY(bool sending READ sending NOTIFY changed)
  // Validation while typing: on after the first submit with an invalid field.
  Q_PROPERTY(bool live READ live NOTIFY changed)
  // "", "sent", "invalid", "busy" or "failed".
  Q_PROPERTY(QString result READ result NOTIFY changed)
  // The message of an invalid, busy or failed result; empty otherwise.
  Q_PROPERTY(QString resultMessage READ resultMessage NOTIFY changed)

 public:
  explicit ContactFormModel(QObject* parent = nullptr);
  ~ContactFormModel() override;

  void classBegin() override {}
  void componentComplete() override;
  void bind(state::ProviderContainer& scope);

  bool sending() const { return sending_; }
  bool live() const { return live_; }
  QString result() const { return result_; }
  QString resultMessage() const;

  // The field's error text in the interface language, or "" when valid.
  Q_INVOKABLE QString mobileError(const QString& text) const;
  Q_INVOKABLE QString subjectError(const QString& text) const;
  Q_INVOKABLE QString messageError(const QString& text) const;

  // Ignored while sending. Invalid fields turn live validation on and send
  // nothing; otherwise the trimmed texts and the normalised mobile go out.
  Q_INVOKABLE void submit(const QString& mobile, const QString& subject, const QString& message);

 signals:
  void changed();

 private:
  QString text(const char* key) const;

  state::ProviderContainer* scope_ = nullptr;
  bool sending_ = false;
  bool live_ = false;
  QString result_;
};

}  // namespace orvanta

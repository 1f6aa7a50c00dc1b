#pragma once

#include <QObject>
#include <QQmlParserStatus>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include "core/state/provider_container.h"

namespace orvanta {

// The notice dialog's state: the notices it was opened with (they do not
// change while it is open), the one shown and the answers typed for it.
//
//   NoticeDialogModel { id: pages; onSubmitted: (accepted) => { if (accepted) dialog.close() } }
//   pages.notices = notices; dialog.open(); pages.showFirst()   // marks the first one seen
class NoticeDialogModel : public QObject, public QQmlParserStatus {
  Q_OBJECT
  Q_INTERFACES(QQmlParserStatus)
  QML_ELEMENT
  Q_PROPERTY(QVariantList notices READ notices WRITE setNotices NOTIFY noticesChanged)
  Q_PROPERTY(int index READ index NOTIFY currentChanged)
  Q_PROPERTY(int count READ count NOTIFY noticesChanged)
  Q_PROPERTY(QVariantMap current READ current NOTIFY currentChanged)
  // Question id → answer text of the notice shown.
  Q_PROPERTY(QVariantMap answers READ answers NOTIFY answersChanged)

 public:
  explicit NoticeDialogModel(QObject* parent = nullptr);
  ~NoticeDialogModel() override;

  void classBegin() override {}
  void componentComplete() override;
  void bind(state::ProviderContainer& scope);

  QVariantList notices() const { return notices_; }
  void setNotices(const QVariantList& notices);
  int index() const { return index_; }
  int count() const { return int(notices_.size()); }
  QVariantMap current() const;
  QVariantMap answers() const { return answers_; }

  // Marks the first notice seen when it is not.
  Q_INVOKABLE void showFirst();
  // The next notice is marked seen as it is shown; going back marks nothing.
  // Both empty the answers.
  Q_INVOKABLE void next();
  Q_INVOKABLE void previous();
  Q_INVOKABLE void setAnswer(const QString& questionId, const QString& text);
  // Sends the answers entered so far (possibly none); every press sends.
  Q_INVOKABLE void submit();

 signals:
  void noticesChanged();
  void currentChanged();
  void answersChanged();
  void submitted(bool accepted);

 private:
  void markSeen(const QVariantMap& notice);

  state::ProviderContainer* scope_ = nullptr;
  QVariantList notices_;
  int index_ = 0;
  QVariantMap answers_;
};

}  // namespace orvanta

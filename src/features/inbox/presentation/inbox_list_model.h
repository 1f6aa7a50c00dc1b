#pragma once

#include <vector>

#include <QAbstractListModel>
#include <QQmlParserStatus>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include "core/state/provider_container.h"
#include "features/inbox/domain/inbox_notice.h"

namespace orvanta {

// The inbox screen's list: the active notices of the inbox, in its order.
// Expired notices drop out at each change of the inbox.
//
//   InboxListModel { id: inbox }
//   ListView { model: inbox; delegate: … title, body, seen, survey … }
//   onClicked: dialog.openWith([inbox.noticeAt(index)])
class InboxListModel : public QAbstractListModel, public QQmlParserStatus {
  Q_OBJECT
  Q_INTERFACES(QQmlParserStatus)
  QML_ELEMENT
  Q_PROPERTY(int count READ count NOTIFY countChanged)

 public:
  enum Role { IdRole = Qt::UserRole + 1, TitleRole, BodyRole, SeenRole, SurveyRole };
  Q_ENUM(Role)

  explicit InboxListModel(QObject* parent = nullptr);
  ~InboxListModel() override;

  void classBegin() override {}
  void componentComplete() override;
  void bind(state::ProviderContainer& scope);

  int rowCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QHash<int, QByteArray> roleNames() const override;
  int count() const { return int(notices_.size()); }

  // The notice of a row as the notice dialog takes it.
  Q_INVOKABLE QVariantMap noticeAt(int row) const;

 signals:
  void countChanged();

 private:
  void refresh();

  state::ProviderContainer* scope_ = nullptr;
  state::Subscription subscription_;
  std::vector<InboxNotice> notices_;
};

// A notice as QML shows it: id, kind, title, body, seen, answered, survey
// and questions (id, text, single, options).
QVariantMap noticeToVariant(const InboxNotice& notice);

}  // namespace orvanta

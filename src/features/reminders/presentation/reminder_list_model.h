#pragma once
// The reminders list for QML: one row per stored event, ordered by what
// happens next, rebuilt whenever the events, the converter, the device zone
// or the language change. The switch of a row writes through the controller;
// a failed write is announced with writeFailed and the row keeps showing the
// stored value.
//
//   ReminderListModel { id: events }
//   ListView { model: events; delegate: ReminderTile { … onToggled: events.setEnabled(id, on) } }
#include <vector>

#include <QAbstractListModel>
#include <QQmlParserStatus>
#include <QtQml/qqmlregistration.h>

#include "core/state/provider_container.h"
#include "features/reminders/presentation/reminder_rows.h"

namespace orvanta {

class ReminderListModel : public QAbstractListModel, public QQmlParserStatus {
  Q_OBJECT
  Q_INTERFACES(QQmlParserStatus)
  QML_ELEMENT
  Q_PROPERTY(int count READ count NOTIFY countChanged)

 public:
  enum Role {
    IdRole = Qt::UserRole + 1,
    TitleRole,
    ColorRole,
    EnabledRole,
    OnceRole,
    StartLineRole,
    RepeatLineRole,
    StatusLineRole,
  };
  Q_ENUM(Role)

  explicit ReminderListModel(QObject* parent = nullptr);
  ~ReminderListModel() override;

  void classBegin() override {}
  void componentComplete() override;
  // Binds to a scope directly (tests and C++ owners).
  void bind(state::ProviderContainer& scope);

  int rowCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QHash<int, QByteArray> roleNames() const override;
  int count() const { return static_cast<int>(rows_.size()); }

  // Switches the event on or off; false when it could not be asked.
  Q_INVOKABLE bool setEnabled(const QString& id, bool enabled);

 signals:
  void countChanged();
  void writeFailed();

 private:
  void rebuild();

  state::ProviderContainer* scope_ = nullptr;
  std::vector<state::Subscription> subscriptions_;
  std::vector<ReminderRow> rows_;
};

}  // namespace orvanta

/*
 * Feeds a QML list from providers: componentComplete finds the scope and hands it to bind, which
 * subscribes to four providers and calls rebuild, and later changes call rebuild again. rebuild
 * computes all rows afresh and swaps them in under a model reset, while data only reads them.
 * setEnabled goes the other way: it starts a detached write through the controller and leaves
 * rows_ alone, so a switched row changes only with a later rebuild.
 */
#include "features/reminders/presentation/reminder_list_model.h"

#include <QColor>
#include <QPointer>

#include "core/diagnostics/detached_task.h"
#include "core/l10n/qml/qt_text.h"
#include "core/time/time_providers.h"
#include "features/calendar/application/calendar_providers.h"
#include "features/reminders/application/reminders_controller.h"
#include "features/reminders/platform/device_time_zone.h"
#include "features/reminders/presentation/reminder_scope_access.h"
#include "features/settings/application/settings_controller.h"

namespace orvanta {

namespace {

// Awaits the write and reports a failure to the model while it exists.
QCoro::Task<void> switchEvent(QCoro::Task<void> write, QPointer<ReminderListModel> model) {
  // Both parameters are held by value in the coroutine frame, so they outlive the caller's
  // statement. The QPointer turns null when the model is destroyed, and a write failing after that
  // is dropped quietly.
  try {
    co_await std::move(write);
  } catch (...) {
    if (model) emit model->writeFailed();
  }
}

}  // namespace

ReminderListModel::ReminderListModel(QObject* parent) : QAbstractListModel(parent) {}

ReminderListModel::~ReminderListModel() = default;

void ReminderListModel::componentComplete() {
  if (state::ProviderContainer* scope = reminderScopeOf(this, "the reminders list")) bind(*scope);
}

void ReminderListModel::bind(state::ProviderContainer& scope) {
  scope_ = &scope;
  // Emptying the vector makes the size guard in rebuild hold back callbacks that arrive while the
  // four listeners are being added; the explicit call at the end then builds the rows.
  subscriptions_.clear();
  const auto update = [this](const auto&...) { rebuild(); };
  subscriptions_.push_back(scope.listen(remindersControllerProvider, update));
  subscriptions_.push_back(scope.listen(calendarConverterProvider, update));
  subscriptions_.push_back(scope.listen(deviceTimeZoneProvider, update));
  subscriptions_.push_back(scope.listen(settingsControllerProvider, update));
  rebuild();
}

void ReminderListModel::rebuild() {
  if (!scope_ || subscriptions_.size() < 4) return;  // still subscribing
  state::ProviderContainer& scope = *scope_;
  const ReminderList events = scope.read(remindersControllerProvider);
  const CalendarDateFormatter formatter(AppLocalizations(scope.read(settingsControllerProvider).language()));
  // The clock is sampled once per rebuild, so all rows are judged against the same instant.
  auto rows = buildReminderRows(events.items(), scope.read(calendarConverterProvider),
                                scope.read(deviceTimeZoneProvider), scope.read(clockProvider)->now(), formatter);
  // Compared before the move below overwrites rows_; the signal waits until the reset has ended,
  // so its handlers read the new count from a settled model.
  const bool countChanges = rows.size() != rows_.size();
  beginResetModel();
  rows_ = std::move(rows);
  endResetModel();
  if (countChanges) emit countChanged();
}

int ReminderListModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : count(); }

QVariant ReminderListModel::data(const QModelIndex& index, int role) const {
  // Rejects rows out of range, which keeps the unchecked vector access below within bounds.
  if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) return {};
  const ReminderRow& row = rows_[static_cast<std::size_t>(index.row())];
  switch (role) {
    case IdRole: return q(row.id);
    case Qt::DisplayRole:
    case TitleRole: return q(row.title);
    // Palette values are laid out as 0xAARRGGBB, and fromRgba keeps their alpha byte.
    case ColorRole: return QColor::fromRgba(row.color);
    case EnabledRole: return row.enabled;
    case OnceRole: return row.once;
    case StartLineRole: return q(row.startLine);
    case RepeatLineRole: return q(row.repeatLine);
    case StatusLineRole: return q(row.statusLine);
    default: return {};
  }
}

QHash<int, QByteArray> ReminderListModel::roleNames() const {
  return {{IdRole, "eventId"},          {TitleRole, "title"},         {ColorRole, "eventColor"},
          {EnabledRole, "eventEnabled"}, {OnceRole, "once"},           {StartLineRole, "startLine"},
          {RepeatLineRole, "repeatLine"}, {StatusLineRole, "statusLine"}};
}

bool ReminderListModel::setEnabled(const QString& id, bool enabled) {
  // The front subscription is the one to the reminders controller because bind adds it first;
  // reordering bind would change what is tested here. When it is inactive, scope_ is not
  // dereferenced.
  if (!scope_ || subscriptions_.empty() || !subscriptions_.front().active()) return false;
  auto& controller = scope_->read(remindersControllerProvider.notifier());
  runDetached(switchEvent(controller.setEnabled(id.toStdString(), enabled), QPointer<ReminderListModel>(this)));
  // True means the write was started, not that it succeeded; a failure arrives later through
  // writeFailed.
  return true;
}

}  // namespace orvanta

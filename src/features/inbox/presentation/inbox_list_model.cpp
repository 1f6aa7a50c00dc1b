/*
 * Exposes the active inbox notices to QML, as model rows and as whole variant maps. Once the
 * component is complete it looks up its scope and binds to it, and from then on a change of the
 * inbox runs refresh, which filters by the clock and replaces all rows at once.
 */
#include "features/inbox/presentation/inbox_list_model.h"

#include <QDebug>

#include "core/app/scope/app_scope.h"
#include "core/l10n/qml/qt_text.h"
#include "core/time/time_providers.h"
#include "features/inbox/application/inbox_controller.h"

namespace orvanta {

namespace {
}  // namespace

// The keys are a contract with NoticeDialogModel, which reads "id" and "seen" back out of these
// maps. The expiry is not carried over, so callers filter by isActive first.
QVariantMap noticeToVariant(const InboxNotice& notice) {
  QVariantList questions;
  for (const auto& question : notice.questions) {
    QStringList options;
    for (const auto& option : question.options) options.append(q(option));
    questions.append(QVariantMap{{QStringLiteral("id"), q(question.id)},
                                 {QStringLiteral("text"), q(question.text)},
                                 {QStringLiteral("single"), question.isSingleChoice()},
                                 {QStringLiteral("options"), options}});
  }
  return QVariantMap{{QStringLiteral("id"), q(notice.id)},
                     {QStringLiteral("kind"), q(notice.kind)},
                     {QStringLiteral("title"), q(notice.title)},
                     {QStringLiteral("body"), q(notice.body)},
                     {QStringLiteral("seen"), notice.seen},
                     {QStringLiteral("answered"), notice.answered},
                     {QStringLiteral("survey"), notice.isSurvey()},
                     {QStringLiteral("questions"), questions}};
}

InboxListModel::InboxListModel(QObject* parent) : QAbstractListModel(parent) {}

InboxListModel::~InboxListModel() = default;

void InboxListModel::componentComplete() {
  if (state::ProviderContainer* scope = AppScope::of(this)) bind(*scope);
}

void InboxListModel::bind(state::ProviderContainer& scope) {
  try {
    scope_ = &scope;
    subscription_ = scope.listen(inboxProvider, [this](const std::vector<InboxNotice>&) { refresh(); });
    // Fills the list with what the inbox holds now, without waiting for a first change.
    refresh();
  } catch (const std::exception& e) {
    // Without its stores the list stays empty rather than taking QML down.
    subscription_ = {};
    // A null scope makes any later refresh return before it reads a provider.
    scope_ = nullptr;
    qWarning().noquote() << "inbox.unavailable:" << e.what();
  }
}

void InboxListModel::refresh() {
  if (!scope_) return;
  const auto now = scope_->read(clockProvider)->now();
  std::vector<InboxNotice> active;
  for (const auto& notice : scope_->read(inboxProvider)) {
    if (notice.isActive(now)) active.push_back(notice);
  }
  // Compared before the move below, while notices_ still holds the old rows. Going from 3 notices
  // to 3 others resets the model but emits no countChanged.
  const bool countChanges = active.size() != notices_.size();
  // The rows may only be swapped between begin and end, or views would keep indexes into the old
  // list. countChanged follows the end, so its handlers read the new count.
  beginResetModel();
  notices_ = std::move(active);
  endResetModel();
  if (countChanges) emit countChanged();
}

// A flat list: a valid parent is a row, and rows have no children.
int InboxListModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : count(); }

QVariant InboxListModel::data(const QModelIndex& index, int role) const {
  // Also rejects rows out of range, which the unchecked vector access below relies on.
  if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) return {};
  const InboxNotice& notice = notices_[std::size_t(index.row())];
  switch (role) {
    case IdRole: return q(notice.id);
    case TitleRole: return q(notice.title);
    case BodyRole: return q(notice.body);
    case SeenRole: return notice.seen;
    case SurveyRole: return notice.isSurvey();
    default: return {};
  }
}

QHash<int, QByteArray> InboxListModel::roleNames() const {
  return {{IdRole, "noticeId"}, {TitleRole, "title"}, {BodyRole, "body"}, {SeenRole, "seen"}, {SurveyRole, "survey"}};
}

QVariantMap InboxListModel::noticeAt(int row) const {
  // QML may pass -1 or a row that a refresh has just removed; it gets an empty map.
  if (row < 0 || row >= count()) return {};
  return noticeToVariant(notices_[std::size_t(row)]);
}

}  // namespace orvanta

/*
 * Holds the pages of the notice dialog and passes what the user does on to the inbox notifier.
 * Setting the notices starts again at the first page without marking it; showFirst and next mark
 * pages seen, and submit sends the answers under the id of the current page. Marking and
 * submitting need a bound scope and do nothing without one, so submitted is not emitted then.
 */
#include "features/inbox/presentation/notice_dialog_model.h"

#include <QPointer>

#include "core/app/scope/app_scope.h"
#include "core/diagnostics/detached_task.h"
#include "features/inbox/application/inbox_controller.h"

namespace orvanta {

NoticeDialogModel::NoticeDialogModel(QObject* parent) : QObject(parent) {}

NoticeDialogModel::~NoticeDialogModel() = default;

void NoticeDialogModel::componentComplete() {
  if (state::ProviderContainer* scope = AppScope::of(this)) bind(*scope);
}

void NoticeDialogModel::bind(state::ProviderContainer& scope) { scope_ = &scope; }

void NoticeDialogModel::setNotices(const QVariantList& notices) {
  notices_ = notices;
  index_ = 0;
  // Answers are keyed by question id alone. Left over from another notice, they would be sent
  // under the id of the one now shown.
  answers_.clear();
  emit noticesChanged();
  emit currentChanged();
  emit answersChanged();
}

QVariantMap NoticeDialogModel::current() const {
  // With no notices index_ is 0 and so is the count, which gives an empty map.
  return index_ < count() ? notices_[index_].toMap() : QVariantMap();
}

void NoticeDialogModel::markSeen(const QVariantMap& notice) {
  // The flag comes from the dialog's own copy, which marking does not update. Going back and then
  // forward again therefore marks the same notice once more.
  if (!scope_ || notice.value(QStringLiteral("seen")).toBool()) return;
  const std::string id = notice.value(QStringLiteral("id")).toString().toStdString();
  runDetached(scope_->read(inboxProvider.notifier()).markSeen(id));
}

void NoticeDialogModel::showFirst() {
  if (count() > 0) markSeen(current());
}

void NoticeDialogModel::next() {
  if (index_ + 1 >= count()) return;
  markSeen(notices_[index_ + 1].toMap());
  ++index_;
  answers_.clear();
  emit currentChanged();
  emit answersChanged();
}

void NoticeDialogModel::previous() {
  if (index_ <= 0) return;
  --index_;
  answers_.clear();
  emit currentChanged();
  emit answersChanged();
}

void NoticeDialogModel::setAnswer(const QString& questionId, const QString& text) {
  // Replaces an earlier text for the same question. A text cleared to empty stays in the map and
  // is sent as an empty answer.
  answers_.insert(questionId, text);
  emit answersChanged();
}

void NoticeDialogModel::submit() {
  if (!scope_ || count() == 0) return;
  std::vector<std::pair<std::string, std::string>> answers;
  // The map iterates in key order, not in the order of typing: "q10" comes before "q2".
  for (auto it = answers_.cbegin(); it != answers_.cend(); ++it) {
    answers.emplace_back(it.key().toStdString(), it.value().toString().toStdString());
  }
  const std::string id = current().value(QStringLiteral("id")).toString().toStdString();
  // The lambda captures nothing, because it is a temporary and captures would be gone after the
  // first suspension; parameters are kept in the coroutine's frame. The QPointer turns null if the
  // dialog is destroyed while the request runs, and the scope is used only before the await.
  runDetached([](QPointer<NoticeDialogModel> self, state::ProviderContainer& scope, std::string id,
                 std::vector<std::pair<std::string, std::string>> answers) -> QCoro::Task<void> {
    auto submitting = scope.read(inboxProvider.notifier()).submit(std::move(id), std::move(answers));
    const bool accepted = co_await std::move(submitting);
    if (self) emit self->submitted(accepted);
  }(this, *scope_, id, std::move(answers)));
}

}  // namespace orvanta

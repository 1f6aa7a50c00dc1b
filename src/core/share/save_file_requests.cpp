/*
 * Keeps one pending save question and returns its answer through the stored callback. Choosing,
 * cancelling, losing the window and destruction all go through finish().
 */
#include "core/share/save_file_requests.h"

#include <QtCore/qdebug.h>

namespace orvanta {

SaveFileRequests::~SaveFileRequests() { finish(std::nullopt); }

bool SaveFileRequests::ask(const QString& suggestedName, const QString& mimeType, Answer answer) {
  if (!windowListening_ || pending_ || !answer) return false;
  // Stored before the signal, so a slot that answers at once finds the question open.
  pending_ = std::move(answer);
  emit saveRequested(suggestedName, mimeType);
  return true;
}

void SaveFileRequests::choose(const QString& path) { finish(path); }

void SaveFileRequests::cancel() { finish(std::nullopt); }

void SaveFileRequests::setWindowListening(bool listening) {
  if (listening == windowListening_) return;
  windowListening_ = listening;
  // The flag is already false here, so an answer that asks again is refused.
  if (!listening) finish(std::nullopt);
  emit windowListeningChanged();
}

void SaveFileRequests::finish(std::optional<QString> path) {
  if (!pending_) return;
  // Taken first: the answer may ask again.
  Answer answer = std::move(pending_);
  // A moved-from std::function has no guaranteed state, and isAsking() relies on it being empty.
  pending_ = nullptr;
  answer(std::move(path));
}

const state::Provider<std::shared_ptr<SaveFileRequests>> saveFileRequestsProvider{
    "saveFileRequestsProvider", [](state::Ref) { return std::make_shared<SaveFileRequests>(); }};

}  // namespace orvanta

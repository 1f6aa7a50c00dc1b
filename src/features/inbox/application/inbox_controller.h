#pragma once

// The device's current notice list and the presence reports that renew it.
//
//   co_await scope.read(inboxProvider.notifier()).sync();   // single-flight
//
// The list starts from the repository's cache and is replaced by every sync
// (the cached list when the backend cannot be reached); seen marks and
// accepted answers change it at once.

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <QCoroTask>
#include <QObject>

#include "core/state/notifier.h"
#include "features/inbox/data/inbox_repository.h"

namespace orvanta {

extern const state::Provider<std::shared_ptr<InboxRepository>> inboxRepositoryProvider;

// One sync run that later callers wait for.
class InboxSyncRun : public QObject {
  Q_OBJECT
 public:
  bool done = false;
 signals:
  void finished();
};

class InboxController : public state::Notifier<std::vector<InboxNotice>> {
 public:
  std::vector<InboxNotice> build(state::Ref ref) override;

  // While a sync runs, callers wait for the same run.
  QCoro::Task<void> sync();
  QCoro::Task<void> markSeen(std::string id);
  QCoro::Task<bool> submit(std::string id, std::vector<std::pair<std::string, std::string>> answers);

 private:
  QCoro::Task<void> runSync();

  std::shared_ptr<class InboxSyncRun> pending_;
};

extern const state::NotifierProvider<InboxController> inboxProvider;

// The presence settings of the current prayer settings, interface language
// and place: adhan times are the enabled daily prayers whose adhan is on.
InboxPresence currentInboxPresence(state::Ref ref);

}  // namespace orvanta

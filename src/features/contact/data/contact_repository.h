#pragma once

// Sends a contact message to the makers' support under the device's
// identity and installation token. Replies come back later as inbox notices.
//
//   ContactResult result = co_await repository.send(message, mobile, subject);
//
// A 409 means the backend does not know the device yet: one presence report
// (an inbox sync) and one more try follow, no more.

#include <functional>
#include <memory>
#include <string>

#include <QCoroTask>

#include "features/inbox/data/inbox_repository.h"

namespace orvanta {

enum class ContactResult { sent, invalid, busy, failed };

class ContactRepository {
 public:
  static constexpr std::chrono::seconds kTimeout{25};
  using SyncInbox = std::function<QCoro::Task<void>()>;

  ContactRepository(std::shared_ptr<net::HttpClient> client, std::shared_ptr<InboxRepository> inbox,
                    SyncInbox syncInbox);

  // `mobile` is already normalised and may be empty (then it is not sent).
  QCoro::Task<ContactResult> send(std::string message, std::string mobile, std::string subject);

 private:
  std::shared_ptr<net::HttpClient> client_;
  std::shared_ptr<InboxRepository> inbox_;
  SyncInbox syncInbox_;
};

// The request body, members in the backend's order.
std::string contactBody(const std::string& subject, const std::string& message, const std::string& mobile,
                        const std::string& deviceId);

}  // namespace orvanta

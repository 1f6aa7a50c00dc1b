/*
 * Posts a contact message as JSON and reduces the reply to a ContactResult. send() takes the
 * device id, headers and backend address from the inbox repository, builds the body with
 * contactBody() and maps the final status with resultOf(). A standard exception on the way becomes
 * failed, so callers only need to look at the result.
 */
#include "features/contact/data/contact_repository.h"

#include <nlohmann/json.hpp>

namespace orvanta {

namespace {

// Only 204 counts as sent. Another success code such as 200 falls to the default and gives failed,
// as does a 409 on the second try.
ContactResult resultOf(int status) {
  switch (status) {
    case 204: return ContactResult::sent;
    case 400: return ContactResult::invalid;
    case 429: return ContactResult::busy;
    default: return ContactResult::failed;
  }
}

}  // namespace

std::string contactBody(const std::string& subject, const std::string& message, const std::string& mobile,
                        const std::string& deviceId) {
  // ordered_json keeps insertion order, where the plain json type would sort the members by name.
  nlohmann::ordered_json body = nlohmann::ordered_json::object();
  body["subject"] = subject;
  body["body"] = message;
  if (!mobile.empty()) body["mobile"] = mobile;
  body["deviceId"] = deviceId;
  // An indent of -1 gives compact output, and the replace handler turns invalid UTF-8 into U+FFFD
  // where the default one would throw.
  return body.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

ContactRepository::ContactRepository(std::shared_ptr<net::HttpClient> client, std::shared_ptr<InboxRepository> inbox,
                                     SyncInbox syncInbox)
    : client_(std::move(client)), inbox_(std::move(inbox)), syncInbox_(std::move(syncInbox)) {}

QCoro::Task<ContactResult> ContactRepository::send(std::string message, std::string mobile, std::string subject) {
  // These copies live in the coroutine frame, so the work does not touch the repository's members
  // after a suspension.
  auto client = client_;
  auto inbox = inbox_;
  auto syncInbox = syncInbox_;
  try {
    auto reading = inbox->deviceId();
    const std::string deviceId = co_await std::move(reading);
    const QByteArray body = QByteArray::fromStdString(contactBody(subject, message, mobile, deviceId));
    const auto headers = inbox->authenticatedHeaders();
    if (!inbox->backend().isConfigured()) co_return ContactResult::failed;
    auto request = net::HttpRequest::post(inbox->backend().url(QStringLiteral("/api/v2/devices/contact")), body,
                                          "application/json")
                       .withDeadline(kTimeout);
    for (const auto& header : headers) request = request.withHeader(header.name, header.value);
    request.followRedirects = false;

    auto first = client->send(request);
    const net::HttpResponse answer = co_await std::move(first);
    if (answer.status != 409) co_return resultOf(answer.status);
    // The backend does not know this device yet: report its presence, then
    // try once more.
    auto syncing = syncInbox();
    // An exception from the sync skips the second try and ends as failed.
    co_await std::move(syncing);
    auto second = client->send(request);
    const net::HttpResponse retried = co_await std::move(second);
    co_return resultOf(retried.status);
  } catch (const std::exception&) {
    co_return ContactResult::failed;
  }
}

}  // namespace orvanta

#pragma once
// The application's one HTTP client, shared by every feature through
// httpClientProvider (core/net/http_client_provider.h). Features hold the
// std::shared_ptr<HttpClient> they watch and send requests with co_await:
//
//   QCoro::Task<Result> WeatherRepository::fetch(...) {
//     const auto client = client_;  // keep it alive across the await
//     try {
//       const net::HttpResponse response = co_await client->send(
//           net::HttpRequest::get(url).withDeadline(std::chrono::seconds(15)));
//       if (response.status != 200) co_return failure;
//       ... parse response.body ...
//     } catch (const net::HttpError& e) {  // no answer at all: e.kind()
//       co_return failure;
//     }
//   }
//
// send() answers with any status the server gave (304 and 500 included) and
// throws HttpError only when there is no answer: bad address, connection
// failure, TLS failure, deadline, abort, body cap, a refused redirect, or a
// closed client. TLS certificate checks are always on. Only http and https
// are sent. Everything runs on the UI thread.
//
// Tests override httpClientProvider with a client of their own or point the
// real one at tests/support/http's local server.
#include <QCoroTask>

#include "core/net/http_error.h"
#include "core/net/http_request.h"
#include "core/net/http_response.h"

namespace orvanta::net {

class HttpClient {
 public:
  virtual ~HttpClient() = default;

  virtual QCoro::Task<HttpResponse> send(HttpRequest request) = 0;
  // Aborts the requests under way (they fail with HttpErrorKind::closed) and
  // refuses every later one. Called when the provider scope ends.
  virtual void close() = 0;
};

}  // namespace orvanta::net

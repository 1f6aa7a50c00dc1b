#pragma once
// HttpClient over one QNetworkAccessManager. Deadlines run on the timer
// service, so tests on virtual time can run a stalled server into its
// deadline without waiting.
#include <memory>
#include <set>

#include "core/net/http_client.h"
#include "core/time/timer_service.h"

class QNetworkAccessManager;

namespace orvanta::net {

class QtHttpClient final : public HttpClient {
 public:
  explicit QtHttpClient(std::shared_ptr<TimerService> timers);
  ~QtHttpClient() override;

  QCoro::Task<HttpResponse> send(HttpRequest request) override;
  void close() override;

  // Redirect hops allowed within one origin.
  static constexpr int kMaxRedirects = 5;

 private:
  struct Exchange;

  std::shared_ptr<TimerService> timers_;
  std::unique_ptr<QNetworkAccessManager> network_;
  std::set<std::shared_ptr<Exchange>> inFlight_;
  bool closed_ = false;
  // Lets a request that resumes after the client is gone leave it alone.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace orvanta::net

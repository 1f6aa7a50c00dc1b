#pragma once
// An HTTP client for weather tests on virtual time: each request takes the
// next scripted step, which answers (or fails) after a virtual delay; a step
// that takes longer than the request's deadline fails with a time-out at
// the deadline, as the real client does. Coroutines resume inside
// VirtualTime::advance, so no event loop is needed.
#include <algorithm>
#include <chrono>
#include <coroutine>
#include <deque>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include <QCoroTask>

#include "core/net/http_client.h"
#include "core/time/virtual_time.h"

namespace orvanta::weather::testing {

namespace {

struct HttpStep {
  int status = 200;
  QByteArray body;
  std::optional<net::HttpErrorKind> error;  // fail instead of answering
  std::chrono::milliseconds after{0};
  bool hang = false;  // never answers: only the deadline ends it

  static HttpStep answer(int status, QByteArray body = {}, std::chrono::milliseconds after = {}) {
    return HttpStep{status, std::move(body), std::nullopt, after, false};
  }
  static HttpStep fail(net::HttpErrorKind kind, std::chrono::milliseconds after = {}) {
    return HttpStep{0, {}, kind, after, false};
  }
  static HttpStep stall() { return HttpStep{0, {}, std::nullopt, {}, true}; }
};

// Resumes its one waiter when opened. Copies share one state: the
// coroutine machinery may await a copy of the object it was given.
struct Gate {
  struct State {
    std::coroutine_handle<> waiter;
    bool opened = false;
  };
  std::shared_ptr<State> state = std::make_shared<State>();
  bool await_ready() const noexcept { return state->opened; }
  void await_suspend(std::coroutine_handle<> h) const noexcept { state->waiter = h; }
  void await_resume() const noexcept {}
  void open() const {
    state->opened = true;
    if (auto h = std::exchange(state->waiter, {})) h.resume();
  }
};

class FakeHttpClient final : public net::HttpClient {
 public:
  explicit FakeHttpClient(std::shared_ptr<VirtualTime> time) : time_(std::move(time)) {}

  std::deque<HttpStep> script;
  // Steps for every request whose address contains the text, taken before
  // the script and never used up: for screens whose calls go out in an
  // order of their own.
  std::vector<std::pair<QString, HttpStep>> routes;
  std::vector<net::HttpRequest> requests;
  std::vector<Instant> sentAt;

  QCoro::Task<net::HttpResponse> send(net::HttpRequest request) override {
    requests.push_back(request);
    sentAt.push_back(time_->now());
    const QString address = request.url.toString(QUrl::FullyEncoded);
    const auto route = std::find_if(routes.begin(), routes.end(),
                                    [&](const auto& entry) { return address.contains(entry.first); });
    HttpStep step;
    if (route != routes.end()) {
      step = route->second;
    } else {
      step = script.empty() ? HttpStep::stall() : script.front();
      if (!script.empty()) script.pop_front();
    }
    const auto deadline = request.deadline;
    const bool timesOut = step.hang || (deadline.count() > 0 && step.after >= deadline);
    Gate gate;
    TimerHandle timer = time_->singleShot(timesOut ? deadline : step.after, [gate] { gate.open(); });
    co_await gate;
    if (timesOut) throw net::HttpError(net::HttpErrorKind::timedOut, "deadline", request.url);
    if (step.error) throw net::HttpError(*step.error, "scripted", request.url);
    if (request.onHead) request.onHead(net::HttpResponseHead{step.status, {}, step.body.size()});
    net::HttpResponse response;
    response.status = step.status;
    response.body = step.body;
    response.url = request.url;
    co_return response;
  }
  void close() override {}

 private:
  std::shared_ptr<VirtualTime> time_;
};

}  // namespace

}  // namespace orvanta::weather::testing

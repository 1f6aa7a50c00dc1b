#pragma once
// What the map transport answers: a response (received or made by the
// transport itself) or one of the failures below.
#include <chrono>
#include <memory>
#include <stdexcept>
#include <functional>
#include <vector>

#include <QByteArray>

#include "features/map/domain/map_headers.h"

namespace orvanta {

struct MapResponse {
  int status = 0;
  MapHeaders headers;
  QByteArray body;

  // One the transport makes itself: the status, no headers, no body
  // (403 refused before sending, 502 unexpected content, 503 unavailable).
  static MapResponse synthetic(int status) { return MapResponse{status, {}, {}}; }
  friend bool operator==(const MapResponse&, const MapResponse&) = default;
};

// The caller cancelled the request.
class MapRequestAborted : public std::runtime_error {
 public:
  MapRequestAborted() : std::runtime_error("Map request aborted") {}
};

// The request did not finish within its time-out (head and body together).
class MapTimeoutError : public std::runtime_error {
 public:
  explicit MapTimeoutError(std::chrono::microseconds duration)
      : std::runtime_error("Map request timed out"), duration_(duration) {}
  std::chrono::microseconds duration() const { return duration_; }

 private:
  std::chrono::microseconds duration_;
};

// The body went past the request's cap ("Map response too large").
class MapFormatError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// No HTTP answer: connection refused, TLS failure, reset. The message carries
// the URL with its credentials masked.
class MapConnectionError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A caller's way to abort a request in flight. Cancelling twice, or after the
// request ended, does nothing.
class MapCancel {
 public:
  void cancel() {
    if (cancelled_) return;
    cancelled_ = true;
    auto listeners = std::move(listeners_);
    listeners_.clear();
    for (auto& listener : listeners) listener();
  }
  bool isCancelled() const { return cancelled_; }
  // Called once when cancelled (at once when already cancelled).
  void onCancel(std::function<void()> listener) {
    if (cancelled_) {
      listener();
    } else {
      listeners_.push_back(std::move(listener));
    }
  }

 private:
  bool cancelled_ = false;
  std::vector<std::function<void()>> listeners_;
};

}  // namespace orvanta
